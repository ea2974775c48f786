/*
 * Runs the cake decorating screen from the entry on label "Level3" to the jump to "final". Entry
 * parks the clips out of view, empties the cake and the hand and registers three stage handlers;
 * two timeouts then bring the cake and panel in, followed by the buttons and the strip. A click
 * changes the category, scrolls the strip or clears a category, a press puts a variant in the
 * hand, and a release lets the drop row decide whether it lands. What is held is known only from
 * the frame of `dragMc`, so picking up and putting on the cake must agree on the tool numbering.
 */
#include "recipes/recipe1/Decorating.hpp"

#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

namespace {

constexpr const char* kLabel = "Level3";
constexpr const char* kFinal = "final";

// The category buttons stand in a column off the right edge until the entrance.
constexpr double kButtonsX = 737;
constexpr double kButtonsParkedX = 1000;

// Each category's cake parts (the cherries and the chocolate come in pairs); the cream and
// the sprinkles start, and clear to, empty (frame 7), the others to their first variant.
DecorPlaces::Layout places() {
    auto flash = [](std::vector<std::string> parts, int empty) {
        return DecorPlaces::Category{std::move(parts), DecorPlaces::Look::Flash, empty, {}};
    };
    // The order of these rows matters: the panel's category number selects among them when a
    // variant is picked up or a category is cleared, so swapping two rows would put one button's
    // variants on another's cake parts.
    return {.categories = {flash({"cakeMc.a1", "cakeMc.a2"}, 1), flash({"cakeMc.b1", "cakeMc.b2"}, 1),
                           flash({"cakeMc.c1"}, 7), flash({"cakeMc.d1"}, 7), flash({"cakeMc.e1"}, 1)},
            .firstTool = kDecorFirstTool,
            .perCategory = kDecorVariants,
            .seconds = 1};
}

} // namespace

// The panel gets one list of strip positions per category, all with the same three pages. The drop
// row takes its tool range from `m_places`, so it follows the layout in `places()` when that
// changes.
Decorating::Decorating(Recipe1& module)
    : PartOf(module), m_later(module, kLabel),
      m_panel(module, module.kit().cursor(),
              {.panel = "panMc",
               .strip = "mc",
               .itemPrefix = "b",
               .items = kDecorVariants,
               .itemsShowOwnFrame = true,
               .categoryPrefix = "btn",
               .categories = kDecorCategories,
               .upButton = "upBtn",
               .downButton = "downBtn",
               .arrows = DecorPanel::Arrows::Greyed,
               .pages = std::vector<std::vector<double>>(kDecorCategories, {kStripPage1, kStripPage2, kStripPage3}),
               .parkedY = kStripParked,
               .mark = DecorPanel::Mark::PanelArt},
              module.mColourMatrix),
      m_places(module, places()), m_drop(module, module.kit().cursor()) {
    m_m.addOp("de_fun1", [this](Clip&) { de_fun1(); });
    m_m.addOp("de_fun2", [this](Clip&) { de_fun2(); });
    m_m.addOp("nxtFun1", [this](Clip&) { nxtFun1(); });
    // The set-up each frame of the panel runs as it comes to that frame (its art calls it).
    m_m.addOp("panFun", [this](Clip& panel) { m_panel.setUp(panel); });
    // A variant in hand onto the cake, or back to the panel with a "wrong" sound.
    m_drop.add({m_places.firstTool(),
                m_places.lastTool(),
                {"cakeMc"},
                [this](const ClipPtr&) {
                    // Putting on comes before the drop: `putOnCake` reads the variant from the
                    // frame of `dragMc`, and `drop()` sets that frame to 1.
                    putOnCake();
                    m_m.kit().cursor().drop();
                },
                [this] {
                    // Only the hand needs emptying after a miss, as a pick-up does not hide or
                    // change the item in the panel.
                    m_m.play("wrongsound");
                    m_m.kit().cursor().drop();
                }});
}

void Decorating::attach(Clip& main) {
    enterOn(main, kLabel, [this] { enter(); });
}

void Decorating::enter() {
    m_later.enter();
    auto& cursor = m_m.kit().cursor();
    m_m.host().analytics("Recipe 1 - Decor");
    uncover();
    m_m.kit().placeCorners();
    auto menu = mc("newmenu");
    cursor.hover(menu);
    m_m.openExitOn(menu);
    for (int i = 1; i <= kDecorCategories; ++i) {
        auto btn = mc("btn" + std::to_string(i));
        if (!btn) continue;
        cursor.enable(btn);
        btn->gotoAndStop(i);
    }
    cursor.startFollowing();
    // The hand starts empty, whatever tool frame `dragMc` was left on.
    cursor.drop();
    parkClips();
    m_places.clearAll();
    cursor.hover(mc("panMc.clrBtn"));
    // The entrance runs in two stages: the cake and panel start after 1000, the buttons, strip and
    // next button another 1200 later, so 2200 after entry.
    m_later.after(1000, [this] { de_fun1(); });
    m_m.stageOn(PointerEventType::Click, "clickFun003", [this](const PointerEvent& e) { clickFun003(e); });
    m_m.stageOn(PointerEventType::Down, "downFun003", [this](const PointerEvent& e) { downFun003(e); });
    m_m.stageOn(PointerEventType::Up, "upFun003", [this](const PointerEvent& e) { upFun003(e); });
    if (auto next = mc("nextBtn")) {
        cursor.enable(next);
        next->on(
            PointerEventType::Click, "nxtFun1", [this](const PointerEvent&) { nxtFun1(); }, m_m.owner());
    }
}

