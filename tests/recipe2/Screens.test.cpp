// Recipe 2's title, screen cover, shop and finished-cake screen, played by pointer on the
// real module and art.
#include <gtest/gtest.h>

#include <algorithm>

#include "Recipe2PlayThrough.hpp"

namespace dulcora::test {
namespace {

using recipe2::ready;
using recipe2::waitLabel;
using recipe2::waitReady;

// Plays the title, the shop and the end screen through ModuleTrace, which drives the real module
// with presses and drags and keeps a text log of what happens. Clip frames, visibility and module
// fields show how things stand now; the log shows what has happened, in what order and how often.
// The shop tests share a fixture that has already left the title, while the longer plays chain the
// recipe2 helpers in screen order, each going on from where the last one stopped. Log lines are
// counted by their ending, so whatever stands before the text is ignored.
int count(const ModuleTrace& t, const std::string& line) {
    return static_cast<int>(std::count_if(t.lines().begin(), t.lines().end(), [&](const std::string& l) {
        return l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0;
    }));
}

double field(const ModuleTrace& t, const char* name) { return t.field(name).get<double>(); }

// Presses twice while the cover is closing and later counts the shopping report: a cover that
// changed screen once per press would give 2 instead of 1.
TEST(Recipe2Title, ThePlayButtonComesLastAndTheCoverChangesScreenOnce) {
    ModuleTrace t("recipe2");
    t.start();
    t.run(2000); // the sequencer is still on its way to frame 75
    EXPECT_FALSE(t.pressable("playbut"));
    EXPECT_FALSE(t.mc("playbut")->visible());
    ASSERT_TRUE(waitReady(t, "playbut", 3000));
    EXPECT_EQ(t.frameOf("tweenmc1"), 75);

    ASSERT_TRUE(t.tap("playbut"));
    t.runFrames(1);
    // The cover is closing; a second press starts it over.
    ASSERT_TRUE(t.tap("playbut"));
    EXPECT_EQ(t.frameOf("screenMc11"), 2);
    ASSERT_TRUE(waitLabel(t, "purchasePage", 3000));
    t.run(3000);
    EXPECT_EQ(count(t, "host analytics(Recipe 2 - Shopping)"), 1);
    EXPECT_EQ(field(t, "screenval"), 1);
    EXPECT_EQ(t.frameOf("screenMc11"), 1); // opened again and resting
}

TEST(Recipe2Road, StepsFollowEachOtherDirectlyAndEveryScreenButTheTitleReportsItself) {
    ModuleTrace t("recipe2");
    t.start();
    recipe2::titleToShop(t);
    recipe2::shop(t);
    recipe2::steps(t);
    recipe2::decorate(t);
    const std::vector<std::string> names = {"Shopping", "1/9", "2/9", "3/9", "4/9", "5/9",
                                            "6/9",      "7/9", "8/9", "9/9", "End"};
    std::vector<std::string> reported;
    // The searched text is 26 characters long, and the 27 also takes off the closing bracket:
    // "host analytics(Recipe 2 - 1/9)" has 30 characters, so substr(26, 3) leaves 1/9.
    for (const auto& l : t.lines())
        if (auto at = l.find("host analytics(Recipe 2 - "); at != std::string::npos)
            reported.push_back(l.substr(at + 26, l.size() - at - 27));
    EXPECT_EQ(reported, names);
    // Between step 1 and decorating the music is never started again.
    auto from = std::find_if(t.lines().begin(), t.lines().end(),
                             [](const std::string& l) { return l.find("screen page1") != std::string::npos; });
    // Searching on from page1 keeps the two in order. If page1 was never logged, from is already
    // the end, so this is the end too and the assertion below stops both cases.
    auto to = std::find_if(from, t.lines().end(),
                           [](const std::string& l) { return l.find("screen decoPage") != std::string::npos; });
    ASSERT_NE(to, t.lines().end());
    int musicStarts = 0;
    for (auto it = from; it != to; ++it)
        if (it->find("sound+ bg") != std::string::npos) ++musicStarts;
    EXPECT_EQ(musicStarts, 1) << "only step 1 starts the music";
    // Nor does the entrance mask (whose sound is "appear") play from step 2 on.
    auto page2 =
        std::find_if(from, to, [](const std::string& l) { return l.find("screen page2") != std::string::npos; });
    EXPECT_EQ(std::count_if(page2, to,
                            [](const std::string& l) { return l.find("sound+ appear loops") != std::string::npos; }),
              0);
    EXPECT_EQ(t.host.memory.get("jucat2"), StoreValue(1));
}

// Googletest builds a new fixture for every test, so each has its own module, just arrived in the
// shop with the list still up. Tests that need the shelves first run the time past it.
class Recipe2Shop : public ::testing::Test {
protected:
    void SetUp() override {
        t.start();
        recipe2::titleToShop(t);
    }
    ModuleTrace t{"recipe2"};
};

TEST_F(Recipe2Shop, TheListShowsSixSecondsWithoutItsCloseButtonThenComesBackOnItsButton) {
    t.run(3000);
    EXPECT_EQ(t.mc("ingredientsClip")->x(), 414);
    EXPECT_FALSE(t.mc("ingredientsClip.closeBut")->visible());
    EXPECT_EQ(t.frameOf("screenMc"), 2);
    t.run(7000);
    EXPECT_FALSE(t.mc("ingredientsClip")->visible());
    ASSERT_TRUE(waitReady(t, "clipMc", 2000));
    ASSERT_TRUE(t.tap("clipMc"));
    t.run(700);
    EXPECT_TRUE(t.mc("ingredientsClip.closeBut")->visible());
    ASSERT_TRUE(t.tap("ingredientsClip.closeBut"));
    t.run(700);
    EXPECT_TRUE(t.mc("clipMc")->visible());
    EXPECT_EQ(t.frameOf("screenMc"), 1);
}

TEST_F(Recipe2Shop, OnceTheListHasGoneAHandShowsTheFirstDoorUntilADoorOpens) {
    t.run(3000);
    EXPECT_EQ(t.frameOf("arrowMc01"), 1) << "not while the list is up";
    t.run(7000);
    EXPECT_EQ(t.frameOf("arrowMc01"), 2);
    // Whichever door is opened first takes it away.
    ASSERT_TRUE(t.tap("bgClip.glassMc5"));
    // No time is run between the tap and this check, so the hand has to go on the press itself,
    // not when the door has finished opening.
    EXPECT_EQ(t.frameOf("arrowMc01"), 1);
    // Showing the list again does not bring it back.
    ASSERT_TRUE(waitReady(t, "clipMc", 2000));
    ASSERT_TRUE(t.tap("clipMc"));
    t.run(700);
    ASSERT_TRUE(t.tap("ingredientsClip.closeBut"));
    t.run(700);
    EXPECT_EQ(t.frameOf("arrowMc01"), 1);
}

// Tries three drops in turn: a wrong item into the bag, a right item beside it, then the right
// item into it. Only the last moves purchaseCount, from 0 to 1.
TEST_F(Recipe2Shop, WrongItemsAndMissedDropsGoBackAndTheBoughtItemStaysInTheBag) {
    t.run(9000);
    ASSERT_TRUE(t.tap("bgClip.glassMc10"));
    ASSERT_TRUE(t.tap("bgClip.glassMc1"));
    ASSERT_TRUE(t.tap("bgClip.glassMc16"));
    t.run(700);
    ASSERT_TRUE(t.drag("bgClip.wrongItem1", "bgClip.bagMc.hitMc", 4));
    t.run(200);
    EXPECT_GT(t.frameOf("wrongAnim"), 1);
    EXPECT_EQ(t.frameOf("bgClip.wrongItem1"), 1);
    EXPECT_EQ(field(t, "purchaseCount"), 0);
    for (const char* door : {"bgClip.glassMc1", "bgClip.glassMc10", "bgClip.glassMc16"})
        EXPECT_GT(t.frameOf(door), 15) << door << ": every open door closes";
    EXPECT_EQ(count(t, "sound+ wrong loops=0 volume=1"), 1);

    t.run(1200);
    ASSERT_TRUE(t.tap("bgClip.glassMc1"));
    t.run(700);
    ASSERT_TRUE(t.drag("bgClip.objMc1", "bgClip.model01", 4));
    EXPECT_EQ(t.frameOf("bgClip.objMc1"), 1);
    EXPECT_EQ(field(t, "purchaseCount"), 0);

    t.run(700); // its door closes again
    recipe2::buy(t, 1);
    EXPECT_EQ(field(t, "purchaseCount"), 1);
    EXPECT_TRUE(t.mc("bgClip.bagMc.b1")->visible());
    EXPECT_FALSE(t.mc("bgClip.objMc1")->mouseEnabled());
    t.run(1000);
    EXPECT_FALSE(t.pressable("bgClip.objMc1"));
}

TEST_F(Recipe2Shop, ASecondTakeWithoutAReleaseLeavesTheFirstItemToComeBack) {
    t.run(9000);
    ASSERT_TRUE(t.tap("bgClip.glassMc1"));
    ASSERT_TRUE(t.tap("bgClip.glassMc2"));
    t.run(700);
    // Both points are looked up while both items are still on their shelves. pointFor can come
    // back empty, hence the assertion before they are dereferenced.
    auto one = t.pointFor("bgClip.objMc1");
    auto two = t.pointFor("bgClip.objMc2");
    ASSERT_TRUE(one && two);
    t.down(*one); // its release is lost outside the window
    t.down(*two);
    EXPECT_EQ(t.frameOf("dragMc"), 96) << "still the first item";
    EXPECT_EQ(t.frameOf("bgClip.objMc2"), 1);
    // The one release ends the first item's drag: it falls away from the bag, so item 1 returns
    // and dragMc goes back to frame 1, the empty hand.
    t.up(t.centre("bgClip.model01"));
    EXPECT_EQ(t.frameOf("bgClip.objMc1"), 1) << "back on its shelf";
    EXPECT_EQ(t.frameOf("dragMc"), 1);
}

TEST_F(Recipe2Shop, TheNinthPurchaseBringsTheNextButtonWithoutAPraise) {
    t.run(9000);
    for (int n = 1; n <= 9; ++n) recipe2::buy(t, n);
    // After the ninth purchase the bubble stands at its end label and the list's button makes way
    // for the next button, which sits inside arrowMc01 at frame 12.
    EXPECT_EQ(t.mc("bgClip.bubbleMc")->currentLabel(), std::optional<std::string>("end"));
    EXPECT_FALSE(t.mc("clipMc")->visible());
    EXPECT_EQ(t.frameOf("arrowMc01"), 12);
    EXPECT_TRUE(ready(t, "arrowMc01.nn02"));
}

TEST(Recipe2Final, TheButtonsComeAfterASecondAndTheFlagIsWrittenOnArrival) {
    ModuleTrace t("recipe2");
    t.start();
    recipe2::titleToShop(t);
    recipe2::shop(t);
    recipe2::steps(t);
    ASSERT_TRUE(waitReady(t, "finishBut", 5000));
    ASSERT_TRUE(t.tap("finishBut")); // no decoration at all
    ASSERT_TRUE(waitLabel(t, "finalPage", 3000));
    EXPECT_EQ(t.host.memory.get("jucat2"), StoreValue(1));
    for (const char* b : {"replaybtn", "saveBut", "printBut", "newmenu"}) EXPECT_FALSE(t.pressable(b)) << b;
    t.run(900);
    EXPECT_FALSE(t.pressable("replaybtn"));
    // This makes 2.1 seconds since arrival. All four buttons are off at first, replaybtn is still
    // off at 0.9 seconds, and all four are on by now.
    t.run(1200);
    for (const char* b : {"replaybtn", "saveBut", "printBut", "newmenu"}) EXPECT_TRUE(t.pressable(b)) << b;
    EXPECT_TRUE(t.mc("bgMc.modelMc")->visible());
    ASSERT_TRUE(t.tap("replaybtn"));
    EXPECT_TRUE(t.host.completed);
}

} // namespace
} // namespace dulcora::test
