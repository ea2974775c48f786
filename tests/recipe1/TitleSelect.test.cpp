// Scenarios of recipe 1's title screen and level select, on the real art: what the title asks
// of the shell, when its clips come in and take presses, the level buttons in each state of
// the unlocking chain, the advert breaks, and where a click on the hub leads.
#include <algorithm>

#include "Recipe1Harness.hpp"
#include "recipes/recipe1/TitleSelect.hpp"

namespace dulcora::test {

namespace {

// Keeps the calls that begin with the prefix, in the order they were made and with repeats. An
// empty prefix would match them all.
std::vector<std::string> withPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

} // namespace

TEST(Recipe1Title, TakesTheHostParksTheShellButtonsAndPlaysTheMenuTune) {
    Recipe1Harness h;
    h.start();
    // The two indexed reads below need this guard: with fewer than two calls they would run past
    // the end of the vector.
    ASSERT_GE(h.host.calls.size(), 2u);
    EXPECT_EQ(h.host.calls[0], "showBanner(1)");
    EXPECT_EQ(h.host.calls[1], "setbtns(true, 34, -100, 767, -100)");
    EXPECT_TRUE(withPrefix(h.host.calls, "analytics").empty()) << "the title reports no screen";
    EXPECT_EQ(h.module->mainfla, &h.host);
    EXPECT_EQ(h.label(), "startpage");
    EXPECT_FALSE(h.module->main()->playing());

    // The clips wait at their starting places: title and mod2 later slide in to x 597 and 180, and
    // the cake drops from y -400 to 390.
    EXPECT_EQ(h.mc("title")->x(), 1200);
    EXPECT_EQ(h.mc("mod2")->x(), -200);
    EXPECT_EQ(h.mc("cakeMc1")->y(), -400);
    EXPECT_FALSE(h.mc("playBtn")->visible());
    EXPECT_FALSE(h.mc("newmenu")->visible());
    EXPECT_EQ(h.mc("snd_mc1")->x(), kit::kSoundSlot.x);
    EXPECT_EQ(h.mc("snd_mc1")->y(), kit::kSoundSlot.y);
    ASSERT_TRUE(h.module->mColourMatrix);

    auto music = h.music();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->first, "bg1");
    EXPECT_DOUBLE_EQ(music->second, 0.4);
}

TEST(Recipe1Title, ResetsTheFlagsAndCountersEveryLoad) {
    Recipe1Harness h;
    // Each value set here differs from the one expected after the load, so a reset that was
    // skipped shows up. That is why levelNum1 starts at 0: its reset value is 1, unlike the
    // others.
    h.module->levelNum2 = h.module->levelNum3 = 1;
    h.module->checkNum1 = h.module->checkNum2 = h.module->checkNum3 = h.module->starthit1 = 5;
    h.module->levelNum1 = 0;
    h.module->addnr = 3;
    // The resets happen during start, so the stale values have to be in place before it.
    h.start();
    EXPECT_EQ(h.module->levelNum1, 1);
    EXPECT_EQ(h.module->levelNum2, 0);
    EXPECT_EQ(h.module->levelNum3, 0);
    for (double v : {h.module->checkNum1, h.module->checkNum2, h.module->checkNum3, h.module->starthit1})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(h.module->addnr, 0);
}

// The sequencer starts 600 ms after entry; its frame 33 (31 frames later) brings the play
// button in, and not a frame before.
TEST(Recipe1Title, PlayButtonTakesNoPressBeforeItsEntrance) {
    Recipe1Harness h;
    h.start();
    auto seq = h.mc("str_Mc1");
    // Stops one frame short of the entrance. Frame 32 is 31 steps after frame 1, hence the 31 in
    // the time check, which allows two frames either way.
    ASSERT_TRUE(h.runUntil([&] { return seq->currentFrame() == 32; }, 3000));
    EXPECT_NEAR(h.stage.now(), 600 + 31 * Recipe1Harness::kFrameMs, 2 * Recipe1Harness::kFrameMs);
    EXPECT_FALSE(h.mc("playBtn")->visible());
    // Presses a bare stage position, since the button is still hidden. The label shows that
    // nothing under that position took the press.
    h.tapAt({600, 530});
    EXPECT_EQ(h.label(), "startpage");

    h.runFrames(1);
    EXPECT_EQ(seq->currentFrame(), 33);
    EXPECT_TRUE(h.mc("playBtn")->visible());
    // The press comes 16 frames after the button appears, so this test fixes the frame of its
    // appearance but not the first frame on which a press works.
    h.runFrames(16);
    // Drops the sounds started so far, so that front() below is the first sound of the press and
    // not the menu tune.
    h.clearSounds();
    ASSERT_TRUE(h.tap("playBtn"));
    EXPECT_EQ(h.label(), "Levelselect");
    EXPECT_EQ(h.started().front(), "btns") << "rollsound";
}

