/*
 * Runs the shared course of a cooking step and registers the named operations that move clips in
 * and out beside a controller clip. The two halves meet only through those controllers: enterFrame
 * and cheerEnd set one playing, and the operations it calls look up their clip next to it. Between
 * entry and exit the stage handlers stay registered under the step's keys, so each way out here,
 * toNext or toHub, takes them off before the screen changes. Delayed work goes through m_later,
 * which ties it to the current visit.
 */
#include "recipes/recipe3/CookFrame.hpp"

namespace dulcora {

// Built once, on the first call, then shared by reference: 14 fixed names, 2 x 4 numbered things
// and 3 x 7 cake clips, 43 in all. A name added here gains its reveal and fade operations in the
// CookFrame constructor.
const std::vector<std::string>& r3ControllerTargets() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"mainItem1", "mainItem2", "mainItem3",  "spoonMc", "bowlMc1",
                                      "bowlMc2",   "bowlMc",    "panMc",      "ovenMc",  "bakeMc",
                                      "knifeMc",   "cakeFlour", "mainCakeMc", "tableMc"};
        for (int i = 1; i <= 4; ++i) {
            n.push_back("itemMc" + std::to_string(i));
            n.push_back("foodMc" + std::to_string(i));
        }
        for (int i = 1; i <= 7; ++i) {
            n.push_back("paintMc" + std::to_string(i));
            n.push_back("colorCake" + std::to_string(i));
            n.push_back("cakePan" + std::to_string(i));
        }
        return n;
    }();
    return names;
}

void StepPart::enterFrame(const std::string& analyticsName, int cookFrame, int flyFrom,
                          const std::vector<std::string>& things, const std::string& vessel,
                          const std::string& controller) {
    m_m.host().analytics(analyticsName);
    for (const auto& t : things) m_m.prepareTakeable(mc(t));
    if (!vessel.empty())
        if (auto v = mc(vessel)) v->setVisible(false);
    auto cook = mc("modelClip1");
    if (cook && cookFrame > 0) cook->gotoAndStop(cookFrame);
    m_m.flyIn(cook, flyFrom);
    thought().hide();
    if (!controller.empty())
        if (auto c = mc(controller)) c->gotoAndPlay(2);
    m_m.kit().cursor().enable(mc("menuBut"));
    registerHandlers();
}

// The key strings must be set before this runs, as Cutting does in its constructor, because
// removeHandlers finds the handlers by the same keys. hasMove() must also give the same answer
// both times, or the move handler would stay on.
void StepPart::registerHandlers() {
    m_m.stageOn(PointerEventType::Down, m_keyDown, [this](const PointerEvent& e) { down(e); });
    m_m.stageOn(PointerEventType::Up, m_keyUp, [this](const PointerEvent& e) { up(e); });
    if (hasMove()) m_m.stageOn(PointerEventType::Move, m_keyMove, [this](const PointerEvent& e) { move(e); });
}

void StepPart::removeHandlers() {
    m_m.stageOff(PointerEventType::Down, m_keyDown);
    m_m.stageOff(PointerEventType::Up, m_keyUp);
    if (hasMove()) m_m.stageOff(PointerEventType::Move, m_keyMove);
}

void StepPart::take(const ClipPtr& thing, int tool, int hintFrame) {
    m_m.play("rollsound1");
    m_m.pickTool(tool);
    // Frame 3 differs from the default offered frame 4 that takeRow tests, so a second press on a
    // thing already taken does nothing until missed() puts it back on 4. A row with another
    // `offered` frame needs that frame passed to missed().
    if (thing) thing->gotoAndStop(3);
    m_m.hint(hintFrame);
}

void StepPart::missed(const ClipPtr& thing, int frame) {
    m_m.dropTool();
    m_m.hint(1);
    if (thing) thing->gotoAndStop(frame);
}

