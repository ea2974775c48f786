// Step 8/11 of recipe 3: the seven filled pans baked one at a time. Door open, pan in, door
// shut, switch on, the clock runs and ticks, the bell, switch off, door open, the baked pan out
// and turned out onto the board. Each press on the oven's hot spot is accepted only for the
// pair of hint frame and oven frame listed below, and clears the hint either way. After the
// first layer a skip button comes in that goes straight on to step 9/11.
// Kept here, as no other recipe has it: seven layers baked in turn with a skip after the
// first, each press checked against a pair of hint and oven frames (recipe 2's oven bakes
// once, and its frame alone is the state).
#include "recipes/recipe3/CookFrame.hpp"
#include "recipes/recipe3/Frames.hpp"

namespace dulcora {

namespace {

std::string pan(int n) { return "cakePan" + std::to_string(n); }

class Baking : public StepPart {
public:
    explicit Baking(Recipe3& m) : StepPart(m, "level8") {
        m_keyDown = "downFunc8";
        m_keyUp = "upFunc8";
        // The operation ignores calls made while another label is showing, so the oven cannot fly
        // in on a different step.
        m_m.addOp("startFunc08", [this](Clip&) {
            if (m_m.currentLabel() != m_label) return;
            m_m.flyIn(mc("ovenMc"), 6);
            arm(12);
        });
        // Starts one round. The count goes up first, so after enter() has set it to 0 the first
        // round uses pan 1. Hint 13 then lets down() accept the pan.
        op("stepeight1", [this] {
            m_m.cakeCount += 1;
            m_m.hint(13);
            auto p = mc(pan(m_m.cakeCount));
            if (!p) return;
            p->setMouseEnabled(true);
            m_m.play("clap1sound");
            p->gotoAndStop(5);
            m_m.kit().cursor().enable(p);
        });
        op("stepeight3", [this] { arm(15); });
        // The baking time is over: the pan's inner clip goes to its baked frame, the clock fades
        // out, and hint 21 waits for the oven to be switched off.
        op("stepeight2", [this] {
            m_m.play("bellsound");
            if (auto baked = mc("ovenMc.panbake.mc")) baked->gotoAndStop(2);
            m_m.flashOut(mc("clockmc"), 0.6, Easing::Linear);
            arm(21);
        });
        // Makes the baked pan inside the oven pressable. down() disables it again once it has been
        // taken, so this has to run in every round.
        op("stepeight4", [this] {
            m_m.hint(19);
            auto inside = mc("ovenMc.panbake");
            m_m.kit().cursor().enable(inside);
            if (inside) inside->setMouseEnabled(true);
        });
        op("stepeight5", [this] { turnedOut(); });
        op("stepeight6", [this] { cheerEnd(true, Easing::QuintOut, 1, "ctrlMc7", 30); });
        op("stepeight7", [this] { toNext("level9"); });
        dropRows();
    }

private:
    // Sets the hint and the hot spot's button mode together, since down() ignores the hot spot if
    // either one is not ready.
    void arm(int hintFrame) {
        m_m.hint(hintFrame);
        if (auto hit = mc("arrowMc1.hitMc1")) hit->setButtonMode(true);
    }

    void enter() override {
        m_m.host().analytics("Recipe 3 - 8/11");
        if (auto nothing = mc("ovenMc.panbake.mc")) nothing->gotoAndStop(4);
        auto cook = mc("modelClip1");
        if (cook) cook->gotoAndStop(1);
        m_m.flyIn(cook, 4);
        if (auto board = mc("bakeMc")) board->gotoAndStop("end");
        thought().hide();
        for (const char* n : {"skipBut", "ovenMc"})
            if (auto c = mc(n)) c->setVisible(false);
        m_m.cakeCount = 0;
        m_m.checkBool = 0;
        auto& cursor = m_m.kit().cursor();
        cursor.enable(mc("skipBut"));
        for (int n = 1; n <= 7; ++n) m_m.prepareTakeable(mc(pan(n)));
        if (auto c = mc("ctrlMc7")) c->gotoAndPlay(2);
        cursor.enable(mc("menuBut"));
        registerHandlers();
    }

    // Used on the ways out through the skip and hub buttons, which can be pressed while the clock
    // is still running. Without it the ticking would go on after the step is left.
    void stopClock() {
        m_m.kit().bank().stop("timesoundChannel");
        m_m.hint(1);
        if (auto clock = mc("clockmc")) clock->gotoAndStop(1);
    }

