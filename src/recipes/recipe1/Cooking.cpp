#include "recipes/recipe1/Cooking.hpp"

#include <array>

#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

namespace {

constexpr const char* kLabel = "Level2";

// The swipe target's clip, by `checkNum3`.
constexpr std::array<const char*, 5> kSwipeTargets = {"itemsMc.a1", "itemsMc.mm", "ovenMc", "plateMc", "itemsMc.m1"};

} // namespace

Cooking::Cooking(Recipe1& module)
    : PartOf(module), m_later(module, kLabel), m_bubble(module, "bubMc1"),
      m_run(module, module.kit().cursor(), m_later, m_bubble), m_press(module), m_drops(module, module.kit().cursor()),
      m_swipe(module, {"lineMc.h01", "lineMc.h02", "lineMc.h03"}, module.starthit1),
      // `plateMc01` rests on its frames 100 and 240, where a coat of cream is done.
      m_rub(module, "plateMc01", {100, 240}) {
    m_m.addOp("int_Fun1", [this](Clip&) { int_Fun1(); });
    m_m.addOp("int_Fun2", [this](Clip&) { int_Fun2(); });
    m_m.addOp("st_Fun1", [this](Clip&) { st_Fun1(); });
    m_m.addOp("st_Fun2", [this](Clip&) { st_Fun2(); });
    m_m.addOp("lineCallFun", [this](Clip&) { lineCallFun(); });
    m_m.addOp("creamCallFun1", [this](Clip&) { creamCallFun1(); });
    m_m.addOp("creamCallFun2", [this](Clip&) { creamCallFun2(); });
    m_m.addOp("creamCallFun3", [this](Clip&) { creamCallFun3(); });
    // What the art's clips do to clips outside themselves, which a frame action cannot reach.
    // The big bowl at its frame 131: the eggs have both gone in.
    m_m.addOp("bb3OffFun", [this](Clip&) {
        if (auto bb3 = mc("itemsMc.bb3")) bb3->setMouseEnabled(false);
    });
    // `mm` at its frame 43: the spoonful from the tin is in the hand.
    m_m.addOp("mmCallFun", [this](Clip&) { m_run.tool(cook::kToolMmContent); });
    // `cream` at its frame 21: the spatula with cream is in the hand, rub it over the plate.
    m_m.addOp("creamTakeFun", [this](Clip&) {
        m_run.guide(34);
        m_run.tool(cook::kToolCream);
    });
    // `plateMc01` at its frames 100 and 240: a coat of cream is done, the spatula goes back.
    m_m.addOp("coatDoneFun", [this](Clip&) {
        if (auto cream = mc("cream")) cream->gotoAndStop(1);
        m_run.tool(cook::kToolNone);
        m_run.guide(1);
    });
    addVerbs();
    addPressRows();
    addDropRows();
}

void Cooking::attach(Clip& main) {
    enterOn(main, kLabel, [this] { enter(); });
}

// --- entry and opening ----------------------------------------------------------------------

void Cooking::enter() {
    m_later.enter();
    m_m.host().analytics("Recipe 1 - Cooking");
    // The level's layers lie on top of the main clip's own; the art's "raiseShared" on this
    // frame has already lifted the cover, the tool cursor and the controls above them.
    uncover();
    ToolCursor& cursor = m_m.kit().cursor();
    cursor.hover(mc("newmenu"));
    cursor.startFollowing();
    cursor.drop();
    m_m.checkNum1 = 0;
    m_m.checkNum2 = 0;
    m_m.checkNum3 = 0;
    m_m.starthit1 = 0;
    parkClips();
    m_later.after(1500, "int_Fun1");
    addHandlers();
}

// The cook and the next button wait off the stage; what is taken later takes no presses yet.
void Cooking::parkClips() {
    if (auto chef = mc("mod2")) chef->setX(-150);
    if (auto next = mc("nextBtn")) next->setX(1000);
    for (const char* name : {"panMc2", "panMc3", "plateMc", "cream", "knife"})
        if (auto c = mc(name)) c->setMouseEnabled(false);
    m_bubble.hide();
    if (auto items = mc("itemsMc")) items->gotoAndStop("end");
}

void Cooking::addHandlers() {
    m_m.stageOn(PointerEventType::Down, "downFun001", [this](const PointerEvent& e) { downFun001(e); });
    m_m.stageOn(PointerEventType::Up, "upFun001", [this](const PointerEvent& e) { upFun001(e); });
    m_m.stageOn(PointerEventType::Move, "moveFun001", [this](const PointerEvent& e) { moveFun001(e); });
    if (auto next = mc("nextBtn")) {
        m_m.kit().cursor().enable(next);
        next->on(
            PointerEventType::Click, "nxtFun", [this](const PointerEvent&) { m_m.call("nxtFun"); }, m_m.owner());
    }
}

