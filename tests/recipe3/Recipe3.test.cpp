// Recipe 3's screens played on the real art: the hub's unlocking and adverts, the shopping's
// wishes, and the cooking steps' rules that a child can get wrong.
#include "Stage3Rig.hpp"

#include <fstream>
#include <iterator>
#include <map>

using namespace dulcora;
using namespace dulcora::test;

namespace {

// Buys the nine foods in order, sliding the shelf when the next one is out of sight.
void shopAll(Stage3Rig& r) {
    for (int i = 1; i <= 9; ++i) {
        const std::string food = "purchaseBg.foodMc_" + std::to_string(i);
        ASSERT_TRUE(r.until([&] { return r.module->purchaseCount == i - 1 && !r.mc("tralleyMc.starEff")->playing(); }))
            << food;
        if (!r.pressable(food)) {
            ASSERT_TRUE(r.tap("bgArrow"));
            r.frames(35);
        }
        ASSERT_TRUE(r.drag(food, "tralleyMc")) << food;
        r.frames(2);
    }
}

bool offered(Stage3Rig& r, const std::string& path) { return r.frame(path) == 4 && r.pressable(path); }

} // namespace

TEST(Recipe3Hub, StagesOpenInTurnAndTheSecondAndThirdEntriesAskForAnAdvert) {
    Stage3Rig r;
    r.toHub();
    EXPECT_EQ(r.module->addnr, 1);
    EXPECT_EQ(r.host.count("goAds()"), 0);
    EXPECT_EQ(r.frame("iconMc1"), 1);
    EXPECT_EQ(r.frame("iconMc2"), 2);
    EXPECT_FALSE(r.pressable("iconMc2"));
    EXPECT_TRUE(r.sounded("introsud"));

    // Leaving the shopping by its hub button: only icon 1 is open again.
    r.openStage(1);
    EXPECT_EQ(r.label(), kR3Shop);
    ASSERT_TRUE(r.tap("menuBut"));
    ASSERT_TRUE(r.until([&] { return r.label() == kR3Hub; }));
    EXPECT_EQ(r.host.count("goAds()"), 1);
    EXPECT_EQ(r.module->selectNo1, 0);
    r.frames(40);
    EXPECT_EQ(r.frame("iconMc1"), 1);
    EXPECT_EQ(r.frame("iconMc2"), 2);

    r.openStage(1);
    shopAll(r);
    ASSERT_TRUE(r.until([&] { return r.pressable("pannelClip1.nextBut2"); }, 4000));
    ASSERT_TRUE(r.tap("pannelClip1.nextBut2"));
    ASSERT_TRUE(r.until([&] { return r.label() == kR3Hub; }));
    r.frames(40);
    EXPECT_EQ(r.host.count("goAds()"), 2);
    EXPECT_EQ(r.frame("iconMc1"), 3);
    EXPECT_FALSE(r.pressable("iconMc1")); // done stages ignore the pointer
    EXPECT_EQ(r.frame("iconMc2"), 1);

    // Stage 2 left half-way: back at the hub with stage 2 still open, and no fourth advert.
    r.openStage(2);
    EXPECT_EQ(r.label(), "level2");
    ASSERT_TRUE(r.tap("menuBut"));
    ASSERT_TRUE(r.until([&] { return r.label() == kR3Hub; }));
    r.frames(40);
    EXPECT_EQ(r.host.count("goAds()"), 2);
    EXPECT_EQ(r.frame("iconMc2"), 1);
    EXPECT_EQ(r.frame("iconMc3"), 2);
}

