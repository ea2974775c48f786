// Step 10/11 of recipe 3: two knife strokes along the guide line, then the slice onto the
// plate. A stroke is the kit's swipe over the guide's markers (`starthit2` markers passed):
// after a press with the knife in hand (`drawing2`), touch the start marker, reach the end
// marker, and one more move over the end marker makes the cut. Releasing drops the markers
// passed. The completion panel's next button completes stage 2.
// The strokes are the kit's swipe; the slice onto the plate and the completion panel that
// ends stage 2 are this step's own.
#include "recipe_kit/Gestures.hpp"
#include "recipes/recipe3/CookFrame.hpp"
#include "recipes/recipe3/Frames.hpp"

namespace dulcora {

namespace {

class Cutting : public StepPart {
public:
    explicit Cutting(Recipe3& m) : StepPart(m, "level10") {
        m_keyDown = "downFunc11";
        m_keyUp = "upFunc11";
        m_keyMove = "moveFunc11";
        op("steptwo_3", [this] {
            if (auto line = mc("lineMc")) line->gotoAndStop(r3frame::kLineSecondStroke);
            knifeInHand(2);
        });
        op("steptwo_1", [this] {
            m_m.pickTool(86);
            m_m.hint(25);
        });
        op("steptwo_2", [this] {
            m_m.play("giftsound");
            if (auto bg = mc("backgroundMc")) bg->gotoAndStop(2);
            m_m.veil(true);
            m_m.flyIn(mc("pannelClip1"), 2);
        });
        dropRows();
    }

private:
    // Without this, registerHandlers would leave out the move handler and no stroke would be
    // followed.
    bool hasMove() const override { return true; }

    // Start, end, and one more move over the end; a release loses the markers passed but
    // the knife stays armed.
    SwipeGesture m_stroke{3,
                          [this] {
                              auto end = mc("lineMc.arrowhit4");
                              return std::vector<ClipPtr>{mc("lineMc.arrowhit1"), end, end};
                          },
                          SwipeGesture::Store::count(m_m.drawing2, m_m.starthit2),
                          {true, false, SwipeGesture::OnRelease::LosesCheckpoints}};

    void knifeInHand(int cut) {
        m_m.pickTool(85);
        if (auto k = mc("dragMc.knife1")) k->gotoAndStop(cut);
    }

    void enter() override {
        m_m.host().analytics("Recipe 3 - 10/11");
        auto cook = mc("modelClip1");
        if (cook) cook->gotoAndStop(1);
        m_m.flyIn(cook, 4);
        m_stroke.reset();
        thought().hide();
        if (auto line = mc("lineMc")) line->setVisible(false);
        startFunc11();
        m_m.veil(false);
        if (auto panel = mc("pannelClip1")) {
            panel->setVisible(false);
            panel->gotoAndStop(1);
            m_m.kit().cursor().enable(panel->child("nextBut1"));
        }
        m_m.kit().cursor().enable(mc("menuBut"));
        registerHandlers();
    }

    void startFunc11() {
        m_m.play("effectsound");
        m_m.flyIn(mc("plateMc1"), 4, 0.6);
        m_m.flyIn(mc("knifeMc1"), 4, 0.6);
        m_m.flyIn(mc("mainCake2"), 6, 0.6);
        auto knife = mc("knifeMc1");
        m_m.play("clap1sound");
        if (!knife) return;
        // Frame 3 is the one down() requires before the knife can be taken; taking it sets frame
        // 2, so a second press does nothing.
        knife->gotoAndStop(3);
        m_m.kit().cursor().enable(knife);
    }

    void down(const PointerEvent& e) override {
        if (m_m.toolFrame() == 85) m_stroke.press();
        auto knife = mc("knifeMc1");
        if (knife && e.target == knife) {
            if (!knife->buttonMode() || knife->currentFrame() != 3) return;
            m_m.play("rollsound1");
            knifeInHand(1);
            if (auto line = mc("lineMc")) line->setVisible(true);
            knife->gotoAndStop(2);
            return;
        }
        if (pressed(e, "pannelClip1.nextBut1")) {
            m_m.play("rollsound1");
            if (auto bg = mc("backgroundMc")) bg->gotoAndStop(1);
            m_m.veil(false);
            m_m.flyOut(mc("pannelClip1"), 2, 0.6);
            removeHandlers();
            m_m.selectNo2 = 1;
            m_m.playCover();
            return;
        }
        if (isHubButton(e)) toHub();
    }

    void up(const PointerEvent&) override {
        if (m_m.toolFrame() == 85) m_stroke.release(); // a stroke in progress is dropped
        m_drops.release();
    }

    // The slice goes only onto the plate; released elsewhere it stays in hand.
    void dropRows() {
        // The target is a hit area inside the hint clip, not the plate, so the drop depends on the
        // hint as well as on the tool. That is why hint(1) comes only after the slice has landed.
        m_drops.add({86,
                     86,
                     {"arrowMc1.hitMc1"},
                     [this](const ClipPtr&) {
                         m_m.play("rollsound1");
                         if (auto plate = mc("plateMc1")) plate->gotoAndStop(2);
                         m_m.dropTool();
                         m_m.play("giftsound1");
                         m_m.hint(1);
                         if (auto knife = mc("knifeMc1")) {
                             knife->gotoAndStop(1);
                             knife->setMouseEnabled(false);
                         }
                         // The pause runs on the step's timeouts and the call goes through a
                         // guarded operation, so the panel does not appear if the player leaves
                         // within the second.
                         m_later.after(1000, [this] { m_m.call("steptwo_2"); });
                     },
                     {},
                     true});
    }

    void move(const PointerEvent&) override {
        auto hot = m_m.kit().cursor().hitMc();
        if (m_m.toolFrame() != 85 || !hot || !m_stroke.move(*hot)) return;
        auto cake = mc("mainCake2");
        auto line = mc("lineMc");
        if (cake && cake->currentFrame() == 1) {
            cake->gotoAndPlay(2);
            if (line) line->gotoAndStop(r3frame::kLineFirstCut);
        } else if (cake && cake->currentLabel() == std::optional<std::string>("stop")) {
            cake->gotoAndPlay("start");
            if (line) line->gotoAndStop(r3frame::kLineSecondCut);
        }
        m_m.dropTool();
        m_stroke.reset();
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeR3Cutting(Recipe3& m) { return std::make_unique<Cutting>(m); }

} // namespace dulcora
