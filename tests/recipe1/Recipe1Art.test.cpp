// What recipe 1's code and the other screens rely on in the art: the six labelled screens,
// the clips each screen names, the shared clips kept above every screen's own art, the tool
// cursor's frames, the one-shot stars, the random look, and a sound for every player.
#include <filesystem>
#include <set>

#include "Recipe1Harness.hpp"
#include "recipe_kit/KitTables.hpp"
#include "recipes/KitFiles.hpp"
#include "recipes/recipe1/TitleSelect.hpp"

namespace dulcora::test {

namespace {

const char* const kLabels[] = {"startpage", "Levelselect", "Level1", "Level2", "Level3", "final"};

// Builds a symbol of the library on its own, as a fresh clip on the stage.
ClipPtr build(Recipe1Harness& h, const std::string& symbol) {
    auto c = h.library->instantiate(h.stage, symbol, 7, h.module);
    if (c) h.stage.root()->addChild(c);
    return c;
}

} // namespace

TEST(Recipe1Art, MainClipHasTheSixScreensInOrder) {
    Recipe1Harness h;
    h.start();
    const auto& main = h.module->main();
    EXPECT_EQ(main->totalFrames(), 6);
    for (int f = 1; f <= 6; ++f) EXPECT_EQ(main->frameOfLabel(kLabels[f - 1]), f) << kLabels[f - 1];
}

// The clips each screen's code names, on that screen's frame.
struct ScreenClips {
    const char* label;
    std::vector<std::string> paths;
};

class Recipe1ScreenClips : public ::testing::TestWithParam<ScreenClips> {};

TEST_P(Recipe1ScreenClips, AreThereWhenTheScreenIsShown) {
    Recipe1Harness h;
    h.start();
    h.module->main()->gotoAndStop(GetParam().label);
    for (const auto& p : GetParam().paths) EXPECT_TRUE(h.mc(p)) << p;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Recipe1ScreenClips,
    ::testing::Values(
        ScreenClips{"startpage",
                    {"title", "mod2", "cakeMc1", "playBtn", "sst_Mc", "str_Mc1", "w_Mc", "newmenu", "snd_mc.snd1_mc",
                     "snd_mc1.snd1_mc1", "dragMc.hitMc"}},
        ScreenClips{"Levelselect", {"lev1.comp_Mc", "lev2.comp_Mc", "lev3.comp_Mc", "str_Mc", "w_Mc", "newmenu"}},
        // the finished-cake screen gathers its picture into mclip as it opens
        ScreenClips{"final",
                    {"mclip.bgMc", "mclip.mod3", "replayBut", "saveBut", "printBut", "bubMc1", "sst_Mc", "w_Mc"}}),
    [](const ::testing::TestParamInfo<ScreenClips>& i) { return std::string(i.param.label); });

// Each screen's layers lie on top of the main clip's own; the cover, the tool and the
// controls must still be drawn over them, in this order.
TEST(Recipe1Art, SharedClipsLieAboveEveryScreensArt) {
    Recipe1Harness h;
    h.start();
    const auto& main = h.module->main();
    for (const char* label : kLabels) {
        main->gotoAndStop(label);
        const auto& kids = main->children();
        ASSERT_GE(kids.size(), kRecipe1SharedClips.size()) << label;
        std::size_t top = kids.size() - kRecipe1SharedClips.size();
        for (std::size_t i = 0; i < kRecipe1SharedClips.size(); ++i)
            EXPECT_EQ(kids[top + i]->name(), kRecipe1SharedClips[i]) << label;
    }
}

TEST(Recipe1Art, CoverIsFreshOnEveryScreenAndTheControlsAreNot) {
    Recipe1Harness h;
    h.start();
    auto firstCover = h.mc("w_Mc");
    auto toggle = h.mc("snd_mc");
    auto tool = h.mc("dragMc");
    h.module->main()->gotoAndStop("Levelselect");
    EXPECT_NE(h.mc("w_Mc"), firstCover) << "each screen dissolves a cover of its own";
    EXPECT_EQ(h.mc("snd_mc"), toggle) << "the toggles keep their state across screens";
    EXPECT_EQ(h.mc("dragMc"), tool) << "one tool cursor follows the pointer for the whole module";
}

// Item aN is held at frame N + 27, variant n of category k at 50 + 6(k - 1) + n; each shows
// the thing in hand around the pointer, and every frame keeps the hot spot.
TEST(Recipe1Art, ToolCursorHoldsEveryGoodsItemAndDecoration) {
    Recipe1Harness h;
    h.start();
    auto drag = h.mc("dragMc");
    ASSERT_GE(drag->totalFrames(), 89);
    EXPECT_FALSE(drag->mouseEnabled()) << "the tool in hand must not catch the presses meant for the shelves";
    std::vector<int> held;
    for (int f = 28; f <= 49; ++f) held.push_back(f);
    for (int f = 51; f <= 80; ++f) held.push_back(f);
    for (int f : held) {
        drag->gotoAndStop(f);
        ASSERT_TRUE(drag->child("hitMc")) << f;
        Rect b = drag->localBounds();
        EXPECT_GE(std::max(b.w, b.h), 40) << "frame " << f;
        EXPECT_GE(std::min(b.w, b.h), 20) << "frame " << f;
        EXPECT_TRUE(b.x < 0 && b.right() > 0 && b.y < 0 && b.bottom() > 0)
            << "frame " << f << " is not around the pointer";
    }
    drag->gotoAndStop(1);
    Rect hot = drag->child("hitMc")->localBounds();
    EXPECT_LE(hot.w, 20);
    EXPECT_NEAR(hot.x + hot.w / 2, 0, 1);
    EXPECT_NEAR(hot.y + hot.h / 2, 0, 1);
}

TEST(Recipe1Art, OneShotStarsPlayOnceAndRestOnFrameOne) {
    Recipe1Harness h;
    h.start();
    auto stars = build(h, "r1Stars");
    ASSERT_TRUE(stars);
    h.runFrames(3);
    EXPECT_EQ(stars->currentFrame(), 1) << "stays on frame 1 until started";
    EXPECT_TRUE(stars->localBounds().empty()) << "shows nothing at rest";
    stars->play();
    h.runFrames(stars->totalFrames() + 5);
    EXPECT_EQ(stars->currentFrame(), 1);
    EXPECT_FALSE(stars->playing());
}

// The random-look clip picks one of its five looks when it is first shown, and keeps it.
TEST(Recipe1Art, RandomLookShowsEachOfItsFiveFramesAndStays) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Recipe1Harness h(seed);
        h.start();
        auto look = build(h, "r1Cupcake");
        ASSERT_TRUE(look);
        int f = look->currentFrame();
        ASSERT_GE(f, 1);
        ASSERT_LE(f, 5);
        h.runFrames(10);
        EXPECT_EQ(look->currentFrame(), f);
        seen.insert(f);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Recipe1Art, LevelButtonHasFiveLooksAndItsMarkOnEach) {
    Recipe1Harness h;
    h.start();
    auto lev = build(h, "r1LevBtn");
    ASSERT_EQ(lev->totalFrames(), 5);
    for (int f = 1; f <= 5; ++f) {
        lev->gotoAndStop(f);
        EXPECT_TRUE(lev->child("comp_Mc")) << f;
        Rect b = lev->localBounds();
        EXPECT_GE(b.w, 64) << f;
        EXPECT_GE(b.h, 64) << f;
    }
}

