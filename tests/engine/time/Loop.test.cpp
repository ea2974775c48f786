// The loop's clock: timers and frames interleave in time order, frame rate 0 halts frames only.
#include <gtest/gtest.h>

#include "../Fixture.hpp"

using namespace dulcora;
using namespace dulcora::test;

TEST(Loop, TimersAndFramesFireInTimeOrderWithTimersFirstOnTies) {
    Stage stage;
    std::vector<std::string> trace;
    auto host = std::make_shared<TraceHost>();
    auto lib = loadFixture(R"({"symbols":{"t":{"frames":100,"actions":{"2":[{"do":"call","op":"tick"}],
                                                                          "3":[{"do":"call","op":"tick"}]}}}})");
    host->onCall = [&](const std::string&, Clip& c) { trace.push_back("frame" + std::to_string(c.currentFrame())); };
    auto c = lib->instantiate(stage, "t", 0, host);
    stage.root()->addChild(c);
    // At 30 frames a second a frame takes 33.3 ms, so the clip, built on frame 1, reaches 2 at
    // 33.3 ms and 3 at 66.7 ms. This timeout is due at 66.7 ms as well, and the tie goes to the
    // timer. Any later frame has no action and leaves no trace.
    stage.timers().setTimeout(0, stage.now(), 1000.0 / 30 * 2, [&] { trace.push_back("timeout"); });
    stage.timers().setTimeout(0, stage.now(), 10, [&] { trace.push_back("early"); });
    stage.advance(100);
    EXPECT_EQ(trace, (std::vector<std::string>{"early", "frame2", "timeout", "frame3"}));
    EXPECT_DOUBLE_EQ(stage.now(), 100);
}

TEST(Loop, IntervalRepeatsUntilClearedAndTimeoutsNeverRepeat) {
    Stage stage;
    int ticks = 0, once = 0;
    Timers::Id id = stage.timers().setInterval(0, 0, 100, [&] { ++ticks; });
    stage.timers().setTimeout(0, 0, 50, [&] { ++once; });
    // Ticks fall at 100, 200 and 300 ms. Without the clear below, the next 1000 ms would add ten
    // more, from 400 to 1300.
    stage.advance(350);
    EXPECT_EQ(ticks, 3);
    stage.timers().clear(id);
    stage.advance(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(once, 1);
}

TEST(Loop, FrameRateZeroHaltsPlayHeadsAndTweensButNotTimersOrInput) {
    Stage stage;
    auto lib = loadFixture(R"({"symbols":{"t":{"frames":100}}})");
    auto c = lib->instantiate(stage, "t", 0);
    stage.root()->addChild(c);
    stage.tweens().to(0, c, {{TweenProp::X, 100}}, 1.0, Easing::Linear);
    stage.setFrameRate(0);
    bool fired = false;
    stage.timers().setTimeout(0, stage.now(), 500, [&] { fired = true; });
    stage.advance(1000);
    EXPECT_TRUE(fired);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(c->x(), 0);
    stage.setFrameRate(30);
    // Three frame lengths take the clip from 1 to 4, and the half millisecond absorbs rounding.
    // The halted second isn't made up afterwards, or some thirty more frames would follow.
    stage.advance(1000.0 / 30 * 3 + 0.5);
    EXPECT_EQ(c->currentFrame(), 4);
}

TEST(Loop, DiscardingAnOwnerDropsItsTimersTweensAndHandlers) {
    Stage stage;
    auto c = stage.makeClip(7);
    stage.root()->addChild(c);
    int calls = 0;
    stage.timers().setTimeout(7, 0, 10, [&] { ++calls; });
    // The only callback of another owner, and so the single call counted at the end.
    stage.timers().setTimeout(0, 0, 10, [&] { ++calls; });
    stage.tweens().to(7, c, {{TweenProp::Alpha, 0}}, 1, Easing::Linear, [&] { ++calls; });
    stage.on(
        PointerEventType::Down, "m", [&](const PointerEvent&) { ++calls; }, 7);
    // The clip was made for owner 7, so its own handler counts for 7 beside the stage's: two in
    // all.
    c->on(PointerEventType::Down, "m", [&](const PointerEvent&) { ++calls; });
    EXPECT_EQ(stage.listenerCount(7), 2u);
    stage.discardOwner(7);
    EXPECT_EQ(stage.listenerCount(7), 0u);
    // Long enough to pass both timers and the end of the tween, so whatever outlived the discard
    // would raise the count above 1.
    stage.advance(2000);
    stage.pointerDown(0, 0);
    EXPECT_EQ(calls, 1);
}

TEST(Random, SeededSequenceRepeatsAndStaysInRange) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        // The range is half open: 0 may come, 1 may not.
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}
