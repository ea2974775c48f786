// The sound bank and its toggles, module by module, on a recording backend.
#include <fstream>

#include "KitFixture.hpp"

namespace dulcora::test {
namespace {

const kit::KitTable& byId(const std::string& id) { return *kit::tableFor(id); }

// --- set-up ------------------------------------------------------------------------------

struct TitleMusicCase {
    std::string module;
    std::string asset;
    double volume;
};

class TitleMusic : public ::testing::TestWithParam<TitleMusicCase> {};

TEST_P(TitleMusic, SetUpEndsTheShellsSoundsAndStartsTheTitleMusic) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    // The shell's scene music from the menu is still on when the module is made.
    w.backend.setDuration("menu.wav", kMusicMs);
    w.stage.sound().addAsset(0, "snd_home", "menu.wav");
    w.stage.sound().play(0, "snd_home", 1000);
    w.go(labelsOf(w.table)[1]);
    w.go(labelsOf(w.table)[0]); // the title entry again: the bank's set-up

    ASSERT_EQ(w.sounding(), std::vector<std::string>{c.asset});
    auto music = w.playingAsset(c.asset);
    EXPECT_DOUBLE_EQ(music->volume, c.volume);
    EXPECT_EQ(music->loopsLeft, 1000);
    EXPECT_EQ(w.module->kit.bank().channel(kit::Channel::Music), music->channel);
}

INSTANTIATE_TEST_SUITE_P(Modules, TitleMusic,
                         ::testing::Values(TitleMusicCase{"recipe1", "bg1", 0.4}, TitleMusicCase{"recipe2", "bg1", 0.8},
                                           TitleMusicCase{"recipe3", "bg", 0.5}),
                         [](const auto& i) { return i.param.module; });

// --- music toggle ------------------------------------------------------------------------

struct MusicToggleCase {
    std::string name;
    std::string module;
    std::string label;
    std::string screenMusic; // the player the screen started
    std::string comesBack;
    double volume;
};

class MusicToggle : public ::testing::TestWithParam<MusicToggleCase> {};

TEST_P(MusicToggle, OffSilencesTheMusicAndOnRestartsTheLabelsMusicFromItsStart) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    w.go(c.label);
    w.module->play(c.screenMusic);
    w.advance(5000);

    w.click(kMusicToggle);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 2);
    EXPECT_TRUE(w.sounding().empty());
    EXPECT_FALSE(w.module->kit.bank().musicOn());
    w.module->play(c.screenMusic); // a music player with music off plays nothing
    EXPECT_TRUE(w.sounding().empty());

    w.click(kMusicToggle);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 1);
    ASSERT_EQ(w.sounding(), std::vector<std::string>{c.comesBack});
    auto music = w.playingAsset(c.comesBack);
    EXPECT_DOUBLE_EQ(music->volume, c.volume);
    EXPECT_EQ(music->loopsLeft, 1000) << "restarted from its beginning";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MusicToggle,
    ::testing::Values(MusicToggleCase{"Recipe1Level2", "recipe1", "Level2", "bg1soundChannel", "bg", 0.4},
                      MusicToggleCase{"Recipe1Final", "recipe1", "final", "bgsoundChannel", "bg1", 0.4},
                      MusicToggleCase{"Recipe1Levelselect", "recipe1", "Levelselect", "bgsoundChannel", "bg1", 0.4},
                      MusicToggleCase{"Recipe2DecoPage", "recipe2", "decoPage", "bg1soundChannel", "bg", 0.8},
                      MusicToggleCase{"Recipe2Page5", "recipe2", "page5", "bgsoundChannel", "bg1", 0.8},
                      MusicToggleCase{"Recipe2FinalPage", "recipe2", "finalPage", "bgsoundChannel", "bg1", 0.8},
                      MusicToggleCase{"Recipe2Shopping", "recipe2", "purchasePage", "bg1soundChannel", "bg", 0.8},
                      MusicToggleCase{"Recipe3Step4WithMusic2", "recipe3", "level4", "bg1soundChannel", "bg", 0.5},
                      MusicToggleCase{"Recipe3DecoWithMusic3", "recipe3", "decoPage", "bg2soundChannel", "bg", 0.5}),
    [](const auto& i) { return i.param.name; });

TEST(MusicToggle, OnlyAPressOnTheInnerPartCountsInRecipes1And2) {
    KitWorld w(kit::recipe1Table());
    w.click(kMusicToggleRim);
    w.click(kEffectsToggle);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 1);
    EXPECT_TRUE(w.isSounding("bg1"));
    w.click(kMusicToggle);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 2);
}

TEST(MusicToggle, TheWholeToggleIsPressableInRecipe3) {
    KitWorld w(kit::recipe3Table());
    w.click(kMusicToggleRim);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 2);
}

// --- effects toggle ----------------------------------------------------------------------

struct EffectsOffCase {
    std::string module;
    std::vector<std::string> play;
    std::vector<std::string> stopped;
    std::vector<std::string> kept;
};

class EffectsOff : public ::testing::TestWithParam<EffectsOffCase> {};

