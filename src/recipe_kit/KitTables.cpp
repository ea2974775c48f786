#include "recipe_kit/KitTables.hpp"

#include <algorithm>

namespace dulcora::kit {

std::string_view channelName(Channel c) {
    switch (c) {
    case Channel::Music: return "bgChannel";
    case Channel::Effect: return "btnsoundChannel";
    case Channel::Mixer: return "mixersoundChannel";
    case Channel::Melt: return "meltsoundChannel";
    case Channel::Time: return "timesoundChannel";
    case Channel::Tea: return "teasoundChannel";
    }
    return "";
}

const KitTable* tableFor(std::string_view moduleId) {
    for (const KitTable* t : {&recipe1Table(), &recipe2Table(), &recipe3Table()})
        if (t->moduleId == moduleId) return t;
    return nullptr;
}

std::vector<std::string> soundAssets(const SoundTable& t) {
    std::vector<std::string> out;
    auto add = [&](const std::string& id) {
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    };
    for (const auto& e : t.effects) add(e.asset);
    for (const auto& m : t.music) add(m.asset);
    for (const auto& c : t.comeback) add(c.asset);
    return out;
}

} // namespace dulcora::kit
