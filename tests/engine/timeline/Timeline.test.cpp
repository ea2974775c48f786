// Timeline scenarios: which instances survive a move of the play head, which are rebuilt,
// and exactly when frame actions run.
#include <gtest/gtest.h>

#include "../Fixture.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

// Placement spans include both ends, so going from frame 3 to 4 in "main" drops "early" and builds
// "late", while "keep" lasts throughout and moves 10 units a frame. "jumper" sends its parent to
// "c" before its own "built" call, which lets a test see what becomes of the actions still
// waiting. In "scened" the menu starts at 30 of 31 frames and so has just two.
const char* kLib = R"({
  "format": 1, "root": "main",
  "symbols": {
    "child": { "frames": 3, "actions": { "1": [ {"do":"call","op":"built"} ], "3": [ {"do":"stop"} ] } },
    "jumper": { "frames": 2, "actions": { "1": [ {"do":"goto","target":"parent","frame":"c"},
                                                  {"do":"call","op":"built"} ] } },
    "main": {
      "frames": 10, "labels": { "a": 1, "b": 4, "c": 8 },
      "layers": [
        { "placements": [ { "symbol": "box", "name": "keep", "frames": [1, 10],
                            "keys": [ {"frame": 1, "x": 0, "ease": "linear"}, {"frame": 10, "x": 90} ] } ] },
        { "placements": [ { "symbol": "child", "name": "late", "frames": [4, 10] } ] },
        { "placements": [ { "symbol": "box", "name": "early", "frames": [1, 3] } ] }
      ],
      "actions": { "1": [ {"do":"call","op":"enter"} ], "4": [ {"do":"call","op":"enter"} ],
                   "8": [ {"do":"stop"} ] }
    },
    "jumpMain": {
      "frames": 10, "labels": { "c": 8 },
      "layers": [ { "placements": [ { "symbol": "jumper", "name": "j", "frames": [4, 10] } ] } ],
      "actions": { "4": [ {"do":"call","op":"enter"} ], "8": [ {"do":"call","op":"screenB"} ] }
    },
    "scened": { "frames": 31, "labels": { "startGame": 17, "loadRecipe": 31 },
                "scenes": [ { "name": "intro", "first": 1 }, { "name": "menu", "first": 30 } ] }
  }
})";

// Each test gets its own stage, library and host. Instantiating "main" already runs frame 1, so
// the trace holds "enter@:1" before the test body starts; tests that count later actions clear it
// first. An entry reads operation, "@", instance name, ":" and frame, and the name is empty for
// "main" because no placement named it. The clip is stopped so that the play head moves only when
// a test moves it.
struct TimelineTest : ::testing::Test {
    Stage stage;
    std::shared_ptr<TraceHost> host = std::make_shared<TraceHost>();
    std::shared_ptr<Library> lib = loadFixture(kLib);
    ClipPtr main;
    void SetUp() override {
        ASSERT_TRUE(lib);
        main = lib->instantiate(stage, "main", 0, host);
        stage.root()->addChild(main);
        main->stop();
    }
};

} // namespace

TEST_F(TimelineTest, BuildingRunsTheFirstFrameActionAndPlacesItsInstances) {
    EXPECT_EQ(host->trace, (std::vector<std::string>{"enter@:1"}));
    ASSERT_TRUE(main->child("keep"));
    ASSERT_TRUE(main->child("early"));
    EXPECT_FALSE(main->child("late"));
}

TEST_F(TimelineTest, JumpForwardKeepsSpanningInstanceAndBuildsOnesThatBegin) {
    ClipPtr keep = main->child("keep");
    // Frame 5 lies within the spans of "keep" (1 to 10) and "late" (4 to 10) but past the end of
    // "early" (1 to 3).
    main->gotoAndStop(5);
    EXPECT_EQ(main->child("keep"), keep);
    EXPECT_DOUBLE_EQ(keep->x(), 40); // follows the motion: 0 at 1 to 90 at 10
    EXPECT_FALSE(main->child("early"));
    ASSERT_TRUE(main->child("late"));
    EXPECT_EQ(main->child("late")->currentFrame(), 1);
    // The jump lands on 5, so frame 4's action does not run; the new child's first frame does.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"enter@:1", "built@late:1"}));
}

