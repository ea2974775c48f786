// Recipe 2's cooking steps: the sweep's arming and order, the bowls' drops beside them, the
// oven's refusals, the rubbing of the fillings.
#include <gtest/gtest.h>

#include "Recipe2PlayThrough.hpp"

namespace dulcora::test {
namespace {

using recipe2::ready;
using recipe2::waitLabel;
using recipe2::waitReady;

// Plays the cooking steps in order with the recipe2 helpers and stops in the one under test to try
// wrong moves as well as right ones. The checks lean on frame numbers, because a clip's frame is
// its state here: an ingredient waiting, a bowl partly filled, the oven's progress, or the tool
// that dragMc holds, with frame 1 for an empty hand. Drops follow one pattern: wait until the
// thing is ready, drag it, then see whether it went in or returned to its waiting frame.
double field(const ModuleTrace& t, const char* name) { return t.field(name).get<double>(); }

// Each test gets its own module, just past the shop and at step 1; later steps are reached by
// playing the earlier ones.
class Recipe2Steps : public ::testing::Test {
protected:
    void SetUp() override {
        t.start();
        recipe2::titleToShop(t);
        recipe2::shop(t);
    }
    ModuleTrace t{"recipe2"};
};

// Follows three flags: touchval11 is set by a press, touchval21 by the first checkpoint and
// touchval31 by the second. Reaching the third makes the cut, which takes pack01 from frame 3 to
// 4, brings pack02 to frame 3 and clears touchval11.
TEST_F(Recipe2Steps, TheSweepNeedsAPressThenTheThreeCheckpointsInOrderOverAnyNumberOfStrokes) {
    ASSERT_TRUE(waitReady(t, "cut01"));
    ASSERT_TRUE(t.tap("cut01"));
    Point h1 = t.centre("pack01.h01"), h2 = t.centre("pack01.h02"), h3 = t.centre("pack01.h03");
    // Right after taking the cutter nothing is armed.
    for (Point p : {h1, h2, h3}) t.move(p);
    EXPECT_EQ(t.frameOf("pack01"), 3);
    EXPECT_EQ(field(t, "touchval21"), 0);

    t.down({h1.x - 80, h1.y - 80});
    EXPECT_EQ(field(t, "touchval11"), 1);
    t.move(h3);
    t.move(h2);
    EXPECT_EQ(field(t, "touchval21"), 0) << "the second and third checkpoints wait for the first";
    EXPECT_EQ(field(t, "touchval31"), 0);
    t.move(h1);
    t.up(h1);
    EXPECT_EQ(field(t, "touchval21"), 1) << "the flags outlast the finger";
    t.down({h1.x - 80, h1.y - 80});
    t.move(h2);
    t.up(h2);
    EXPECT_EQ(field(t, "touchval31"), 1);
    t.down({h1.x - 80, h1.y - 80});
    t.move(h3);
    EXPECT_EQ(t.frameOf("pack01"), 4);
    EXPECT_EQ(t.frameOf("pack02"), 3);
    EXPECT_EQ(field(t, "touchval11"), 0);
    // The next pack needs a new press: the cut cleared the arming.
    for (Point p : {t.centre("pack02.h01"), t.centre("pack02.h02"), t.centre("pack02.h03")}) t.move(p);
    EXPECT_EQ(t.frameOf("pack02"), 3);
    // The finger has been down since the last stroke, so the moves over pack02 were made without a
    // new press. It is lifted here so that the sweep can begin with a press of its own.
    t.up(t.pointer());
    recipe2::sweep(t, "pack02");
    EXPECT_EQ(t.frameOf("pack02"), 4);
}

TEST_F(Recipe2Steps, CutterHidesOverTheControls) {
    ASSERT_TRUE(waitReady(t, "cut01"));
    ASSERT_TRUE(t.tap("cut01"));
    // Only a move, no press: the tool clip and the system pointer change places, so just one of
    // them shows in each check.
    t.move(t.centre("snd_mc1"));
    EXPECT_FALSE(t.mc("dragMc")->visible());
    EXPECT_TRUE(t.stage.pointerVisible());
    t.move({400, 300});
    EXPECT_TRUE(t.mc("dragMc")->visible());
    EXPECT_FALSE(t.stage.pointerVisible());
}

TEST_F(Recipe2Steps, PacksAndIngredientsDroppedBesideTheBowlCanBeTakenAgain) {
    recipe2::step1(t);
    ASSERT_TRUE(waitReady(t, "pack001"));
    ASSERT_TRUE(t.drag("pack001", "modelmc", 4));
    EXPECT_EQ(t.frameOf("pack001"), 3);
    EXPECT_EQ(t.frameOf("bowlMc.a11"), 1);
    EXPECT_TRUE(ready(t, "pack001"));
    recipe2::step2(t);

    // Step 3: the butter opens first, then goes beside the bowl, then in.
    ASSERT_TRUE(waitReady(t, "set01"));
    ASSERT_TRUE(t.tap("set01"));
    EXPECT_EQ(t.frameOf("set01"), 2);
    EXPECT_FALSE(ready(t, "set01")) << "disabled while it opens";
    ASSERT_TRUE(waitReady(t, "set01", 1000));
    EXPECT_EQ(t.frameOf("set01"), 5);
    ASSERT_TRUE(t.drag("set01", "modelmc", 4));
    EXPECT_EQ(t.frameOf("fullbowlMc"), 1) << "not its staged frame 3";
    EXPECT_EQ(t.frameOf("set01"), 5);
    ASSERT_TRUE(t.drag("set01", "fullbowlMc", 4));
    t.runFrames(3);
    EXPECT_GT(t.frameOf("fullbowlMc"), 5);
    // set02 beside the bowl: back to the waiting frame.
    ASSERT_TRUE(waitReady(t, "set02"));
    t.runFrames(1);
    ASSERT_TRUE(t.drag("set02", "modelmc", 4));
    EXPECT_EQ(t.frameOf("fullbowlMc"), 48);
    EXPECT_EQ(t.frameOf("set02"), 4);
}

TEST_F(Recipe2Steps, EggsGoInOneByOneAndAMissStepsBothBack) {
    recipe2::step1(t);
    recipe2::step2(t);
    recipe2::bowlStep(t, "fullbowlMc", {"set01", "set02", "set03"}, "page4");
    ASSERT_TRUE(waitReady(t, "set011"));
    t.runFrames(1);
    ASSERT_TRUE(t.drag("set011", "modelmc", 4));
    EXPECT_EQ(t.frameOf("fullbowlMc1"), 1);
    EXPECT_EQ(t.frameOf("set011"), 3);
    for (int piece = 1; piece <= 4; ++piece) {
        ASSERT_TRUE(waitReady(t, "set011")) << piece;
        // An egg can be ready while the bowl is still playing the one before. The extra frame
        // takes each drag past that moment, which has a test of its own below.
        t.runFrames(1);
        ASSERT_TRUE(t.drag("set011", "fullbowlMc1", 4));
    }
    ASSERT_TRUE(waitReady(t, "set012"));
    t.runFrames(1);
    EXPECT_EQ(t.frameOf("set011"), 10);
    EXPECT_EQ(t.frameOf("fullbowlMc1"), 92);
    // The rosewater's cap: a press while it comes off only clicks.
    ASSERT_TRUE(t.drag("set012", "fullbowlMc1", 4));
    ASSERT_TRUE(waitReady(t, "set013"));
    t.runFrames(1);
    ASSERT_TRUE(t.tap("set013"));
    EXPECT_EQ(t.frameOf("set013"), 2);
    // No time runs between the two taps, so the cap cannot have finished coming off. dragMc at
    // frame 1 shows that the second tap took nothing.
    ASSERT_TRUE(t.tap("set013"));
    EXPECT_EQ(t.frameOf("set013"), 2);
    EXPECT_EQ(t.frameOf("dragMc"), 1);
}

TEST_F(Recipe2Steps, AnIngredientTakenTheMomentItIsReadyStillGoesIn) {
    recipe2::step1(t);
    recipe2::step2(t);
    recipe2::bowlStep(t, "fullbowlMc", {"set01", "set02", "set03"}, "page4");
    ASSERT_TRUE(waitReady(t, "set011"));
    t.runFrames(1);
    ASSERT_TRUE(t.drag("set011", "fullbowlMc1", 4));
    // The second egg is ready on the first egg's last frame, while the bowl still plays.
    ASSERT_TRUE(waitReady(t, "set011"));
    // Guards the point of the test: if the bowl had already stopped, the next drag would go in the
    // ordinary way and show nothing about the overlap.
    ASSERT_TRUE(t.mc("fullbowlMc1")->playing());
    ASSERT_TRUE(t.drag("set011", "fullbowlMc1", 4));
    ASSERT_TRUE(waitReady(t, "set011", 3000)) << "the second egg's segment ran";
    EXPECT_EQ(t.frameOf("set011"), 7);
}

// Walks the oven through its states by frame: 4 with the door open for the pan, 6 with the pan in,
// 10 while baking and 11 once hit03 is offered.
TEST_F(Recipe2Steps, TheOvenTakesOnlyTheActionItWaitsFor) {
    recipe2::step1(t);
    recipe2::step2(t);
    recipe2::bowlStep(t, "fullbowlMc", {"set01", "set02", "set03"}, "page4");
    recipe2::bowlStep(t, "fullbowlMc1", {"set011", "set011", "set011", "set011", "set012", "set013", "set014"},
                      "page5");
    ASSERT_TRUE(waitReady(t, "oven01"));
    // A hint's hit clip can be found only while that hint is showing, so here and below an empty
    // lookup means that the hint is not up.
    EXPECT_FALSE(t.mc("arrowMc01.hit01")) << "no hint yet";
    ASSERT_TRUE(t.tap("oven01"));
    EXPECT_FALSE(ready(t, "oven01")) << "the door is moving";
    ASSERT_TRUE(waitReady(t, "pan01"));
    ASSERT_TRUE(t.drag("pan01", "modelmc", 4));
    EXPECT_EQ(t.frameOf("oven01"), 4) << "the door opens again";
    EXPECT_EQ(t.frameOf("pan01"), 3);
    ASSERT_TRUE(t.drag("pan01", "oven01.ff", 4));
    EXPECT_EQ(t.frameOf("oven01"), 6);
    ASSERT_TRUE(waitReady(t, "arrowMc01.hit01", 2000));
    ASSERT_TRUE(t.tap("arrowMc01.hit01"));
    EXPECT_FALSE(t.mc("arrowMc01.hit01")) << "its hint has gone";
    ASSERT_TRUE(waitReady(t, "arrowMc01.hit02", 2000));
    ASSERT_TRUE(t.tap("arrowMc01.hit02"));
    EXPECT_EQ(t.frameOf("oven01"), 10);
    EXPECT_FALSE(ready(t, "oven01")) << "baking";
    ASSERT_TRUE(waitReady(t, "arrowMc01.hit03", 8000));
    EXPECT_EQ(t.frameOf("oven01"), 11);
}

TEST(Recipe2Step8, TheSpatulaStaysInTheHandAndThePlateWaitsWhileSpreading) {
    ModuleTrace t("recipe2");
    t.start();
    recipe2::titleToShop(t);
    recipe2::shop(t);
    recipe2::step1(t);
    recipe2::step2(t);
    recipe2::bowlStep(t, "fullbowlMc", {"set01", "set02", "set03"}, "page4");
    recipe2::bowlStep(t, "fullbowlMc1", {"set011", "set011", "set011", "set011", "set012", "set013", "set014"},
                      "page5");
    recipe2::step5(t);
    recipe2::bowlStep(t, "sfullbowlMc", {"sset01", "sset02", "sset03"}, "page7");
    recipe2::bowlStep(t, "zfullbowlMc", {"zset01", "zset02", "zset03"}, "page8");
    // The wait asks for x 590 as well as readiness, so the press meets the plate in its place and
    // not on its way there. plate2 is awaited at the same x once plate1 has been dropped.
    ASSERT_TRUE(t.runUntil([&] { return ready(t, "plate1") && t.mc("plate1")->x() == 590; }, 8000, "plate1"));
    ASSERT_TRUE(t.drag("plate1", "decoMc.order1", 4));
    ASSERT_TRUE(t.runUntil([&] { return ready(t, "plate2") && t.mc("plate2")->x() == 590; }, 8000, "plate2"));
    ASSERT_TRUE(t.tap("plate2"));
    EXPECT_EQ(t.frameOf("dragMc"), 25) << "released, the spatula stays in the hand";
    EXPECT_FALSE(t.stage.pointerVisible());
    EXPECT_EQ(t.frameOf("plate2"), 3);
    // A move away from the cake spreads nothing; one over it spreads one frame, and the hint
    // goes as soon as the spreading starts.
    t.move({700, 200});
    EXPECT_EQ(t.frameOf("decoMc.order2"), 1);
    EXPECT_EQ(t.frameOf("arrowMc01"), 8);
    t.move(t.centre("decoMc.order2"));
    EXPECT_EQ(t.frameOf("decoMc.order2"), 2);
    EXPECT_EQ(t.frameOf("arrowMc01"), 1);
    // The plate ignores a press while its spatula is held.
    Point plate = t.centre("plate2");
    t.down(plate);
    t.up(plate);
    EXPECT_EQ(t.frameOf("plate2"), 3);
    // The move above had already spread one frame, so the filling stands at 2 and 2 + 198 = 200.
    // The press on the plate in between spread nothing, or fewer would be left.
    EXPECT_EQ(recipe2::rub(t, "decoMc.order2"), 198);
    EXPECT_EQ(t.frameOf("decoMc.order2"), 200);
    EXPECT_EQ(t.frameOf("dragMc"), 1);
    t.move(t.centre("decoMc.order2"));
    EXPECT_EQ(t.frameOf("decoMc.order2"), 200) << "never past its last frame";
}

} // namespace
} // namespace dulcora::test
