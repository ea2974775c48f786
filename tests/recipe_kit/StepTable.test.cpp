// A step table and its runner: rows by step, the common instructions, a module's own verbs
// and its guide rule.
#include "recipe_kit/StepTable.hpp"
#include "PieceFixture.hpp"
#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;
using namespace dulcora::steps;

// Step 3 stands in the first and the last row and must get c. Steps outside the table, such as 0
// and 4, give an empty row, not an error.
TEST(StepTable, GivesEachStepItsRowTheLaterRowForAStepNamedTwice) {
    StepTable t({{{1, 3}, {sound("a")}}, {{2}, {sound("b"), guide(4)}}, {{3}, {sound("c")}}});
    ASSERT_EQ(t.at(1).size(), 1u);
    EXPECT_EQ(t.at(1)[0].name, "a");
    EXPECT_EQ(t.at(2).size(), 2u);
    EXPECT_EQ(t.at(3)[0].name, "c");
    EXPECT_TRUE(t.at(0).empty());
    EXPECT_TRUE(t.at(4).empty());
}

TEST(StepRunner, CarriesOutARowInOrder) {
    json symbols{{"strip", symbolWith(40, json::array({place("box", "", key(0, 0), 40)}))}};
    symbols["strip"]["labels"] = {{"end", 40}};
    PieceWorld w(json::array({place("strip", "lineMc", key(0, 500), 2), place("strip", "bub", key(0, 0), 2),
                              boxAt("m1", 100, 100), boxAt("a1", 200, 100), boxAt("a2", 300, 100)}),
                 symbols, [](PieceModule& m) { m.addOp("st_Fun1", [&m](Clip&) { m.progress += 1; }); });
    ScreenTimeouts later(*w.module, "screen");
    // The row below sets a guarded timeout, which needs a visit to belong to.
    later.enter();
    Bubble bubble(*w.module, "bub");
    StepRunner run(*w.module, w.module->kit.cursor(), later, bubble);
    std::vector<std::string> verbs;
    run.verb("swipe", [&](const Instr& in) {
        verbs.push_back("swipe " + std::to_string(static_cast<int>(in.value)) + " " + std::to_string(in.extra));
    });
    // Negative numbers become frames counted on from 30: -2 gives 30 - (-2) = 32. Others pass
    // unchanged.
    run.guideRule([](int n) { return n < 0 ? 30 - n : n; });
    // Switched off first, so that pressableOn has something to turn on.
    w.mc("a2")->setMouseEnabled(false);

    // steps:: is spelled out for bubble and later because the local variables hide those names. No
    // verb is registered for unknown, and the row must go on past it to set the timeout. The
    // temporary table lives until run() returns.
    run.run(StepTable({{{1},
                        {guide(-2), slide("m1", -600), putX("a1", 50), zoom("a1"), next("lineMc"), pressable("a1"),
                         pressableOn("a2"), steps::bubble(7), tool(9), call("swipe", 2, 24), call("unknown"),
                         steps::later(1200, "st_Fun1")}}})
                .at(1));
    EXPECT_EQ(w.mc("lineMc")->currentFrame(), 33) << "guide 32 by the rule, then its next frame";
    // putX leaves no entry, as it sets the position without a tween.
    EXPECT_EQ(w.motion, (std::vector<std::string>{"tween m1 x 100->-600", "zoom a1 1", "zoom bub 1", "flash bub 2"}));
    EXPECT_EQ(w.mc("a1")->x(), 50);
    EXPECT_TRUE(w.mc("a1")->buttonMode());
    EXPECT_FALSE(w.mc("a1")->mouseChildren());
    EXPECT_TRUE(w.mc("a2")->mouseEnabled());
    EXPECT_EQ(bubble.saying(), 7);
    EXPECT_EQ(run.tool(), 9);
    EXPECT_EQ(verbs, (std::vector<std::string>{"swipe 2 24"}));
    // 1100 ms falls short of the 1200 and 200 more pass it, so the operation runs between the two
    // checks.
    w.advance(1100);
    EXPECT_EQ(w.module->progress, 0);
    w.advance(200);
    EXPECT_EQ(w.module->progress, 1) << "the later operation, guarded by the screen's visit";
    run.run(tool(1));
    EXPECT_EQ(run.tool(), 1);
}

} // namespace
} // namespace dulcora::test
