// Recipe 1's finished-cake screen (label "final"): the kit's finished-cake screen with
// recipe 1's table: the picture clip `mclip` built from `bgMc`, `cakeMc` and `mod3`, saved
// as "Black Forest Cake.jpg" and printable, and the replay button back to the menu.
#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

namespace {
class FinalScreen : public ScreenPart {
public:
    explicit FinalScreen(Recipe1& m) : m_m(m) {}
    void attach(Clip& main) override { m_m.kit().finish().attach(main); }
    void fields(nlohmann::json& out) const override { m_m.kit().fields(out); }

private:
    Recipe1& m_m;
};
} // namespace

RECIPE1_PART(FinalScreen);

} // namespace dulcora
