// The swipe over checkpoints and the rub, fed with the hot spot's positions as a pointer
// would move it.
#include "recipe_kit/Gestures.hpp"
#include "PieceFixture.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

// One stroke: a single press, then one move() call for each position in moves. Expected progress
// reads 2 once h1 is passed and 4 once all three checkpoints are.
struct SwipeCase {
    std::string name;
    std::vector<Spot> moves;
    double progress; // after the moves
    int finishedOn;  // the move (1-based) that finished it, 0: none
};

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

// These lie 5 units inside the boxes that the test places at x 100, 200 and 300, and kOff is clear
// of all three.
const Spot kH1{105, 305}, kH2{205, 305}, kH3{305, 305}, kOff{500, 500};

TEST_P(Swipe, PassesTheCheckpointsOnlyInTheirOrderOneAMove) {
    const auto& c = GetParam();
    PieceWorld w(json::array({boxAt("h1", 100, 300), boxAt("h2", 200, 300), boxAt("h3", 300, 300)}));
    SwipeGesture swipe(*w.module, {"h1", "h2", "h3"}, w.module->progress);
    swipe.press();
    int finished = 0;
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        w.pointTo(c.moves[i]);
        // A later true would overwrite the number, so the case with moves after the end also
        // checks that the finish is reported once: a repeat would leave 4 or 5, not 3.
        if (swipe.move(*w.mc("dragMc.hitMc"))) finished = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(w.module->progress, c.progress);
    EXPECT_EQ(finished, c.finishedOn);
    EXPECT_EQ(swipe.done(), c.progress == 4);
}

INSTANTIATE_TEST_SUITE_P(Strokes, Swipe,
                         ::testing::Values(SwipeCase{"InOrder", {kH1, kOff, kH2, kH3}, 4, 4},
                                           SwipeCase{"BackwardsGetsNowhere", {kH3, kH2, kH1}, 2, 0},
                                           SwipeCase{"SkippingTheMiddleStopsThere", {kH1, kH3, kH3}, 2, 0},
                                           SwipeCase{"OneMoveOneCheckpoint", {kH1, kH1, kH1}, 2, 0},
                                           SwipeCase{"MovesAfterTheEndChangeNothing", {kH1, kH2, kH3, kH1, kH2}, 4, 3}),
                         [](const auto& i) { return i.param.name; });

TEST(Swipe, ThereIsNoStrokeWithoutAPressAndAReleaseLosesIt) {
    PieceWorld w(json::array({boxAt("h1", 100, 300), boxAt("h2", 200, 300)}));
    SwipeGesture swipe(*w.module, {"h1", "h2"}, w.module->progress);
    w.pointTo(kH1);
    EXPECT_FALSE(swipe.move(*w.mc("dragMc.hitMc")));
    EXPECT_EQ(w.module->progress, 0);
    swipe.press();
    swipe.move(*w.mc("dragMc.hitMc"));
    // The stroke had begun on h1; the release puts progress back to 0, so reaching h2 afterwards
    // counts for nothing.
    swipe.release();
    w.pointTo(kH2);
    EXPECT_FALSE(swipe.move(*w.mc("dragMc.hitMc")));
    EXPECT_EQ(w.module->progress, 0);
}

TEST(Rub, OneFrameAMoveOverTheTargetRestingOnItsRestFrames) {
    // The 10-unit box at scale 4 makes the plate 40 units wide. Placed at (100, 100) it reaches to
    // 140, so 110, 120 and 130 hit it and 400 misses.
    json symbols{{"coat", symbolWith(10, json::array({place("box", "", key(0, 0, 4, 4), 10)}))}};
    PieceWorld w(json::array({place("coat", "plate", key(100, 100), 2)}), symbols);
    RubGesture rub(*w.module, "plate", {3, 6});
    auto plate = w.mc("plate");
    auto moveTo = [&](Spot s) {
        w.pointTo(s);
        return rub.move(*w.mc("dragMc.hitMc"));
    };
    EXPECT_TRUE(moveTo({110, 110}));
    EXPECT_TRUE(moveTo({120, 110}));
    EXPECT_EQ(plate->currentFrame(), 3);
    EXPECT_FALSE(moveTo({110, 110})) << "a rest frame: the art takes over";
    // Two moves led from frame 1 to rest frame 3, where rubbing stops advancing. The test steps
    // past it by hand, and the next hit goes from 4 to 5.
    plate->gotoAndStop(4);
    EXPECT_FALSE(moveTo({400, 400})) << "off the plate";
    EXPECT_EQ(plate->currentFrame(), 4);
    EXPECT_TRUE(moveTo({130, 130}));
    EXPECT_EQ(plate->currentFrame(), 5);
}

} // namespace
} // namespace dulcora::test
