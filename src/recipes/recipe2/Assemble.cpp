// Recipe 2's step 8 (label "page8"): plates slide in one at a time, each bringing one part of
// the cake; the parts go to their places on the cake stand in a fixed order, and twice a
// filling is spread by rubbing its spatula over the cake, one frame of the spreading area
// per pointer move (the kit's rub). After the ninth placing a next button leads through the
// screen cover to decorating. Presses and drops go through the kit's rows. Kept here, as no
// other recipe has it: the table of placings, where one plate serves twice and a spatula
// cannot be put down.
#include <vector>

#include "recipe_kit/Gestures.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

constexpr int kNext = -1;
constexpr int kSpread = 200; // the spreading areas' last frame: fully spread

struct Shown {
    const char* clip;
    int frame;
};

struct Placing {
    const char* plate;
    int enabledFrame;
    int pressFrame; // the plate's frame once its part is taken (kNext: one on)
    Shown alsoOnPress;
    int tool;
    const char* target; // in decoMc
    bool rubbed;
    std::vector<Shown> success; // besides the praise and the arrow going away
    bool successSound;          // toy3sound
    bool playsOrder3;
    std::vector<Shown> miss;
    double leaveMs;
};

const std::vector<Placing>& placings() {
    static const std::vector<Placing> p = {
        {"plate1",
         2,
         kNext,
         {"decoMc.order1", 3},
         24,
         "order1",
         false,
         {{"decoMc.order1", 1}},
         true,
         false,
         {{"decoMc.order1", 2}, {"plate1", 2}},
         700},
        {"plate2", 2, kNext, {"arrowMc01", 8}, 25, "order2", true, {{"plate2", 3}}, false, false, {}, 700},
        {"plate3", 2, 4, {"arrowMc01", 9}, 26, "order2", false, {}, false, true, {{"plate3", 2}}, 1000},
        {"plate4",
         2,
         3,
         {"decoMc.order4", 3},
         27,
         "order2",
         false,
         {{"decoMc.order4", 1}},
         true,
         false,
         {{"plate4", 2}, {"decoMc.order4", 2}},
         1000},
        {"plate1",
         4,
         kNext,
         {"decoMc.order5", 3},
         28,
         "order5",
         false,
         {{"decoMc.order5", 1}},
         true,
         false,
         {{"decoMc.order5", 2}, {"plate1", 4}},
         700},
        {"plate5", 2, 3, {"arrowMc01", 9}, 29, "order6", true, {{"plate5", 1}}, false, false, {}, 700},
        {"plate6",
         2,
         3,
         {"decoMc.order7", 3},
         30,
         "order7",
         false,
         {{"decoMc.order7", 1}},
         true,
         false,
         {{"decoMc.order7", 2}, {"plate6", 2}},
         700},
        {"plate7",
         2,
         3,
         {"decoMc.order8", 3},
         31,
         "order8",
         false,
         {{"decoMc.order8", 1}},
         true,
         false,
         {{"decoMc.order8", 2}, {"plate7", 2}},
         700},
        {"plate8",
         2,
         3,
         {"decoMc.order9", 3},
         32,
         "order9",
         false,
         {{"decoMc.order9", 1}},
         true,
         false,
         {{"decoMc.order9", 2}, {"plate8", 2}},
         700},
    };
    return p;
}

class Assemble : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "page8"};
    PressRows m_press{m_m};
    PressRows m_releaseOver{m_m}; // the next button counts a release over it
    DropRows m_drops{m_m, m_m.cursor()};

public:
    // A plate counts only while it brings the current part; a part only on its place. A
    // spatula has no drop row: it stays in the hand until its area is spread.
    explicit Assemble(Recipe2& m) : PartOf(m) {
        m_releaseOver.add("arrowMc01.nn01", [this](Clip&) { next(); });
        for (int i = 1; i <= 8; ++i) m_press.add("plate" + std::to_string(i), [this](Clip& plate) { take(plate); });
        for (std::size_t i = 0; i < placings().size(); ++i) {
            const Placing& p = placings()[i];
            if (p.rubbed) continue;
            const int n = static_cast<int>(i);
            m_drops.add({p.tool,
                         p.tool,
                         {std::string("decoMc.") + p.target},
                         [this, n](const ClipPtr&) {
                             if (n == m_current) placed();
                         },
                         [this, n] {
                             if (n == m_current) missed();
                         }});
        }
    }
    void attach(Clip& main) override {
        main.addFrameScript("page8", [this] { enter(); });
    }
    void fields(nlohmann::json& out) const override { out["placing"] = m_current + 1; }