TEST_P(EffectsOff, StopsOnlyTheLastEffectAndTheModulesExtraChannels) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    w.moveTo(kEffectsToggle); // the pointer rests on the toggle: no hover sound at the press
    for (const auto& p : c.play) w.module->play(p);

    w.click(kEffectsToggle);
    EXPECT_EQ(w.mc("snd_mc1")->currentFrame(), 2);
    for (const auto& a : c.stopped) EXPECT_FALSE(w.isSounding(a)) << a;
    for (const auto& a : c.kept) EXPECT_TRUE(w.isSounding(a)) << a;
    EXPECT_TRUE(w.isSounding("bg1")) << "the music goes on";

    // Every effect player is silent now, the hover sound included.
    w.backend.clearHistory();
    for (const auto& e : w.table.sound.effects) w.module->play(e.player);
    w.module->kit.cursor().itemOverFun(w.mc("ctrl"));
    EXPECT_TRUE(w.started().empty());

    // Back on: nothing restarts, the next effect plays.
    w.click(kEffectsToggle);
    EXPECT_TRUE(w.started().empty());
    w.module->play("toy3sound");
    EXPECT_EQ(w.started(), std::vector<std::string>{"toy3"});
}

INSTANTIATE_TEST_SUITE_P(Modules, EffectsOff,
                         ::testing::Values(EffectsOffCase{"recipe1", {"wrongsound", "pointsound"}, {"point"}, {"wrong"}},
                                           EffectsOffCase{"recipe2",
                                                          {"wrongsound", "mixersound", "meltsound", "pointsound"},
                                                          {"point", "mixer", "melt"},
                                                          {"wrong"}}),
                         [](const auto& i) { return i.param.module; });

TEST(SingleToggle, Recipe3sToggleSilencesMusicAndEveryEffectUntilItIsOnAgain) {
    KitWorld w(kit::recipe3Table());
    w.go("level8");
    w.moveTo(kMusicToggle);
    for (const char* p : {"bg1soundChannel", "wrongsound", "timer1sound", "teapoursound", "mixersound", "points_sound"})
        w.module->play(p);
    ASSERT_EQ(w.sounding().size(), 6u) << "points1 took the effect channel over from wrong, which still sounds";

    w.click(kMusicToggle);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 2);
    EXPECT_EQ(w.sounding(), std::vector<std::string>{"wrong"})
        << "the channels stop; an older effect no channel holds plays to its end";
    w.advance(kEffectMs);
    EXPECT_TRUE(w.sounding().empty());

    w.backend.clearHistory();
    for (const auto& e : w.table.sound.effects) w.module->play(e.player);
    for (const auto& m : w.table.sound.music) w.module->play(m.player);
    EXPECT_TRUE(w.started().empty());

    w.click(kMusicToggle);
    EXPECT_EQ(w.started(), std::vector<std::string>{"bg"});
    w.module->play("giftsound");
    EXPECT_TRUE(w.isSounding("gift"));
}

TEST(ExtraChannels, TheArtStopsAChannelByOperation) {
    KitWorld w(kit::recipe2Table());
    w.module->play("mixersound");
    w.module->play("toy3sound");
    w.module->call("stopMixersoundChannel");
    EXPECT_FALSE(w.isSounding("mixer"));
    EXPECT_TRUE(w.isSounding("toy3"));
    EXPECT_FALSE(w.module->hasOp("stopTimesoundChannel")) << "recipe 2 has no oven clock channel";
}

// --- music players -----------------------------------------------------------------------

struct MusicChangeCase {
    std::string module;
    bool effectSurvives;
};

class MusicChange : public ::testing::TestWithParam<MusicChangeCase> {};

TEST_P(MusicChange, Recipe1KeepsASoundingEffectWhileRecipes2And3CutIt) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    w.module->play("toy3sound");
    w.module->play("bg1soundChannel");
    EXPECT_EQ(w.isSounding("toy3"), c.effectSurvives);
    const std::string second = byId(c.module).sound.music[1].asset;
    auto sounding = w.sounding();
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), second), 1);
    EXPECT_EQ(sounding.size(), c.effectSurvives ? 2u : 1u) << "the old music has stopped";
}

INSTANTIATE_TEST_SUITE_P(Modules, MusicChange,
                         ::testing::Values(MusicChangeCase{"recipe1", true}, MusicChangeCase{"recipe2", false},
                                           MusicChangeCase{"recipe3", false}),
                         [](const auto& i) { return i.param.module; });

// --- the art's side ----------------------------------------------------------------------

class ModuleSounds : public ::testing::TestWithParam<std::string> {};

// The sound recipes in the module's asset folder are the art's side of the table: a player
// whose asset has no recipe would be a silent player in the built game.
TEST_P(ModuleSounds, EveryAssetOfTheTableHasASoundRecipe) {
    const std::filesystem::path dir =
        std::filesystem::path(DULCORA_SOURCE_DIR) / "assets" / "recipes" / GetParam() / "sounds";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no sounds for " << GetParam() << " yet";
    for (const auto& id : kit::soundAssets(kit::tableFor(GetParam())->sound))
        EXPECT_TRUE(std::filesystem::exists(dir / (id + ".json"))) << id;
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleSounds, ::testing::Values("recipe1", "recipe2", "recipe3"));

} // namespace
} // namespace dulcora::test