TEST(Recipe1Title, SequencerBringsEachClipToItsPlaceAndThenLoopsThePlayButton) {
    Recipe1Harness h;
    h.start();
    auto seq = h.mc("str_Mc1");
    ASSERT_TRUE(h.runUntil([&] { return seq->currentFrame() == 3; }, 2000));
    EXPECT_TRUE(h.mc("title")->x() == 1200 && h.mc("mod2")->x() == -200) << "they wait for frame 13";
    ASSERT_TRUE(h.runUntil([&] { return seq->currentFrame() == 13; }, 1000));
    EXPECT_TRUE(h.mc("sst_Mc")->playing());
    EXPECT_FALSE(h.mc("newmenu")->visible());
    // Frame 23 is 20 frames after frame 3, so the 15-frame drop has five frames to spare. The menu
    // button was still hidden at frame 13, which places its entrance between the two checks.
    ASSERT_TRUE(h.runUntil([&] { return seq->currentFrame() == 23; }, 1000));
    EXPECT_DOUBLE_EQ(h.mc("cakeMc1")->y(), 390) << "the cake's 0.5 s drop ended 15 frames after frame 3";
    EXPECT_TRUE(h.mc("newmenu")->visible());
    ASSERT_TRUE(h.runUntil([&] { return seq->currentFrame() == 65; }, 2000));
    EXPECT_DOUBLE_EQ(h.mc("title")->x(), 597);
    EXPECT_DOUBLE_EQ(h.mc("mod2")->x(), 180);
    EXPECT_EQ(h.mc("sst_Mc")->currentFrame(), 1) << "the stars played once and came back";
    EXPECT_FALSE(h.mc("sst_Mc")->playing());

    auto play = h.mc("playBtn");
    EXPECT_TRUE(play->playing());
    // Two more frames tell a stopped sequencer from one that merely passes through frame 65.
    h.runFrames(2);
    EXPECT_FALSE(seq->playing());
    EXPECT_EQ(seq->currentFrame(), 65);
    // Two full turns of the attention loop: frames 2 to 59, never back to the resting frame 1.
    for (int i = 0; i < 120; ++i) {
        // One turn from frame 2 to 59 is 58 frames, so two turns take 116 and the 120 steps cover
        // them with four left over. Checking after each step catches even a single visit to frame
        // 1.
        h.runFrames(1);
        ASSERT_GE(play->currentFrame(), 2);
        ASSERT_LE(play->currentFrame(), 59);
    }
    EXPECT_TRUE(play->playing());
}

TEST(Recipe1Title, MenuButtonOpensThePauseDialogOnEveryScreen) {
    Recipe1Harness h;
    h.toSelect();
    h.finishSelectEntrance();
    ASSERT_TRUE(h.tap("newmenu"));
    // The dialog is asked of the host exactly once, and the main timeline stays on the level
    // select behind it.
    EXPECT_EQ(h.host.count("openExit()"), 1);
    EXPECT_EQ(h.label(), "Levelselect");
}

// What the level select shows in each state of the unlocking chain.
struct SelectCase {
    // Becomes the last part of the test's name through the lambda below, so it has to be unique
    // and made of letters, digits or underscores.
    const char* name;
    // A 1 opens that level. In the cases below it also puts the completion mark on the level
    // before it: levelNum2 = 1 makes lev2 pressable and marks lev1.
    double levelNum2, levelNum3;
    // The frame each button rests on. lev2 shows 4 while locked and 2 once open, lev3 shows 5 and
    // then 3, and lev1 stays on 1.
    std::array<int, 3> frames;
    // Whether a filter is set on the button. In each case this is the exact opposite of presses: a
    // locked level is grey.
    std::array<bool, 3> grey;
    std::array<bool, 3> marks;
    std::array<bool, 3> presses;
};

class Recipe1SelectStates : public ::testing::TestWithParam<SelectCase> {};

