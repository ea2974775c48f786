#include "recipes/recipe1/Decorating.hpp"

#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

namespace {

constexpr const char* kLabel = "Level3";
constexpr const char* kFinal = "final";

// The category buttons stand in a column off the right edge until the entrance.
constexpr double kButtonsX = 737;
constexpr double kButtonsParkedX = 1000;

// The strip item number of an instance name "b1".."b6", or 0.
int itemNumber(const std::string& name) {
    if (name.size() != 2 || name[0] != 'b' || name[1] < '1' || name[1] > '0' + kDecorVariants) return 0;
    return name[1] - '0';
}

// The category button number of an instance name "btn1".."btn5", or 0.
int buttonNumber(const std::string& name) {
    if (name.size() != 4 || name.compare(0, 3, "btn") != 0 || name[3] < '1' || name[3] > '0' + kDecorCategories)
        return 0;
    return name[3] - '0';
}

} // namespace

int decorToolFrame(int category, int variant) {
    if (category < 1 || category > kDecorCategories || variant < 1 || variant > kDecorVariants) return 0;
    return kDecorFirstTool + kDecorVariants * (category - 1) + variant - 1;
}

std::optional<DecorVariant> decorHeld(int toolFrame) {
    int i = toolFrame - kDecorFirstTool;
    if (i < 0 || i >= kDecorCategories * kDecorVariants) return std::nullopt;
    return DecorVariant{i / kDecorVariants + 1, i % kDecorVariants + 1};
}

std::vector<std::string> decorParts(int category) {
    switch (category) {
    case 1: return {"a1", "a2"};
    case 2: return {"b1", "b2"};
    case 3: return {"c1"};
    case 4: return {"d1"};
    case 5: return {"e1"};
    default: return {};
    }
}

int decorClearedFrame(int category) { return category == 3 || category == 4 ? 7 : 1; }

Decorating::Decorating(Recipe1& module) : m_m(module) {
    m_m.addOp("de_fun1", [this](Clip&) { de_fun1(); });
    m_m.addOp("de_fun2", [this](Clip&) { de_fun2(); });
    m_m.addOp("nxtFun1", [this](Clip&) { nxtFun1(); });
    m_m.addOp("panFun", [this](Clip& panel) { panFun(panel); });
}

void Decorating::attach(Clip& main) { main.addFrameScript(kLabel, [this] { enter(); }); }

ClipPtr Decorating::mc(const std::string& path) const { return m_m.mc(path); }

ClipPtr Decorating::strip() const { return mc("panMc.mc"); }

int Decorating::categoryShown() const {
    auto panel = mc("panMc");
    return panel ? panel->currentFrame() : 1;
}

void Decorating::enter() {
    ++m_visit;
    auto& cursor = m_m.kit().cursor();
    m_m.host().analytics("Recipe 1 - Decor");
    m_m.main()->stop();
    if (auto cover = mc("w_Mc")) m_m.dissolveOut(cover, 0.8, 50);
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
    cursor.drop();
    parkClips();
    resetCake();
    cursor.hover(mc("panMc.clrBtn"));
    later(1000, &Decorating::de_fun1);
    m_m.stageOn(PointerEventType::Click, "clickFun003", [this](const PointerEvent& e) { clickFun003(e); });
    m_m.stageOn(PointerEventType::Down, "downFun003", [this](const PointerEvent& e) { downFun003(e); });
    m_m.stageOn(PointerEventType::Up, "upFun003", [this](const PointerEvent& e) { upFun003(e); });
    if (auto next = mc("nextBtn")) {
        cursor.enable(next);
        next->on(PointerEventType::Click, "nxtFun1", [this](const PointerEvent&) { nxtFun1(); }, m_m.owner());
    }
}

// Everything waits off the stage, or above the panel's window, for the entrance.
void Decorating::parkClips() {
    for (int i = 1; i <= kDecorCategories; ++i)
        if (auto btn = mc("btn" + std::to_string(i))) btn->setX(kButtonsParkedX);
    if (auto panel = mc("panMc")) panel->setX(-200);
    if (auto s = strip()) s->setY(kStripParked);
    if (auto cake = mc("cakeMc")) cake->setY(-200);
    if (auto next = mc("nextBtn")) next->setY(700);
}

void Decorating::later(double ms, void (Decorating::*fn)()) {
    int visit = m_visit;
    m_m.setTimeout(ms, [this, visit, fn] {
        if (visit == m_visit && m_m.currentLabel() == kLabel) (this->*fn)();
    });
}

void Decorating::resetCake() {
    for (int k = 1; k <= kDecorCategories; ++k) clearCategory(k);
}

void Decorating::clearCategory(int category) {
    for (const auto& part : decorParts(category))
        if (auto c = mc("cakeMc." + part)) c->gotoAndStop(decorClearedFrame(category));
}

void Decorating::photoFlashIn(const ClipPtr& c, double seconds) {
    if (c) m_m.transition(c, {TransitionType::PhotoFlash, TransitionDirection::In, seconds, Easing::QuintOut});
}

// --- entrance ---------------------------------------------------------------------------

void Decorating::de_fun1() {
    m_m.play("toy3sound");
    if (auto cake = mc("cakeMc")) {
        photoFlashIn(cake, 2);
        m_m.tweenTo(cake, {{TweenProp::Y, 360}}, 0.5, Easing::QuintOut);
    }
    if (auto panel = mc("panMc")) m_m.tweenTo(panel, {{TweenProp::X, 120}}, 1, Easing::QuintOut);
    later(1200, &Decorating::de_fun2);
}