void StepPart::next(const std::string& used, const std::string& nextThing) {
    if (auto u = mc(used)) u->gotoAndStop(2);
    m_m.play("clap1sound");
    m_m.offer(mc(nextThing));
}

void StepPart::cheer(int cookFrame, int bubbleFrame, Easing inEase, std::function<void()> then) {
    if (auto cook = mc("modelClip1")) cook->gotoAndStop(cookFrame);
    m_m.play("giftsound1");
    thought(inEase).say(bubbleFrame);
    // Waits on the step's own timeouts, so `then` is void if the player leaves within the 2.1
    // seconds.
    m_later.after(2100, std::move(then));
}

// `zoomEase` counts only when `flash` is false.
void StepPart::cheerEnd(bool flash, Easing zoomEase, int idleFrame, const std::string& controller, int exitFrame) {
    if (flash) thought(Easing::QuintOut, Bubble::Exit::Flash).leave();
    else thought(Easing::QuintOut, Bubble::Exit::ZoomOut, zoomEase).leave();
    if (auto cook = mc("modelClip1")) cook->gotoAndStop(idleFrame);
    if (auto c = mc(controller)) c->gotoAndPlay(exitFrame);
}

void StepPart::toNext(const std::string& nextLabel) {
    removeHandlers();
    m_m.main()->gotoAndStop(nextLabel);
}

void StepPart::toHub() {
    m_m.play("rollsound1");
    m_m.dropTool();
    removeHandlers();
    m_m.selectNo2 = 0;
    m_later.enter(); // the cover closes over the step for a while: nothing left waiting acts
    m_m.playCover();
}

// With prefix "itemMc" and max 4, "itemMc3" gives 3, while "itemMc" (no digits), "itemMc3b" (a
// non-digit) and "itemMc7" (above max) all give 0. Zero can therefore serve as "no match", since
// valid numbers start at 1.
int StepPart::numbered(const PointerEvent& e, const std::string& prefix, int max) {
    if (!e.target) return 0;
    const std::string& name = e.target->name();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    int n = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n >= 1 && n <= max ? n : 0;
}

namespace {

// The controllers' vocabulary: each reveal or exit frame of a controller calls one of these on
// a clip beside it, and the cook's exit flies the cook out.
class CookFrame : public ScreenPart {
public:
    // The operations capture `this`, so this part has to live as long as they can be called.
    // `name` and `pos` are captured by value because the lambdas run long after the loops have
    // ended.
    explicit CookFrame(Recipe3& m) : m_m(m) {
        for (const auto& name : r3ControllerTargets()) {
            m_m.addOp("revealIn_" + name, [this, name](Clip& c) { m_m.zoomIn(beside(c, name), 1, Easing::QuintOut); });
            m_m.addOp("revealOut_" + name, [this, name](Clip& c) { m_m.zoomOut(beside(c, name)); });
            m_m.addOp("fadeOut_" + name, [this, name](Clip& c) { m_m.fadeOut(beside(c, name), 1, Easing::QuintOut); });
        }
        for (int pos : {4, 6}) {
            m_m.addOp("cookOut" + std::to_string(pos),
                      [this, pos](Clip& c) { m_m.flyOut(beside(c, "modelClip1"), pos, 1); });
            m_m.addOp("cookOut" + std::to_string(pos) + "Fast",
                      [this, pos](Clip& c) { m_m.flyOut(beside(c, "modelClip1"), pos, 0.6); });
        }
    }
    // Nothing to do per screen: the constructor's operations are all this part provides.
    void attach(Clip&) override {}

private:
    // Looks the clip up among the controller's siblings, so one operation serves whichever
    // controller calls it; a controller without a parent yields null.
    static ClipPtr beside(Clip& controller, const std::string& name) {
        return controller.parent() ? controller.parent()->child(name) : nullptr;
    }
    Recipe3& m_m;
};

} // namespace

std::unique_ptr<ScreenPart> makeR3CookFrame(Recipe3& m) { return std::make_unique<CookFrame>(m); }

} // namespace dulcora