void Cooking::int_Fun1() {
    m_m.play("toy3sound");
    m_run.slide("mod2", 227);
    m_later.after(2000, "int_Fun2");
}

void Cooking::int_Fun2() {
    m_m.play("toy3sound");
    m_bubble.say(13);
    m_later.after(4000, "st_Fun1");
}

// --- the steps ------------------------------------------------------------------------------

void Cooking::st_Fun1() {
    m_m.checkNum1 += 1;
    if (auto items = mc("itemsMc")) items->gotoAndStop(set());
    m_bubble.hide();
    m_m.play("toy3sound");
    m_run.run(cook::setTable().at(set()));
    m_later.after(1500, "st_Fun2");
}

void Cooking::st_Fun2() {
    m_m.checkNum2 += 1;
    m_run.run(cook::stepTable().at(static_cast<int>(m_m.checkNum2)));
}

// The level's own verbs and the guide numbers that depend on the set shown.
void Cooking::addVerbs() {
    m_run.guideRule([this](int n) {
        if (n == cook::kGuideBb1) return cook::bb1Guide(set());
        if (n == cook::kGuideBb2) return cook::bb2Guide(set());
        return n;
    });
    m_run.verb(cook::kSwipe, [this](const steps::Instr& in) { swipeRequest(static_cast<int>(in.value), in.extra); });
    m_run.verb(cook::kSwipeReset, [this](const steps::Instr&) { m_swipe.reset(); });
    m_run.verb(cook::kOfferA1, [this](const steps::Instr&) {
        if (set() == 2) {
            m_run.step("itemsMc.a1", 1);
            m_run.guide(6);
        } else {
            m_run.guide(3);
        }
        m_run.makePressable("itemsMc.a1", false);
    });
    m_run.verb(cook::kCheer, [this](const steps::Instr&) {
        if (auto chef = mc("mod2"); chef && chef->frameOfLabel("cheer")) chef->gotoAndPlay("cheer");
    });
    m_run.verb(cook::kComplete, [this](const steps::Instr&) {
        m_m.levelNum3 = 1;
        removeHandlers();
    });
}

void Cooking::lineCallFun() { swipeRequest(static_cast<int>(cook::SwipeTarget::Bowl), 36); }

// --- the cream ------------------------------------------------------------------------------

void Cooking::creamCallFun1() {
    if (auto cream1 = mc("cream1")) {
        cream1->setX(-200);
        cream1->gotoAndStop(1);
    }
    m_run.slide("cream", -200);
    m_run.slide("cream1", 94);
    m_later.after(1200, "creamCallFun2");
}

void Cooking::creamCallFun2() {
    m_run.guide(33);
    m_run.makePressable("cream1", false);
}

void Cooking::creamCallFun3() { m_run.slide("cream", 94); }

// --- the swipe ------------------------------------------------------------------------------

void Cooking::swipeRequest(int target, int guideFrame) {
    m_m.checkNum3 = target;
    m_swipe.reset();
    m_run.guide(guideFrame);
    auto drag = mc("dragMc");
    if (auto hand = drag ? drag->frameOfLabel(cook::kHandLabel) : std::nullopt) m_run.tool(*hand);
}

bool Cooking::swipeTool() const {
    auto drag = mc("dragMc");
    if (!drag) return false;
    const int t = drag->currentFrame();
    return t == cook::kToolKnife || drag->frameOfLabel(cook::kHandLabel) == t;
}

void Cooking::swipeDone() {
    m_run.guide(1);
    const auto target = static_cast<std::size_t>(m_m.checkNum3);
    if (target < kSwipeTargets.size()) m_run.play(kSwipeTargets[target]);
    m_run.tool(cook::kToolNone);
    // A bowl advances the step itself at the end of its pouring.
    if (target != static_cast<std::size_t>(cook::SwipeTarget::Bowl)) m_later.after(1500, "st_Fun2");
}

// --- the stage handlers ---------------------------------------------------------------------

void Cooking::downFun001(const PointerEvent& e) {
    if (!m_swipe.done() && swipeTool()) {
        m_m.play("ballsound");
        m_swipe.press();
    }
    m_press.press(e);
}

