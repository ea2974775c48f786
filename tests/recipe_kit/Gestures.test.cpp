// The swipe over checkpoints and the rub, fed with the hot spot's positions as a pointer
// would move it.
#include "recipe_kit/Gestures.hpp"
#include "PieceFixture.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

// Two gestures are tested without a real drag: pointTo puts the hot spot somewhere, then move() is
// given the dragMc.hitMc clip and tests it against the targets. SwipeGesture passes checkpoints in
// order and returns true on the move that passes the last one; it needs a press() first. Its state
// lives outside the gesture, in the module's progress, in an armed flag with a count, or in
// separate flags, so the tests read it there directly. RubGesture needs no press and steps a
// clip's frames instead.
struct SwipeCase {
    std::string name;
    std::vector<Spot> moves;
    // One for the press and one for each checkpoint passed: 0 without a stroke, 2 after h1 alone,
    // 4 once all three are passed.
    double progress; // after the moves
    int finishedOn;  // the move (1-based) that finished it, 0: none
};

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

const Spot kH1{105, 305}, kH2{205, 305}, kH3{305, 305}, kOff{500, 500};

TEST_P(Swipe, PassesTheCheckpointsOnlyInTheirOrderOneAMove) {
    const auto& c = GetParam();
    PieceWorld w(json::array({boxAt("h1", 100, 300), boxAt("h2", 200, 300), boxAt("h3", 300, 300)}));
    SwipeGesture swipe(*w.module, {"h1", "h2", "h3"}, w.module->progress);
    swipe.press();
    int finished = 0;
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        w.pointTo(c.moves[i]);
        // Each true result overwrites the last, so the 3 expected in the five-move case also shows
        // that moves 4 and 5 returned false.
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
    swipe.release();
    // h2 is the last checkpoint, so a stroke that outlived the release would finish here and
    // return true.
    w.pointTo(kH2);
    EXPECT_FALSE(swipe.move(*w.mc("dragMc.hitMc")));
    EXPECT_EQ(w.module->progress, 0);
}

// The rules the recipes differ by, on checkpoints that overlap: "a" and "b" lie under one
// spot, "c" under another; "b" is also a recipe's "end" met twice.
struct RuleCase {
    std::string name;
    std::vector<std::string> checkpoints;
    SwipeGesture::Rules rules;
    std::vector<Spot> moves;
    // Counts checkpoints alone; the press is kept apart in armed, unlike the progress number of
    // the Swipe cases.
    int passed;     // after the moves
    int finishedOn; // the move (1-based) that finished it, 0: none
};

class SwipeRules : public ::testing::TestWithParam<RuleCase> {};

const Spot kAB{105, 105}, kC{305, 105};

TEST_P(SwipeRules, PassCheckpointsAsTheRulesSay) {
    const auto& c = GetParam();
    PieceWorld w(json::array({boxAt("a", 100, 100), boxAt("b", 100, 100), boxAt("c", 300, 100)}));
    bool armed = false;
    int passed = 0;
    SwipeGesture swipe(
        static_cast<int>(c.checkpoints.size()),
        [&] {
            // One entry for each checkpoint, in order and as many as the count given above, so a
            // repeated name gives the same clip twice.
            std::vector<ClipPtr> clips;
            for (const auto& n : c.checkpoints) clips.push_back(w.mc(n));
            return clips;
        },
        SwipeGesture::Store::count(armed, passed), c.rules);
    swipe.press();
    int finished = 0;
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        w.pointTo(c.moves[i]);
        if (swipe.move(*w.mc("dragMc.hitMc"))) finished = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(passed, c.passed);
    EXPECT_EQ(finished, c.finishedOn);
}

// The first flag lets one move pass several checkpoints. The second, off here, makes a new press
// start the count again, and the last value says what a release loses.
const SwipeGesture::Rules kOneAMove{}, kSeveral{true, false, SwipeGesture::OnRelease::KeepsAll};

// With {a, b, c}, kAB passes a and b together only under kSeveral; otherwise it passes a, and kC
// then misses because b is next. With {a, b, b} the first move passes a and b, and the second b
// has to wait for another move. With {c, a} the first kAB does nothing because c is next, so the
// stroke ends on move 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, SwipeRules,
    ::testing::Values(RuleCase{"OneAMoveEvenWhereTwoOverlap", {"a", "b", "c"}, kOneAMove, {kAB, kC}, 1, 0},
                      RuleCase{"SeveralInOneMove", {"a", "b", "c"}, kSeveral, {kAB, kC}, 3, 2},
                      RuleCase{"AllInOneMove", {"a", "b"}, kSeveral, {kAB}, 2, 1},
                      RuleCase{"TheSameClipOnceAMove", {"a", "b", "b"}, kSeveral, {kAB, kAB}, 3, 2},
                      RuleCase{"InOrderOnly", {"c", "a"}, kSeveral, {kAB, kC, kAB}, 2, 3}),
    [](const auto& i) { return i.param.name; });

