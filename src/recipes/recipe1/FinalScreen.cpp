#include "recipes/recipe1/FinalScreen.hpp"

#include "recipe_kit/Bubble.hpp"
#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

void FinalScreen::attach(Clip& main) {
    m_m.kit().finish().attach(main, [this] { enter(); });
}

void FinalScreen::fields(nlohmann::json& out) const { m_m.kit().fields(out); }

void FinalScreen::enter() {
    FinishScreen& finish = m_m.kit().finish();
    const kit::FinishTable& table = m_m.kit().table().finish;
    finish.arrive();
    uncover();
    auto newmenu = mc("newmenu");
    m_m.kit().cursor().hover(newmenu);
    m_m.openExitOn(newmenu);
    m_m.host().showG(true, 19, 410);
    m_m.kit().placeCorners();
    m_m.play(table.entryEffect);
    m_m.play(table.musicPlayer);
    if (auto star = mc("sst_Mc")) star->play();
    // The cook stands beside the cake and behind it, so the saved picture shows the cake
    // whole, as the other recipes' pictures do.
    if (auto picture = mc(table.pictureClip))
        for (const char* part : {"bgMc", "mod3", "cakeMc"})
            if (auto c = mc(part)) picture->addChild(c);
    Bubble(m_m, "bubMc1", {Bubble::Entrance::Zoom, 1, Easing::QuintOut, 0}).say(15);
    // Pressable as a whole with the hand, like every other button of this module.
    finish.enableButtons();
    finish.registerSaveAndPrint();
}

} // namespace dulcora
