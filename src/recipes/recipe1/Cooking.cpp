#include "recipes/recipe1/Cooking.hpp"

#include <array>

#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

using cook::Do;
using cook::Instr;

namespace {

constexpr const char* kLabel = "Level2";

// The swipe target's clip, by `checkNum3`.
constexpr std::array<const char*, 5> kSwipeTargets = {"itemsMc.a1", "itemsMc.mm", "ovenMc", "plateMc", "itemsMc.m1"};

constexpr double kSlideSeconds = 1;

} // namespace

Cooking::Cooking(Recipe1& module) : m_m(module) {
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
    m_m.addOp("mmCallFun", [this](Clip&) { tool(cook::kToolMmContent); });
    // `cream` at its frame 21: the spatula with cream is in the hand, rub it over the plate.
    m_m.addOp("creamTakeFun", [this](Clip&) {
        guide(34);
        tool(cook::kToolCream);
    });
    // `plateMc01` at its frames 100 and 240: a coat of cream is done, the spatula goes back.
    m_m.addOp("coatDoneFun", [this](Clip&) {
        if (auto cream = mc("cream")) cream->gotoAndStop(1);
        tool(cook::kToolNone);
        guide(1);
    });
    addPressRows();
    addDropRows();
}

void Cooking::attach(Clip& main) { main.addFrameScript(kLabel, [this] { enter(); }); }

ClipPtr Cooking::mc(const std::string& path) const { return m_m.mc(path); }

// --- entry and opening ----------------------------------------------------------------------

void Cooking::enter() {
    ++m_visit;
    m_m.host().analytics("Recipe 1 - Cooking");
    // The level's layers lie on top of the main clip's own; the art's "raiseShared" on this
    // frame has already lifted the cover, the tool cursor and the controls above them.
    m_m.main()->stop();
    if (auto cover = mc("w_Mc")) m_m.dissolveOut(cover, 0.8, 50);
    ToolCursor& cursor = m_m.kit().cursor();
    cursor.hover(mc("newmenu"));
    cursor.startFollowing();
    cursor.drop();
    m_m.checkNum1 = 0;
    m_m.checkNum2 = 0;
    m_m.checkNum3 = 0;
    m_m.starthit1 = 0;
    parkClips();
    later(1500, "int_Fun1");
    addHandlers();
}

// The cook and the next button wait off the stage; what is taken later takes no presses yet.
void Cooking::parkClips() {
    if (auto chef = mc("mod2")) chef->setX(-150);
    if (auto next = mc("nextBtn")) next->setX(1000);
    for (const char* name : {"panMc2", "panMc3", "plateMc", "cream", "knife"})
        if (auto c = mc(name)) c->setMouseEnabled(false);
    if (auto bub = mc("bubMc1")) bub->gotoAndStop("end");
    if (auto items = mc("itemsMc")) items->gotoAndStop("end");
}

void Cooking::addHandlers() {
    m_m.stageOn(PointerEventType::Down, "downFun001", [this](const PointerEvent& e) { downFun001(e); });
    m_m.stageOn(PointerEventType::Up, "upFun001", [this](const PointerEvent& e) { upFun001(e); });
    m_m.stageOn(PointerEventType::Move, "moveFun001", [this](const PointerEvent& e) { moveFun001(e); });
    if (auto next = mc("nextBtn")) {
        next->setButtonMode(true);
        next->setMouseChildren(false);
        m_m.kit().cursor().hover(next);
        next->on(PointerEventType::Click, "nxtFun", [this](const PointerEvent&) { m_m.call("nxtFun"); }, m_m.owner());
    }
}

void Cooking::int_Fun1() {
    m_m.play("toy3sound");
    slide("mod2", 227);
    later(2000, "int_Fun2");
}

void Cooking::int_Fun2() {
    m_m.play("toy3sound");
    showBubble(13);
    later(4000, "st_Fun1");
}

// --- the step engine ------------------------------------------------------------------------

void Cooking::st_Fun1() {
    m_m.checkNum1 += 1;
    if (auto items = mc("itemsMc")) items->gotoAndStop(set());
    if (auto bub = mc("bubMc1")) bub->gotoAndStop("end");
    m_m.play("toy3sound");
    run(cook::setInstrs(set()));
    later(1500, "st_Fun2");
}

void Cooking::st_Fun2() {
    m_m.checkNum2 += 1;
    run(cook::stepInstrs(static_cast<int>(m_m.checkNum2)));
}

void Cooking::run(std::span<const Instr> instrs) {
    for (const auto& in : instrs) run(in);
}

