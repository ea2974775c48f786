// Recipe 2's decorating step 9/9 (label "decoPage"): six categories of six decorations in
// a scrolling strip on the panel; a decoration dropped on the cake takes its category's
// place (one per category, the last one wins); clear empties the place of the category
// shown; the finish button closes the cover on the way to the finished cake. The panel and
// the places are the kit's; what stays here is this screen's own: its entry, the panel's and
// the buttons' fly-ins, the sounds of each press and the way out through the cover.
#include "recipe_kit/DecorPanel.hpp"
#include "recipe_kit/DecorPlaces.hpp"
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

constexpr const char* kLabel = "decoPage";
constexpr int kCategories = 6;
constexpr int kPerCategory = 6;
constexpr int kFirstTool = 60; // decoration f of category k: 59 + 6 (k - 1) + f
// Category k's place on the cake; the ribbon's lies on the cake's side. The first three
// fade in, the others flash; a place shows nothing until a decoration is put there.
DecorPlaces::Layout places() {
    DecorPlaces::Layout out{
        .firstTool = kFirstTool, .perCategory = kPerCategory, .hiddenWhenEmpty = true, .seconds = 0.7};
    for (int k = 1; k <= kCategories; ++k)
        out.categories.push_back(
            {{k == kCategories ? "bgMc.mainCake.cake.decoClip6" : "bgMc.mainCake.decoClip" + std::to_string(k)},
             k <= 3 ? DecorPlaces::Look::Fade : DecorPlaces::Look::Flash});
    return out;
}

std::string nth(const char* stem, int n) { return stem + std::to_string(n); }

class Decorating : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "decoPage"};
    // The arrows are made buttons once, on entry, without hover feedback.
    DecorPanel m_panel{m_m,
                       m_m.cursor(),
                       {.panel = "panneldecoMc",
                        .strip = "decoslideMc",
                        .itemPrefix = "decoMc",
                        .items = kPerCategory,
                        .categoryPrefix = "clickObj",
                        .categories = kCategories,
                        .upButton = "arrowClip2",
                        .downButton = "arrowClip1",
                        .arrows = DecorPanel::Arrows::Hidden,
                        .arrowsReadyOnEachFrame = false,
                        // the strip's y at its home and far positions, by category
                        .pages = {{-63, -306}, {37, -190}, {35, -184}, {45, -195}, {140, -117}, {41, -201}},
                        .mark = DecorPanel::Mark::Ring,
                        .ring = "openCatMc"}};
    DecorPlaces m_places{m_m, places()};

public:
    explicit Decorating(Recipe2& m) : PartOf(m) {
        m_m.addOp("buttontrue", [this](Clip& panel) { m_panel.setUp(panel); });
        for (int k = 1; k <= kCategories; ++k) m_m.addOp(nth("decoFly", k), [this, k](Clip&) { flyButtonIn(k); });
    }
    void attach(Clip& main) override {
        main.addFrameScript(kLabel, [this] { enter(); });
    }

private:
    ClipPtr panel() const { return m_panel.panel(); }

    void enter() {
        m_later.enter();
        m_m.host().analytics("Recipe 2 - 9/9");
        m_m.main()->stop();
        m_m.playMask();
        m_m.cursor().startFollowing();
        m_m.openCover();
        m_m.play("bg1soundChannel");
        m_m.kit().placeCorners();
        for (const char* name : {"panneldecoMc.arrowClip1", "panneldecoMc.arrowClip2"})
            if (auto a = mc(name)) {
                a->setButtonMode(true);
                a->setMouseChildren(false);
            }
        if (auto cook = mc("bgMc.modelMc")) cook->setVisible(false);
        m_places.clearAll();
        m_m.enable(mc("finishBut"));
        m_m.enable(mc("panneldecoMc.clearBut"));
        for (int k = 1; k <= kCategories; ++k)
            if (auto b = mc(nth("clickObj", k))) {
                m_m.enable(b);
                b->setVisible(false);
            }
        if (auto p = panel()) p->setX(-400);
        m_panel.markOpen(1);
        m_later.after(1000, [this] { panelIn(); });
        m_m.stageOn(PointerEventType::Down, "decoDown", [this](const PointerEvent& e) { press(e); });
        m_m.stageOn(PointerEventType::Up, "decoUp", [this](const PointerEvent& e) { release(e); });
        m_m.openExitOn(mc("newmenu"));
    }

    void flyPanel() {
        auto p = panel();
        if (!p) return;
        TransitionParams fly{TransitionType::Fly, TransitionDirection::In, 1, Easing::QuintOut};
        fly.startPoint = 4;
        m_m.transition(p, fly);
    }

    void panelIn() {
        if (auto p = panel()) p->setX(65);
        m_m.play("appearsound");
        flyPanel();
    }

    void flyButtonIn(int k) {
        auto b = mc(nth("clickObj", k));
        if (!b) return;
        TransitionParams fly{TransitionType::Fly, TransitionDirection::In, 1, Easing::QuintOut};
        fly.startPoint = 6;
        m_m.transition(b, fly);
    }

    void press(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!t || !Recipe2::on(t)) return;
        if (int f = m_panel.itemNumber(*t)) {
            m_m.play("rollsound");
            m_m.cursor().pickUp(m_places.toolFrame(m_panel.category(), f));
            return;
        }
        if (int k = m_panel.categoryNumber(*t)) {
            m_m.play("rollsound");
            m_m.play("appearsound");
            m_panel.showCategory(k);
            flyPanel();
            return;
        }
        const std::string& name = t->name();
        if (auto arrow = m_panel.arrowOf(*t); arrow != DecorPanel::Arrow::None) {
            m_m.play("rollsound");
            m_panel.scroll(arrow);
        } else if (name == "clearBut") {
            m_m.play("rollsound");
            m_m.play("egg1sound");
            m_places.clear(m_panel.category());
        } else if (name == "finishBut") {
            m_m.play("rollsound");
            m_m.stageOff(PointerEventType::Down, "decoDown");
            m_m.stageOff(PointerEventType::Up, "decoUp");
            m_m.coverTo(4);
        }
    }

    void release(const PointerEvent&) {
        auto held = m_places.held(m_m.toolFrame());
        if (!held) return;
        const bool onCake = m_m.hotSpotOver(mc("bgMc.mainCake.hitMc"));
        m_m.cursor().drop();
        if (!onCake) return;
        m_m.play("dooropensound");
        m_places.put(*held);
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeDecorating(Recipe2& m) { return std::make_unique<Decorating>(m); }

} // namespace dulcora
