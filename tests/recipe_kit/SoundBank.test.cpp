// The sound bank and its toggles, module by module, on a recording backend.
#include <fstream>

#include "KitFixture.hpp"

namespace dulcora::test {
namespace {

// --- set-up ------------------------------------------------------------------------------

struct TitleMusicCase {
    std::string module;
    std::string asset;
    double volume;
};

class TitleMusic : public ::testing::TestWithParam<TitleMusicCase> {};

// The shell's music must be gone and the title music must be the one sound left, at the case's
// volume and with all its loops still to play.
TEST_P(TitleMusic, SetUpEndsTheShellsSoundsAndStartsTheTitleMusic) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    // The shell's scene music from the menu is still on when the module is made.
    w.backend.setDuration("menu.wav", kMusicMs);
    w.stage.sound().addAsset(0, "snd_home", "menu.wav");
    w.stage.sound().play(0, "snd_home", 1000);
    // Stepping off to the second label makes the next line a real change of frame, so the title's
    // entry runs anew.
    w.go(labelsOf(w.table)[1]);
    w.go(labelsOf(w.table)[0]); // the title entry again: the bank's set-up

    // Comparing the whole list proves both halves at once: the shell's music is off and the title
    // music is on. It is an ASSERT because music is dereferenced right after.
    ASSERT_EQ(w.sounding(), std::vector<std::string>{c.asset});
    auto music = w.playingAsset(c.asset);
    EXPECT_DOUBLE_EQ(music->volume, c.volume);
    EXPECT_EQ(music->loopsLeft, 1000);
    // The channel the bank keeps for music must be the one that really sounds, or stopping it
    // through the bank would miss the music.
    EXPECT_EQ(w.module->kit.bank().channel(kit::kMusicChannel), music->channel);
}

INSTANTIATE_TEST_SUITE_P(Modules, TitleMusic,
                         ::testing::Values(TitleMusicCase{"calm", "bg1", 0.4}, TitleMusicCase{"busy", "bg1", 0.8},
                                           TitleMusicCase{"single", "bg", 0.5}),
                         [](const auto& i) { return i.param.module; });

// --- music toggle ------------------------------------------------------------------------

struct MusicToggleCase {
    std::string name;
    std::string module;
    std::string label;
    std::string screenMusic; // the player the screen started
    // The asset that sounds after the second press. It goes by the label, not by the player used
    // before: in the single table bg1soundChannel and bg2soundChannel are both followed by bg.
    std::string comesBack;
    double volume;
};

class MusicToggle : public ::testing::TestWithParam<MusicToggleCase> {};

// Frame 1 of the toggle clip means on and frame 2 off. The off state has to hold for new requests
// too, so the same player is called again while off and must stay silent.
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
    ::testing::Values(MusicToggleCase{"CalmLevel2", "calm", "Level2", "bg1soundChannel", "bg", 0.4},
                      MusicToggleCase{"CalmFinal", "calm", "final", "bgsoundChannel", "bg1", 0.4},
                      MusicToggleCase{"CalmLevelselect", "calm", "Levelselect", "bgsoundChannel", "bg1", 0.4},
                      MusicToggleCase{"BusyDecoPage", "busy", "decoPage", "bg1soundChannel", "bg", 0.8},
                      MusicToggleCase{"BusyPage5", "busy", "page5", "bgsoundChannel", "bg1", 0.8},
                      MusicToggleCase{"BusyFinalPage", "busy", "finalPage", "bgsoundChannel", "bg1", 0.8},
                      MusicToggleCase{"BusyShopping", "busy", "purchasePage", "bg1soundChannel", "bg", 0.8},
                      MusicToggleCase{"SingleStep4WithMusic2", "single", "level4", "bg1soundChannel", "bg", 0.5},
                      MusicToggleCase{"SingleDecoWithMusic3", "single", "decoPage", "bg2soundChannel", "bg", 0.5}),
    [](const auto& i) { return i.param.name; });

// Presses on the rim and on the effects toggle must leave the music alone; only the third press,
// on the inner part, moves the clip to frame 2.
TEST(MusicToggle, OnlyAPressOnTheInnerPartCountsWithTwoToggles) {
    KitWorld w(byId("calm"));
    w.click(kMusicToggleRim);
    w.click(kEffectsToggle);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 1);
    EXPECT_TRUE(w.isSounding("bg1"));
    w.click(kMusicToggle);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 2);
}