void Cooking::run(const Instr& in) {
    const std::string name(in.name);
    switch (in.what) {
    case Do::Sound: m_m.play(name); break;
    case Do::Guide: {
        int n = static_cast<int>(in.value);
        if (n == cook::kGuideBb1) n = cook::bb1Guide(set());
        else if (n == cook::kGuideBb2) n = cook::bb2Guide(set());
        guide(n);
        break;
    }
    case Do::Move: slide(name, in.value); break;
    case Do::PutX:
        if (auto c = mc(name)) c->setX(in.value);
        break;
    case Do::Zoom:
        if (auto c = mc(name)) m_m.zoomIn(c, 1, Easing::QuintOut);
        break;
    case Do::NextFrame: step(name, 1); break;
    case Do::Play: play(name); break;
    case Do::Pressable: makePressable(name, false); break;
    case Do::PressableOn: makePressable(name, true); break;
    case Do::Swipe: swipeRequest(static_cast<int>(in.value), in.extra); break;
    case Do::Later: later(in.value, name); break;
    case Do::Bubble: showBubble(static_cast<int>(in.value)); break;
    case Do::Tool: tool(static_cast<int>(in.value)); break;
    case Do::SwipeReset: m_m.starthit1 = 0; break;
    case Do::OfferA1:
        if (set() == 2) {
            step("itemsMc.a1", 1);
            guide(6);
        } else {
            guide(3);
        }
        makePressable("itemsMc.a1", false);
        break;
    case Do::Complete:
        m_m.levelNum3 = 1;
        removeHandlers();
        break;
    }
}

void Cooking::lineCallFun() { swipeRequest(static_cast<int>(cook::SwipeTarget::Bowl), 36); }

// --- the cream ------------------------------------------------------------------------------

void Cooking::creamCallFun1() {
    if (auto cream1 = mc("cream1")) {
        cream1->setX(-200);
        cream1->gotoAndStop(1);
    }
    slide("cream", -200);
    slide("cream1", 94);
    later(1200, "creamCallFun2");
}

void Cooking::creamCallFun2() {
    guide(33);
    makePressable("cream1", false);
}

void Cooking::creamCallFun3() { slide("cream", 94); }

// --- the swipe gesture ----------------------------------------------------------------------

void Cooking::swipeRequest(int target, int guideFrame) {
    m_m.checkNum3 = target;
    m_m.starthit1 = 0;
    guide(guideFrame);
    auto drag = mc("dragMc");
    if (auto hand = drag ? drag->frameOfLabel(cook::kHandLabel) : std::nullopt) tool(*hand);
}

bool Cooking::swipeTool() const {
    auto drag = mc("dragMc");
    if (!drag) return false;
    const int t = drag->currentFrame();
    return t == cook::kToolKnife || drag->frameOfLabel(cook::kHandLabel) == t;
}

void Cooking::swipeDone() {
    guide(1);
    const auto target = static_cast<std::size_t>(m_m.checkNum3);
    if (target < kSwipeTargets.size()) play(kSwipeTargets[target]);
    tool(cook::kToolNone);
    // A bowl advances the step itself at the end of its pouring.
    if (target != static_cast<std::size_t>(cook::SwipeTarget::Bowl)) later(1500, "st_Fun2");
}

// --- the stage handlers ---------------------------------------------------------------------

void Cooking::downFun001(const PointerEvent& e) {
    if (m_m.starthit1 != 4 && swipeTool()) {
        m_m.play("ballsound");
        m_m.starthit1 = 1;
    }
    const ClipPtr& target = e.target;
    // Only a clip switched to take presses reports itself; its button mode is its enabled flag.
    if (!target || !target->buttonMode()) return;
    for (const auto& [path, action] : m_pressRows) {
        if (mc(path) == target) {
            auto fn = action; // careful: the action can remove the pressed clip
            fn(*target);
            return;
        }
    }
}

void Cooking::upFun001(const PointerEvent&) {
    if (m_m.starthit1 != 4 && swipeTool()) {
        m_m.starthit1 = 0;
        return;
    }
    const int held = tool();
    auto hot = m_m.kit().cursor().hitMc();
    for (const auto& row : m_dropRows) {
        if (held < row.from || held > row.to) continue;
        for (const auto& path : row.targets) {
            auto c = mc(path);
            if (c && hot && hot->hitTestObject(*c)) {
                m_m.play("fallsound");
                tool(cook::kToolNone);
                guide(1);
                row.put(c);
                return;
            }
        }
        if (row.silentMiss) return;
        tool(cook::kToolNone);
        row.miss();
        return;
    }
}

