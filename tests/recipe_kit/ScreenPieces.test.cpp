// The small pieces a screen is made of: timeouts guarded by the screen's visit, the bubble,
// press rows and drop rows.
#include "PieceFixture.hpp"
#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

// --- guarded timeouts ------------------------------------------------------------------------

struct TimeoutCase {
    std::string name;
    // What happens 200 ms after both timeouts are set, which is 300 ms before they are due.
    std::function<void(PieceWorld&, ScreenTimeouts&)> meanwhile;
    bool runs;
};

class GuardedTimeout : public ::testing::TestWithParam<TimeoutCase> {};

// Both timeouts are set at 0 ms for 500 ms, the visit changes at 200 ms and the counts are read at
// 600 ms. A guard that fails therefore shows as a count of 1 where 0 is expected.
TEST_P(GuardedTimeout, RunsOnlyIfTheVisitThatSetItIsStillOn) {
    PieceWorld w(json::array());
    ScreenTimeouts later(*w.module, "screen");
    int ran = 0, opRan = 0;
    // The operation has to be registered under the name that the second timeout looks up.
    w.module->addOp("next", [&](Clip&) { ++opRan; });
    later.enter();
    later.after(500, [&] { ++ran; });
    later.after(500, "next");
    w.advance(200);
    GetParam().meanwhile(w, later);
    w.advance(400);
    EXPECT_EQ(ran, GetParam().runs ? 1 : 0);
    EXPECT_EQ(opRan, GetParam().runs ? 1 : 0) << "the operation by name alike";
}

// "EnteredAnew" never leaves the frame: a second enter() alone is enough to drop what the first
// visit had set.
INSTANTIATE_TEST_SUITE_P(
    Visits, GuardedTimeout,
    ::testing::Values(
        TimeoutCase{"Stays", [](PieceWorld&, ScreenTimeouts&) {}, true},
        TimeoutCase{"Left", [](PieceWorld& w, ScreenTimeouts&) { w.module->main()->gotoAndStop("other"); }, false},
        TimeoutCase{"EnteredAnew", [](PieceWorld&, ScreenTimeouts& t) { t.enter(); }, false},
        TimeoutCase{"LeftAndBack",
                    [](PieceWorld& w, ScreenTimeouts& t) {
                        // At 500 ms the main clip is on "screen" again, so a guard that looked
                        // only at the frame label would let the old timeout run. The new enter()
                        // is what tells the two visits apart.
                        w.module->main()->gotoAndStop("other");
                        w.module->main()->gotoAndStop("screen");
                        t.enter();
                    },
                    false}),
    [](const auto& i) { return i.param.name; });

// --- the bubble --------------------------------------------------------------------------------

TEST(Bubble, EachNewSayingComesWithAZoomAndAFlashAndHidingIsQuiet) {
    // Frames stand for sayings, so say(11) shows frame 11. The label "end" marks frame 20, where
    // hide() leaves the bubble.
    json symbols{{"talk", symbolWith(20, json::array({place("box", "", key(0, 0), 20)}))}};
    symbols["talk"]["labels"] = {{"end", 20}};
    PieceWorld w(json::array({place("talk", "bub", key(100, 100), 2)}), symbols);
    Bubble bubble(*w.module, "bub");
    bubble.say(11);
    EXPECT_EQ(bubble.saying(), 11);
    EXPECT_EQ(w.motion, (std::vector<std::string>{"zoom bub 1", "flash bub 2"}));
    // Cleared so that the emptiness check below covers hide() alone and not the texts of say().
    w.motion.clear();
    bubble.hide();
    EXPECT_EQ(bubble.saying(), 20);
    EXPECT_TRUE(w.motion.empty());
    Bubble(*w.module, "nothing").say(3); // no such clip: nothing happens
}

TEST(Bubble, ItsStyleSaysHowItComesAndGoes) {
    json symbols{{"talk", symbolWith(20, json::array({place("box", "", key(0, 0), 20)}))}};
    symbols["talk"]["labels"] = {{"end", 20}};
    PieceWorld w(json::array({place("talk", "bub", key(100, 100), 2)}), symbols);
    using B = Bubble;
    struct Case {
        B::Style style;
        std::vector<std::string> motion; // say(3), sayNext(), leave()
        // sayNext() moves from frame 3 to 4, and a leaving transition stays there; Exit::Hide goes
        // on to 20, the "end" frame.
        int frameAfter;
    };
    // The fourth style value sets the flash that follows a zoom. It is 0 in the zoom rows, so the
    // zoom comes alone, and with a fade no flash is expected even though the value is 2.
    for (const auto& c : {
             Case{{B::Entrance::Fade, 1, Easing::QuintOut, 2, B::Exit::Fade, 0.5},
                  {"fade bub 1", "fade bub 1", "fade out bub 0.5"},
                  4},
             Case{{B::Entrance::Zoom, 0.7, Easing::ElasticOut, 0, B::Exit::ZoomOut, 0.7, Easing::ElasticOut},
                  {"zoom bub 0.7 elasticOut", "zoom bub 0.7 elasticOut", "zoom out bub 0.7 elasticOut"},
                  4},
             Case{{B::Entrance::Zoom, 0.8, Easing::QuintOut, 0, B::Exit::Flash, 0.7},
                  {"zoom bub 0.8", "zoom bub 0.8", "flash out bub 0.7"},
                  4},
             Case{{B::Entrance::Zoom, 1, Easing::QuintOut, 0, B::Exit::Hide}, {"zoom bub 1", "zoom bub 1"}, 20},
         }) {
        // One world serves all the cases, so the texts of the case before must go first. The clip
        // also keeps its old frame, which say(3) has to override.
        w.motion.clear();
        Bubble bubble(*w.module, "bub", c.style);
        bubble.say(3);
        EXPECT_EQ(bubble.saying(), 3);
        bubble.sayNext();
        bubble.leave();
        EXPECT_EQ(w.motion, c.motion);
        EXPECT_EQ(bubble.saying(), c.frameAfter) << "a transition out leaves the words; hiding shows none";
    }
}

