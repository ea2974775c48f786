#include "recipes/recipe1/Recipe1.hpp"

#include <map>

#include "recipes/KitFiles.hpp"

namespace dulcora {

namespace {
std::map<std::string, Recipe1::PartFactory>& parts() {
    static std::map<std::string, Recipe1::PartFactory> p;
    return p;
}
} // namespace

int Recipe1::registerPart(const char* name, PartFactory f) {
    parts()[name] = std::move(f);
    return static_cast<int>(parts().size());
}

Recipe1::Recipe1() : ModuleBase("recipe1"), m_kit(*this, requireKitTable("recipe1")) {
    for (auto& [name, make] : parts()) addPart(make(*this));
}

void Recipe1::ownFields(nlohmann::json& out) const {
    out["addnr"] = addnr;
    out["levelNum1"] = levelNum1;
    out["levelNum2"] = levelNum2;
    out["levelNum3"] = levelNum3;
    out["checkNum1"] = checkNum1;
    out["checkNum2"] = checkNum2;
    out["checkNum3"] = checkNum3;
    out["starthit1"] = starthit1;
    out["mainfla"] = mainfla ? "host" : nullptr;
    out["mColourMatrix"] = mColourMatrix.has_value();
}

} // namespace dulcora
