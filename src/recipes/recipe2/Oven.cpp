// Recipe 2's step 5 (label "page5"): the oven's frame is the step's state. Each action moves
// it one frame on and readies exactly the next action, mostly after a second's pause, with
// hint arrows whose press areas `hit01` to `hit05` count only while their hint is up: open,
// pan in, close, bake, done, open, take out, close; then the sponge is turned out onto the
// plate and cut with the knife. Clips are enabled here without hover feedback.
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

// release() uses these numbers to choose the drop handler. They must match the frames of the tool
// clip, since toolFrame() returns its current frame.
constexpr int kPanIn = 14, kGlove = 15, kPanOut = 16, kKnife = 17;

// The oven's frames run like this: 3 ready to open, 4 open, 5 pan in hand, 6 pan inside, 7 hint to
// close, 8 closed, 9 hint to bake, 10 baking, 12 after hit03, 13 ready to open again, 14 open, 15
// hint for the glove, 16 glove in hand, 17 hint to close, 18 closed. Most moves are relative, so
// one extra or missing ovenOn() would shift every later frame, and press() would no longer find 3
// or 13.
class Oven : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "page5"};

public:
    explicit Oven(Recipe2& m) : PartOf(m) {
        m_m.addOp("cookFunq_2", [this](Clip&) {
            m_m.show("oven01", 3);
            buttonOn(oven());
        });
        m_m.addOp("cookFunq_6", [this](Clip&) { hint(5, "hit03"); });
        m_m.addOp("cookFunq_15", [this](Clip&) { cookFunq_15(); });
    }
    void attach(Clip& main) override {
        main.addFrameScript("page5", [this] { enter(); });
    }

