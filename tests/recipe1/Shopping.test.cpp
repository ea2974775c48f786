// Recipe 1's shopping level, played through the real module and its built art: the cook's
// requests in shopping-list order, drops on and beside the tray, praise, completion, and the
// shopping list's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

#include "Recipe1Harness.hpp"
#include "recipes/recipe1/Shopping.hpp"

namespace dulcora::test {
namespace {

// The shelf items of each goods kind 1..9, as the game's tables give them.
const std::vector<std::vector<int>> kItemsOfKind = {{1, 2},   {3, 4},           {5, 6},       {7, 8},  {9, 10, 11},
                                                    {12, 13}, {14, 15, 16, 17}, {18, 19, 20}, {21, 22}};

// Kinds count from 1 and picks from 0. A pick past the end of a short group falls back to its last
// item: itemOf(1, 3) gives 2, while itemOf(7, 3) gives 17.
int itemOf(int kind, std::size_t pick) {
    const auto& items = kItemsOfKind[static_cast<std::size_t>(kind - 1)];
    return items[std::min(pick, items.size() - 1)];
}

std::string item(int n) { return "a" + std::to_string(n); }

// Plays the shopping level through a harness of its own and reads progress from the module's
// fields and the clips' frames. enter() comes first, since the tray, shelves and request bubble
// are looked up on the Level1 screen.
class ShopLevel {
public:
    explicit ShopLevel(std::uint64_t seed = 1) : h(seed) {}

    // Into "Level1" the player's way: title, level select, the level 1 button.
    void enter() {
        h.toSelect();
        h.finishSelectEntrance();
        ASSERT_TRUE(h.tap("lev1"));
        ASSERT_EQ(h.label(), "Level1");
    }
    // Counted from the moment of entry; after any earlier run() this would overshoot the first
    // request.
    void toFirstRequest() { h.run(8000); }

    [[nodiscard]] std::vector<int> list() const { return h.module->fields().at("result").get<std::vector<int>>(); }
    [[nodiscard]] int bubble() const { return h.mc("bubMc")->currentFrame(); }
    [[nodiscard]] int tool() const { return h.mc("dragMc")->currentFrame(); }
    [[nodiscard]] int frameOf(int n) const { return h.mc(item(n))->currentFrame(); }
    [[nodiscard]] bool slotShown(int kind) const { return h.mc("trayMc.p" + std::to_string(kind))->visible(); }
    [[nodiscard]] double field(const char* name) const { return h.module->fields().at(name).get<double>(); }
    // Counts starts since the last clearSounds(), so tests clear first when they want the sounds
    // of a single action.
    [[nodiscard]] int starts(const std::string& asset) const {
        auto s = h.started();
        return static_cast<int>(std::count(s.begin(), s.end(), asset));
    }

    // Presses shelf item aN where a press reaches it.
    void pick(int n) {
        auto p = h.pointFor(h.mc(item(n)));
        ASSERT_TRUE(p) << item(n) << " takes no press";
        // The pointer is left down with the item in hand; each pick needs a releaseAt, dropOnTray
        // or dropBeside after it.
        h.stage.pointerDown(p->x, p->y);
    }
    void releaseAt(Point p) {
        h.stage.pointerMove(p.x, p.y);
        h.stage.pointerUp(p.x, p.y);
    }
    void dropOnTray() { releaseAt(h.centre("trayMc")); }
    // A fixed stage point that has to stay outside the tray's resting place, or the
    // beside-the-tray cases would test the wrong thing.
    void dropBeside() { releaseAt({700, 585}); }
    void buy(int kind, std::size_t pick = 0) {
        // The parameter hides the method of the same name, hence the explicit this.
        this->pick(itemOf(kind, pick));
        dropOnTray();
    }

