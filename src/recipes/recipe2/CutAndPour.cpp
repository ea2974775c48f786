// Recipe 2's steps 1 and 2 (labels "page1" and "page2"). Step 1: the packs are snipped open
// one after another by sweeping the scissors over three checkpoints along each cutting
// line, in order (the kit's swipe); a press with the scissors in hand arms the sweep. Step 2:
// three turns, each pouring one pack into its bowl, which mixes and then makes way for the
// next. Presses and drops go through the kit's rows. Kept here, as no other recipe has them:
// three packs cut on one line with checkpoints that survive lifting the finger, and a bowl
// that leaves and comes back between pours (not a bowl step: each pack has its own part of
// the bowl and its own turn).
#include "recipe_kit/Gestures.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

// This number is both what pickUp takes and what toolFrame() then reports, so it tells the
// handlers that the scissors are in hand. An empty hand reads 1, and the packs of step 2 use 3 to
// 5.
constexpr int kCutter = 2;

std::string nth(const char* stem, int n) { return stem + std::to_string(n); }

class CutPacks : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "page1"};
    // The pack being cut is the one on its cutting frame; its line's checkpoints count in
    // one move as far as the blades reach, and lifting the finger keeps what was passed.
    int m_cutting = 0;
    SwipeGesture m_swipe{3,
                         [this] { return checkpoints(); },
                         SwipeGesture::Store::flags(m_m.touchval11, {&m_m.touchval21, &m_m.touchval31}),
                         {true, false, SwipeGesture::OnRelease::KeepsAll}};
    PressRows m_press{m_m};

public:
    explicit CutPacks(Recipe2& m) : PartOf(m) {
        m_m.addOp("cookFunc_3", [this](Clip&) { cookFunc_3(); });
        m_press.add("cut01", [this](Clip& scissors) { takeScissors(scissors); });
    }
    void attach(Clip& main) override {
        main.addFrameScript("page1", [this] { enter(); });
    }

private:
    void enter() {
        m_later.enter();
        m_m.host().analytics("Recipe 2 - 1/9");
        m_m.host().setShowInter(true);
        m_m.host().goAds();
        m_m.main()->stop();
        m_m.playMask();
        m_m.show("starMc", 1);
        m_m.show("modelmc", 3);
        m_m.show("textmc", 2);
        m_m.openCover();
        m_m.play("bgsoundChannel");
        m_m.kit().placeCorners();
        if (auto cook = m_m.mc("modelmc")) cook->setX(1400);
        for (int n = 1; n <= 3; ++n) m_m.show(nth("pack0", n), 5);
        m_m.show("cut01", 4);
        m_later.after(1000, [this] {
            m_m.slide(m_m.mc("modelmc"), 690, 0.5);
            m_m.play("appear1sound");
            m_later.after(1000, [this] { m_m.show("anicallMc", 2); });
        });
        m_m.onPress([this](const PointerEvent& e) { press(e); });
        m_m.onRelease([this](const PointerEvent&) { m_swipe.release(); });
        m_m.onMove([this](const PointerEvent&) { move(); });
    }

    // Until this op has run, the scissors' button mode is not turned on here, and press() ignores
    // a clip whose button mode is off.
    void cookFunc_3() {
        m_m.show("cut01", 3);
        m_m.enable(m_m.mc("cut01"));
    }

    // A press with the scissors in hand arms the sweep, wherever it lands.
    void press(const PointerEvent& e) {
        if (m_m.toolFrame() == kCutter) m_swipe.press();
        m_press.press(e);
    }

    void takeScissors(Clip& scissors) {
        m_m.play("rollsound1");
        m_m.show("pack01", 3);
        m_m.show("cut01", 4);
        m_m.disable(scissors.shared_from_this());
        m_m.cursor().pickUp(kCutter);
    }

    std::vector<ClipPtr> checkpoints() {
        for (m_cutting = 1; m_cutting <= 3; ++m_cutting)
            if (auto pack = m_m.mc(nth("pack0", m_cutting)); pack && pack->currentFrame() == 3)
                return {pack->child("h01"), pack->child("h02"), pack->child("h03")};
        m_cutting = 0;
        return {};
    }

    void move() {
        if (m_m.toolFrame() != kCutter) return;
        if (auto hot = m_m.cursor().hitMc(); hot && m_swipe.move(*hot)) cut(m_cutting);
        m_m.cursor().hideOverControls();
    }

    void cut(int n) {
        m_swipe.reset();
        m_m.play("toy3sound");
        if (n < 3) {
            m_m.show("starMc", n + 1);
            m_m.show(nth("pack0", n), 4);
            m_m.show(nth("pack0", n + 1), 3);
            return;
        }
        m_m.stepDone();
        m_later.after(3000, [this] { packsAway(); });
        m_m.cursor().drop();
        m_m.show("pack03", 4);
        m_m.show("starMc", 4);
        m_m.show("cut01", 1);
    }

    void packsAway() {
        m_m.show("modelmc", 3);
        for (const char* name : {"pack01", "pack02"}) m_m.slide(m_m.mc(name), -300, 0.7);
        for (const char* name : {"pack03", "cut01"}) m_m.slide(m_m.mc(name), 1200, 0.7);
        m_m.play("appear1sound");
        // The slides take 0.7 s, so the packs have reached their end positions before the screen
        // changes.
        m_later.after(1000, [this] { m_m.leadOn("page2"); });
    }
};