TEST_P(Recipe1SelectStates, LevelButtonsShowTheirFlags) {
    const SelectCase& c = GetParam();
    Recipe1Harness h;
    h.toSelect();
    // Back from a level, as its next button does, with the flags that level left behind.
    h.module->main()->gotoAndStop("Level1");
    // The flags are set after the title has loaded, because loading resets them to 0, and before
    // the level select is entered again, because its buttons are checked right after that entry.
    h.module->levelNum2 = c.levelNum2;
    h.module->levelNum3 = c.levelNum3;
    h.module->main()->gotoAndStop("Levelselect");

    // Frame, filter and mark are already right on entry, while the button is still hidden and
    // takes no press. The entrance changes visibility and mouse input, which the second loop
    // checks.
    for (int i = 0; i < 3; ++i) {
        auto lev = h.mc("lev" + std::to_string(i + 1));
        ASSERT_TRUE(lev);
        SCOPED_TRACE(lev->name());
        EXPECT_FALSE(lev->visible()) << "hidden until its entrance";
        EXPECT_FALSE(lev->mouseEnabled());
        EXPECT_EQ(lev->currentFrame(), c.frames[static_cast<std::size_t>(i)]);
        EXPECT_EQ(lev->filter().has_value(), c.grey[static_cast<std::size_t>(i)]);
        EXPECT_EQ(lev->child("comp_Mc")->visible(), c.marks[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(lev->buttonMode());
        EXPECT_FALSE(lev->mouseChildren());
    }
    h.finishSelectEntrance();
    // Ends as the highest open level, for example 2 in AfterShopping.
    int last = 0;
    for (int i = 0; i < 3; ++i) {
        auto lev = h.mc("lev" + std::to_string(i + 1));
        SCOPED_TRACE(lev->name());
        EXPECT_TRUE(lev->visible());
        EXPECT_EQ(lev->mouseEnabled(), c.presses[static_cast<std::size_t>(i)]);
        // An open level is remembered and not pressed yet: the press would leave the level select,
        // and the remaining buttons could no longer be checked there.
        if (c.presses[static_cast<std::size_t>(i)]) {
            last = i + 1;
            continue;
        }
        // Presses the position itself, so the click reaches the stage even though the button has
        // mouse input switched off.
        h.tapAt(h.centre(lev->name()));
        EXPECT_EQ(h.label(), "Levelselect") << "a locked level takes no press";
    }
    ASSERT_TRUE(h.tap("lev" + std::to_string(last)));
    EXPECT_EQ(h.label(), "Level" + std::to_string(last));
}

INSTANTIATE_TEST_SUITE_P(
    Chain, Recipe1SelectStates,
    ::testing::Values(
        SelectCase{"Start", 0, 0, {1, 4, 5}, {false, true, true}, {false, false, false}, {true, false, false}},
        SelectCase{"AfterShopping", 1, 0, {1, 2, 5}, {false, false, true}, {true, false, false}, {true, true, false}},
        SelectCase{"AfterCooking", 1, 1, {1, 2, 3}, {false, false, false}, {true, true, false}, {true, true, true}}),
    [](const ::testing::TestParamInfo<SelectCase>& i) { return std::string(i.param.name); });

TEST(Recipe1Select, GreyFilterTurnsCherryRedIntoADullGrey) {
    Recipe1Harness h;
    h.start();
    // The matrix is read in rows of five: four weights for red, green, blue and alpha, then an
    // offset. Green, for example, uses entries 5 to 8 and adds entry 9.
    const auto& m = h.module->mColourMatrix->m;
    const double in[4] = {215, 38, 61, 255}; // the recipe's cherry red
    double out[3];
    for (int r = 0; r < 3; ++r) {
        double v = m[static_cast<std::size_t>(r * 5 + 4)];
        for (int k = 0; k < 4; ++k) v += m[static_cast<std::size_t>(r * 5 + k)] * in[k];
        // Clamped to the channel range, so an overshoot counts as the colour that would be seen.
        out[r] = std::clamp(v, 0.0, 255.0);
    }
    double spread = *std::max_element(out, out + 3) - *std::min_element(out, out + 3);
    // The red's channels lie 215 - 38 = 177 apart. Dull grey here means that at most a quarter of
    // that is left, under 44.25.
    EXPECT_LT(spread, 0.25 * (215 - 38)) << out[0] << " " << out[1] << " " << out[2];
    // The two limits on the red channel rule out a filter that turns the button almost black and
    // one that leaves it as bright as before.
    EXPECT_GT(out[0], 40);
    EXPECT_LT(out[0], 215);
}

// Entries counted from the title, whatever was played in between: only the second and the
// third ask for an advert break, each with the interstitial allowed just before.
TEST(Recipe1Select, AdvertBreakOnTheSecondAndThirdEntryOnly) {
    Recipe1Harness h;
    h.toSelect();
    std::vector<int> breaks;
    const char* levels[] = {"Level1", "Level2", "Level3", "Level1"};
    // The first entry is counted before the loop, so the four levels give five entries in all.
    breaks.push_back(h.host.count("goAds()"));
    for (const char* level : levels) {
        h.module->main()->gotoAndStop(level);
        h.runFrames(3);
        h.module->main()->gotoAndStop("Levelselect");
        breaks.push_back(h.host.count("goAds()"));
    }
    // These are running totals, not breaks per entry: the steps from 0 to 1 and from 1 to 2 are
    // the second and third entries, and the repeated 2s mean no further break.
    EXPECT_EQ(breaks, (std::vector<int>{0, 1, 2, 2, 2}));
    // The counter goes on past the third entry, so later entries do not start the advert cycle
    // again.
    EXPECT_EQ(h.module->addnr, 5);
    EXPECT_EQ(h.host.count("analytics(Recipe 1 - Choose)"), 5);
    for (std::size_t i = 0; i < h.host.calls.size(); ++i)
        if (h.host.calls[i] == "goAds()") {
            // Without this guard, i - 1 would wrap round at index 0, since the index is unsigned.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(h.host.calls[i - 1], "setShowInter(true)");
        }
}

// The hub's sequencer starts 800 ms after entry at frame 2; the buttons take presses from
// its frame 48 on, 46 frames later.
TEST(Recipe1Select, LevelButtonsTakeNoPressBeforeTheSequencerEnds) {
    Recipe1Harness h;
    h.toSelect();
    // Time has already passed on the title, so the sequencer is timed from this moment and not
    // from zero.
    double entry = h.stage.now();
    auto seq = h.mc("str_Mc");
    ASSERT_TRUE(h.runUntil([&] { return seq->currentFrame() == 47; }, 4000));
    EXPECT_NEAR(h.stage.now() - entry, 800 + 45 * Recipe1Harness::kFrameMs, 2 * Recipe1Harness::kFrameMs);
    // The button can be seen before it can be used. The same position is pressed on frames 47 and
    // 48, so the one frame between them is all that separates the ignored press from the accepted
    // one.
    EXPECT_TRUE(h.mc("lev1")->visible());
    h.tapAt(h.centre("lev1"));
    EXPECT_EQ(h.label(), "Levelselect");

    h.runFrames(1);
    EXPECT_EQ(seq->currentFrame(), 48);
    EXPECT_FALSE(seq->playing());
    h.tapAt(h.centre("lev1"));
    EXPECT_EQ(h.label(), "Level1");
}

TEST(Recipe1Select, SelectclickStartsTheLevelTuneAndLeavesOnce) {
    Recipe1Harness h;
    h.toSelect();
    h.finishSelectEntrance();
    // The click handler sits on the stage, not on the buttons, so it has to sort out clicks that
    // hit no level, such as the one on the counter.
    EXPECT_TRUE(h.stage.hasListener(PointerEventType::Click, "recipe1:selectclick"));
    h.clearSounds();
    h.tapAt({400, 560}); // the counter below the buttons
    EXPECT_EQ(h.label(), "Levelselect");
    EXPECT_TRUE(h.started().empty());

    ASSERT_TRUE(h.tap("lev1"));
    EXPECT_EQ(h.label(), "Level1");
    auto ids = h.started();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], "btns") << "rollsound";
    EXPECT_EQ(ids[1], "bg");
    auto music = h.music();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->first, "bg");
    EXPECT_DOUBLE_EQ(music->second, 0.4);
    // The listener has to go with the screen: left on the stage, it would still hear clicks made
    // inside the level.
    EXPECT_FALSE(h.stage.hasListener(PointerEventType::Click, "recipe1:selectclick"));
}

TEST(Recipe1Select, LevelButtonNamesAreTheThreeLevels) {
    EXPECT_EQ(levelButtonNumber("lev1"), 1);
    EXPECT_EQ(levelButtonNumber("lev3"), 3);
    // The whole name has to match, including case: lev12 is not read as level 1, and 0 stands for
    // no level.
    for (const char* other : {"lev0", "lev4", "lev", "lev12", "levX", "Lev1", ""})
        EXPECT_EQ(levelButtonNumber(other), 0) << other;
}

} // namespace dulcora::test
