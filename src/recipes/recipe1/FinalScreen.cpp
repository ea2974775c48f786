// Recipe 1's finished-cake screen (label "final"): the picture clip `mclip` built from `bgMc`,
// `cakeMc` and `mod3`, saved as "Black Forest Cake.jpg" and printable, and the replay button
// back to the menu.
#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

namespace {
class FinalScreen : public ScreenPart {
public:
    explicit FinalScreen(Recipe1& m) : m_m(m) {}
    void attach(Clip& main) override {
        m_m.kit().finish().attach(main, [this] { enter(); });
    }
    void fields(nlohmann::json& out) const override { m_m.kit().fields(out); }

private:
    void enter() {
        FinishScreen& finish = m_m.kit().finish();
        const kit::FinishTable& table = m_m.kit().table().finish;
        finish.arrive();
        m_m.main()->stop();
        m_m.dissolveOut(m_m.mc("w_Mc"), 0.8, 50);
        auto newmenu = m_m.mc("newmenu");
        m_m.kit().cursor().hover(newmenu);
        m_m.openExitOn(newmenu);
        m_m.host().showG(true, 19, 410);
        if (newmenu) newmenu->setPosition(747, 436);
        m_m.play(table.entryEffect);
        m_m.play(table.musicPlayer);
        if (auto star = m_m.mc("sst_Mc")) star->play();
        // The character goes in last, so it lies on top of the cake in the saved picture.
        if (auto picture = m_m.mc(table.pictureClip))
            for (const char* part : {"bgMc", "cakeMc", "mod3"})
                if (auto c = m_m.mc(part)) picture->addChild(c);
        if (auto bubble = m_m.mc("bubMc1")) {
            bubble->gotoAndStop(15);
            m_m.zoomIn(bubble, 1, Easing::QuintOut);
        }
        // Pressable as a whole with the hand, like every other button of this module.
        finish.enableButtons();
        finish.registerSaveAndPrint();
    }

    Recipe1& m_m;
};
} // namespace

RECIPE1_PART(FinalScreen);

} // namespace dulcora
