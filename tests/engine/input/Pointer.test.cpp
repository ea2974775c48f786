// Pointer scenarios: which clip is the target, which events each handler sees, in order.
#include <gtest/gtest.h>

#include "../Fixture.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

// The points pressed below follow from this layout, with box 10 units square. "under" covers 0 to
// 100 both ways, "btn" has its face at 200 to 210 and its shine at 205 to 215, and the last box,
// at 400 to 410, has no name on purpose. Moving or scaling a placement here shifts what those
// points hit.
const char* kLib = R"({"symbols":{
  "button": {"layers": [{"placements": [{"symbol":"box","name":"face"},
                                        {"symbol":"box","name":"shine","keys":[{"x":5,"y":5}]}]}]},
  "scene": {"layers": [
      {"placements": [{"symbol":"box","name":"under","keys":[{"x":0,"y":0,"scaleX":10,"scaleY":10}]}]},
      {"placements": [{"symbol":"button","name":"btn","keys":[{"x":200,"y":200}]}]},
      {"placements": [{"symbol":"ghost","name":"zone","keys":[{"x":300,"y":300}]}]},
      {"placements": [{"symbol":"box","keys":[{"x":400,"y":400}]}]}
  ]}}})";

// Each test starts with the scene on the stage and stage-wide handlers already writing down, up
// and click to the log. A test that adds handlers to clips therefore sees its own entries mixed
// with these, in the order they ran.
struct PointerTest : ::testing::Test {
    Stage stage;
    std::shared_ptr<Library> lib = loadFixture(kLib);
    ClipPtr scene;
    std::vector<std::string> log;
    void SetUp() override {
        scene = lib->instantiate(stage, "scene", 0);
        scene->setName("scene");
        stage.root()->addChild(scene);
        for (auto t : {PointerEventType::Down, PointerEventType::Up, PointerEventType::Click})
            stage.on(t, "log" + std::to_string(int(t)), [this, t](const PointerEvent& e) {
                // Indexed by the numeric value of the event type, so the order must match the
                // enum; a reordered enum would mislabel the log.
                const char* names[] = {"down", "up", "click", "move", "over", "out", "rollOver", "rollOut"};
                log.push_back(std::string(names[int(t)]) + ":" + e.targetName());
            });
    }
    // A null target becomes "<stage>", so pressing nothing can be compared like any other name.
    std::string targetName(double x, double y) {
        auto t = stage.targetAt(x, y);
        return t ? t->name() : "<stage>";
    }
};

} // namespace

TEST_F(PointerTest, TargetIsTheInnermostNamedClipTopmostFirst) {
    EXPECT_EQ(targetName(50, 50), "under");
    // This point lies in both face and shine; shine is placed later, so it is on top and wins. The
    // next point, 201, is short of shine's edge at 205 and leaves only face.
    EXPECT_EQ(targetName(207, 207), "shine");
    EXPECT_EQ(targetName(201, 201), "face");
    // An unnamed drawing reports its nearest named ancestor.
    EXPECT_EQ(targetName(405, 405), "scene");
    EXPECT_EQ(targetName(700, 50), "<stage>");
}

TEST_F(PointerTest, ExcludedChildrenReportTheClipItself) {
    // The children still give the clip its hit area: shine is what lies under the point, but the
    // report stops at btn.
    scene->child("btn")->setMouseChildren(false);
    EXPECT_EQ(targetName(207, 207), "btn");
}

TEST_F(PointerTest, TransparentHitAreaTakesAPressAndHiddenClipLetsItThrough) {
    EXPECT_EQ(targetName(305, 305), "zone");
    scene->child("btn")->setVisible(false);
    EXPECT_EQ(targetName(205, 205), "<stage>"); // nothing is below it
    // 30 times 10 units stretches the box to 300, so it now reaches under the hidden button.
    scene->child("under")->setScale(30);
    EXPECT_EQ(targetName(205, 205), "under");
}

TEST_F(PointerTest, ClipAtScaleZeroTakesNoPress) {
    // Scale zero leaves a matrix with no inverse, so a stage point cannot be brought into the
    // clip. The first point is where the box has collapsed to; the second is far off, and would
    // hit if every point were mapped to the clip's origin.
    scene->child("under")->setScale(0);
    EXPECT_EQ(targetName(0, 0), "<stage>");
    EXPECT_EQ(targetName(600, 500), "<stage>");
}

TEST_F(PointerTest, ExcludedFromHitsIgnoresThePointer) {
    // Unlike switching off the children alone, this takes the whole button out of the search, so
    // the press falls through to what is below.
    scene->child("btn")->setMouseEnabled(false);
    scene->child("under")->setScale(30);
    EXPECT_EQ(targetName(205, 205), "under");
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameTarget) {
    // At y 202 the point is above shine, which begins at 205, so face takes both press and release
    // and the click follows the up. The second pair is released over under, and gives an up there
    // but no click.
    stage.pointerDown(205, 202);
    stage.pointerUp(205, 202);
    stage.pointerDown(202, 202);
    stage.pointerUp(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"down:face", "up:face", "click:face", "down:face", "up:under"}));
}