TEST(Recipe3Shopping, WishesComeInOrderAndWrongDropsAreMarked) {
    Stage3Rig r;
    r.toHub();
    r.openStage(1);
    EXPECT_EQ(r.frame("dreamClip1"), 1);
    EXPECT_EQ(r.frame("purchaseBg.foodMc_1"), 3);

    // The wanted food dropped beside the trolley goes back highlighted, silently.
    r.clearSounds();
    ASSERT_TRUE(r.drag("purchaseBg.foodMc_1", "bgArrow"));
    EXPECT_EQ(r.frame("purchaseBg.foodMc_1"), 3);
    EXPECT_FALSE(r.sounded("wrong"));
    // Another food is wrong wherever it is released.
    ASSERT_TRUE(r.drag("purchaseBg.foodMc_5", "bgArrow"));
    EXPECT_TRUE(r.sounded("wrong"));
    EXPECT_GT(r.frame("wrongMc"), 1);
    EXPECT_EQ(r.frame("purchaseBg.foodMc_5"), 1);
    // A distractor is wrong only on the trolley.
    r.clearSounds();
    ASSERT_TRUE(r.drag("purchaseBg.wrongitem_1", "bgArrow"));
    EXPECT_FALSE(r.sounded("wrong"));
    ASSERT_TRUE(r.drag("purchaseBg.wrongitem_1", "tralleyMc"));
    EXPECT_TRUE(r.sounded("wrong"));
    EXPECT_EQ(r.module->purchaseCount, 0);

    shopAll(r);
    ASSERT_TRUE(r.until([&] { return r.module->purchaseCount == 9; }));
    EXPECT_FALSE(r.mc("bgArrow")->visible());
    EXPECT_FALSE(r.mc("purchaseBg.foodMc_1")->mouseEnabled()); // bought foods stay bought
    r.frames(20);
    EXPECT_FALSE(r.mc("pannelClip1")->visible());
    ASSERT_TRUE(r.until([&] { return r.mc("pannelClip1")->visible(); }, 1500));
    EXPECT_EQ(r.frame("backgroundMc"), 3);
}

TEST(Recipe3Shopping, LeavingRightAfterTheNinthPurchaseKeepsThePanelAway) {
    Stage3Rig r;
    r.toHub();
    r.openStage(1);
    shopAll(r);
    ASSERT_TRUE(r.until([&] { return r.module->purchaseCount == 9; }));
    ASSERT_TRUE(r.tap("menuBut"));
    r.frames(120);
    EXPECT_EQ(r.label(), kR3Hub);
    EXPECT_EQ(r.module->selectNo1, 0);
    EXPECT_FALSE(r.sounded("gift"));
}

TEST(Recipe3Blender, AMissOffersTheSameIngredientAndTheSwitchStopsTheNoiseAtOnce) {
    Stage3Rig r;
    r.start();
    r.show("level2");
    ASSERT_TRUE(r.until([&] { return offered(r, "itemMc1"); }));
    ASSERT_TRUE(r.drag("itemMc1", "itemMc4"));
    EXPECT_EQ(r.frame("itemMc1"), 4);
    EXPECT_EQ(r.frame("mainItem1"), 1);
    EXPECT_TRUE(r.stage.pointerVisible());

    for (int i = 1; i <= 4; ++i) {
        const std::string item = "itemMc" + std::to_string(i);
        ASSERT_TRUE(r.until([&] { return offered(r, item); })) << item;
        ASSERT_TRUE(r.drag(item, "mainItem1"));
        if (i == 1) {
            r.frames(3); // while the jug plays nothing is offered
            EXPECT_FALSE(offered(r, "itemMc2"));
        }
    }
    EXPECT_EQ(r.frame("mainItem1"), 134);
    ASSERT_TRUE(r.tap("arrowMc1.hitMc1"));
    EXPECT_EQ(r.frame("mainItem1.blender.mc.onMc1"), 2);
    ASSERT_TRUE(r.until([&] { return r.frame("mainItem1") == 232; }));
    EXPECT_TRUE(r.playing("mixer"));
    ASSERT_TRUE(r.tap("arrowMc1.hitMc1"));
    EXPECT_FALSE(r.playing("mixer"));
    EXPECT_EQ(r.frame("mixsudCtrl"), 1);
    ASSERT_TRUE(r.until([&] { return r.label() == "level3"; }, 8000));
}