TEST_F(TimelineTest, JumpBackRebuildsInstancePlacedEarlierAndDropsLaterOne) {
    main->gotoAndStop(6);
    // Taken after the forward jump, so the comparison below covers the backward move alone. Frame
    // 2 comes before "late" begins at 4 and inside the span of "early", which the jump to 6 had
    // dropped.
    ClipPtr keep = main->child("keep");
    main->gotoAndStop(2);
    EXPECT_EQ(main->child("keep"), keep);
    EXPECT_FALSE(main->child("late"));
    ASSERT_TRUE(main->child("early"));
    // Stacking follows the layers: keep below early.
    EXPECT_LT(*main->childIndex(keep.get()), *main->childIndex(main->child("early").get()));
}

TEST_F(TimelineTest, JumpToTheFrameShownOnlyChangesPlaying) {
    main->gotoAndStop(4);
    // Arriving on 4 ran its action and built "late". With the trace emptied, an entry can come
    // only from the jumps to the frame already shown, which must not run "enter" again.
    host->trace.clear();
    main->gotoAndPlay(4);
    EXPECT_TRUE(main->playing());
    EXPECT_TRUE(host->trace.empty());
    main->gotoAndStop(4);
    EXPECT_FALSE(main->playing());
    EXPECT_TRUE(host->trace.empty());
}

TEST_F(TimelineTest, InstanceRemovedByCodeIsRebuiltFreshOnTheNextFrameChange) {
    ClipPtr keep = main->child("keep");
    // A mark on the old instance: a fresh one shows alpha 1 and takes its x from the motion, 10 at
    // frame 2.
    keep->setAlpha(0.5);
    main->removeChild(keep);
    main->gotoAndStop(1); // same frame: nothing happens
    EXPECT_FALSE(main->child("keep"));
    main->gotoAndStop(2);
    ClipPtr again = main->child("keep");
    ASSERT_TRUE(again);
    // The test still holds the old clip, so the new one can't have been given its address, and
    // differing pointers do mean a different instance.
    EXPECT_NE(again, keep);
    EXPECT_DOUBLE_EQ(again->alpha(), 1);
    EXPECT_DOUBLE_EQ(again->x(), 10);
}

TEST_F(TimelineTest, InstanceMovedToAnotherParentIsNotDuplicatedWhileItsSpanGoesOn) {
    ClipPtr keep = main->child("keep");
    auto holder = stage.makeClip();
    stage.root()->addChild(holder);
    // Adding to another parent takes the clip out of "main". Unlike the removed clip in the test
    // before, this one isn't rebuilt at the next frame change: it lives on elsewhere, and a second
    // "keep" would duplicate it.
    holder->addChild(keep);
    main->gotoAndStop(5);
    EXPECT_FALSE(main->child("keep"));
    EXPECT_EQ(keep->parent(), holder.get());
}

// The clip may be passed as its parent's own list entry, which the removal shifts or reorders.
TEST(ChildListTest, ChildPassedAsItsParentsOwnEntryIsTheOneThatMoves) {
    Stage stage;
    auto parent = stage.makeClip(), a = stage.makeClip(), b = stage.makeClip();
    parent->addChild(a);
    parent->addChild(b);
    // If the argument were read again after slot 0 is erased, it would name b, and the wrong clip
    // would lose its parent.
    parent->removeChild(parent->children()[0]);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), parent.get());
    ASSERT_EQ(parent->children().size(), 1u);

    parent->addChild(a);                          // [b, a]
    // An index beyond the end means the end.
    parent->addChildAt(parent->children()[0], 5); // b to the end: [a, b]
    EXPECT_TRUE(parent->children() == (std::vector<ClipPtr>{a, b}));
    EXPECT_EQ(b->parent(), parent.get());
}