class PourPacks : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "page2"};
    PressRows m_press{m_m};
    DropRows m_drops{m_m, m_m.cursor()};

public:
    explicit PourPacks(Recipe2& m) : PartOf(m) {
        for (int r = 1; r <= 3; ++r) {
            m_press.add(nth("pack00", r), [this, r](Clip& p) { take(p, r); });
            m_drops.add(
                {2 + r, 2 + r, {"bowlMc.hitMc"}, [this, r](const ClipPtr&) { pour(r); }, [this, r] { putBack(r); }});
        }
        for (int r = 1; r <= 3; ++r) m_m.addOp(nth("a1", r) + "End", [this, r](Clip&) { poured(r); });
        m_m.addOp("cookFunct_3", [this](Clip&) { bowlLeaves(1); });
        m_m.addOp("cookFunct_6", [this](Clip&) { bowlLeaves(2); });
        m_m.addOp("cookFunct_9", [this](Clip&) { bowlLeaves(3); });
    }
    void attach(Clip& main) override {
        main.addFrameScript("page2", [this] { enter(); });
    }

private:
    // Turns count from 1, so index 0 is only a filler: poured(2) calls cookFunct_6.
    static constexpr const char* kCallbacks[4] = {"", "cookFunct_3", "cookFunct_6", "cookFunct_9"};
    ClipPtr pack(int r) const { return m_m.mc(nth("pack00", r)); }

    void enter() {
        m_later.enter();
        m_m.enterStep(2);
        m_m.show("bowlMc", 4);
        for (int r = 1; r <= 3; ++r)
            if (auto p = pack(r)) p->setX(1200);
        m_later.after(100, [this] { turn(1); });
        m_m.onPress([this](const PointerEvent& e) { m_press.press(e); });
        m_m.onRelease([this](const PointerEvent&) { m_drops.release(); });
    }

    void turn(int r) {
        // The bowl shows frames 5, 6 and 7 for the three turns, and finale() goes on with 8.
        m_m.show("bowlMc", 4 + r);
        if (r > 1)
            if (auto bowl = m_m.mc("bowlMc")) bowl->setX(260);
        if (auto p = pack(r)) {
            p->setX(560);
            p->gotoAndStop(2);
        }
        m_m.play("appear1sound");
        // The pack can be seen before it can be taken: press() ignores it until it is enabled
        // here, 0.6 s into the first turn and 1 s into the later ones.
        m_later.after(r == 1 ? 600 : 1000, [this, r] {
            if (auto p = pack(r)) {
                p->gotoAndStop(3);
                m_m.enable(p);
            }
        });
    }

    void take(Clip& p, int r) {
        if (!m_m.handsFree()) return;
        m_m.play("rollsound1");
        m_m.show(nth("bowlMc.a1", r), 2);
        p.gotoAndStop(4);
        m_m.cursor().pickUp(2 + r);
    }

    void pour(int r) {
        m_m.play("rollsound1");
        if (auto part = m_m.mc(nth("bowlMc.a1", r))) part->gotoAndPlay(3);
        m_m.show(nth("pack00", r), 4);
        m_m.cursor().drop();
        m_m.disable(pack(r));
    }

    void putBack(int r) {
        if (auto part = m_m.mc(nth("bowlMc.a1", r))) part->gotoAndStop(1);
        m_m.show(nth("pack00", r), 3);
        m_m.cursor().drop();
    }

    // The pouring part's last frame: praise, the empty pack, and the bowl makes way 1 s later.
    void poured(int r) {
        m_m.show("starMc", 5);
        m_m.show(nth("pack00", r), 1);
        m_later.after(1000, [this, r] { m_m.call(kCallbacks[r]); });
    }

    void bowlLeaves(int r) {
        m_m.slide(m_m.mc("bowlMc"), -300, 0.7);
        m_m.slide(pack(r), 1400, 0.7);
        m_m.play("appear1sound");
        // The wait must outlast the 0.7 s slides, because turn() and finale() move the same bowl
        // clip back to a new position.
        m_later.after(1000, [this, r] {
            if (r < 3) turn(r + 1);
            else finale();
        });
    }

    void finale() {
        if (auto bowl = m_m.mc("bowlMc")) {
            // The bowl has just left on the left side. It is moved to 1200 first so that the
            // finished mix slides in from the right.
            bowl->setX(1200);
            bowl->gotoAndStop(8);
        }
        m_m.stepDone();
        m_m.slide(m_m.mc("bowlMc"), 260, 0.5);
        m_m.play("appear1sound");
        m_later.after(3000, [this] {
            m_m.show("modelmc", 3);
            m_m.slide(m_m.mc("bowlMc"), -600, 0.5);
            m_m.play("appear1sound");
            m_later.after(700, [this] { m_m.leadOn("page3"); });
        });
    }
};

} // namespace

std::unique_ptr<ScreenPart> makePourPacks(Recipe2& m) { return std::make_unique<PourPacks>(m); }
std::unique_ptr<ScreenPart> makeCutPacks(Recipe2& m) { return std::make_unique<CutPacks>(m); }

} // namespace dulcora
