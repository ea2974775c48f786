/*
 * Moves the menu button and sound toggles to the shared corner slots, finding each by name.
 */
#include "recipe_kit/Controls.hpp"

#include <string>

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

namespace {
void put(ModuleBase& m, const std::string& name, Point at) {
    if (auto c = m.mc(name)) c->setPosition(at.x, at.y);
}
} // namespace

void placeCorners(ModuleBase& module, kit::ToggleStyle toggles) {
    put(module, "newmenu", kit::kMenuSlot);
    if (toggles == kit::ToggleStyle::Single) {
        put(module, "snd_mc", kit::kSoundSlot);
    } else {
        // With two toggles `snd_mc` takes the music slot, and `snd_mc1` the sound slot.
        put(module, "snd_mc1", kit::kSoundSlot);
        put(module, "snd_mc", kit::kMusicSlot);
    }
}

} // namespace dulcora