TEST(Recipe3Steps, LeavingDuringTheCheerSilencesItsTimeout) {
    Stage3Rig r;
    r.start();
    r.show("level5");
    ASSERT_TRUE(r.until([&] { return offered(r, "spoonMc"); }));
    ASSERT_TRUE(r.drag("spoonMc", "bowlMc1"));
    ASSERT_TRUE(r.until([&] { return r.frame("dragMc") == 46; }));
    r.releaseOver("spoonMc"); // the full spoon stays in hand away from the second bowl
    EXPECT_EQ(r.frame("dragMc"), 46);
    EXPECT_FALSE(r.stage.pointerVisible());
    r.releaseOver("bowlMc2");
    ASSERT_TRUE(r.until([&] { return r.frame("dreamMc1") == 2; }));
    r.module->selectNo2 = 1; // as after an earlier visit that finished the stage
    ASSERT_TRUE(r.tap("menuBut"));
    EXPECT_EQ(r.module->selectNo2, 0) << "leaving a step for the hub undoes the stage";
    r.frames(200);
    EXPECT_EQ(r.label(), kR3Hub);
}

// The hub cover takes a while to close; a step's timeout due before it has closed must not act.
TEST(Recipe3Steps, LeavingForTheHubVoidsATurnDueBeforeTheCoverCloses) {
    Stage3Rig r;
    r.start();
    r.show("level6");
    ASSERT_TRUE(r.until([&] { return offered(r, "paintMc1"); }));
    ASSERT_TRUE(r.drag("paintMc1", "bowlMc"));
    r.clearSounds();
    ASSERT_TRUE(r.until([&] { return r.sounded("effect2"); })); // the bowl flies out; the next turn is 1 s away
    ASSERT_TRUE(r.tap("menuBut"));
    r.clearSounds();
    r.frames(36);
    EXPECT_EQ(r.label(), "level6") << "the cover is still closing";
    EXPECT_FALSE(r.sounded("clap1"));
    EXPECT_NE(r.frame("paintMc2"), 4) << "the next colour is not offered";
    r.frames(60);
    EXPECT_EQ(r.label(), kR3Hub);
}

// The box holds three eggs: with the third in hand, another press on it gives nothing.
TEST(Recipe3Eggs, TheEggBoxGivesThreeEggsAndNoMore) {
    Stage3Rig r;
    r.start();
    r.show("level3");
    for (int egg = 1; egg <= 2; ++egg) {
        ASSERT_TRUE(r.until([&] { return r.frame("foodMc1") == egg && r.pressable("foodMc1"); }, 9000)) << egg;
        ASSERT_TRUE(r.drag("foodMc1", "mainItem2"));
    }
    ASSERT_TRUE(r.until([&] { return r.frame("foodMc1") == 3 && r.pressable("foodMc1"); }, 9000));
    auto box = r.pointFor("foodMc1");
    r.down(*box);
    ASSERT_EQ(r.frame("dragMc"), 38) << "the third egg";
    ASSERT_EQ(r.frame("foodMc1"), 4);
    r.down(*box);
    EXPECT_EQ(r.frame("foodMc1"), 4);
    EXPECT_EQ(r.frame("dragMc"), 38) << "nothing more comes out of the empty box";
    r.releaseOver("mainItem2");
}

TEST(Recipe3Baking, SkippingMidBakeStopsTheTickingAndABakedPanIsTakenOnce) {
    Stage3Rig r;
    r.start();
    r.show("level8");
    auto pressHint = [&](int hintFrame) {
        ASSERT_TRUE(r.until([&] { return r.frame("arrowMc1") == hintFrame && r.pressable("arrowMc1.hitMc1"); }, 9000))
            << hintFrame;
        ASSERT_TRUE(r.tap("arrowMc1.hitMc1"));
    };
    for (int n = 1; n <= 2; ++n) {
        pressHint(n == 1 ? 12 : 20);
        const std::string pan = "cakePan" + std::to_string(n);
        ASSERT_TRUE(r.until([&] { return r.frame("arrowMc1") == 13 && r.pressable(pan); }));
        auto p = r.pointFor(pan);
        r.down(*p);
        r.up(*p); // released away from the oven: the pan stays in hand
        EXPECT_EQ(r.frame("dragMc"), 60 + n);
        r.releaseOver("arrowMc1.hitMc1");
        pressHint(15);
        if (n == 2) break;
        pressHint(21);
        ASSERT_TRUE(r.until([&] { return r.frame("arrowMc1") == 19; }));
        ASSERT_TRUE(r.tap("ovenMc.panbake"));
        EXPECT_EQ(r.frame("dragMc"), 68);
        EXPECT_FALSE(r.mc("ovenMc.panbake")->buttonMode());
        r.releaseOver("bakeMc");
    }
    ASSERT_TRUE(r.mc("skipBut")->visible());
    EXPECT_TRUE(r.playing("timerSud"));
    ASSERT_TRUE(r.tap("skipBut"));
    EXPECT_FALSE(r.playing("timerSud"));
    EXPECT_EQ(r.label(), "level9");
    EXPECT_EQ(r.module->cakeCount, 2);
}

