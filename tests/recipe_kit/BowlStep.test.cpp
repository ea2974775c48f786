// The bowl step: ingredients one at a time into a vessel that plays one stretch each and
// calls back at the stretch's end; a drop away puts things back.
#include "recipe_kit/BowlStep.hpp"
#include "PieceFixture.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;
using B = BowlStep;

// The bowl is placed at 100, 100, so a release here counts as a drop on it; kAway lies hundreds of
// units off and counts as a miss.
constexpr Spot kOverBowl{105, 105};
constexpr Spot kAway{500, 400};

// The vessel: waits on 1; its first stretch runs 2-5 and calls "firstDone" on 5, waiting on 6;
// the second runs 7-10, calls "secondDone" on 10 and stops on 11, full.
json vesselSymbol() {
    // Frames 8 and 9 carry no action, so a test can park the bowl there without setting off an
    // operation or a stretch.
    json s = symbolWith(12, json::array({place("box", "", key(0, 0, 2, 2), 12)}));
    s["actions"] = {{"1", json::array({{{"do", "stop"}}})},
                    {"5", json::array({{{"do", "call"}, {"op", "firstDone"}}})},
                    {"6", json::array({{{"do", "stop"}}})},
                    {"10", json::array({{{"do", "call"}, {"op", "secondDone"}}})},
                    {"11", json::array({{{"do", "stop"}}})}};
    return s;
}

struct Rig {
    // Members are built in declared order, and step comes last because it takes the module, the
    // cursor and the timeouts, and its callbacks write to log and the counters. Each table row
    // names an operation, the frames it sets, the ingredient it readies and a callback: firstDone
    // puts a on 2 and b on 4, then readies b.
    explicit Rig(B::Rules rules, std::vector<B::Ingredient> ingredients = defaultIngredients())
        : w(json::array({place("vessel", "bowl", key(100, 100), 2), place("thing", "a", key(300, 100), 2),
                         place("thing", "b", key(300, 200), 2)}),
            json{{"vessel", vesselSymbol()}, {"thing", symbolWith(9, json::array({place("box", "", key(0, 0), 9)}))}},
            // The art names the operations; the step below gives them their work.
            [](PieceModule& m) {
                for (const char* op : {"firstDone", "secondDone"}) m.addOp(op, [](Clip&) {});
            }),
          later(*w.module, "screen"), press(*w.module), drops(*w.module, w.module->kit.cursor()),
          step(*w.module, w.module->kit.cursor(), later, "screen",
               {"bowl",
                std::move(ingredients),
                {{"staged", {{"a", 4}}, "a", {}},
                 {"firstDone", {{"a", 2}, {"b", 4}}, "b", {}},
                 {"secondDone", {{"b", 2}}, "", [this] { ++ended; }}}},
               withLog(std::move(rules))) {
        // tap and releaseAt talk to press and drops directly, so the step hears of them only
        // through the rows added here.
        step.addRows(press, drops);
        later.enter();
        // withLog gives the rules this same sound name, so every click the step plays raises the
        // count.
        w.module->addSoundPlayer("rollsound1", [this] { ++clickCount; });
    }

    // Both ingredients readied on frame 4 and held on 3; landed, they show frame 5, and dropped
    // away frame 4 again.
    static std::vector<B::Ingredient> defaultIngredients() {
        // A stretch starts one frame past the frame the bowl waits on: 2 after 1 for a, 7 after 6
        // for b. Frame 5 shows only that the ingredient has landed; the stretch's operation later
        // puts it on 2.
        B::Ingredient a;
        a.name = "a";
        a.tool = 5;
        a.heldIngredient = 3;
        a.waiting = 1;
        a.dropVessel = 2;
        a.usedIngredient = 5;
        a.missIngredient = 4;
        B::Ingredient b = a;
        b.name = "b";
        b.tool = 6;
        b.waiting = 6;
        b.dropVessel = 7;
        return {a, b};
    }

    // Replaces these six settings whatever the caller put in them; the others, such as dropBy or
    // takeNeedsEmptyHand, pass through unchanged.
    B::Rules withLog(B::Rules r) {
        r.click = "rollsound1";
        // ready and retire switch the button mode themselves, since these hooks stand in for the
        // rules' own and tests read the mode to see whether an ingredient is offered.
        r.ready = [this](const ClipPtr& c) {
            c->setButtonMode(true);
            log.push_back("ready " + c->name());
        };
        r.retire = [this](const ClipPtr& c) {
            c->setButtonMode(false);
            log.push_back("retire " + c->name());
        };
        r.took = [this](const B::Ingredient& i) { log.push_back("took " + i.name); };
        r.stretchStarted = [this] { log.push_back("stretch"); };
        r.missed = [this] { log.push_back("missed"); };
        return r;
    }