// The same rim point that calm ignores switches the toggle here.
TEST(MusicToggle, TheWholeSingleToggleIsPressable) {
    KitWorld w(byId("single"));
    w.click(kMusicToggleRim);
    EXPECT_EQ(w.mc("snd_mc")->currentFrame(), 2);
}

// --- effects toggle ----------------------------------------------------------------------

struct EffectsOffCase {
    std::string module;
    std::vector<std::string> play;
    std::vector<std::string> stopped;
    // Effects that lost the effect channel to a later one and so sound on after the press.
    std::vector<std::string> kept;
};

class EffectsOff : public ::testing::TestWithParam<EffectsOffCase> {};

// In busy, point takes the effect channel over from wrong, while mixer and melt sit on channels of
// their own. The press stops those three channels; wrong is held by none of them, so it plays on.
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
    // The history was last cleared before the silent calls, so an empty list here also shows that
    // none of them was put off until the toggle came back on.
    EXPECT_TRUE(w.started().empty());
    w.module->play("toy3sound");
    EXPECT_EQ(w.started(), std::vector<std::string>{"toy3"});
}

// The single table is absent because its one toggle covers the effects as well, which SingleToggle
// checks.
INSTANTIATE_TEST_SUITE_P(Modules, EffectsOff,
                         ::testing::Values(EffectsOffCase{"calm", {"wrongsound", "pointsound"}, {"point"}, {"wrong"}},
                                           EffectsOffCase{"busy",
                                                          {"wrongsound", "mixersound", "meltsound", "pointsound"},
                                                          {"point", "mixer", "melt"},
                                                          {"wrong"}}),
                         [](const auto& i) { return i.param.module; });

TEST(SingleToggle, TheOneToggleSilencesMusicAndEveryEffectUntilItIsOnAgain) {
    KitWorld w(byId("single"));
    w.go("level8");
    w.moveTo(kMusicToggle);
    // The music goes first because in this table a change of music also stops a sounding effect.
    // Six players give six sounds: one music, which replaced the music already on, and five
    // effects.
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
    // Only the label's music comes back; the effects cut off by the press stay off.
    EXPECT_EQ(w.started(), std::vector<std::string>{"bg"});
    w.module->play("giftsound");
    EXPECT_TRUE(w.isSounding("gift"));
}

// mixer has a channel of its own, so stopping it by name must leave toy3 on the effect channel
// untouched.
TEST(ExtraChannels, TheArtStopsAChannelByOperation) {
    KitWorld w(byId("busy"));
    w.module->play("mixersound");
    w.module->play("toy3sound");
    w.module->call("stopMixersoundChannel");
    EXPECT_FALSE(w.isSounding("mixer"));
    EXPECT_TRUE(w.isSounding("toy3"));
    EXPECT_FALSE(w.module->hasOp("stopTimesoundChannel")) << "a table without the channel has no such operation";
}

// --- music players -----------------------------------------------------------------------

struct MusicChangeCase {
    std::string module;
    bool effectSurvives;
};

class MusicChange : public ::testing::TestWithParam<MusicChangeCase> {};

// A change of music must end the old music in each table tested; whether a sounding effect ends
// with it differs by table.
TEST_P(MusicChange, MusicThatStopsOnlyTheMusicKeepsASoundingEffect) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    w.module->play("toy3sound");
    w.module->play("bg1soundChannel");
    EXPECT_EQ(w.isSounding("toy3"), c.effectSurvives);
    // bg1soundChannel is expected to play the second music entry of each table tested, whatever
    // its asset is called.
    const std::string second = byId(c.module).sound.music[1].asset;
    auto sounding = w.sounding();
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), second), 1);
    // Two sounds are the effect and the new music, one is the music alone; old music still running
    // would add one more.
    EXPECT_EQ(sounding.size(), c.effectSurvives ? 2u : 1u) << "the old music has stopped";
}

INSTANTIATE_TEST_SUITE_P(Modules, MusicChange,
                         ::testing::Values(MusicChangeCase{"calm", true}, MusicChangeCase{"busy", false},
                                           MusicChangeCase{"single", false}),
                         [](const auto& i) { return i.param.module; });

} // namespace
} // namespace dulcora::test
