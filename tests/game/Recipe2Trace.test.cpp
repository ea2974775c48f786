// Recipe 2 played from its title to the finished cake, the way a child who acts as soon as
// each thing can be pressed plays it, with a few detours (the music toggle, a wrong item in
// the bag, a pack dropped beside the bowl, the strip's arrows, the clear button), compared
// line by line with its golden trace.
#include <gtest/gtest.h>

#include "../recipe2/Recipe2PlayThrough.hpp"
#include "ModuleTrace.hpp"

namespace dulcora::test {
namespace {

TEST(Recipe2Trace, FromTheTitleToTheFinishedCake) {
    ModuleTrace t("recipe2");
    t.start();
    ASSERT_TRUE(recipe2::waitReady(t, "playbut", 6000));
    t.say("music off and on");
    ASSERT_TRUE(t.tap("snd_mc.snd1_mc"));
    t.run(500);
    ASSERT_TRUE(t.tap("snd_mc.snd1_mc"));
    recipe2::titleToShop(t);

    t.run(9000);
    t.say("a wrong item into the bag");
    ASSERT_TRUE(t.tap("bgClip.glassMc10"));
    t.run(600);
    ASSERT_TRUE(t.drag("bgClip.wrongItem1", "bgClip.bagMc.hitMc", 4));
    t.run(1000);
    for (int n = 1; n <= 9; ++n) recipe2::buy(t, n);
    ASSERT_TRUE(recipe2::waitReady(t, "arrowMc01.nn02", 3000));
    ASSERT_TRUE(t.tap("arrowMc01.nn02"));
    ASSERT_TRUE(recipe2::waitLabel(t, "page1", 3000));

    recipe2::step1(t);
    ASSERT_TRUE(recipe2::waitReady(t, "pack001"));
    t.say("a pack beside the bowl");
    ASSERT_TRUE(t.drag("pack001", "modelmc", 4));
    recipe2::step2(t);
    recipe2::bowlStep(t, "fullbowlMc", {"set01", "set02", "set03"}, "page4");
    recipe2::bowlStep(t, "fullbowlMc1", {"set011", "set011", "set011", "set011", "set012", "set013", "set014"},
                      "page5");
    recipe2::step5(t);
    recipe2::bowlStep(t, "sfullbowlMc", {"sset01", "sset02", "sset03"}, "page7");
    recipe2::bowlStep(t, "zfullbowlMc", {"zset01", "zset02", "zset03"}, "page8");
    recipe2::step8(t);

    ASSERT_TRUE(recipe2::waitReady(t, "clickObj5", 5000));
    ASSERT_TRUE(recipe2::waitReady(t, "panneldecoMc.arrowClip1", 3000));
    t.say("the strip down and up, a ribbon on and cleared");
    ASSERT_TRUE(t.tap("panneldecoMc.arrowClip1"));
    t.run(1100);
    ASSERT_TRUE(t.tap("panneldecoMc.arrowClip2"));
    t.run(1100);
    ASSERT_TRUE(t.tap("clickObj6"));
    t.run(1100);
    recipe2::placeDecoration(t, 2);
    t.run(800);
    ASSERT_TRUE(t.tap("panneldecoMc.clearBut"));
    recipe2::decorate(t);

    t.run(1200);
    t.say("replay");
    ASSERT_TRUE(t.tap("replaybtn"));
    EXPECT_TRUE(t.host.completed);
    t.expectGolden();
}

} // namespace
} // namespace dulcora::test