// Everything waits off the stage, or above the panel's window, for the entrance.
void Decorating::parkClips() {
    // Each position set here is the start of a tween of the same property in `de_fun1` or
    // `de_fun2`: panel x goes from -200 to 120, cake y from -200 to 360, next button y from 700 to
    // 555. A clip parked here without its tween would stay out of view.
    for (int i = 1; i <= kDecorCategories; ++i)
        if (auto btn = mc("btn" + std::to_string(i))) btn->setX(kButtonsParkedX);
    if (auto panel = mc("panMc")) panel->setX(-200);
    m_panel.park();
    if (auto cake = mc("cakeMc")) cake->setY(-200);
    if (auto next = mc("nextBtn")) next->setY(700);
}

// --- entrance ---------------------------------------------------------------------------

void Decorating::de_fun1() {
    m_m.play("toy3sound");
    if (auto cake = mc("cakeMc")) {
        m_m.flashIn(cake, 2);
        m_m.tweenTo(cake, {{TweenProp::Y, 360}}, 0.5, Easing::QuintOut);
    }
    if (auto panel = mc("panMc")) m_m.tweenTo(panel, {{TweenProp::X, 120}}, 1, Easing::QuintOut);
    m_later.after(1200, [this] { de_fun2(); });
}

void Decorating::de_fun2() {
    m_m.play("toy3sound");
    for (int i = 1; i <= kDecorCategories; ++i)
        if (auto btn = mc("btn" + std::to_string(i)))
            m_m.tweenTo(btn, {{TweenProp::X, kButtonsX}}, 1, Easing::QuintOut);
    m_panel.bringIn();
    if (auto next = mc("nextBtn")) m_m.tweenTo(next, {{TweenProp::Y, 555}}, 1, Easing::QuintOut);
}

// --- the panel ----------------------------------------------------------------------------

void Decorating::showCategory(int category) {
    // Without a panel nothing happens, not even the sounds.
    if (!m_panel.panel()) return;
    m_m.play("ballsound");
    m_m.play("toy3sound");
    m_panel.showCategory(category);
    m_m.flashIn(m_panel.panel(), 1);
}

// --- the player's hands -------------------------------------------------------------------

void Decorating::clickFun003(const PointerEvent& e) {
    const ClipPtr& target = e.target;
    auto panel = m_panel.panel();
    if (!target || !panel) return;
    // Number 0 means the target is no category button. A category button whose hand pointer is off
    // still ends the click here, without changing the category.
    if (int i = m_panel.categoryNumber(*target)) {
        if (target->buttonMode()) showCategory(i);
        return;
    }
    if (m_panel.scroll(m_panel.arrowOf(*target))) return;
    // The name alone is not enough: the clear button counts only as a direct child of the panel.
    if (target->parent() == panel.get() && target->name() == "clrBtn") {
        m_m.play("wrongsound");
        // Clears just the category on show. For the cream or the sprinkles that means frame 7, for
        // the others frame 1; the other categories keep their decoration.
        m_places.clear(m_panel.category());
    }
}

void Decorating::downFun003(const PointerEvent& e) {
    const ClipPtr& target = e.target;
    // careful: the cake's chocolate parts are named b1 and b2 as well
    if (!target || !target->buttonMode()) return;
    const int n = m_panel.itemNumber(*target);
    if (n == 0) return;
    m_m.play("ballsound");
    // The tool frame stands for category and variant together, so the release needs no other
    // record of what was picked.
    m_m.kit().cursor().pickUp(m_places.toolFrame(m_panel.category(), n));
}

void Decorating::upFun003(const PointerEvent&) { m_drop.release(); }

void Decorating::putOnCake() {
    auto drag = m_m.kit().cursor().dragMc();
    // `held` turns the tool frame back into the variant it stands for. A frame that is no variant
    // gives nothing, and then neither sound nor star plays.
    auto held = drag ? m_places.held(drag->currentFrame()) : std::nullopt;
    if (!held) return;
    m_m.play("pointsound");
    if (auto star = mc("star1")) star->gotoAndPlay(2);
    m_places.put(*held);
}

// The names must match those registered in `enter`, since a handler is taken off by its event type
// and name.
void Decorating::removeHandlers() {
    m_m.stageOff(PointerEventType::Click, "clickFun003");
    m_m.stageOff(PointerEventType::Down, "downFun003");
    m_m.stageOff(PointerEventType::Up, "upFun003");
}

// The music goes on as it is: the finished-cake screen starts its own.
void Decorating::nxtFun1() {
    m_m.play("rollsound");
    // The handlers sit on the stage, not on this screen's clips, so they come off before the jump;
    // otherwise they would go on answering the pointer on the next screen.
    removeHandlers();
    m_m.main()->gotoAndStop(kFinal);
}

} // namespace dulcora