TEST(Recipe1Art, SoundTogglesHaveTwoFramesAndTheirPressableParts) {
    Recipe1Harness h;
    h.start();
    h.run(1000); // the cover has dissolved
    for (auto [toggle, part] : {std::pair{"snd_mc", "snd1_mc"}, std::pair{"snd_mc1", "snd1_mc1"}}) {
        auto t = h.mc(toggle);
        EXPECT_EQ(t->totalFrames(), 2) << toggle;
        EXPECT_EQ(t->currentFrame(), 1) << toggle;
        auto p = h.pointFor(t->child(part));
        EXPECT_TRUE(p) << part << " takes no press";
    }
}

TEST(Recipe1Art, FinalBubbleRestsEmptyUntilItsFrame15) {
    Recipe1Harness h;
    h.start();
    auto bubble = build(h, "r1FinalBubble");
    ASSERT_TRUE(bubble);
    h.runFrames(20);
    EXPECT_EQ(bubble->currentFrame(), 1);
    EXPECT_TRUE(bubble->localBounds().empty());
    bubble->gotoAndStop(15);
    EXPECT_FALSE(bubble->localBounds().empty());
}

TEST(Recipe1Art, EveryPlayersAssetHasItsSoundFile) {
    Recipe1Harness h;
    h.start();
    const auto& sounds = h.library->sounds();
    for (const auto& id : kit::soundAssets(requireKitTable("recipe1").sound)) {
        auto it = sounds.find(id);
        ASSERT_NE(it, sounds.end()) << id;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(DULCORA_RECIPE1_DATA) / it->second)) << it->second;
    }
}

} // namespace dulcora::test

namespace dulcora::test {

// Every ingredient set of the cooking level stands wholly on the stage, clear of its edges.
TEST(Recipe1Art, EveryIngredientSetStandsClearOfTheStageEdges) {
    Recipe1Harness h;
    h.start();
    h.module->main()->gotoAndStop("Level2");
    ClipPtr items = h.mc("itemsMc");
    ASSERT_TRUE(items);
    for (int set = 1; set <= 15; ++set) {
        items->gotoAndStop(set);
        for (const ClipPtr& item : items->children()) {
            const Rect b = item->stageBounds();
            if (b.x + b.w <= 0 || b.x >= 800) continue; // parked off the stage until it slides in
            EXPECT_GE(b.x, 10) << "set " << set << " " << item->name();
            EXPECT_LE(b.x + b.w, 790) << "set " << set << " " << item->name();
        }
    }
}

} // namespace dulcora::test