void Cooking::moveFun001(const PointerEvent&) {
    auto hot = m_m.kit().cursor().hitMc();
    if (!hot) return;
    if (m_m.starthit1 != 4 && swipeTool()) {
        auto over = [&](const char* name) {
            auto h = mc(std::string("lineMc.") + name);
            return h && hot->hitTestObject(*h);
        };
        // One move passes at most one checkpoint, and only in their order.
        if (m_m.starthit1 == 1 && over("h01")) m_m.starthit1 = 2;
        else if (m_m.starthit1 == 2 && over("h02")) m_m.starthit1 = 3;
        else if (m_m.starthit1 == 3 && over("h03")) {
            m_m.starthit1 = 4;
            swipeDone();
        }
    }
    if (tool() == cook::kToolCream) {
        auto plate = mc("plateMc01");
        if (plate && hot->hitTestObject(*plate) && plate->currentFrame() != 100 && plate->currentFrame() != 240)
            plate->nextFrame();
    }
}

// The press rows, by the pressed clip.
void Cooking::addPressRows() {
    auto& r = m_pressRows;
    r["itemsMc.a1"] = [this](Clip& a1) {
        m_m.play("ballsound");
        guide(37);
        if (set() == 2) {
            a1.nextFrame();
            guide(38);
        } else {
            a1.setVisible(false);
        }
        tool(cook::a1Tool(set()));
    };
    r["itemsMc.a2"] = [this](Clip& a2) {
        m_m.play("ballsound");
        a2.setVisible(false);
        tool(cook::kToolA2);
        guide(6);
    };
    r["itemsMc.bb1"] = [this](Clip& bb1) {
        m_m.play("ballsound");
        tool(cook::bb1Tool(set()));
        bb1.setVisible(false);
        guide(set() == 11 ? 40 : 39);
    };
    r["itemsMc.bb2"] = [this](Clip& bb2) {
        m_m.play("ballsound");
        tool(cook::bb2Tool(set()));
        bb2.setVisible(false);
        guide(39);
    };
    r["lineMc.onBtn"] = [this](Clip&) {
        m_m.play("ballsound");
        step("panMc1.stoveMc", 1);
        guide(1); // careful: this removes the switch that was pressed
        later(1300, "st_Fun2");
    };
    r["itemsMc.bb3"] = [this](Clip& bb3) {
        if (bb3.currentFrame() != 1 && bb3.currentFrame() != 3) return;
        m_m.play("ballsound");
        tool(cook::kToolBb3);
        bb3.nextFrame();
        guide(39);
    };
    r["panMc2"] = [this](Clip& bowl) {
        m_m.play("ballsound");
        tool(cook::kToolBigBowl);
        bowl.nextFrame();
        guide(26);
    };
    r["panMc3"] = [this](Clip& tin) {
        m_m.play("ballsound");
        if (tin.currentFrame() == 71) {
            tool(cook::kToolCake);
            guide(41);
        } else {
            tool(cook::kToolTin);
            guide(29);
        }
        tin.nextFrame();
    };
    r["ovenMc.on_Btn"] = [this](Clip& btn) {
        btn.setMouseEnabled(false);
        play("ovenMc");
        guide(1);
        m_m.play("beepsound");
    };
    r["ovenMc.hitMc01"] = [this](Clip&) {
        m_m.play("ballsound");
        tool(cook::kToolBakedTin);
        if (auto tin = mc("panMc3")) {
            tin->nextFrame();
            tin->setAlpha(0.5);
        }
        step("ovenMc", 1);
        guide(1);
    };
    r["knife"] = [this](Clip& knife) {
        m_m.play("ballsound");
        knife.setVisible(false);
        m_m.checkNum3 = static_cast<int>(cook::SwipeTarget::Cake);
        m_m.starthit1 = 0;
        guide(30);
        tool(cook::kToolKnife);
    };
    r["plateMc"] = [this](Clip& board) {
        m_m.play("ballsound");
        board.nextFrame();
        guide(1);
        tool(cook::kToolLayer);
        step("plateMc01", 1);
    };
    r["cream"] = [this](Clip& cream) {
        m_m.play("ballsound");
        cream.play();
        guide(1);
        cream.setMouseEnabled(false);
    };
    r["cream1"] = [this](Clip& cream1) {
        m_m.play("ballsound");
        cream1.gotoAndStop(2);
        guide(1);
        tool(cook::kToolFilling);
    };
}