void Decorating::de_fun2() {
    m_m.play("toy3sound");
    for (int i = 1; i <= kDecorCategories; ++i)
        if (auto btn = mc("btn" + std::to_string(i))) m_m.tweenTo(btn, {{TweenProp::X, kButtonsX}}, 1, Easing::QuintOut);
    moveStrip(kStripPage1);
    if (auto next = mc("nextBtn")) m_m.tweenTo(next, {{TweenProp::Y, 555}}, 1, Easing::QuintOut);
    if (auto menu = mc("newmenu")) m_m.tweenTo(menu, {{TweenProp::Y, 557}}, 1, Easing::QuintOut);
}

// --- the panel ----------------------------------------------------------------------------

// Run by every frame of the panel as it comes to that frame (its art calls it): the strip
// just shown gets its items ready, and the panel starts on its first page with nothing to
// scroll back to.
void Decorating::panFun(Clip& panel) {
    auto& cursor = m_m.kit().cursor();
    if (auto items = panel.child("mc")) {
        for (int n = 1; n <= kDecorVariants; ++n) {
            auto item = items->child("b" + std::to_string(n));
            if (!item) continue;
            cursor.enable(item);
            item->gotoAndStop(n);
        }
    }
    auto up = panel.child("upBtn");
    cursor.hover(up);
    cursor.hover(panel.child("downBtn"));
    switchButton(up, false);
}

// A scroll button that cannot be used takes no presses and looks grey.
void Decorating::switchButton(const ClipPtr& button, bool on) {
    if (!button) return;
    button->setMouseEnabled(on);
    button->setFilter(on ? std::nullopt : m_m.mColourMatrix);
}

void Decorating::moveStrip(double y) {
    if (auto s = strip()) m_m.tweenTo(s, {{TweenProp::Y, y}}, 1, Easing::QuintOut);
}

void Decorating::showCategory(int category) {
    auto panel = mc("panMc");
    if (!panel) return;
    m_m.play("ballsound");
    m_m.play("toy3sound");
    // The same category again is no jump at all, so the panel's set-up does not run again
    // and the up button keeps whatever state it had.
    panel->gotoAndStop(category);
    if (auto s = strip()) {
        s->setY(kStripParked);
        moveStrip(kStripPage1);
    }
    photoFlashIn(panel, 1);
    switchButton(panel->child("downBtn"), true);
}

// The scroll buttons act only while the strip stands exactly on a page; a strip on its way
// is left alone.
void Decorating::scrollDown() {
    auto s = strip();
    if (!s) return;
    if (s->y() == kStripPage1) {
        moveStrip(kStripPage2);
        switchButton(mc("panMc.upBtn"), true);
    } else if (s->y() == kStripPage2) {
        moveStrip(kStripPage3);
        switchButton(mc("panMc.downBtn"), false);
    }
}

void Decorating::scrollUp() {
    auto s = strip();
    if (!s) return;
    if (s->y() == kStripPage2) {
        moveStrip(kStripPage1);
        switchButton(mc("panMc.upBtn"), false);
    } else if (s->y() == kStripPage3) {
        moveStrip(kStripPage2);
        switchButton(mc("panMc.downBtn"), true);
    }
}

// --- the player's hands -------------------------------------------------------------------

void Decorating::clickFun003(const PointerEvent& e) {
    const ClipPtr& target = e.target;
    auto panel = mc("panMc");
    if (!target || !panel) return;
    if (target->parent() == m_m.main().get()) {
        int i = buttonNumber(target->name());
        if (i != 0 && target->buttonMode()) showCategory(i);
        return;
    }
    if (target->parent() != panel.get()) return;
    const std::string& name = target->name();
    if (name == "downBtn") {
        scrollDown();
    } else if (name == "upBtn") {
        scrollUp();
    } else if (name == "clrBtn") {
        m_m.play("wrongsound");
        clearCategory(categoryShown());
    }
}

void Decorating::downFun003(const PointerEvent& e) {
    const ClipPtr& target = e.target;
    auto items = strip();
    // careful: the cake's chocolate parts are named b1 and b2 as well
    if (!target || !items || target->parent() != items.get() || !target->buttonMode()) return;
    int n = itemNumber(target->name());
    if (n == 0) return;
    m_m.play("ballsound");
    m_m.kit().cursor().pickUp(decorToolFrame(categoryShown(), n));
}

void Decorating::upFun003(const PointerEvent&) {
    auto& cursor = m_m.kit().cursor();
    auto drag = cursor.dragMc();
    if (!drag) return;
    auto held = decorHeld(drag->currentFrame());
    if (!held) return;
    auto hot = cursor.hitMc();
    auto cake = mc("cakeMc");
    if (hot && cake && hot->hitTestObject(*cake)) {
        m_m.play("pointsound");
        if (auto star = mc("star1")) star->gotoAndPlay(2);
        for (const auto& name : decorParts(held->category)) {
            auto part = cake->child(name);
            if (!part) continue;
            part->gotoAndStop(held->variant);
            photoFlashIn(part, 1);
        }
    } else {
        m_m.play("wrongsound");
    }
    cursor.drop();
}

void Decorating::removeHandlers() {
    m_m.stageOff(PointerEventType::Click, "clickFun003");
    m_m.stageOff(PointerEventType::Down, "downFun003");
    m_m.stageOff(PointerEventType::Up, "upFun003");
}

// The music goes on as it is: the finished-cake screen starts its own.
void Decorating::nxtFun1() {
    m_m.play("rollsound");
    removeHandlers();
    m_m.main()->gotoAndStop(kFinal);
}

RECIPE1_PART(Decorating);

} // namespace dulcora