    Recipe1Harness h;
};

TEST(Recipe1Shopping, FirstRequestComesEightSecondsAfterEntryAfterTheOpening) {
    ShopLevel s;
    s.enter();
    EXPECT_EQ(s.h.host.count("analytics(Recipe 1 - Shopping)"), 1);
    EXPECT_EQ(s.h.mc("trayMc")->x(), -300);
    EXPECT_EQ(s.h.mc("mod1")->x(), -200);
    EXPECT_EQ(s.h.mc("nextBtn")->x(), -200);
    EXPECT_EQ(s.h.mc("bubMc")->currentLabel(), "end");

    s.h.run(2000); // slid in from the left, 1 s each after a 1 s wait
    EXPECT_DOUBLE_EQ(s.h.mc("trayMc")->x(), 327);
    EXPECT_DOUBLE_EQ(s.h.mc("mod1")->x(), 473);
    // Brings the total to 7999 ms after entry, one short of the request, so the next single
    // millisecond pins down the exact moment.
    s.h.run(5999);
    EXPECT_EQ(s.bubble(), 11) << "the opening message stands until the first request";
    EXPECT_EQ(s.field("checkNum1"), 0);
    s.h.run(1);
    EXPECT_EQ(s.bubble(), s.list().front());
    EXPECT_EQ(s.field("checkNum1"), 1);
    EXPECT_EQ(s.h.mc("wordsMc")->currentFrame(), 1);
}

// The whole level, buying every kind with the first, second, ... item of its shelf group,
// so between the four rounds each of the 22 items is bought once.
class Recipe1ShoppingRound : public ::testing::TestWithParam<std::size_t> {};

// Buys along the shopping list, checking tray, shelf, sounds and counters after each purchase and
// the timing of the next request, then the finished state and the way back. Kinds with fewer items
// than the round number repeat their last one.
TEST_P(Recipe1ShoppingRound, NineRightPurchasesCompleteTheLevel) {
    ShopLevel s;
    s.enter();
    s.toFirstRequest();
    const auto list = s.list();
    ASSERT_EQ(list.size(), 9u);
    for (int bought = 1; bought <= 9; ++bought) {
        const int kind = list[static_cast<std::size_t>(bought - 1)];
        // The bubble's frame number is the kind asked for, so the list entry can be compared with
        // it directly.
        ASSERT_EQ(s.bubble(), kind) << "request " << bought << " follows the shopping list";
        const int n = itemOf(kind, GetParam());
        s.h.clearSounds();
        s.buy(kind, GetParam());

        EXPECT_TRUE(s.slotShown(kind));
        EXPECT_EQ(s.frameOf(n), 2) << "a bought item stays taken";
        EXPECT_EQ(s.tool(), 1);
        EXPECT_EQ(s.field("checkNum2"), bought);
        EXPECT_EQ(s.starts("point"), 1);
        EXPECT_EQ(s.starts("wrong"), 0);
        // Kinds not among the first `bought` list entries must still have a hidden tray slot, so a
        // purchase cannot reveal a neighbour's.
        for (int k = 1; k <= 9; ++k)
            if (std::find(list.begin(), list.begin() + bought, k) == list.begin() + bought) {
                EXPECT_FALSE(s.slotShown(k));
            }
        // The ninth purchase completes the level and no request follows, so the pause checks do
        // not apply. The sounds were last cleared just before it, which is why "finish" can be
        // counted after the loop.
        if (bought == 9) break;

        // Purchases 2, 4, 6 and 8 earn praise and a 4 second pause; the odd ones wait 2 seconds.
        // The bubble must rest on "end" until the last millisecond, and the next pass checks the
        // new request.
        const bool praise = bought % 2 == 0;
        EXPECT_EQ(s.h.mc("wordsMc")->playing(), praise) << "after purchase " << bought;
        EXPECT_EQ(s.h.mc("mod1")->currentFrame(), bought >= 2 ? 3 : 1) << "after purchase " << bought;
        const double pause = praise ? 4000 : 2000;
        s.h.run(pause - 1);
        EXPECT_EQ(s.h.mc("bubMc")->currentLabel(), "end");
        s.h.run(1);
    }

    EXPECT_EQ(s.starts("finish"), 1);
    EXPECT_EQ(s.field("levelNum2"), 1);
    EXPECT_EQ(s.bubble(), 12);
    EXPECT_TRUE(s.h.mc("sst_Mc")->playing());
    EXPECT_EQ(s.h.mc("mod1")->currentFrame(), 3);
    s.h.run(1000);
    EXPECT_DOUBLE_EQ(s.h.mc("nextBtn")->x(), 271);

    // The shelves no longer react; the next button leads back with the menu tune.
    int onShelf = 1;
    while (s.frameOf(onShelf) != 1) ++onShelf;
    // Nine of the 22 items are taken, so the search above ends at one still on frame 1. The press
    // reaches it, yet it stays on the shelf and the tool stays empty.
    s.pick(onShelf);
    EXPECT_EQ(s.frameOf(onShelf), 1);
    EXPECT_EQ(s.tool(), 1);
    // Nothing is in hand here; this lifts the pointer so that the tap on the next button is a
    // press of its own.
    s.dropOnTray();
    s.h.clearSounds();
    ASSERT_TRUE(s.h.tap("nextBtn"));
    EXPECT_EQ(s.h.label(), "Levelselect");
    EXPECT_EQ(s.starts("btns"), 1);
    ASSERT_TRUE(s.h.music());
    EXPECT_EQ(s.h.music()->first, "bg1");
}

INSTANTIATE_TEST_SUITE_P(EachItemOfEachKind, Recipe1ShoppingRound, ::testing::Values(0u, 1u, 2u, 3u),
                         [](const auto& info) { return "Item" + std::to_string(info.param + 1); });

// The two inputs are the kind and the place of the drop. Acceptance needs both to be right, while
// the wrong sound depends on the place alone.
struct DropCase {
    const char* name;
    bool rightKind;
    bool onTray;
    bool accepted;
    bool wrongSound;
};

class Recipe1ShoppingDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Recipe1ShoppingDrop, OnlyTheAskedKindInTheTrayIsBought) {
    const auto& c = GetParam();
    ShopLevel s;
    s.enter();
    s.toFirstRequest();
    const int asked = s.list().front();
    // The wrong kind is the next one, wrapping round: 4 gives 5 and 9 gives 1, so it never equals
    // the one asked for.
    const int kind = c.rightKind ? asked : asked % 9 + 1;
    const int n = itemOf(kind, 0);
    s.pick(n);
    // Item n is held at tool frame n + 27, so item 1 shows frame 28 and item 22 frame 49.
    EXPECT_EQ(s.tool(), n + 27) << "the item is in hand";
    EXPECT_EQ(s.frameOf(n), 2);
    EXPECT_EQ(s.starts("ball"), 1);
    s.h.clearSounds();
    if (c.onTray) s.dropOnTray();
    else s.dropBeside();