TEST_F(TimelineTest, CodeSetTransformDetachesFromTimelineMotion) {
    ClipPtr keep = main->child("keep");
    // Setting y alone detaches the whole transform: x stays at 0, though the motion would have
    // brought it to 90 at frame 10.
    keep->setY(33);
    main->gotoAndStop(10);
    EXPECT_DOUBLE_EQ(keep->x(), 0);
    EXPECT_DOUBLE_EQ(keep->y(), 33);
}

TEST_F(TimelineTest, PlayingRunsActionsOnEachFrameAndWrapsToFrameOne) {
    // Starts past frame 8, whose stop action would end the play. Frames 9 and 10 have no actions,
    // so the one entry expected comes from wrapping to 1.
    main->gotoAndStop(9);
    host->trace.clear();
    main->play();
    stage.advance(1000.0 / 30 * 2 + 1); // two frames: 10, then 1
    EXPECT_EQ(main->currentFrame(), 1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"enter@:1"}));
}

TEST_F(TimelineTest, SteppingRunsTheFrameActionEachWay) {
    main->gotoAndStop(3);
    host->trace.clear();
    main->nextFrame();
    // Frame 3 is before the span of "late", so stepping back drops it and the next step builds it
    // anew. That is why "built@late:1" appears twice.
    main->prevFrame();
    main->nextFrame();
    // A child built on the frame runs its first frame before the parent's action sees it.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"built@late:1", "enter@:4", "built@late:1", "enter@:4"}));
}

TEST_F(TimelineTest, CurrentLabelIsTheNearestLabelAtOrBefore) {
    // Labels sit at 1, 4 and 8, and entry f - 1 belongs to frame f.
    const char* expected[] = {"a", "a", "a", "b", "b", "b", "b", "c", "c", "c"};
    for (int f = 1; f <= 10; ++f) {
        main->gotoAndStop(f);
        EXPECT_EQ(main->currentLabel().value_or("-"), expected[f - 1]) << "frame " << f;
    }
}

TEST_F(TimelineTest, ScriptThatJumpsItsParentFinishesItsOwnActionsAndSupersedesTheParentEntry) {
    auto jm = lib->instantiate(stage, "jumpMain", 0, host);
    stage.root()->addChild(jm);
    jm->stop();
    host->trace.clear();
    jm->gotoAndStop(4);
    // The outer jump asked for 4 but must not write it back over the 8 set by the child. The
    // child's span, 4 to 10, covers both frames, so it stays in place while its remaining action
    // runs.
    EXPECT_EQ(jm->currentFrame(), 8);
    // frame 8's action ran inside the jump, the child went on with its next action, and the
    // superseded entry of frame 4 did not run.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"screenB@:8", "built@j:1"}));
}

TEST(TimelineScenes, FramesCountFromOneInsideAScene) {
    Stage stage;
    auto lib = loadFixture(kLib);
    auto c = lib->instantiate(stage, "scened", 0);
    c->stop();
    // Frame 2 of a scene that starts at 30 is 30 + 2 - 1 = 31, the clip's last. Frame 3 would be
    // 32, so it is refused below, as is an unknown scene name.
    ASSERT_TRUE(c->gotoScene("menu", 2, false));
    EXPECT_EQ(c->currentFrame(), 31);
    EXPECT_EQ(c->currentSceneName().value_or(""), "menu");
    EXPECT_EQ(c->currentSceneFrame(), 2);
    EXPECT_EQ(c->currentLabel().value_or(""), "loadRecipe");
    EXPECT_FALSE(c->gotoScene("menu", 3, false));
    EXPECT_FALSE(c->gotoScene("nope", 1, false));
}

