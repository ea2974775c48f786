/*
 * Builds recipe 1's module from the kit and five screen parts, and writes the state those parts
 * share out as JSON.
 */
#include "recipes/recipe1/Recipe1.hpp"

#include "recipes/KitFiles.hpp"
#include "recipes/recipe1/Cooking.hpp"
#include "recipes/recipe1/Decorating.hpp"
#include "recipes/recipe1/FinalScreen.hpp"
#include "recipes/recipe1/Shopping.hpp"
#include "recipes/recipe1/TitleSelect.hpp"

namespace dulcora {

// The kit must exist before the parts are added: Shopping's constructor already takes
// kit().cursor().
Recipe1::Recipe1() : ModuleBase("recipe1"), m_kit(*this, requireKitTable("recipe1")) {
    needRecipe1Clips(*this);
    // Each part owns its own labels and operations, so their order here does not matter.
    addPart(std::make_unique<TitleSelect>(*this));
    addPart(std::make_unique<Shopping>(*this));
    addPart(std::make_unique<Cooking>(*this));
    addPart(std::make_unique<Decorating>(*this));
    addPart(std::make_unique<FinalScreen>(*this));
}

void Recipe1::ownFields(nlohmann::json& out) const {
    // Zeroed on the title and raised at each level-select entry; at 2 and 3 that entry asks for
    // adverts.
    out["addnr"] = addnr;
    out["levelNum1"] = levelNum1;
    out["levelNum2"] = levelNum2;
    out["levelNum3"] = levelNum3;
    out["checkNum1"] = checkNum1;
    out["checkNum2"] = checkNum2;
    out["checkNum3"] = checkNum3;
    out["starthit1"] = starthit1;
    out["mainfla"] = mainfla ? "host" : nullptr;
    // Tells only whether the title has set the grey filter, not its values.
    out["mColourMatrix"] = mColourMatrix.has_value();
}

} // namespace dulcora
