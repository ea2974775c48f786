// Recipe 2's finished-cake screen (label "finalPage"), built from the kit's finished-screen
// blocks: on arrival the completion flag "jucat2" is written; the decorated cake stands in
// the party room with the cheering cook; a second later `Funcc` flashes in the banner and
// the replay, save and print buttons, which take presses from then on.
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

class FinalScreen : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "finalPage"};

public:
    explicit FinalScreen(Recipe2& m) : PartOf(m) {
        m_m.addOp("Funcc", [this](Clip&) { Funcc(); });
    }
    void attach(Clip& main) override {
        m_m.kit().finish().attach(main, [this] { enter(); });
    }
    // The kit's own fields (the hovered control) go with the module's.
    void fields(nlohmann::json& out) const override { m_m.kit().fields(out); }

private:
    void enter() {
        m_later.enter();
        auto& finish = m_m.kit().finish();
        finish.arrive();
        m_m.main()->stop();
        m_m.playMask();
        m_m.openCover();
        m_m.host().showG(true, 19, 410);
        m_m.play("bgsoundChannel");
        m_m.play("finalsndsound");
        m_m.kit().placeCorners();
        if (auto menu = mc("newmenu")) menu->setVisible(false);
        // Hidden clips take no presses: the buttons wait for Funcc.
        for (const char* name : {"replaybtn", "saveBut", "printBut", "dd1"})
            if (auto c = mc(name)) c->setVisible(false);
        if (auto cook = mc("bgMc.modelMc")) cook->setVisible(true);
        m_later.after(1000, [this] { Funcc(); });
        finish.enableButtons();
        finish.registerSaveAndPrint();
        m_m.openExitOn(mc("newmenu"));
    }

    void flashIn(const char* name) {
        if (auto c = mc(name))
            m_m.transition(c, {TransitionType::PhotoFlash, TransitionDirection::In, 1, Easing::QuintOut});
    }

    void Funcc() {
        if (auto stars = mc("starmcc")) stars->gotoAndPlay(2);
        if (auto dd1 = mc("dd1")) m_m.zoomIn(dd1, 1, Easing::QuintOut);
        for (const char* name : {"dd1", "newmenu", "replaybtn", "saveBut", "printBut"}) flashIn(name);
        m_m.play("toy3sound");
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeFinalScreen(Recipe2& m) { return std::make_unique<FinalScreen>(m); }

} // namespace dulcora