TEST(TimelineLifetime, FrameActionThatRemovesItsOwnClip) {
    Stage stage;
    auto host = std::make_shared<TraceHost>();
    auto lib = loadFixture(R"({"symbols":{
        "selfish": {"frames": 2, "actions": {"2": [{"do":"call","op":"removeSelf"}, {"do":"call","op":"tick"}]}}}})");
    host->onCall = [](const std::string& op, Clip& c) {
        if (op == "removeSelf") c.removeFromParent();
    };
    // The inner block gives up the test's own reference, which leaves the stage's tree to keep the
    // clip alive. When "removeSelf" takes it out of that tree in the middle of frame 2's actions,
    // the clip must still last until "tick" has run, and be freed after that.
    std::weak_ptr<Clip> weak;
    {
        auto c = lib->instantiate(stage, "selfish", 0, host);
        stage.root()->addChild(c);
        weak = c;
    }
    stage.advance(1000.0 / 30 + 1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"removeSelf@:2", "tick@:2"}));
}

TEST(TimelineActions, ArtActionsTable) {
    Stage stage;
    auto host = std::make_shared<TraceHost>();
    auto lib = loadFixture(R"({"symbols":{
      "kid": {"frames": 1, "actions": {"1": [{"do":"next","target":"parent"}]}},
      "p": {"frames": 6, "labels": {"end": 6},
            "layers": [{"placements": [{"symbol":"box","name":"b","frames":[1,6]},
                                       {"symbol":"kid","name":"k","frames":[3,3]}]}],
            "actions": {"1": [{"do":"stop"}],
                        "2": [{"do":"set","target":"b","prop":"visible","value":false},{"do":"sound","player":"pop"}],
                        "4": [{"do":"random","from":5,"to":6}]}}}})");
    auto p = lib->instantiate(stage, "p", 0, host);
    EXPECT_FALSE(p->playing());
    // The clip stands on 1, halted by that frame's stop action; the frames that follow are visited
    // one by one to try the other kinds of action.
    p->gotoAndStop(2);
    EXPECT_FALSE(p->child("b")->visible());
    EXPECT_EQ(host->trace.back(), "sound:pop");
    p->gotoAndStop(3); // the kid steps its parent on to 4, whose action shows 5 or 6
    EXPECT_GE(p->currentFrame(), 5);
    // Neither the child's "next" nor the "random" jump sets a stopped clip playing.
    EXPECT_FALSE(p->playing());
}

// Code may hold clips longer than the things they were built from.
TEST(TimelineLifetime, AClipKeepsItsLibraryAndOutlivesItsStageHarmlessly) {
    // Declared outside the block so that it outlives both the stage and the test's own library
    // pointer.
    ClipPtr kept;
    {
        Stage stage;
        auto lib = loadFixture(R"({"symbols":{"two":{"frames":2,"layers":[{"placements":[
            {"symbol":"box","name":"first","frames":[1,1]},{"symbol":"box","name":"second","frames":[2,2]}]}]}}})");
        kept = lib->instantiate(stage, "two", 0);
        stage.root()->addChild(kept);
        lib.reset(); // the clip's own key keeps the symbols it points into
        // Building "second" needs the symbol data after the test has let go of the library, so the
        // clip itself must be keeping it.
        kept->gotoAndStop(2);
        ASSERT_TRUE(kept->child("second"));
        EXPECT_EQ(kept->child("second")->drawing()->local.w, 10);
        EXPECT_TRUE(kept->onStage());
    }
    // The stage is gone: the clip answers, changes itself, and builds nothing more.
    EXPECT_FALSE(kept->onStageTree());
    kept->setX(5);
    // The frame number changes, but "first", which belongs on frame 1, isn't built without a
    // stage.
    kept->gotoAndStop(1);
    EXPECT_EQ(kept->currentFrame(), 1);
    EXPECT_FALSE(kept->child("first"));
    kept->removeChildren();
}