private:
    ClipPtr oven() const { return mc("oven01"); }
    ClipPtr pan() const { return mc("pan01"); }
    ClipPtr plate() const { return mc("plate01"); }
    ClipPtr knife() const { return mc("knife01"); }
    // With no oven this gives 0, which matches neither of the frames press() waits for.
    int ovenFrame() const {
        auto o = oven();
        return o ? o->currentFrame() : 0;
    }
    void ovenOn() {
        if (auto o = oven()) o->nextFrame();
    }

    // Enabling in this step: the hand (the handlers' flag) and whole-clip presses, no hover.
    static void buttonOn(const ClipPtr& c) {
        if (!c) return;
        c->setButtonMode(true);
        c->setMouseChildren(false);
    }
    static void buttonOff(const ClipPtr& c) {
        if (c) c->setButtonMode(false);
    }
    void hint(int frame, const std::string& area) {
        // The arrow clip changes frame before the lookup, because the press area is sought inside
        // that clip. Areas hit01 to hit05 go with arrow frames 3 to 7.
        m_m.show("arrowMc01", frame);
        if (auto a = mc("arrowMc01." + area)) a->setButtonMode(true);
    }

    void enter() {
        m_later.enter();
        m_m.enterStep(5);
        if (auto o = oven()) {
            o->gotoAndStop(19);
            o->setX(-400);
        }
        if (auto k = knife()) k->setX(1400);
        if (auto p = plate()) p->setX(-400);
        m_m.show("pan01", 7);
        m_later.after(100, [this] {
            if (auto o = oven()) o->setX(250);
            if (auto p = pan()) p->setX(500);
            m_m.show("anicallMc", 5);
        });
        m_m.onPress([this](const PointerEvent& e) { press(e); });
        m_m.onRelease([this](const PointerEvent&) { release(); });
    }

    void press(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!t || !Recipe2::on(t) || !m_m.handsFree()) return;
        const std::string& name = t->name();
        if (name == "oven01" && (ovenFrame() == 3 || ovenFrame() == 13)) return openDoor(t);
        // The pan's own frame tells the two journeys apart: 3 goes into the oven and 6 goes to the
        // plate. On its other frames a press on the pan does nothing.
        if (name == "pan01" && t->currentFrame() == 3) return takePan(t, kPanIn, [this] { ovenOn(); });
        if (name == "pan01" && t->currentFrame() == 6) return takePan(t, kPanOut, [this] { m_m.show("plate01", 3); });
        if (name == "knife01") {
            m_m.play("rollsound1");
            buttonOff(t);
            // Frame 24 is where the plate waits for the cut, and dropKnife() lets it play on from
            // there.
            m_m.show("plate01", 24);
            t->nextFrame();
            m_m.cursor().pickUp(kKnife);
            return;
        }
        for (int n = 1; n <= 5; ++n)
            if (name == "hit0" + std::to_string(n)) return pressArea(t, n);
    }

    void openDoor(const ClipPtr& o) {
        m_m.play("rollsound1");
        buttonOff(o);
        // The frame is read before nextFrame(), since afterwards it would be 4 or 14 and the two
        // openings could not be told apart this way.
        const bool first = o->currentFrame() == 3;
        o->nextFrame();
        m_later.after(1000, [this, first] {
            if (first) {
                m_m.show("pan01", 3);
                buttonOn(pan());
            } else {
                ovenOn();
                hint(6, "hit04");
            }
        });
    }

    template <class Fn>
    void takePan(const ClipPtr& p, int tool, Fn also) {
        m_m.play("rollsound1");
        // The pan's clip shows frame 7 while it is carried. It stays enabled, so after a missed
        // drop, which restores frame 3 or 6, it can be taken again.
        p->gotoAndStop(7);
        also();
        m_m.cursor().pickUp(tool);
    }

    void pressArea(const ClipPtr& area, int n) {
        m_m.play("rollsound1");
        buttonOff(area);
        // Frame 1 takes the hint away as soon as it is used, and the area has just been switched
        // off, so one hint gives one action.
        m_m.show("arrowMc01", 1);
        switch (n) {
        case 1:
            ovenOn(); // the door closes
            m_later.after(1000, [this] {
                ovenOn();
                hint(4, "hit02");
            });
            break;
        case 2:
            // No timer follows here: the step goes on when cookFunq_6 puts up the next hint.
            ovenOn(); // baking: the oven's own animation leads on to frame 11
            break;
        case 3:
            ovenOn();
            m_later.after(1000, [this] {
                ovenOn();
                buttonOn(oven());
            });
            break;
        case 4:
            // Pan frame 4 waits for the glove, and dropGlove() moves it on to 5.
            m_m.show("pan01", 4);
            ovenOn();
            m_m.cursor().pickUp(kGlove);
            break;
        case 5:
            ovenOn(); // the door closes
            m_later.after(1000, [this] { ovenAway(); });
            break;
        default: break;
        }
    }

    void ovenAway() {
        m_m.slide(oven(), -500, 0.7);
        m_m.play("appear1sound");
        // The plate comes in after the oven's 0.7 s slide has ended, and the pan is ready for its
        // second journey a second after that.
        m_later.after(1000, [this] {
            if (auto p = plate()) {
                p->setX(230);
                p->gotoAndStop(2);
            }
            m_m.play("appear1sound");
            m_later.after(1000, [this] {
                m_m.show("pan01", 6);
                buttonOn(pan());
            });
        });
    }

    void release() {
        switch (m_m.toolFrame()) {
        case kPanIn: return dropPanIn();
        case kGlove: return dropGlove();
        case kPanOut: return dropPanOut();
        case kKnife: return dropKnife();
        default: return;
        }
    }

    void dropPanIn() {
        auto o = oven();
        if (!o || !m_m.hotSpotOver(o->child("ff"))) {
            // Taking the pan moved the oven from 4 to 5, so a miss has to step it back to 4.
            // Otherwise the next attempt would start one frame too far.
            if (o) o->prevFrame(); // back to the opening door, with its sound again
            m_m.show("pan01", 3);
            m_m.cursor().drop();
            return;
        }
        m_m.play("rollsound1");
        o->nextFrame();
        m_m.cursor().drop();
        // The pan is switched off once it is inside. ovenAway() turns it on again for the way to
        // the plate.
        buttonOff(pan());
        m_later.after(1000, [this] {
            ovenOn();
            hint(3, "hit01");
        });
    }

    // Only the pan takes the glove; anywhere else it stays in the hand.
    void dropGlove() {
        // There is no drop on a miss, so the player can release and try again without fetching the
        // glove a second time.
        if (!m_m.hotSpotOver(pan())) return;
        m_m.play("rollsound1");
        if (auto p = pan()) p->nextFrame();
        m_m.cursor().drop();
        buttonOff(oven());
        m_m.show("starMc", 7);
        m_later.after(1000, [this] {
            ovenOn();
            hint(7, "hit05");
        });
    }

    void dropPanOut() {
        if (!m_m.hotSpotOver(plate())) {
            // Frame 6 makes the pan ready to be taken again, and the plate leaves the frame 3 it
            // showed while the pan was carried.
            m_m.show("pan01", 6);
            m_m.show("plate01", 1);
            m_m.cursor().drop();
            return;
        }
        m_m.play("rollsound1");
        if (auto p = plate()) p->play();
        m_m.cursor().drop();
        buttonOff(pan());
        m_later.after(1000, [this] {
            // The knife arrives on frame 2 and becomes usable on frame 3 a second later, so it can
            // be seen before it can be taken.
            if (auto k = knife()) {
                k->setX(590);
                k->gotoAndStop(2);
            }
            m_m.play("appear1sound");
            m_later.after(1000, [this] {
                m_m.show("knife01", 3);
                buttonOn(knife());
            });
        });
    }

    // Only the plate takes the knife.
    void dropKnife() {
        if (!m_m.hotSpotOver(plate())) return;
        m_m.play("rollsound1");
        // The knife was switched off when taken and is not enabled again, so this cut happens
        // once. The step then ends through the op cookFunq_15.
        if (auto p = plate()) p->play();
        m_m.cursor().drop();
    }

    void cookFunq_15() {
        m_m.show("knife01", 1);
        m_m.stepDone();
        // The cheering cook set by stepDone() stays for 3 s, and then the plate and knife get 1 s
        // for their 0.7 s slides before the next screen shows.
        m_later.after(3000, [this] {
            m_m.show("modelmc", 3);
            m_m.slide(plate(), -500, 0.7);
            m_m.slide(knife(), 1400, 0.7);
            m_m.play("appear1sound");
            m_later.after(1000, [this] { m_m.leadOn("page6"); });
        });
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeOven(Recipe2& m) { return std::make_unique<Oven>(m); }

} // namespace dulcora