TEST(Recipe3Stacking, CreamGrowsOneFramePerMoveOnlyOverAPlacedLayer) {
    Stage3Rig r;
    r.start();
    r.show("level9");
    ASSERT_TRUE(r.until([&] { return r.frame("cake_1") == 3 && r.pressable("cake_1"); }));
    ASSERT_TRUE(r.drag("cake_1", "cake_2")); // beside the stand: back it goes
    EXPECT_EQ(r.frame("cake_1"), 3);
    EXPECT_FALSE(r.mc("mainCakeMc.creamClip1")->visible());
    ASSERT_TRUE(r.drag("cake_1", "mainCakeMc.creamClip1"));
    EXPECT_EQ(r.frame("mainCakeMc.creamClip1"), 1);
    ASSERT_TRUE(r.tap("arrowMc1.hitMc1"));
    ASSERT_TRUE(r.until([&] { return r.frame("dragMc") == 84; }));
    Point on = r.centre("mainCakeMc.creamClip1");
    for (int k = 0; k < 10; ++k) r.move({on.x + (k % 2), on.y});
    EXPECT_EQ(r.frame("mainCakeMc.cream1"), 11);
    r.move({100, 100}); // away from the layer
    EXPECT_EQ(r.frame("mainCakeMc.cream1"), 11);
    for (int k = 0; k < 80; ++k) r.move({on.x + (k % 2), on.y});
    EXPECT_EQ(r.module->creamCount, 2);
    EXPECT_EQ(r.frame("dragMc"), 1);
    EXPECT_EQ(r.frame("cake_2"), 3);
    // The tool steps aside over the menu button on this screen.
    r.down(*r.pointFor("cake_2"));
    r.move(r.centre("newmenu"));
    EXPECT_FALSE(r.mc("dragMc")->visible());
    EXPECT_TRUE(r.stage.pointerVisible());
    r.move({300, 300});
    EXPECT_TRUE(r.mc("dragMc")->visible());
    EXPECT_FALSE(r.stage.pointerVisible());
}

TEST(Recipe3Cutting, ACutNeedsAPressTheStartTheEndAndOneMoreMoveOverTheEnd) {
    Stage3Rig r;
    r.start();
    r.show("level10");
    ASSERT_TRUE(r.until([&] { return r.frame("knifeMc1") == 3 && r.pressable("knifeMc1"); }));
    ASSERT_TRUE(r.tap("knifeMc1"));
    ASSERT_EQ(r.frame("dragMc"), 85);
    EXPECT_FALSE(r.module->drawing2); // taking the knife does not arm a stroke
    Point start = r.centre("lineMc.arrowhit1");
    Point end = r.centre("lineMc.arrowhit4");
    // Not armed: touching the start counts for nothing.
    r.move(start);
    r.move(end);
    r.move(end);
    EXPECT_EQ(r.frame("mainCake2"), 1);
    // Armed, but the end first: nothing.
    r.down(end);
    r.move(end);
    EXPECT_EQ(r.module->starthit2, 0);
    r.up(end);
    // Armed, start, end: waiting for one more move over the end.
    r.down(start);
    r.move(start);
    r.move(end);
    EXPECT_EQ(r.module->starthit2, 2);
    EXPECT_EQ(r.frame("mainCake2"), 1);
    r.move({end.x, end.y + 1});
    EXPECT_GT(r.frame("mainCake2"), 1);
    EXPECT_EQ(r.frame("lineMc"), 2);
    EXPECT_FALSE(r.module->drawing2);
    r.up(end);
}