void Cooking::upFun001(const PointerEvent&) {
    if (!m_swipe.done() && swipeTool()) {
        m_swipe.release();
        return;
    }
    m_drops.release();
}

void Cooking::moveFun001(const PointerEvent&) {
    auto hot = m_m.kit().cursor().hitMc();
    if (!hot) return;
    if (!m_swipe.done() && swipeTool() && m_swipe.move(*hot)) swipeDone();
    // Once the cream is being spread the rubbing hint has said what it had to, and it would
    // hide the cream: it steps away until the guide is shown anew.
    if (m_run.tool() == cook::kToolCream && m_rub.move(*hot))
        if (auto hint = mc("lineMc.rubHint")) hint->setVisible(false);
}

// The press rows, by the pressed clip.
void Cooking::addPressRows() {
    auto& r = m_press;
    r.add("itemsMc.a1", [this](Clip& a1) {
        m_m.play("ballsound");
        m_run.guide(37);
        if (set() == 2) {
            a1.nextFrame();
            m_run.guide(38);
        } else {
            a1.setVisible(false);
        }
        m_run.tool(cook::a1Tool(set()));
    });
    r.add("itemsMc.a2", [this](Clip& a2) {
        m_m.play("ballsound");
        a2.setVisible(false);
        m_run.tool(cook::kToolA2);
        m_run.guide(6);
    });
    r.add("itemsMc.bb1", [this](Clip& bb1) {
        m_m.play("ballsound");
        m_run.tool(cook::bb1Tool(set()));
        bb1.setVisible(false);
        m_run.guide(set() == 11 ? 40 : 39);
    });
    r.add("itemsMc.bb2", [this](Clip& bb2) {
        m_m.play("ballsound");
        m_run.tool(cook::bb2Tool(set()));
        bb2.setVisible(false);
        m_run.guide(39);
    });
    r.add("lineMc.onBtn", [this](Clip&) {
        m_m.play("ballsound");
        m_run.step("panMc1.stoveMc", 1);
        m_run.guide(1); // careful: this removes the switch that was pressed
        m_later.after(1300, "st_Fun2");
    });
    r.add("itemsMc.bb3", [this](Clip& bb3) {
        if (bb3.currentFrame() != 1 && bb3.currentFrame() != 3) return;
        m_m.play("ballsound");
        m_run.tool(cook::kToolBb3);
        bb3.nextFrame();
        m_run.guide(39);
    });
    r.add("panMc2", [this](Clip& bowl) {
        m_m.play("ballsound");
        m_run.tool(cook::kToolBigBowl);
        bowl.nextFrame();
        m_run.guide(26);
    });
    r.add("panMc3", [this](Clip& tin) {
        m_m.play("ballsound");
        if (tin.currentFrame() == 71) {
            m_run.tool(cook::kToolCake);
            m_run.guide(41);
        } else {
            m_run.tool(cook::kToolTin);
            m_run.guide(29);
        }
        tin.nextFrame();
    });
    r.add("ovenMc.on_Btn", [this](Clip& btn) {
        btn.setMouseEnabled(false);
        m_run.play("ovenMc");
        m_run.guide(1);
        m_m.play("beepsound");
    });
    r.add("ovenMc.hitMc01", [this](Clip&) {
        m_m.play("ballsound");
        m_run.tool(cook::kToolBakedTin);
        if (auto tin = mc("panMc3")) {
            tin->nextFrame();
            tin->setAlpha(0.5);
        }
        m_run.step("ovenMc", 1);
        m_run.guide(1);
    });
    r.add("knife", [this](Clip& knife) {
        m_m.play("ballsound");
        knife.setVisible(false);
        m_m.checkNum3 = static_cast<int>(cook::SwipeTarget::Cake);
        m_swipe.reset();
        m_run.guide(30);
        m_run.tool(cook::kToolKnife);
    });
    r.add("plateMc", [this](Clip& board) {
        m_m.play("ballsound");
        board.nextFrame();
        m_run.guide(1);
        m_run.tool(cook::kToolLayer);
        m_run.step("plateMc01", 1);
    });
    r.add("cream", [this](Clip& cream) {
        m_m.play("ballsound");
        cream.play();
        m_run.guide(1);
        cream.setMouseEnabled(false);
    });
    r.add("cream1", [this](Clip& cream1) {
        m_m.play("ballsound");
        cream1.gotoAndStop(2);
        m_run.guide(1);
        m_run.tool(cook::kToolFilling);
    });
}