    EXPECT_EQ(s.slotShown(kind), c.accepted);
    EXPECT_EQ(s.field("checkNum2"), c.accepted ? 1 : 0);
    EXPECT_EQ(s.frameOf(n), c.accepted ? 2 : 1);
    EXPECT_EQ(s.tool(), 1);
    EXPECT_EQ(s.starts("wrong"), c.wrongSound ? 1 : 0);
    EXPECT_EQ(s.starts("point"), c.accepted ? 1 : 0);
    // A purchase sends the bubble to "end" at once; a refused drop leaves the request standing, so
    // the player can try again.
    EXPECT_EQ(s.bubble(), c.accepted ? *s.h.mc("bubMc")->frameOfLabel("end") : asked);
}

INSTANTIATE_TEST_SUITE_P(Drops, Recipe1ShoppingDrop,
                         ::testing::Values(DropCase{"RightKindOnTheTray", true, true, true, false},
                                           DropCase{"WrongKindOnTheTrayIsSilent", false, true, false, false},
                                           DropCase{"RightKindBesideTheTray", true, false, false, true},
                                           DropCase{"WrongKindBesideTheTray", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recipe1Shopping, NothingMatchesWhileNoRequestIsShown) {
    ShopLevel s;
    s.enter();
    s.h.run(3500); // tray in place, the opening message showing
    const auto list = s.list();
    s.buy(list[0]);
    EXPECT_FALSE(s.slotShown(list[0]));
    EXPECT_EQ(s.frameOf(itemOf(list[0], 0)), 1);
    EXPECT_EQ(s.starts("wrong"), 0) << "a drop on the tray is never told off";

    // 3500 ms plus 4500 ms makes the 8 seconds to the first request.
    s.h.run(4500); // the first request
    s.buy(list[0]);
    ASSERT_TRUE(s.slotShown(list[0]));
    s.h.run(1000); // halfway through the pause before the next request
    s.buy(list[1]);
    EXPECT_FALSE(s.slotShown(list[1]));
    EXPECT_EQ(s.field("checkNum2"), 1);
    s.h.run(1000);
    EXPECT_EQ(s.bubble(), list[1]) << "the refused drop changed nothing";
}

TEST(Recipe1Shopping, ABoughtItemStillTakesPressesButGoesBackToItsShelf) {
    ShopLevel s;
    s.enter();
    s.toFirstRequest();
    const auto list = s.list();
    const int n = itemOf(list[0], 0);
    s.buy(list[0]);
    // The first purchase earns no praise, so 2 seconds bring the second request. That asks for
    // another kind, which is why the item picked again is refused.
    s.h.run(2000);
    s.pick(n);
    EXPECT_EQ(s.tool(), n + 27);
    s.dropOnTray();
    EXPECT_EQ(s.frameOf(n), 1);
    EXPECT_EQ(s.field("checkNum2"), 1);
    EXPECT_TRUE(s.slotShown(list[0])) << "what lies in the tray stays there";
}

TEST(Recipe1Shopping, DoorOpensOnceThenIgnoresThePointer) {
    ShopLevel s;
    s.enter();
    s.h.run(1000);
    auto door = s.h.mc("doorMc");
    auto p = s.h.pointFor(door);
    ASSERT_TRUE(p);
    s.h.stage.pointerDown(p->x, p->y);
    s.h.stage.pointerUp(p->x, p->y);
    EXPECT_FALSE(door->mouseEnabled());
    s.h.run(1000);
    EXPECT_EQ(door->currentFrame(), door->totalFrames()) << "the door stays open";
    EXPECT_FALSE(door->playing());
    // The same point must now resolve to something other than the door, which shows the open door
    // no longer blocks presses there.
    EXPECT_NE(s.h.stage.targetAt(p->x, p->y), door);
}

TEST(Recipe1Shopping, EachVisitStartsAfreshWithTheSameSeedGivingTheSameList) {
    ShopLevel a(11), b(11), c(12);
    a.enter();
    b.enter();
    c.enter();
    auto sorted = a.list();
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> kinds(9);
    std::iota(kinds.begin(), kinds.end(), 1);
    EXPECT_EQ(sorted, kinds) << "every kind once";
    EXPECT_EQ(a.list(), b.list());
    EXPECT_NE(a.list(), c.list());

    // Buy one, leave through the menu's way back and come in again: all fresh.
    a.toFirstRequest();
    const int first = a.list()[0];
    a.buy(first);
    // Jumps to the screen directly, because enter() would start the module a second time.
    a.h.module->main()->gotoAndStop("Levelselect");
    a.h.finishSelectEntrance();
    ASSERT_TRUE(a.h.tap("lev1"));
    EXPECT_EQ(a.field("checkNum1"), 0);
    EXPECT_EQ(a.field("checkNum2"), 0);
    EXPECT_FALSE(a.slotShown(first));
    EXPECT_EQ(a.frameOf(itemOf(first, 0)), 1);
    EXPECT_EQ(a.tool(), 1);
    a.toFirstRequest();
    // The list is read again rather than reused from the first visit, so the check holds whatever
    // order this visit has.
    EXPECT_EQ(a.bubble(), a.list()[0]);
}

// getRandomSequence with scripted random numbers: each draw picks floor(r * size).
struct SequenceCase {
    const char* name;
    int min, max;
    std::vector<double> draws;
    std::vector<int> expected;
};

class Recipe1ShoppingList : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Recipe1ShoppingList, DrawsEachValueOnceAtTheScaledIndex) {
    const auto& c = GetParam();
    std::deque<double> draws(c.draws.begin(), c.draws.end());
    int calls = 0;
    auto random = [&] {
        ++calls;
        // Once the script runs out the draws give 0 but are still counted, so a surplus draw shows
        // up in the final call count.
        double r = draws.empty() ? 0 : draws.front();
        if (!draws.empty()) draws.pop_front();
        return r;
    };
    std::vector<int> values, result;
    // `values` serves as the pool the draws empty, which is why it must end up with nothing in it.
    auto list = getRandomSequence(values, result, random, c.min, c.max);
    ASSERT_TRUE(list) << list.error();
    EXPECT_EQ(list.value(), c.expected);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(calls, static_cast<int>(c.draws.size()));
}

// In MiddleDraws the pool 3, 4, 5, 6 gives index 2 for 0.5 * 4, so 5; then 0.5 * 3 gives index 1,
// so 4; 0.99 * 2 gives index 1, so 6; and 0.2 * 1 leaves 3. A range of one value takes no draw,
// though the last value of a longer range does.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recipe1ShoppingList,
    ::testing::Values(
        SequenceCase{"LowDrawsKeepTheOrder", 1, 9, std::vector<double>(9, 0.0), {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        SequenceCase{"HighDrawsReverseIt", 1, 9, std::vector<double>(9, 0.9999), {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        SequenceCase{"MiddleDraws", 3, 6, {0.5, 0.5, 0.99, 0.2}, {5, 4, 6, 3}},
        SequenceCase{"OneValueNeedsNoDraw", 4, 4, {}, {4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Recipe1Shopping, ShoppingListWithMinAboveMaxIsAnErrorThatTouchesNothing) {
    // Both vectors start with a marker value, so clearing or filling either before the range check
    // would be noticed.
    std::vector<int> values{7}, result{8};
    int calls = 0;
    auto list = getRandomSequence(
        values, result,
        [&] {
            ++calls;
            return 0.5;
        },
        9, 1);
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error(), "Max value should be greater than Min value!");
    EXPECT_EQ(values, std::vector<int>{7});
    EXPECT_EQ(result, std::vector<int>{8});
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace dulcora::test
