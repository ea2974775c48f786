// Recipe 2's decorating: one place per category on the cake, the last decoration wins, clear
// empties the place of the category shown, the strip's arrows and the category buttons.
#include <gtest/gtest.h>

#include "Recipe2PlayThrough.hpp"

namespace dulcora::test {
namespace {

using recipe2::waitLabel;
using recipe2::waitReady;

class Recipe2Decorating : public ::testing::Test {
protected:
    // Plays the recipe from the title through all eight cooking steps for each test, then waits
    // until the category buttons and the strip's arrow can be pressed. A fatal failure here makes
    // gtest skip the test body.
    void SetUp() override {
        t.start();
        recipe2::titleToShop(t);
        recipe2::shop(t);
        recipe2::steps(t);
        ASSERT_TRUE(waitReady(t, "clickObj5", 5000));
        ASSERT_TRUE(waitReady(t, "panneldecoMc.arrowClip1", 3000));
    }
    // The sixth place lies one clip deeper than the others, inside the cake itself, so its path
    // cannot be built the same way.
    std::string place(int k) const {
        return k == 6 ? "bgMc.mainCake.cake.decoClip6" : "bgMc.mainCake.decoClip" + std::to_string(k);
    }
    // The wait after the press lets the strip settle before a decoration is dragged from it or its
    // position is read. The function returns void because ASSERT_TRUE needs that.
    void category(int k) {
        ASSERT_TRUE(t.tap("clickObj" + std::to_string(k)));
        t.run(1100);
    }
    ModuleTrace t{"recipe2"};
};

TEST_F(Recipe2Decorating, TheCakeStartsBareAndTheButtonsFlyInFirst) {
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(t.mc(place(k))->visible()) << k;
    // The fixture has already waited for the fly-in, so a second play is stopped right as the
    // decorating screen appears.
    ModuleTrace early("recipe2");
    early.start();
    recipe2::titleToShop(early);
    recipe2::shop(early);
    recipe2::steps(early);
    EXPECT_FALSE(early.pressable("clickObj5")) << "hidden until its fly-in";
}

TEST_F(Recipe2Decorating, ANewDecorationReplacesItsCategorysAndClearEmptiesOnlyTheCategoryShown) {
    EXPECT_EQ(t.frameOf("openCatMc"), 1) << "the first category is open and ringed";
    for (int k = 1; k <= 6; ++k) {
        category(k);
        EXPECT_EQ(t.frameOf("openCatMc"), k) << "the ring follows the open category";
        // Two drops in the same category: the place ends on frame 3, the number of the last item,
        // not on 2.
        recipe2::placeDecoration(t, 2);
        recipe2::placeDecoration(t, 3);
        EXPECT_TRUE(t.mc(place(k))->visible()) << k;
        EXPECT_EQ(t.frameOf(place(k)), 3) << k;
    }
    // Checked again after the last category, so a later decoration that removed an earlier one
    // would be noticed.
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(t.mc(place(k))->visible()) << "all six together, " << k;
    for (int k = 1; k <= 6; ++k) {
        category(k);
        ASSERT_TRUE(t.tap("panneldecoMc.clearBut"));
        EXPECT_FALSE(t.mc(place(k))->visible()) << k;
        EXPECT_EQ(t.frameOf(place(k)), 1) << k;
        // The places are emptied in rising order, so the next one must still be full: after
        // clearing 2, place 3 is still visible. There is no place 7, hence the limit.
        if (k < 6) { EXPECT_TRUE(t.mc(place(k + 1))->visible()) << "the next category keeps its decoration"; }
    }
}

TEST_F(Recipe2Decorating, TheLastDecorationOfEveryCategoryGoesOnTheCake) {
    for (int k = 1; k <= 6; ++k) {
        category(k);
        // The sixth item may lie beyond the visible part of the strip. The arrow is pressed just
        // when it does, because it disappears once the strip is at its far end.
        if (!t.pressable("panneldecoMc.decoslideMc.decoMc6")) {
            ASSERT_TRUE(t.tap("panneldecoMc.arrowClip1")) << k;
            t.run(1100);
        }
        recipe2::placeDecoration(t, 6);
        EXPECT_TRUE(t.mc(place(k))->visible()) << k;
        EXPECT_EQ(t.frameOf(place(k)), 6) << k;
        // The dragged copy is back on its resting frame after the drop.
        EXPECT_EQ(t.frameOf("dragMc"), 1) << k;
    }
}

TEST_F(Recipe2Decorating, ADecorationDroppedBesideTheCakeIsLost) {
    // The finish button serves as a drop position away from the cake. Category 1 is open from the
    // start, so place 1 is the one that must stay bare.
    ASSERT_TRUE(t.drag("panneldecoMc.decoslideMc.decoMc1", "finishBut", 4));
    EXPECT_FALSE(t.mc(place(1))->visible());
    EXPECT_EQ(t.frameOf("dragMc"), 1);
}

TEST_F(Recipe2Decorating, TheArrowsScrollTheStripAndTheCategoryShownKeepsItsPlace) {
    ASSERT_TRUE(t.tap("panneldecoMc.arrowClip1"));
    t.run(1100);
    // The far end depends on the category: y -306 for the first, -117 for the fifth. At that end
    // the onward arrow hides and the way back shows.
    EXPECT_DOUBLE_EQ(t.mc("panneldecoMc.decoslideMc")->y(), -306);
    EXPECT_FALSE(t.mc("panneldecoMc.arrowClip1")->visible());
    EXPECT_TRUE(t.mc("panneldecoMc.arrowClip2")->visible());
    // The category already shown: no jump, the strip stays scrolled.
    category(1);
    EXPECT_DOUBLE_EQ(t.mc("panneldecoMc.decoslideMc")->y(), -306);
    category(5);
    // Changing the category brings the strip back to its top position, y 140, and swaps the arrows
    // again.
    EXPECT_DOUBLE_EQ(t.mc("panneldecoMc.decoslideMc")->y(), 140);
    EXPECT_TRUE(t.mc("panneldecoMc.arrowClip1")->visible());
    EXPECT_FALSE(t.mc("panneldecoMc.arrowClip2")->visible());
    ASSERT_TRUE(t.tap("panneldecoMc.arrowClip1"));
    t.run(1100);
    EXPECT_DOUBLE_EQ(t.mc("panneldecoMc.decoslideMc")->y(), -117);
    ASSERT_TRUE(t.tap("panneldecoMc.arrowClip2"));
    t.run(1100);
    EXPECT_DOUBLE_EQ(t.mc("panneldecoMc.decoslideMc")->y(), 140);
    // A decoration from the far end of the strip: the sixth of category 5.
    ASSERT_TRUE(t.tap("panneldecoMc.arrowClip1"));
    t.run(1100);
    recipe2::placeDecoration(t, 6);
    EXPECT_EQ(t.frameOf(place(5)), 6);
}

} // namespace
} // namespace dulcora::test
