#pragma once
// Recipe 1's finished-cake screen (label "final"): the picture clip `mclip` built from `bgMc`,
// `cakeMc` and `mod3`, saved as "Black Forest Cake.jpg" and printable, and the replay button
// back to the menu; made of the kit's finished-cake blocks.
#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

class Recipe1;

class FinalScreen : public PartOf<Recipe1> {
public:
    explicit FinalScreen(Recipe1& module) : PartOf(module) {}
    void attach(Clip& main) override;
    // Adds the kit's own fields (`overMc`).
    void fields(nlohmann::json& out) const override;

private:
    void enter();
};

} // namespace dulcora
