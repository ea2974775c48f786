#pragma once
// Recipe 1, the Black Forest cake: title, level select, shopping, cooking, decorating and the
// finished cake, one labelled frame of the main clip each. The module's shared state lives
// here under the names the game's documents use; each screen family is a screen part in its
// own file, listed in the constructor.
#include <optional>

#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/RecipeKit.hpp"

namespace dulcora {

// Registers the clips recipe 1's screens need (NeededClips.cpp).
void needRecipe1Clips(ModuleBase& m);

class Recipe1 : public ModuleBase {
public:
    Recipe1();

    // The host interface, taken by the title screen.
    HostInterface* mainfla = nullptr;
    int addnr = 0;
    double levelNum1 = 1, levelNum2 = 0, levelNum3 = 0;
    double checkNum1 = 0, checkNum2 = 0, checkNum3 = 0, starthit1 = 0;
    std::optional<ColorMatrix> mColourMatrix;

    // The sound bank and toggles, the tool cursor and the finished-cake screen (recipe kit).
    [[nodiscard]] RecipeKit& kit() { return m_kit; }

protected:
    void ownFields(nlohmann::json& out) const override;

private:
    RecipeKit m_kit;
};

} // namespace dulcora
