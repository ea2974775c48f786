// Tweens on stage time, and transitions composing on one clip.
#include <gtest/gtest.h>

#include "../Fixture.hpp"

using namespace dulcora;
using namespace dulcora::test;

TEST(Tweens, ReachTheTargetExactlyAndCompleteOnceAfterTheirDuration) {
    Stage stage;
    auto c = stage.makeClip();
    stage.root()->addChild(c);
    int done = 0;
    stage.tweens().to(0, c, {{TweenProp::ScaleX, 0.95}, {TweenProp::ScaleY, 0.95}}, 1.0, Easing::ElasticOut,
                      [&] { ++done; });
    // Durations are in seconds and the stage advances in milliseconds, so this stops 10 ms short
    // of the end and the next step passes it by 40 ms.
    stage.advance(990);
    EXPECT_EQ(done, 0);
    stage.advance(50);
    EXPECT_EQ(done, 1);
    // The clip must land on the target itself, although the last step went past the end of the
    // curve.
    EXPECT_DOUBLE_EQ(c->scaleX(), 0.95);
    stage.advance(1000);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stage.tweens().count(), 0u);
}

TEST(Tweens, CompletionMayRemoveTheClipAndStartAnotherTween) {
    Stage stage;
    auto c = stage.makeClip();
    stage.root()->addChild(c);
    std::weak_ptr<Clip> weak = c;
    // The callback holds the clip weakly, so that it doesn't keep alive the clip whose release is
    // being tested.
    stage.tweens().to(0, c, {{TweenProp::X, 10}}, 0.1, Easing::Linear, [&stage, weak] {
        auto k = weak.lock();
        stage.tweens().to(0, k, {{TweenProp::Y, 10}}, 0.1, Easing::Linear);
        k->removeFromParent();
    });
    // Drops the test's own reference. The tween started from the callback must not keep the
    // removed clip alive either.
    c.reset();
    stage.advance(1000);
    EXPECT_TRUE(weak.expired());
}

TEST(Transitions, InShowsTheClipAndEndsAtRestOutEndsHiddenAtRest) {
    Stage stage;
    auto lib = loadFixture(R"({"symbols":{}})");
    auto c = lib->instantiate(stage, "box", 0);
    stage.root()->addChild(c);
    c->setPosition(100, 100);
    c->setVisible(false);
    TransitionParams zoom{TransitionType::Zoom, TransitionDirection::In, 1.0, Easing::QuadOut};
    TransitionParams flash{TransitionType::PhotoFlash, TransitionDirection::In, 1.0, Easing::Linear};
    stage.transitions().start(0, c, zoom);
    stage.transitions().start(0, c, flash);
    EXPECT_TRUE(c->visible());
    stage.advance(500);
    // Half way through, the zoom stands at 0.75, so the box of 10 is 7.5 wide.
    EXPECT_LT(c->stageBounds().w, 10);
    EXPECT_GT(c->overlay().brighten, 0);
    stage.advance(600);
    EXPECT_FALSE(c->hasOverlay());
    EXPECT_DOUBLE_EQ(c->stageBounds().w, 10);
    // The transitions work through the overlay and leave the clip's own position alone.
    EXPECT_DOUBLE_EQ(c->x(), 100);
    int done = 0;
    stage.transitions().start(0, c, {TransitionType::Fly, TransitionDirection::Out, 0.5, Easing::Linear, 10, 10, 3},
                              [&] { ++done; });
    stage.advance(600);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c->visible());
    // The fly's offset is dropped at the end, so the hidden clip is back at its resting place and
    // can be shown again there.
    EXPECT_DOUBLE_EQ(c->stageBounds().x, 100);
}