    // Hands over the clip by name, with no position, so a tap on an ingredient that is not ready
    // still reaches the step, which has to refuse it.
    void tap(const std::string& name) { press.press({PointerEventType::Down, w.mc(name), {}}); }
    // release takes no point, so the pointer has to be moved first.
    void releaseAt(Spot s) {
        w.pointTo(s);
        drops.release();
    }
    [[nodiscard]] int frame(const std::string& name) const { return w.mc(name)->currentFrame(); }
    // Frame 1 is the empty hand, 5 holds a and 6 holds b.
    [[nodiscard]] int tool() const { return frame("dragMc"); }
    [[nodiscard]] int clicks() const { return clickCount; }

    PieceWorld w;
    ScreenTimeouts later;
    PressRows press;
    DropRows drops;
    std::vector<std::string> log;
    int ended = 0, clickCount = 0;
    B step;
};

TEST(BowlStep, TheIngredientsGoInOneAtATimeEachReadiedByTheStretchBefore) {
    Rig r({});
    r.tap("a");
    EXPECT_EQ(r.tool(), 1) << "nothing is ready before the staging calls back";
    // No frame of the bowl calls this operation, so the test does; it puts a on frame 4 and
    // readies it.
    r.w.module->call("staged");
    r.tap("b");
    EXPECT_EQ(r.tool(), 1) << "b waits for the first stretch";
    r.tap("a");
    EXPECT_EQ(r.tool(), 5);
    EXPECT_EQ(r.frame("a"), 3);
    r.releaseAt(kOverBowl);
    EXPECT_EQ(r.tool(), 1);
    EXPECT_EQ(r.frame("a"), 5);
    EXPECT_TRUE(r.w.mc("bowl")->playing());
    r.tap("a");
    EXPECT_EQ(r.tool(), 1) << "a landed and takes no more presses";
    // Time enough for frames 2 to 5 to play, for firstDone on 5 and for the stop on 6.
    r.w.advance(1000);
    EXPECT_EQ(r.frame("bowl"), 6);
    EXPECT_EQ(r.frame("a"), 2) << "marked used at the stretch's end";
    r.tap("b");
    r.releaseAt(kOverBowl);
    r.w.advance(1000);
    EXPECT_EQ(r.frame("bowl"), 11);
    EXPECT_EQ(r.frame("b"), 2);
    EXPECT_EQ(r.ended, 1);
    // An ingredient is retired as it lands, before its stretch has played, while the next one is
    // readied only by the operation at the stretch's end.
    EXPECT_EQ(r.log, (std::vector<std::string>{"ready a", "took a", "stretch", "retire a", "ready b", "took b",
                                               "stretch", "retire b"}));
    // Two takes and two drops; the three refused taps add nothing.
    EXPECT_EQ(r.clicks(), 4) << "each take and each drop clicks";
}

// A drop on the vessel follows the ingredient in hand or the vessel's frame; a drop away puts
// the vessel and the ingredient where the table says and leaves the ingredient ready.
struct DropCase {
    std::string name;
    // Ingredient goes by what is in hand; VesselFrame looks for the ingredient whose waiting frame
    // the bowl is on, whichever one is held.
    B::DropBy by;
    int bowlBefore; // the bowl is put on this frame before the drop
    Spot at;
    int bowlAfter;
    bool bowlPlays;
    // 5 when a has landed, 4 when it was missed.
    int aAfter;
    std::vector<std::string> log;
};

class BowlDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(BowlDrop, FollowsTheRuleOfItsStep) {
    const auto& c = GetParam();
    B::Rules rules;
    rules.dropBy = c.by;
    auto ingredients = Rig::defaultIngredients();
    // Taking a puts the bowl on 9, and kPrev steps it back one on a miss, which gives the 8 of the
    // last case.
    ingredients[0].heldVessel = 9; // the bowl's hint frame
    ingredients[0].missVessel = B::kPrev;
    // b's drop goes straight to the full frame 11 and stops there, so it starts no stretch and
    // calls landedLast at once.
    ingredients[1].dropStops = true;
    ingredients[1].dropVessel = 11;
    ingredients[1].dropCalls = "landedLast";
    Rig r(rules, ingredients);
    int lastCalled = 0;
    r.w.module->addOp("landedLast", [&](Clip&) { ++lastCalled; });
    r.w.module->call("staged");
    r.tap("a");
    EXPECT_EQ(r.frame("bowl"), 9);
    r.w.mc("bowl")->gotoAndStop(c.bowlBefore);
    // Drops the entries of the staging and the take, so each case lists only what the release
    // does.
    r.log.clear();
    r.releaseAt(c.at);
    EXPECT_EQ(r.frame("bowl"), c.bowlAfter);
    EXPECT_EQ(r.w.mc("bowl")->playing(), c.bowlPlays);
    EXPECT_EQ(r.frame("a"), c.aAfter);
    EXPECT_EQ(r.tool(), 1);
    EXPECT_EQ(r.log, c.log);
    EXPECT_EQ(lastCalled, c.bowlAfter == 11 ? 1 : 0) << "the filling drop's operation";
}