TEST(Recipe3Decorating, ADecorationReplacesItsSetsChoiceAndClearEmptiesOnlyTheSetShown) {
    Stage3Rig r;
    r.start();
    r.show(kR3Deco, 80);
    ASSERT_TRUE(r.drag("panneldecoMc.decoslideMc.decoMc2", "bgMc.mainCake"));
    EXPECT_EQ(r.frame("bgMc.mainCake.decoClip1"), 2);
    ASSERT_TRUE(r.drag("panneldecoMc.decoslideMc.decoMc3", "bgMc.mainCake"));
    EXPECT_EQ(r.frame("bgMc.mainCake.decoClip1"), 3);
    ASSERT_TRUE(r.tap("clickObj2"));
    r.frames(35);
    ASSERT_TRUE(r.drag("panneldecoMc.decoMc5", "bgMc.mainCake"));
    EXPECT_EQ(r.frame("bgMc.mainCake.decoClip2"), 5);
    ASSERT_TRUE(r.drag("panneldecoMc.decoMc1", "clickObj4")); // off the cake: dropped
    EXPECT_EQ(r.frame("bgMc.mainCake.decoClip2"), 5);
    ASSERT_TRUE(r.tap("panneldecoMc.clearBut"));
    EXPECT_EQ(r.mc("bgMc.mainCake.decoClip2")->currentLabel(), std::optional<std::string>("end"));
    EXPECT_EQ(r.frame("bgMc.mainCake.decoClip1"), 3);
    // The strip's arrows move only on set 1.
    ASSERT_TRUE(r.tap("clickObj1"));
    r.frames(35);
    ASSERT_TRUE(r.tap("panneldecoMc.arrowClip2"));
    r.frames(35);
    EXPECT_DOUBLE_EQ(r.mc("panneldecoMc.decoslideMc")->y(), -235);
    EXPECT_TRUE(r.mc("panneldecoMc.arrowClip1")->visible());
}

TEST(Recipe3Decorating, EveryDecorationOfTheLastSetGoesOnTheCake) {
    Stage3Rig r;
    r.start();
    r.show(kR3Deco, 80);
    ASSERT_TRUE(r.tap("clickObj5"));
    r.frames(35);
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(r.drag("panneldecoMc.decoMc" + std::to_string(k), "bgMc.mainCake")) << k;
        EXPECT_EQ(r.frame("bgMc.mainCake.decoClip5"), k);
        EXPECT_EQ(r.frame("dragMc"), 1);
    }
}

TEST(Recipe3Art, EveryPlayerHasASoundOfItsOwnAndEveryToolFrameShowsATool) {
    Stage3Rig r;
    r.start();
    EXPECT_TRUE(r.module->kit().bank().missingAssets().empty());
    // No two sound ids share one sound.
    std::map<std::string, std::string> byContent;
    for (const auto& asset : kit::soundAssets(r.module->kit().table().sound)) {
        std::ifstream in(std::string(DULCORA_RECIPE3_DATA) + "/sounds/" + asset + ".wav", std::ios::binary);
        ASSERT_TRUE(in) << asset;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto [it, fresh] = byContent.emplace(bytes, asset);
        EXPECT_TRUE(fresh) << asset << " sounds the same as " << it->second;
    }
    // Frames 82 and 83 hold no tool; every other frame shows something bigger than the hot spot.
    auto drag = r.mc("dragMc");
    ASSERT_GE(drag->totalFrames(), 110);
    for (int f = 2; f <= 110; ++f) {
        if (f == 82 || f == 83) continue;
        drag->gotoAndStop(f);
        const Rect b = drag->stageBounds();
        EXPECT_GT(b.w * b.h, 900) << "tool frame " << f;
    }
}