TEST_F(PointerTest, HandlersBubbleFromTargetToAncestorsThenStage) {
    auto btn = scene->child("btn");
    btn->on(PointerEventType::Down, "btn",
            [&](const PointerEvent& e) { log.push_back("btn-handler:" + e.targetName()); });
    scene->on(PointerEventType::Down, "scene", [&](const PointerEvent&) { log.push_back("scene-handler"); });
    stage.pointerDown(207, 207);
    // The stage handler was registered first, in SetUp, yet runs last: the order comes from the
    // clip tree, not from registration. The target stays shine all the way up.
    EXPECT_EQ(log, (std::vector<std::string>{"btn-handler:shine", "scene-handler", "down:shine"}));
}

TEST_F(PointerTest, SameKeyRegisteredTwiceRunsOnceAndAHandlerCanRemoveItself) {
    int runs = 0;
    for (int i = 0; i < 2; ++i)
        stage.on(PointerEventType::Down, "once", [&](const PointerEvent&) {
            ++runs;
            stage.off(PointerEventType::Down, "once");
        });
    // The first press runs the handler, which takes itself off while it is being called; the
    // second press shows that it stayed off.
    stage.pointerDown(1, 1);
    stage.pointerDown(1, 1);
    EXPECT_EQ(runs, 1);
}

TEST_F(PointerTest, HandlerRemovedByAnEarlierHandlerDoesNotRun) {
    bool second = false;
    // Both handlers belong to the same dispatch. One working from a list copied at the start must
    // check that each handler is still registered before calling it.
    stage.on(PointerEventType::Up, "first", [&](const PointerEvent&) { stage.off(PointerEventType::Up, "second"); });
    stage.on(PointerEventType::Up, "second", [&](const PointerEvent&) { second = true; });
    stage.pointerUp(1, 1);
    EXPECT_FALSE(second);
}

TEST_F(PointerTest, MovingAcrossClipsSendsOutRollOutRollOverOver) {
    std::vector<std::string> seen;
    auto watch = [&](const ClipPtr& c) {
        for (auto t :
             {PointerEventType::Over, PointerEventType::Out, PointerEventType::RollOver, PointerEventType::RollOut}) {
            // The four types watched have values 4 to 7, hence the empty names in front. The
            // closure copies the array, which is gone by the time events arrive.
            const char* names[] = {"", "", "", "", "over", "out", "rollOver", "rollOut"};
            // The name, not the clip: a handler holding its own clip would keep it alive forever.
            c->on(t, "w", [&seen, n = c->name(), names, t](const PointerEvent& e) {
                seen.push_back(n + "." + names[int(t)] + ":" + e.targetName());
            });
        }
    };
    // Handlers made before the pointer came, or while it already rests on a clip nobody
    // listened to, see the same leaving and coming.
    for (bool watchFirst : {true, false}) {
        SCOPED_TRACE(watchFirst ? "watched before" : "watched after the pointer came");
        // Parks the pointer on the bare stage, so both rounds start with nothing under it.
        stage.pointerMove(600, 500);
        for (const char* name : {"btn", "under"}) {
            ClipPtr c = scene->child(name);
            for (auto t :
                 {PointerEventType::Over, PointerEventType::Out, PointerEventType::RollOver, PointerEventType::RollOut})
                c->off(t, "w");
            if (watchFirst) watch(c);
        }
        stage.pointerMove(50, 50);
        if (!watchFirst) {
            watch(scene->child("btn"));
            watch(scene->child("under"));
        }
        // Forgets what arriving on under sent, leaving only the move being tested.
        seen.clear();
        stage.pointerMove(201, 201);
        // Over and out name the innermost clip, face, and reach btn by bubbling. The roll events
        // name the watched clip itself.
        EXPECT_EQ(seen, (std::vector<std::string>{"under.out:under", "under.rollOut:under", "btn.rollOver:btn",
                                                  "btn.over:face"}));
        seen.clear();
        stage.pointerMove(600, 500); // onto the bare stage: only what it left listens
        EXPECT_EQ(seen, (std::vector<std::string>{"btn.out:face", "btn.rollOut:btn"}));
    }
}

TEST_F(PointerTest, ClipRemovedDuringItsOwnPressHandlerIsSafe) {
    std::weak_ptr<Clip> weak = scene->child("btn");
    scene->child("btn")->on(PointerEventType::Down, "kill", [&](const PointerEvent& e) {
        // The target is face, so its parent is btn and the next one up is the scene.
        e.target->parent()->parent()->removeFromParent(); // the whole scene goes
    });
    // The fixture's own reference must go, or it would keep the scene and btn alive and the weak
    // pointer could not expire.
    scene.reset();
    stage.pointerDown(205, 202);
    stage.pointerUp(205, 202);
    EXPECT_TRUE(weak.expired());
    // The press still reaches the stage handler with its target's name, although the scene has
    // just been removed. The release then finds no clip, so its name is empty and no click
    // follows.
    EXPECT_EQ(log, (std::vector<std::string>{"down:face", "up:"}));
}

