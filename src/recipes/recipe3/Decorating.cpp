// Recipe 3's decorating, step 11/11 ("decoPage"). Five category buttons choose the set the
// panel shows; a decoration dragged onto the cake fills that set's one place on the cake,
// replacing the set's earlier choice; clear empties the place of the set shown. The set of a
// held decoration is fixed by its tool frame when it is taken. The finish button leads to the
// finished cake, the hub button back to the hub (and a bare cake next time). The panel and
// the places are the kit's; what stays here is this screen's own: its entry, the panel's
// fly-in, the sounds of each press and the two ways out.
#include "recipe_kit/DecorPanel.hpp"
#include "recipe_kit/DecorPlaces.hpp"
#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

namespace {

constexpr int kSets = 5;
constexpr int kPerSet = 6;

// One place per set on the cake, empty on its label "end"; sets 1 to 3 fade in, 4 and 5 flash.
DecorPlaces::Layout places() {
    DecorPlaces::Layout out{.firstTool = 2, .perCategory = kPerSet, .seconds = 0.7};
    for (int s = 1; s <= kSets; ++s)
        out.categories.push_back({{"bgMc.mainCake.decoClip" + std::to_string(s)},
                                  s <= 3 ? DecorPlaces::Look::Fade : DecorPlaces::Look::Flash,
                                  1,
                                  "end"});
    return out;
}

class Decorating : public PartOf<Recipe3> {
    // Only set 1 has a strip to scroll (its frame holds the strip and the arrows); the other
    // sets' decorations sit on the panel itself. The open set's button stands on its frame 2.
    DecorPanel m_panel{m_m,
                       m_m.kit().cursor(),
                       {.panel = "panneldecoMc",
                        .strip = "decoslideMc",
                        .itemPrefix = "decoMc",
                        .items = kPerSet,
                        .categoryPrefix = "clickObj",
                        .categories = kSets,
                        .upButton = "arrowClip1",
                        .downButton = "arrowClip2",
                        .arrows = DecorPanel::Arrows::Hidden,
                        .pages = {{83, -235}},
                        .clearButton = "clearBut",
                        .mark = DecorPanel::Mark::ButtonFrames,
                        .openFrame = 2,
                        .closedFrame = 1}};
    DecorPlaces m_places{m_m, places()};

public:
    explicit Decorating(Recipe3& m) : PartOf(m) {
        m_m.guardedOp("buttontrue", kR3Deco, [this] { stripReady(); });
        m_m.guardedOp("decoStrip", kR3Deco, [this] { stripReady(); });
        for (int s = 1; s <= kSets; ++s)
            m_m.guardedOp("flyInCat" + std::to_string(s), kR3Deco,
                          [this, s] { m_m.flyIn(mc("clickObj" + std::to_string(s)), 4); });
    }

    void attach(Clip& main) override {
        enterOn(main, kR3Deco, [this] { enter(); });
    }

private:
    ClipPtr panel() const { return m_panel.panel(); }

    void enter() {
        m_m.host().analytics("Recipe 3 - 11/11");
        m_m.play("bg2soundChannel");
        if (auto cake = mc("bgMc.mainCake")) cake->setX(205);
        if (auto table = mc("bgMc.tableclip")) table->setX(124);
        if (auto cook = mc("bgMc.modelMc")) cook->setVisible(false);
        auto& cursor = m_m.kit().cursor();
        cursor.enable(mc("finishBut"));
        cursor.enable(mc("menuBut1"));
        m_places.clearAll();
        for (int s = 1; s <= kSets; ++s) {
            auto cat = mc("clickObj" + std::to_string(s));
            cursor.enable(cat);
            if (cat) cat->setVisible(false);
        }
        startFun3();
        stripReady();
        m_panel.markOpen(1);
        m_m.stageOn(PointerEventType::Down, "downFunc1", [this](const PointerEvent& e) { downFunc1(e); });
        m_m.stageOn(PointerEventType::Up, "upFunc1", [this](const PointerEvent& e) { upFunc1(e); });
    }

    void startFun3() {
        m_m.play("effectsound");
        if (auto p = panel()) p->gotoAndStop(1);
        m_m.flyIn(panel(), 6);
    }

    // Each frame of the panel: its decorations, its clear button and (set 1) both arrows take
    // presses, the arrow back up hidden until the strip has moved.
    void stripReady() {
        if (auto p = panel()) m_panel.setUp(*p);
    }

    void downFunc1(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!Recipe3::isButton(t)) return;
        if (int k = m_panel.itemNumber(*t)) {
            m_m.play("rollsound");
            m_m.pickTool(m_places.toolFrame(m_panel.category(), k));
            return;
        }
        if (int s = m_panel.categoryNumber(*t)) {
            m_m.play("rollsound");
            m_m.play("effectsound");
            m_panel.showCategory(s);
            m_m.flyIn(panel(), 6);
            return;
        }
        auto p = panel();
        if (auto arrow = m_panel.arrowOf(*t); arrow != DecorPanel::Arrow::None && m_panel.scrolls()) {
            m_m.play("rollsound");
            m_panel.scroll(arrow);
        } else if (p && t == p->child("clearBut")) {
            m_m.play("rollsound");
            m_places.clear(m_panel.category());
        } else if (t == mc("finishBut")) {
            leave(1);
        } else if (t == mc("menuBut1")) {
            leave(0);
        }
    }

    void leave(int done) {
        m_m.play("rollsound");
        m_m.stageOff(PointerEventType::Down, "downFunc1");
        m_m.stageOff(PointerEventType::Up, "upFunc1");
        m_m.selectNo3 = done;
        m_m.playCover();
    }

    void upFunc1(const PointerEvent&) {
        auto held = m_places.held(m_m.toolFrame());
        if (!held) return;
        const bool onCake = m_m.toolOver(mc("bgMc.mainCake.hitMc"));
        m_m.dropTool();
        if (!onCake) return;
        m_m.play("dressupsound");
        m_places.put(*held);
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeR3Decorating(Recipe3& m) { return std::make_unique<Decorating>(m); }

} // namespace dulcora
