// The menu screen, its recipe buttons, the mute toggle, setbtns.
#include "ShellHarness.hpp"

namespace dulcora::test {
namespace {

// Checks what the menu does on entry and how its recipe buttons, mute toggle and corner buttons
// behave. A recipe button works in two steps: the "screen" field changes as soon as the choice is
// made, while the move from frame 30 to host frame 31 and the load wait for a one-second press
// tween. Tests therefore read the field right after the touch and the frame after time has run.
// Muting is a state of the Shell that outlasts a recipe, so the menu has to respect it on each
// entry.
TEST(ShellMenu, EntryPlaysHomeMusicHidesTheBannerAndReportsTheScreen) {
    ShellHarness h;
    h.toMenu();
    EXPECT_FALSE(h.main()->playing());
    EXPECT_EQ(h.sounding(), std::vector<std::string>{"snd_home"});
    EXPECT_FALSE(h.clip("banda")->visible());
    EXPECT_EQ(h.clip("mute_mc")->currentFrame(), 1);
    EXPECT_FALSE(h.field("showInter").get<bool>());
    EXPECT_EQ(h.analytics.screenViews().back(), "Menu");
}

// mv3 reacts to the finger going down, mv1 and mv2 only to a release over them.
struct ButtonCase {
    // The clip to touch, whether the finger going down is enough to start, and the recipe expected
    // both in the "screen" field and as the loaded module's id.
    const char* button;
    bool startsOnPress;
    const char* module;
};

class RecipeButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(RecipeButtons, StartTheirRecipeAfterTheOneSecondPressTween) {
    const auto& c = GetParam();
    ShellHarness h;
    h.toMenu();
    ClipPtr button = h.clip(c.button);
    // Pressed without letting go, which separates the two kinds of button: mv3 has chosen its
    // recipe by now, the others still say "home".
    h.press(button);
    EXPECT_EQ(h.field("screen"), c.startsOnPress ? c.module : "home");
    h.stage.pointerUp(5, 595); // released away from the button
    if (!c.startsOnPress) {
        // Longer than the one-second tween, so a recipe wrongly started by the press would have
        // reached frame 31.
        h.run(1500);
        EXPECT_EQ(h.frame(), 30) << "a release elsewhere starts nothing";
        h.tap(button);
    }
    EXPECT_EQ(h.field("screen"), c.module);
    // At 900 ms the tween is still running; the change of frame must then come within the next 200
    // ms, by 1100 ms. The extra tap in between must neither restart the tween nor load twice, as
    // the single start at the end shows.
    h.run(900);
    EXPECT_EQ(h.frame(), 30);
    h.tap(button); // a second tap during the tween does nothing
    EXPECT_TRUE(h.runUntil([&] { return h.frame() == 31; }, 200));
    EXPECT_NEAR(button->scaleX(), 0.95, 1e-9);
    h.settleLoads();
    EXPECT_EQ(h.shell->moduleId(), c.module);
    EXPECT_EQ(h.log->starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Shell, RecipeButtons,
                         testing::Values(ButtonCase{"mv1", false, "recipe1"}, ButtonCase{"mv2", false, "recipe2"},
                                         ButtonCase{"mv3", true, "recipe3"}),
                         [](const auto& info) { return std::string(info.param.button); });

// Two cakes tapped in the same frame: both tweens end in one tick, the later tap's recipe
// loads, and the host frame stays put instead of running on into the start-up sequence.
TEST(ShellMenu, TwoButtonsTappedTogetherLoadTheLaterOneAndStayOnTheHostFrame) {
    ShellHarness h;
    h.toMenu();
    // mv1 starts on its release and mv3 on its press, with no time run in between, so both tweens
    // are due together.
    h.tap("mv1");
    h.press(h.clip("mv3"));
    h.run(1100);
    EXPECT_EQ(h.frame(), 31);
    EXPECT_EQ(h.field("screen"), "recipe3");
    // Gives the main clip time to run on, had the second tween's end set it playing past the host
    // frame.
    h.run(500);
    EXPECT_EQ(h.frame(), 31);
    EXPECT_FALSE(h.main()->playing());
    h.settleLoads();
    EXPECT_EQ(h.shell->moduleId(), "recipe3");
    EXPECT_EQ(h.log->starts, 1);
}

TEST(ShellMenu, MuteStopsEverythingAndUnmuteRestartsTheMusicFromItsStart) {
    ShellHarness h;
    h.toMenu();
    h.tap("mute_mc");
    EXPECT_TRUE(h.field("nosound").get<bool>());
    EXPECT_EQ(h.clip("mute_mc")->currentFrame(), 2);
    EXPECT_TRUE(h.sounding().empty());
    // Cleared while muted, so the one start counted afterwards is the restart made by unmuting.
    h.sound.clearHistory();
    h.tap("mute_mc");
    EXPECT_FALSE(h.field("nosound").get<bool>());
    EXPECT_EQ(h.clip("mute_mc")->currentFrame(), 1);
    EXPECT_EQ(h.sounding(), std::vector<std::string>{"snd_home"});
    EXPECT_EQ(h.starts("snd_home"), 1);
}

TEST(ShellMenu, MutedMenuEntryPlaysNothingAndShowsTheMutedFrame) {
    ShellHarness h;
    h.toMenu();
    h.tap("mute_mc");
    // Makes the module's play button end the recipe, which brings the menu back with the mute
    // still on.
    h.log->onPlay = [](HostInterface& host) { host.gameCompleted(); };
    h.tap("mv1");
    h.runUntil([&] { return h.frame() == 31; }, 2000);
    h.settleLoads();
    h.sound.clearHistory();
    h.tap("@.playBtn");
    EXPECT_EQ(h.frame(), 30);
    EXPECT_EQ(h.clip("mute_mc")->currentFrame(), 2);
    EXPECT_EQ(h.starts("snd_home"), 0);
    EXPECT_TRUE(h.sounding().empty());
}

TEST(ShellMenu, SetbtnsPlacesBothButtonsOrHidesThemWhereTheyAre) {
    ShellHarness h;
    h.toMenu();
    h.shell->setbtns(true, 34, -100, 767, -100);
    // Hiding passes no places, and the buttons must keep those of the call before, checked by one
    // coordinate of each.
    h.shell->setbtns(false);
    EXPECT_FALSE(h.clip("newmenu")->visible());
    EXPECT_FALSE(h.clip("mute_mc")->visible());
    EXPECT_EQ(h.clip("newmenu")->x(), 34);
    EXPECT_EQ(h.clip("mute_mc")->y(), -100);
    // With no arguments both buttons are shown again and return to their corners.
    h.shell->setbtns();
    EXPECT_TRUE(h.clip("newmenu")->visible());
    EXPECT_EQ(h.clip("newmenu")->x(), corner::kMenu.x);
    EXPECT_EQ(h.clip("newmenu")->y(), corner::kMenu.y);
    EXPECT_EQ(h.clip("mute_mc")->x(), corner::kSound.x);
    EXPECT_EQ(h.clip("mute_mc")->y(), corner::kSound.y);
}

} // namespace
} // namespace dulcora::test