// The release rows, tested in this order by the tool frame held.
void Cooking::addDropRows() {
    auto plays = [](const ClipPtr& hit) { hit->play(); };
    m_dropRows = {
        {2, 7, {"itemsMc.m1"},
         [this](const ClipPtr& bowl) {
             if (auto a1 = mc("itemsMc.a1")) a1->setMouseEnabled(false);
             bowl->play();
         },
         [this] {
             if (set() == 2) {
                 guide(6);
                 step("itemsMc.a1", -1);
             } else {
                 guide(3);
             }
             show("itemsMc.a1", true);
         }},
        {cook::kToolA2, cook::kToolA2, {"itemsMc.a1"}, plays,
         [this] {
             guide(5);
             show("itemsMc.a2", true);
         }},
        // The spoon of set 11 goes only into the cocoa jar.
        {14, 14, {"itemsMc.mm"}, plays,
         [this] {
             guide(cook::bb1Guide(set()));
             show("itemsMc.bb1", true);
         }},
        {10, 18, {"panMc1", "panMc2"}, plays,
         [this] {
             guide(cook::bb1Guide(set()));
             show("itemsMc.bb1", true);
         }},
        {19, 24, {"panMc1", "panMc2"}, plays,
         [this] {
             guide(cook::bb2Guide(set()));
             show("itemsMc.bb2", true);
         }},
        {cook::kToolBb3, cook::kToolBb3, {"panMc2"},
         [this](const ClipPtr& bowl) {
             bowl->play();
             step("itemsMc.bb3", 1);
         },
         [this] {
             guide(21);
             step("itemsMc.bb3", -1);
         }},
        {cook::kToolMmContent, cook::kToolMmContent, {"panMc2"}, plays, [] {}, true},
        {cook::kToolBigBowl, cook::kToolBigBowl, {"panMc3"}, plays,
         [this] {
             guide(3);
             step("panMc2", -1);
         }},
        {cook::kToolTin, cook::kToolTin, {"ovenMc.hitMc"},
         [this](const ClipPtr&) {
             play("ovenMc");
             if (auto tin = mc("panMc3")) tin->setMouseEnabled(false);
         },
         [this] {
             guide(26);
             step("panMc3", -1);
         }},
        {cook::kToolBakedTin, cook::kToolBakedTin, {"panMc3"},
         [this](const ClipPtr& tin) {
             tin->setAlpha(1);
             tin->play();
             slide("ovenMc", 1100);
             later(2000, "st_Fun2");
         },
         [this] {
             guide(29);
             step("panMc3", -1);
             step("ovenMc", -1);
         }},
        {cook::kToolCake, cook::kToolCake, {"plateMc"}, plays,
         [this] {
             guide(26);
             step("panMc3", -1);
         }},
        {cook::kToolLayer, cook::kToolLayer, {"plateMc01"},
         [this](const ClipPtr& plate) {
             plate->nextFrame();
             if (auto board = mc("plateMc")) board->setMouseEnabled(false);
             later(1000, "st_Fun2");
         },
         [this] {
             guide(32);
             step("plateMc", -1);
             step("plateMc01", -1);
         }},
        {cook::kToolFilling, cook::kToolFilling, {"plateMc01"}, plays,
         [this] {
             guide(33);
             step("cream1", -1);
         }},
    };
}

// --- small verbs ----------------------------------------------------------------------------

int Cooking::set() const { return static_cast<int>(m_m.checkNum1); }

void Cooking::guide(int frame) {
    if (auto line = mc("lineMc")) line->gotoAndStop(frame);
}

void Cooking::tool(int frame) {
    if (frame == cook::kToolNone) m_m.kit().cursor().drop();
    else m_m.kit().cursor().pickUp(frame);
}

int Cooking::tool() const {
    auto drag = mc("dragMc");
    return drag ? drag->currentFrame() : cook::kToolNone;
}

// The bubble arrives with a zoom and a flash each time it says something new.
void Cooking::showBubble(int frame) {
    auto bub = mc("bubMc1");
    if (!bub) return;
    bub->gotoAndStop(frame);
    m_m.zoomIn(bub, 1, Easing::QuintOut);
    m_m.transition(bub, {TransitionType::PhotoFlash, TransitionDirection::In, 2, Easing::QuintOut});
}

void Cooking::makePressable(const std::string& path, bool inputOn) {
    auto c = mc(path);
    if (!c) return;
    c->setButtonMode(true);
    c->setMouseChildren(false);
    if (inputOn) c->setMouseEnabled(true);
}

void Cooking::slide(const std::string& path, double x) {
    if (auto c = mc(path)) m_m.tweenTo(c, {{TweenProp::X, x}}, kSlideSeconds, Easing::QuintOut);
}

void Cooking::show(const std::string& path, bool visible) {
    if (auto c = mc(path)) c->setVisible(visible);
}

void Cooking::step(const std::string& path, int delta) {
    auto c = mc(path);
    if (!c) return;
    if (delta > 0) c->nextFrame();
    else c->prevFrame();
}

void Cooking::play(const std::string& path) {
    if (auto c = mc(path)) c->play();
}

void Cooking::removeHandlers() {
    m_m.stageOff(PointerEventType::Down, "downFun001");
    m_m.stageOff(PointerEventType::Up, "upFun001");
    m_m.stageOff(PointerEventType::Move, "moveFun001");
}

void Cooking::later(double ms, const std::string& op) {
    const int visit = m_visit;
    m_m.setTimeout(ms, [this, visit, op] {
        if (visit == m_visit && m_m.currentLabel() == kLabel) m_m.call(op);
    });
}

RECIPE1_PART(Cooking);

} // namespace dulcora