// With a in hand throughout, a bowl on 6 goes to 2 by ingredient but to 11 by vessel frame,
// because 6 is b's waiting frame. On 8, which neither waits on, the bowl stays put and a still
// lands and is retired.
INSTANTIATE_TEST_SUITE_P(
    Rules, BowlDrop,
    ::testing::Values(
        DropCase{
            "ByIngredientPlaysItsStretch", B::DropBy::Ingredient, 6, kOverBowl, 2, true, 5, {"stretch", "retire a"}},
        DropCase{"ByVesselFrameFollowsTheWaitingFrame",
                 B::DropBy::VesselFrame,
                 1,
                 kOverBowl,
                 2,
                 true,
                 5,
                 {"stretch", "retire a"}},
        DropCase{"ByVesselFrameTheLastFillsAtOnce", B::DropBy::VesselFrame, 6, kOverBowl, 11, false, 5, {"retire a"}},
        DropCase{
            "ByVesselFrameOnNoWaitingFrameStaysPut", B::DropBy::VesselFrame, 8, kOverBowl, 8, false, 5, {"retire a"}},
        DropCase{"AMissPutsBack", B::DropBy::Ingredient, 9, kAway, 8, false, 4, {"missed"}}),
    [](const auto& i) { return i.param.name; });

// The stretch's operation readies the next ingredient on the stretch's last frame, while the
// vessel still plays; taken in that frame, the vessel first reaches its waiting frame.
TEST(BowlStep, ATakeInTheStretchsLastFrameStartsFromTheWaitingFrame) {
    auto ingredients = Rig::defaultIngredients();
    // kNext counts from b's waiting frame 6, not from the frame on show: from 5 it would give 6
    // instead of 7.
    ingredients[1].heldVessel = B::kNext;
    Rig r({}, ingredients);
    r.w.module->call("staged");
    r.tap("a");
    r.releaseAt(kOverBowl);
    // Steps of 5 ms keep the loop from running past frame 5, and the limit of 200 ends it if the
    // bowl never gets there.
    for (int i = 0; i < 200 && r.frame("bowl") < 5; ++i) r.w.advance(5);
    ASSERT_EQ(r.frame("bowl"), 5);
    ASSERT_TRUE(r.w.mc("bowl")->playing());
    r.tap("b");
    EXPECT_EQ(r.tool(), 6);
    EXPECT_EQ(r.frame("bowl"), 7) << "the waiting frame 6, then one on";
    EXPECT_FALSE(r.w.mc("bowl")->playing());
}

TEST(BowlStep, AMissedIngredientCanBeTakenAgain) {
    Rig r({});
    r.w.module->call("staged");
    r.tap("a");
    r.releaseAt(kAway);
    EXPECT_EQ(r.frame("a"), 4);
    // With no heldVessel or missVessel set, neither the take nor the miss moves the bowl.
    EXPECT_EQ(r.frame("bowl"), 1);
    r.tap("a");
    EXPECT_EQ(r.tool(), 5);
}

TEST(BowlStep, AnOpeningPressComesFirstAndItsWaitOnlyClicksOrIsDeaf) {
    for (bool disables : {true, false}) {
        auto ingredients = Rig::defaultIngredients();
        auto& a = ingredients[0];
        a.readyFrame = 0;
        // A press on frame 4, where staged puts a, shows 7; after 500 ms a goes to 8 and can be
        // taken.
        a.openOn = 4;
        a.openShow = 7;
        a.openMs = 500;
        a.openReady = 8;
        a.openDisables = disables;
        Rig r({}, ingredients);
        r.w.module->call("staged");
        r.tap("a");
        EXPECT_EQ(r.frame("a"), 7);
        EXPECT_EQ(r.tool(), 1) << "the opening press takes nothing";
        // Read after the opening press, so only the press made during the wait is compared.
        const auto clicks = r.clicks();
        r.tap("a");
        EXPECT_EQ(r.tool(), 1);
        EXPECT_EQ(r.clicks(), clicks + (disables ? 0 : 1)) << "disables " << disables;
        r.w.advance(600);
        EXPECT_EQ(r.frame("a"), 8);
        EXPECT_TRUE(r.w.mc("a")->buttonMode());
        r.tap("a");
        EXPECT_EQ(r.tool(), 5);
    }
}

TEST(BowlStep, TakesWaitForAnEmptyHandAndGuardedOperationsForTheirLabelWhereTheRulesSaySo) {
    for (bool strict : {true, false}) {
        B::Rules rules;
        rules.takeNeedsEmptyHand = strict;
        rules.operationsGuarded = strict;
        Rig r(rules);
        // Away from the step's label a guarded operation does nothing, so a stays unready; an
        // unguarded one readies it all the same.
        r.w.module->main()->gotoAndStop("other");
        r.w.module->call("staged");
        EXPECT_EQ(r.w.mc("a")->buttonMode(), !strict) << "strict " << strict;
        r.w.module->main()->gotoAndStop("screen");
        r.w.module->call("staged");
        // Fills the hand through the cursor the step also uses: the strict rule leaves 40 there,
        // the other lets a replace it with 5.
        r.w.module->kit.cursor().pickUp(40);
        r.tap("a");
        EXPECT_EQ(r.tool(), strict ? 40 : 5) << "strict " << strict;
    }
}

} // namespace
} // namespace dulcora::test