private:
    const Placing& current() const { return placings()[static_cast<std::size_t>(m_current)]; }

    void enter() {
        m_later.enter();
        m_m.host().analytics("Recipe 2 - 8/9");
        m_m.main()->stop();
        m_m.show("starMc", 1);
        m_m.show("modelmc", 3);
        m_m.show("textmc", 2);
        for (const char* o : {"order1", "order4", "order5", "order7", "order8", "order9"})
            m_m.show(std::string("decoMc.") + o, 2);
        m_m.kit().placeCorners();
        if (auto cake = mc("decoMc")) cake->setX(-600);
        for (int i = 1; i <= 8; ++i)
            if (auto p = mc("plate" + std::to_string(i))) p->setX(1400);
        m_current = 0;
        m_later.after(100, [this] {
            m_m.slide(mc("decoMc"), 0, 0.5);
            plateIn();
        });
        m_m.onPress([this](const PointerEvent& e) { m_press.press(e); });
        m_m.onRelease([this](const PointerEvent& e) { release(e); });
        m_m.onMove([this](const PointerEvent&) { move(); });
    }

    void plateIn() {
        const Placing& p = current();
        m_m.slide(mc(p.plate), 590, 0.5);
        m_m.play("appear1sound");
        m_later.after(700, [this] {
            const Placing& q = current();
            m_m.show(q.plate, q.enabledFrame);
            m_m.enable(mc(q.plate));
        });
    }

    void take(Clip& t) {
        if (m_current >= static_cast<int>(placings().size())) return;
        const Placing& p = current();
        if (t.name() != p.plate) return;
        // While a part or a spatula is in the hand the plate waits: a second press would
        // run its next frame again and lose the placing's order.
        if (m_m.toolFrame() != 1) return;
        m_m.play("rollsound1");
        if (p.pressFrame == kNext) t.nextFrame();
        else t.gotoAndStop(p.pressFrame);
        m_m.show(p.alsoOnPress.clip, p.alsoOnPress.frame);
        m_m.cursor().pickUp(p.tool);
    }

    // One frame of the spreading area per move over it, until it is fully spread.
    void move() {
        if (m_current < static_cast<int>(placings().size())) {
            const Placing& p = current();
            auto hot = m_m.cursor().hitMc();
            RubGesture& rub = p.target == std::string("order2") ? m_jam : m_cream;
            if (p.rubbed && hot && m_m.toolFrame() == p.tool && rub.move(*hot)) {
                // The hint goes once the spreading starts, so the child sees the filling grow.
                if (auto hint = mc("arrowMc01"); hint && hint->currentFrame() != 1) m_m.show("arrowMc01", 1);
                if (auto area = mc(std::string("decoMc.") + p.target); area && area->currentFrame() == kSpread)
                    spread();
            }
        }
        m_m.cursor().hideOverControls();
    }

    void spread() {
        const Placing& p = current();
        m_m.show("starMc", 8);
        m_m.show("arrowMc01", 1);
        for (const auto& s : p.success) m_m.show(s.clip, s.frame);
        m_m.disable(mc(p.plate));
        m_m.cursor().drop();
        m_later.after(p.leaveMs, [this] { plateOut(); });
    }

    void release(const PointerEvent& e) {
        if (m_releaseOver.press(e)) return;
        if (m_current >= static_cast<int>(placings().size())) return;
        m_drops.release();
    }

    void placed() {
        const Placing& p = current();
        m_m.play("rollsound1");
        if (p.playsOrder3)
            if (auto berries = mc("decoMc.order3")) berries->gotoAndPlay(2);
        for (const auto& s : p.success) m_m.show(s.clip, s.frame);
        if (p.successSound) m_m.play("toy3sound");
        if (!p.playsOrder3) m_m.show("starMc", 8);
        m_m.show("arrowMc01", 1);
        m_m.cursor().drop();
        m_m.disable(mc(p.plate));
        if (p.playsOrder3) {
            m_later.after(1000, [this] {
                m_m.show("starMc", 8);
                m_m.show(current().plate, 3);
                m_later.after(800, [this] { plateOut(); });
            });
        } else {
            m_later.after(p.leaveMs, [this] { plateOut(); });
        }
    }

    void missed() {
        for (const auto& s : current().miss) m_m.show(s.clip, s.frame);
        m_m.show("arrowMc01", 1);
        m_m.cursor().drop();
    }

    void plateOut() {
        m_m.slide(mc(current().plate), 1400, 0.5);
        m_m.play("appear1sound");
        ++m_current;
        m_later.after(700, [this] {
            if (m_current < static_cast<int>(placings().size())) return plateIn();
            m_m.show("arrowMc01", 11);
            if (auto stars = mc("starmcc")) stars->gotoAndPlay(2);
            m_m.enable(mc("arrowMc01.nn01"));
            m_m.show("modelmc", 2);
        });
    }

    void next() {
        m_m.play("rollsound1");
        m_m.show("arrowMc01", 1);
        m_m.stageOff(PointerEventType::Down, "stepDown");
        m_m.stageOff(PointerEventType::Up, "stepUp");
        m_m.stageOff(PointerEventType::Move, "stepMove");
        m_m.coverTo(3);
    }

    int m_current = 0;
    RubGesture m_jam{m_m, "decoMc.order2", {kSpread}};
    RubGesture m_cream{m_m, "decoMc.order6", {kSpread}};
};

} // namespace

std::unique_ptr<ScreenPart> makeAssemble(Recipe2& m) { return std::make_unique<Assemble>(m); }

} // namespace dulcora