// The release rows, tested in this order by the tool frame held. A drop that lands puts the
// hand down empty and clears the guide; a miss empties the hand and puts the ingredient back.
void Cooking::addDropRows() {
    m_drops.onHit([this] {
        m_m.play("fallsound");
        m_run.tool(cook::kToolNone);
        m_run.guide(1);
    });
    m_drops.onMiss([this] { m_run.tool(cook::kToolNone); });
    auto plays = [](const ClipPtr& hit) { hit->play(); };
    // Back where it was taken from: the guide that offered it, the clip shown or a frame back.
    auto back = [this](int guide, const char* show, std::initializer_list<const char*> frameBack) {
        std::vector<std::string> stepBack(frameBack.begin(), frameBack.end());
        std::string shown = show ? show : "";
        return [this, guide, shown, stepBack] {
            m_run.guide(guide);
            for (const auto& path : stepBack) m_run.step(path, -1);
            if (!shown.empty()) m_run.show(shown, true);
        };
    };
    m_drops.add({2,
                 7,
                 {"itemsMc.m1"},
                 [this](const ClipPtr& bowl) {
                     if (auto a1 = mc("itemsMc.a1")) a1->setMouseEnabled(false);
                     bowl->play();
                 },
                 [this] {
                     if (set() == 2) {
                         m_run.guide(6);
                         m_run.step("itemsMc.a1", -1);
                     } else {
                         m_run.guide(3);
                     }
                     m_run.show("itemsMc.a1", true);
                 }});
    m_drops.add({cook::kToolA2, cook::kToolA2, {"itemsMc.a1"}, plays, back(5, "itemsMc.a2", {})});
    // The spoon of set 11 goes only into the cocoa jar.
    m_drops.add({14, 14, {"itemsMc.mm"}, plays, [back, this] { back(cook::bb1Guide(set()), "itemsMc.bb1", {})(); }});
    m_drops.add(
        {10, 18, {"panMc1", "panMc2"}, plays, [back, this] { back(cook::bb1Guide(set()), "itemsMc.bb1", {})(); }});
    m_drops.add(
        {19, 24, {"panMc1", "panMc2"}, plays, [back, this] { back(cook::bb2Guide(set()), "itemsMc.bb2", {})(); }});
    m_drops.add({cook::kToolBb3,
                 cook::kToolBb3,
                 {"panMc2"},
                 [this](const ClipPtr& bowl) {
                     bowl->play();
                     m_run.step("itemsMc.bb3", 1);
                 },
                 back(21, nullptr, {"itemsMc.bb3"})});
    m_drops.add({cook::kToolMmContent, cook::kToolMmContent, {"panMc2"}, plays, {}, true});
    m_drops.add({cook::kToolBigBowl, cook::kToolBigBowl, {"panMc3"}, plays, back(3, nullptr, {"panMc2"})});
    m_drops.add({cook::kToolTin,
                 cook::kToolTin,
                 {"ovenMc.hitMc"},
                 [this](const ClipPtr&) {
                     m_run.play("ovenMc");
                     if (auto tin = mc("panMc3")) tin->setMouseEnabled(false);
                 },
                 back(26, nullptr, {"panMc3"})});
    m_drops.add({cook::kToolBakedTin,
                 cook::kToolBakedTin,
                 {"panMc3"},
                 [this](const ClipPtr& tin) {
                     tin->setAlpha(1);
                     tin->play();
                     m_run.slide("ovenMc", 1100);
                     m_later.after(2000, "st_Fun2");
                 },
                 back(29, nullptr, {"panMc3", "ovenMc"})});
    m_drops.add({cook::kToolCake, cook::kToolCake, {"plateMc"}, plays, back(26, nullptr, {"panMc3"})});
    m_drops.add({cook::kToolLayer,
                 cook::kToolLayer,
                 {"plateMc01"},
                 [this](const ClipPtr& plate) {
                     plate->nextFrame();
                     if (auto board = mc("plateMc")) board->setMouseEnabled(false);
                     m_later.after(1000, "st_Fun2");
                 },
                 back(32, nullptr, {"plateMc", "plateMc01"})});
    m_drops.add({cook::kToolFilling, cook::kToolFilling, {"plateMc01"}, plays, back(33, nullptr, {"cream1"})});
}

// --- small verbs ----------------------------------------------------------------------------

int Cooking::set() const { return static_cast<int>(m_m.checkNum1); }

void Cooking::removeHandlers() {
    m_m.stageOff(PointerEventType::Down, "downFun001");
    m_m.stageOff(PointerEventType::Up, "upFun001");
    m_m.stageOff(PointerEventType::Move, "moveFun001");
}

} // namespace dulcora
