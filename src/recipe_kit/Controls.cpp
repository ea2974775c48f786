#include "recipe_kit/Controls.hpp"

#include <string>

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

namespace {
void put(ModuleBase& m, std::string_view name, Point at) {
    if (auto c = m.mc(std::string(name))) c->setPosition(at.x, at.y);
}
} // namespace

void placeCorners(ModuleBase& module, kit::ToggleStyle toggles, std::initializer_list<std::string_view> hubs) {
    put(module, "newmenu", kit::kMenuSlot);
    if (toggles == kit::ToggleStyle::Single) {
        put(module, "snd_mc", kit::kSoundSlot);
    } else {
        put(module, "snd_mc1", kit::kSoundSlot);
        put(module, "snd_mc", kit::kMusicSlot);
    }
    for (auto hub : hubs) put(module, hub, kit::kHubSlot);
}

} // namespace dulcora
