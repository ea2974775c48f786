// Recipe 2's title screen (label "startpage"): the host is taken, the banner shown and the
// shell's own buttons parked; the sound bank starts; the sequencer `tweenmc1` brings in the
// cook, the cakes, the sign, the toggles, the menu button and at last the play button, whose
// click closes the screen cover on the way to the shop.
// Kept here: the sequencer's timings and the shell buttons parked are this title's own; the
// sound bank is the kit's.
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

class Title : public PartOf<Recipe2> {
public:
    // Registers one operation per cue, such as "tweenmc1_15" for frame 15. The frame is captured
    // by value because the loop variable is gone when the operation runs. A new cue needs an entry
    // here and a case in sequencer().
    explicit Title(Recipe2& m) : PartOf(m) {
        for (int f : {2, 15, 25, 35, 45, 55, 65, 75})
            m_m.addOp("tweenmc1_" + std::to_string(f), [this, f](Clip&) { sequencer(f); });
    }
    void attach(Clip& main) override {
        main.addFrameScript("startpage", [this] { enter(); });
    }

private:
    void enter() {
        m_m.mainfla = &m_m.host();
        m_m.host().showBanner(1);
        m_m.host().setbtns(true, 34, -100, 767, -100);
        m_m.main()->stop();
        m_m.playMask();
        if (auto seq = m_m.mc("tweenmc1")) seq->gotoAndPlay(2);
        m_m.kit().placeCorners();
        m_m.touchval11 = m_m.touchval21 = m_m.touchval31 = 0;
        m_m.screenval = 0;
        m_m.openCover();
        if (auto play = m_m.mc("playbut")) {
            m_m.enable(play);
            play->on(
                PointerEventType::Click, "playFun", [this](const PointerEvent&) { playFun(); }, m_m.owner());
        }
        if (auto menu = m_m.mc("newmenu")) {
            menu->setButtonMode(true);
            m_m.cursor().hover(menu);
        }
        m_m.kit().bank().start(m_m.cursor());
        m_m.openExitOn(m_m.mc("newmenu"));
    }

    // flash() and zoom() skip a clip that is not there, so an absent clip costs only its own
    // effect and the sequence goes on.
    void flash(const char* name) {
        if (auto c = m_m.mc(name))
            m_m.transition(c, {TransitionType::PhotoFlash, TransitionDirection::In, 1, Easing::QuintOut});
    }
    void zoom(const char* name) {
        if (auto c = m_m.mc(name)) m_m.zoomIn(c, 1, Easing::QuintOut);
    }

    // Frame 2 clears the stage and each later cue brings in its share, so the cues rely on being
    // reached in rising order.
    void sequencer(int frame) {
        switch (frame) {
        case 2:
            if (auto cook = m_m.mc("model01")) cook->setX(-200);
            // Each of these seven has a later cue that brings it back: the cakes at 25, the title
            // at 35, the toggles at 45 and 55, the menu button at 65 and the play button at 75. A
            // name added here needs such a cue too.
            for (const char* n : {"titlemc", "cake01", "cake02", "playbut", "newmenu", "snd_mc", "snd_mc1"})
                if (auto c = m_m.mc(n)) c->setVisible(false);
            break;
        case 15:
            if (auto cook = m_m.mc("model01")) {
                m_m.slide(cook, 112, 0.5);
                m_m.transition(cook, {TransitionType::Fade, TransitionDirection::In, 0.5, Easing::QuintOut});
            }
            m_m.play("toy3sound");
            break;
        case 25:
            zoom("cake01");
            flash("cake01");
            flash("cake02");
            m_m.play("toy3sound");
            break;
        case 35:
            flash("titlemc");
            m_m.play("toy3sound");
            break;
        case 45:
        case 55:
        case 65: {
            // The three cues share one effect and differ only in the clip: 45 brings snd_mc, 55
            // snd_mc1 and 65 newmenu.
            const char* name = frame == 45 ? "snd_mc" : frame == 55 ? "snd_mc1" : "newmenu";
            zoom(name);
            flash(name);
            m_m.play("pointsound");
            break;
        }
        case 75:
            // The sequencer is stopped at its last cue, so it cannot come round to frame 2 and
            // hide the clips again.
            if (auto seq = m_m.mc("tweenmc1")) seq->stop();
            zoom("playbut");
            flash("playbut");
            m_m.show("starmc1a", 2);
            m_m.play("pointsound");
            break;
        default: break;
        }
    }

    void playFun() {
        m_m.play("rollsound1");
        m_m.coverTo(1);
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeTitle(Recipe2& m) { return std::make_unique<Title>(m); }

} // namespace dulcora