    void down(const PointerEvent& e) override {
        auto oven = mc("ovenMc");
        auto hit = mc("arrowMc1.hitMc1");
        const int hf = m_m.hintFrame();
        if (hit && e.target == hit) {
            if (!hit->buttonMode() || hf == 1) return;
            m_m.play("rollsound1");
            const int of = oven ? oven->currentFrame() : 0;
            if (of == r3frame::kOvenShut &&
                hf == 12) { // NOLINT(bugprone-branch-clone): one branch per step; 12 and 20 both open it
                oven->gotoAndPlay(r3frame::kOvenDoorOpens);
            } else if (of == r3frame::kOvenShutOnPan && hf == 15) {
                if (auto sw = mc("ovenMc.onBut")) sw->gotoAndStop(2);
                m_m.play("timer1sound");
                if (auto clock = mc("clockmc")) {
                    clock->gotoAndPlay(2);
                    m_m.flashIn(clock, 0.6, Easing::Linear);
                }
            } else if (of == r3frame::kOvenShutOnPan && hf == 21) {
                if (auto sw = mc("ovenMc.onBut")) sw->gotoAndStop(1);
                oven->gotoAndPlay(r3frame::kOvenReopens);
            } else if (hf == 20) {
                oven->gotoAndPlay(r3frame::kOvenDoorOpens);
            }
            m_m.hint(1);
            return;
        }
        if (int n = numbered(e, "cakePan", 7); n && e.target == mc(pan(n))) {
            if (!Recipe3::isButton(e.target) || hf != 13) return;
            m_m.play("rollsound1");
            m_m.pickTool(60 + n);
            e.target->gotoAndStop(4);
            e.target->setMouseEnabled(false);
            m_m.hint(14);
            return;
        }
        auto inside = mc("ovenMc.panbake");
        if (inside && e.target == inside) {
            if (!inside->buttonMode()) return;
            // Once the baked pan is out, a second press must not bake it again.
            m_m.kit().cursor().disable(inside);
            inside->setMouseEnabled(false);
            m_m.play("rollsound1");
            m_m.hint(18);
            m_m.pickTool(67 + inside->currentFrame());
            if (auto mcIn = inside->child("mc")) mcIn->gotoAndStop(4);
            if (oven) oven->gotoAndPlay(r3frame::kOvenDoorShuts);
            if (auto board = mc("bakeMc")) {
                board->gotoAndStop("empty");
                m_m.flyIn(board, 6);
            }
            return;
        }
        if (pressed(e, "skipBut")) {
            m_m.play("rollsound1");
            stopClock();
            m_m.dropTool();
            toNext("level9");
            return;
        }
        if (isHubButton(e)) {
            stopClock();
            toHub();
        }
    }

    // A pan released away from its target stays in hand.
    void dropRows() {
        // The unbaked pan is accepted only at hint 14. The oven's inner clip takes the pan's
        // number as its frame, its child goes back to the unbaked frame, and the oven plays on
        // from 9.
        m_drops.add({61,
                     67,
                     {"arrowMc1.hitMc1"},
                     [this](const ClipPtr&) {
                         if (m_m.hintFrame() != 14) return;
                         m_m.dropTool();
                         if (auto inside = mc("ovenMc.panbake")) {
                             inside->gotoAndStop(m_m.cakeCount);
                             if (auto unbaked = inside->child("mc")) unbaked->gotoAndStop(1);
                         }
                         if (auto oven = mc("ovenMc")) oven->gotoAndPlay(9);
                     },
                     {},
                     true});
        // The baked pan is accepted only at hint 18. The board's frame is set to cakeCount, so
        // each layer has a board frame of its own.
        m_drops.add({68,
                     74,
                     {"bakeMc"},
                     [this](const ClipPtr& board) {
                         if (m_m.hintFrame() != 18) return;
                         m_m.dropTool();
                         m_m.play("dressupsound");
                         board->gotoAndStop(m_m.cakeCount);
                         m_m.hint(1);
                     },
                     {},
                     true});
    }

    // After layers 1 to 6 the oven is armed again with hint 20 and the board flies away. The
    // seventh layer leads to the cheer, which ends by calling stepeight6.
    void turnedOut() {
        if (m_m.cakeCount < 7) {
            arm(20);
            m_m.flyOut(mc("bakeMc"), 6);
            if (m_m.checkBool == 0) {
                m_m.checkBool = 1;
                m_m.flyIn(mc("skipBut"), 6);
            }
            return;
        }
        cheer(2, 3, Easing::ElasticOut, [this] { m_m.call("stepeight6"); });
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeR3Baking(Recipe3& m) { return std::make_unique<Baking>(m); }

} // namespace dulcora