TEST_F(PointerTest, DraggedClipFollowsThePointerWithItsOrigin) {
    auto btn = scene->child("btn");
    scene->setPosition(10, 20);
    stage.startDrag(btn);
    stage.pointerMove(100, 100);
    // The pointer's 100,100 less the scene's 10,20 gives 90,80 in the parent's coordinates. The
    // button's earlier place at 200,200 leaves no offset.
    EXPECT_DOUBLE_EQ(btn->x(), 90);
    EXPECT_DOUBLE_EQ(btn->y(), 80);
    Point o = btn->localToStage({0, 0});
    EXPECT_DOUBLE_EQ(o.x, 100);
    EXPECT_DOUBLE_EQ(o.y, 100);
}

TEST_F(PointerTest, HandCursorOverAButton) {
    scene->child("btn")->setButtonMode(true);
    // The pointer is on face, a child; button mode set on its parent is enough.
    stage.pointerMove(205, 202);
    EXPECT_TRUE(stage.handCursor());
    stage.pointerMove(50, 50);
    EXPECT_FALSE(stage.handCursor());
}

TEST(Bounds, IncludeHiddenDescendantsThroughTheTransformChain) {
    Stage stage;
    auto lib = loadFixture(kLib);
    auto btn = lib->instantiate(stage, "button", 0);
    stage.root()->addChild(btn);
    btn->setPosition(100, 50);
    btn->setScale(2);
    // Hidden, shine must still count: face alone would give a width of 20.
    btn->child("shine")->setVisible(false);
    Rect b = btn->stageBounds();
    EXPECT_DOUBLE_EQ(b.x, 100);
    EXPECT_DOUBLE_EQ(b.y, 50);
    EXPECT_DOUBLE_EQ(b.w, 30); // (5 + 10) * 2
    EXPECT_DOUBLE_EQ(b.h, 30);
    auto other = lib->instantiate(stage, "box", 0);
    stage.root()->addChild(other);
    // The button spans 100 to 130 across and 50 to 80 down, so a box at 128,78 overlaps it by 2
    // units each way. At x 131 it starts past the right edge.
    other->setPosition(128, 78);
    EXPECT_TRUE(btn->hitTestObject(*other));
    other->setPosition(131, 78);
    EXPECT_FALSE(btn->hitTestObject(*other));
    other->setRotation(90); // now spans x 121..131
    EXPECT_TRUE(btn->hitTestObject(*other));
}

TEST(Masks, MaskedOutPartsAreNeitherDrawnNorHit) {
    Stage stage;
    auto lib = loadFixture(R"({"symbols":{"panel":{"layers":[
        {"placements":[{"symbol":"box","name":"window","keys":[{"scaleX":2,"scaleY":1}]}]},
        {"mask":"window","placements":[{"symbol":"box","name":"strip","keys":[{"scaleX":5}]}]}]}}})");
    auto panel = lib->instantiate(stage, "panel", 0);
    stage.root()->addChild(panel);
    // The window spans 0 to 20 and the strip 0 to 50. At 15 the strip answers, not the window,
    // since a mask takes no hits; at 25 the strip is there but masked out.
    EXPECT_EQ(stage.targetAt(15, 5)->name(), "strip");
    EXPECT_EQ(stage.targetAt(25, 5), nullptr);
    RenderList list;
    stage.buildRenderList(list);
    ASSERT_EQ(list.items.size(), 1u); // the window itself is not drawn
    ASSERT_TRUE(list.items[0].clip);
    EXPECT_DOUBLE_EQ(list.items[0].clip->w, 20);
}

TEST(Masks, AClipDrawnInItsOwnCoordinatesKeepsItsMaskInPlace) {
    Stage stage;
    auto lib = loadFixture(R"({"symbols":{"panel":{"layers":[
        {"placements":[{"symbol":"box","name":"window","keys":[{"scaleX":2,"scaleY":1}]}]},
        {"mask":"window","placements":[{"symbol":"box","name":"strip","keys":[{"scaleX":5}]}]}]}}})");
    auto panel = lib->instantiate(stage, "panel", 0);
    stage.root()->addChild(panel);
    panel->setPosition(300, 200);
    panel->setScale(2);
    RenderList list;
    // Leaves out the panel's own position and scale. Measured on the stage, the mask would start
    // at x 300 and be 40 wide, and would cut away the whole strip, which is drawn from 0.
    stage.buildRenderListOf(*panel, list);
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_TRUE(list.items[0].clip);
    EXPECT_DOUBLE_EQ(list.items[0].clip->x, 0);
    EXPECT_DOUBLE_EQ(list.items[0].clip->w, 20);
    EXPECT_DOUBLE_EQ(list.items[0].clip->h, 10);
}