TEST(Swipe, APressArmsOrRestartsAndAReleaseLosesWhatItsRuleSays) {
    PieceWorld w(json::array({boxAt("a", 100, 100), boxAt("c", 300, 100)}));
    struct Case {
        SwipeGesture::Rules rules;
        bool armedAfterRelease;
        int passedAfterRelease;
        int passedAfterPress; // a press after one checkpoint, before the release
    };
    using R = SwipeGesture::OnRelease;
    // LosesAll disarms and clears the count, LosesCheckpoints stays armed at 0, and KeepsAll
    // changes neither. Only the first case restarts on a press, hence its 0 after the second one.
    for (const auto& c :
         {Case{{false, true, R::LosesAll}, false, 0, 0}, Case{{false, false, R::LosesCheckpoints}, true, 0, 1},
          Case{{false, false, R::KeepsAll}, true, 1, 1}}) {
        bool armed = false;
        int passed = 0;
        SwipeGesture swipe(
            2,
            [&] {
                return std::vector<ClipPtr>{w.mc("a"), w.mc("c")};
            },
            SwipeGesture::Store::count(armed, passed), c.rules);
        w.pointTo(kAB);
        EXPECT_FALSE(swipe.move(*w.mc("dragMc.hitMc"))) << "nothing without a press";
        EXPECT_EQ(passed, 0);
        swipe.press();
        swipe.move(*w.mc("dragMc.hitMc"));
        swipe.press();
        EXPECT_EQ(passed, c.passedAfterPress);
        // The pointer is still on a. After a restart this passes a again; without one c is next
        // and the count stays at 1. Either way the release begins with one checkpoint passed.
        swipe.move(*w.mc("dragMc.hitMc"));
        swipe.release();
        EXPECT_EQ(armed, c.armedAfterRelease);
        EXPECT_EQ(passed, c.passedAfterRelease);
        // Clears both values whatever the release rule is, including the armed state that two of
        // the cases keep.
        swipe.reset();
        EXPECT_FALSE(armed);
        EXPECT_EQ(passed, 0);
    }
}

TEST(Swipe, CheckpointsAreLookedUpAtEachMoveAndFlagsKeepTheStroke) {
    PieceWorld w(json::array({boxAt("a", 100, 100), boxAt("c", 300, 100)}));
    double armed = 0, past1 = 0, past2 = 0;
    std::string first = "c"; // which clip is the first checkpoint changes between moves
    SwipeGesture swipe(
        2,
        [&] {
            return std::vector<ClipPtr>{w.mc(first), w.mc("a")};
        },
        SwipeGesture::Store::flags(armed, {&past1, &past2}), kSeveral);
    swipe.press();
    EXPECT_EQ(armed, 1);
    w.pointTo(kAB);
    EXPECT_FALSE(swipe.move(*w.mc("dragMc.hitMc")));
    // The same clip now stands in both places. Although kSeveral allows more than one checkpoint a
    // move, this move sets only past1, and the next one sets past2 and finishes.
    first = "a";
    EXPECT_FALSE(swipe.move(*w.mc("dragMc.hitMc"))) << "one clip counts once a move";
    EXPECT_EQ(past1, 1);
    EXPECT_EQ(past2, 0);
    EXPECT_TRUE(swipe.move(*w.mc("dragMc.hitMc")));
    swipe.reset();
    EXPECT_EQ(armed + past1 + past2, 0);
}

TEST(Rub, OneFrameAMoveOverTheTargetRestingOnItsRestFrames) {
    // The 10-unit box at scale 4 is 40 units wide; placed at 100, 100 it reaches to 140, so the
    // spots from 110 to 130 are on the plate and 400 is off it.
    json symbols{{"coat", symbolWith(10, json::array({place("box", "", key(0, 0, 4, 4), 10)}))}};
    PieceWorld w(json::array({place("coat", "plate", key(100, 100), 2)}), symbols);
    // 3 and 6 are the rest frames, where rubbing no longer steps the clip.
    RubGesture rub(*w.module, "plate", {3, 6});
    auto plate = w.mc("plate");
    auto moveTo = [&](Spot s) {
        w.pointTo(s);
        return rub.move(*w.mc("dragMc.hitMc"));
    };
    // The plate starts on frame 1, so two moves over it bring it to rest frame 3.
    EXPECT_TRUE(moveTo({110, 110}));
    EXPECT_TRUE(moveTo({120, 110}));
    EXPECT_EQ(plate->currentFrame(), 3);
    EXPECT_FALSE(moveTo({110, 110})) << "a rest frame: the art takes over";
    // Plays the part of the art by taking the clip past its rest frame; from 4 the next move on
    // the plate steps it to 5.
    plate->gotoAndStop(4);
    EXPECT_FALSE(moveTo({400, 400})) << "off the plate";
    EXPECT_EQ(plate->currentFrame(), 4);
    EXPECT_TRUE(moveTo({130, 130}));
    EXPECT_EQ(plate->currentFrame(), 5);
}

} // namespace
} // namespace dulcora::test