// --- press rows --------------------------------------------------------------------------------

TEST(PressRows, OnlyAClipThatTakesPressesRunsItsRowAndItsRowMayRemoveIt) {
    PieceWorld w(json::array({boxAt("a", 100, 100), boxAt("b", 200, 100)}));
    PressRows rows(*w.module);
    std::vector<std::string> acted;
    rows.add("a", [&](Clip& a) {
        // The name is noted before the clip is taken off its parent. The press must still count as
        // taken although the row has removed its own clip.
        acted.push_back(a.name());
        a.removeFromParent();
    });
    rows.add("b", [&](Clip& b) { acted.push_back(b.name()); });
    PointerEvent press{PointerEventType::Down, w.mc("b"), {}};
    EXPECT_FALSE(rows.press(press)) << "b takes no presses yet";
    // Only the button mode changes between the two tries with the same event, so it alone decides
    // whether the row runs.
    w.mc("b")->setButtonMode(true);
    w.mc("a")->setButtonMode(true);
    EXPECT_TRUE(rows.press(press));
    PointerEvent pressA{PointerEventType::Down, w.mc("a"), {}};
    EXPECT_TRUE(rows.press(pressA));
    EXPECT_EQ(acted, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(w.mc("a"));
}

// --- drop rows ---------------------------------------------------------------------------------

struct DropCase {
    std::string name;
    int tool;
    // Where the top-left corner of the hot spot goes. At (105, 105) it covers 105 to 115 both
    // ways, inside the bowl's 100 to 120.
    Spot at;
    DropRows::Outcome outcome;
    // The calls expected, in order: the shared hit or miss handler comes before the row's own.
    std::vector<std::string> log;
};

class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, TheFirstRowHoldingTheToolDecidesAndItsFirstTargetHitGetsTheDrop) {
    const auto& c = GetParam();
    // The boxes are 20 wide with gaps of 80, so the 10-wide hot spot can touch one of them at
    // most.
    PieceWorld w(json::array({boxAt("bowl", 100, 100), boxAt("pan", 200, 100), boxAt("tin", 300, 100)}));
    DropRows rows(*w.module, w.module->kit.cursor());
    std::vector<std::string> log;
    rows.onHit([&] { log.push_back("hit"); });
    rows.onMiss([&] { log.push_back("miss"); });
    auto put = [&](const char* row) {
        // `row` is kept as a bare pointer, which works because the callers pass string literals;
        // `log` is shared by reference.
        return [&log, row](const ClipPtr& c) { log.push_back(std::string(row) + " on " + c->name()); };
    };
    auto back = [&](const char* row) { return [&log, row] { log.push_back(std::string(row) + " back"); }; };
    // The two numbers are the first and last tool of the row, both included: tools 3 and 7 fall
    // here, while 8 falls to the next row.
    rows.add({2, 7, {"bowl", "pan"}, put("eggs"), back("eggs")});
    rows.add({5, 9, {"tin"}, put("late"), back("late")}); // 5..7 never reach it
    // The last flag makes a miss silent: neither the shared miss handler nor the row's own "back"
    // runs.
    rows.add({20, 20, {"tin"}, put("spoon"), back("spoon"), true});
    w.module->kit.cursor().pickUp(c.tool);
    w.pointTo(c.at);
    EXPECT_EQ(rows.release(), c.outcome);
    EXPECT_EQ(log, c.log);
}

// In "EarlierRowWins" tool 6 fits both of the first two rows and hangs over the tin. The first row
// takes it, does not list the tin and so reports a miss; the second row is not tried.
INSTANTIATE_TEST_SUITE_P(
    Rows, Drop,
    ::testing::Values(DropCase{"FirstTarget", 3, {105, 105}, DropRows::Outcome::Hit, {"hit", "eggs on bowl"}},
                      DropCase{"SecondTarget", 7, {205, 105}, DropRows::Outcome::Hit, {"hit", "eggs on pan"}},
                      DropCase{"EarlierRowWins", 6, {305, 105}, DropRows::Outcome::Miss, {"miss", "eggs back"}},
                      DropCase{"LaterRow", 8, {305, 105}, DropRows::Outcome::Hit, {"hit", "late on tin"}},
                      DropCase{"Nowhere", 3, {500, 400}, DropRows::Outcome::Miss, {"miss", "eggs back"}},
                      DropCase{"SilentMiss", 20, {500, 400}, DropRows::Outcome::SilentMiss, {}},
                      DropCase{"NoRowForTheTool", 12, {105, 105}, DropRows::Outcome::NoRow, {}},
                      DropCase{"EmptyHand", 1, {105, 105}, DropRows::Outcome::NoRow, {}}),
    [](const auto& i) { return i.param.name; });

} // namespace
} // namespace dulcora::test
