// The pause dialog `mv_exit`.
#include <algorithm>

#include "ShellHarness.hpp"

namespace dulcora::test {
namespace {

// Drives the pause dialog by key, tap and simulated time, and reads its state off the clip itself.
// Frame 1 stands for closed, 2 for opened on the menu and 3 for opened inside a recipe, while the
// scale runs between 0 and 0.85. A test first brings its own harness to the menu or a recipe,
// opens the dialog, lets the opening end and then taps a button by name. The clip is looked up
// anew at each use, so checks made after the menu has been rebuilt see the clip that is on the
// stage then.
ClipPtr dialog(ShellHarness& h) { return h.clip("mv_exit"); }

TEST(ShellDialog, OpensWithABounceAndTakesPressesOnlyOnceOpen) {
    ShellHarness h;
    h.toMenu();
    // Cleared after the way to the menu, so the bounce counts below start from zero: one for the
    // opening, two once the dialog closes.
    h.sound.clearHistory();
    h.shell->checkKeypress(Shell::Key::Back);
    EXPECT_EQ(dialog(h)->currentFrame(), 2) << "the menu's version";
    EXPECT_EQ(dialog(h)->scaleX(), 0);
    EXPECT_EQ(h.starts("s_bounce"), 1);
    // The tap at 300 ms falls inside the opening; 500 ms later, at 800 ms in all, the opening is
    // over and the same button works.
    h.run(300);
    h.tap("mv_exit.btn1"); // still opening: no action
    h.run(500);
    EXPECT_NEAR(dialog(h)->scaleX(), 0.85, 1e-9);
    EXPECT_NEAR(dialog(h)->scaleY(), 0.85, 1e-9);
    EXPECT_EQ(h.starts("s_bounce"), 1) << "the early press closed nothing";
    h.tap("mv_exit.btn1");
    EXPECT_EQ(h.starts("s_bounce"), 2);
    h.run(800);
    EXPECT_EQ(dialog(h)->scaleX(), 0);
    EXPECT_EQ(dialog(h)->currentFrame(), 1);
}

// The dim behind the dialog veils the whole stage from the first frame and fades, rather
// than growing from the centre with the panel; closed, it is gone and takes no press.
TEST(ShellDialog, TheDimCoversTheWholeStageAndFadesInAndOut) {
    ShellHarness h;
    h.toRecipe(2);
    ClipPtr dim = h.clip("exitDim");
    ASSERT_TRUE(dim);
    EXPECT_FALSE(dim->visible());
    // A reference to the live child list, where a later place means nearer the front. A clip that
    // is not in the list gets the list's size as its place.
    const auto& kids = h.shell->mainClip()->children();
    auto at = [&](const ClipPtr& c) { return std::find(kids.begin(), kids.end(), c) - kids.begin(); };
    EXPECT_GT(at(dim), at(h.shell->gameLoader())) << "above the recipe";
    EXPECT_LT(at(dim), at(dialog(h))) << "below the dialog";
    h.shell->checkKeypress(Shell::Key::Back);
    // 150 ms is part of the way through the fade, so alpha must lie strictly between 0 and 1 while
    // the bounds already cover the 800 by 600 stage.
    h.run(150);
    ASSERT_TRUE(dim->visible());
    EXPECT_GT(dim->alpha(), 0);
    EXPECT_LT(dim->alpha(), 1);
    const Rect r = dim->stageBounds();
    EXPECT_LE(r.x, 0);
    EXPECT_LE(r.y, 0);
    EXPECT_GE(r.x + r.w, 800);
    EXPECT_GE(r.y + r.h, 600);
    h.run(700);
    EXPECT_EQ(dim->alpha(), 1);
    h.tap("mv_exit.btn1");
    h.run(800);
    EXPECT_FALSE(dim->visible());
}

// Times from the first key press: the second press at 400 ms restarts the opening, so at 900 ms it
// is just 500 ms old and still below 0.85. The tap there does nothing, and at 1200 ms the
// restarted opening has had its 800 ms.
TEST(ShellDialog, TheBackKeyAgainStartsTheOpeningOverFromScaleZero) {
    ShellHarness h;
    h.toMenu();
    h.sound.clearHistory();
    h.shell->checkKeypress(Shell::Key::Back);
    h.run(400);
    h.shell->checkKeypress(Shell::Key::Back); // while opening
    EXPECT_EQ(dialog(h)->scaleX(), 0);
    h.run(500);
    EXPECT_LT(dialog(h)->scaleX(), 0.85) << "the first opening would have ended by now";
    h.tap("mv_exit.btn1");
    EXPECT_EQ(h.starts("s_bounce"), 2) << "and it did not wire the buttons";
    h.run(300);
    EXPECT_NEAR(dialog(h)->scaleX(), 0.85, 1e-9);
    // On an open dialog the back key does not close it either: the scale drops to 0 and the bounce
    // plays for a third time.
    h.shell->checkKeypress(Shell::Key::Back); // while open
    EXPECT_EQ(dialog(h)->scaleX(), 0);
    EXPECT_EQ(h.starts("s_bounce"), 3);
    EXPECT_EQ(dialog(h)->currentFrame(), 2);
    h.run(800);
    h.tap("mv_exit.btn2");
    h.run(800);
    EXPECT_EQ(dialog(h)->currentFrame(), 1);
}

TEST(ShellDialog, HomeOnTheMenuOnlyClosesTheDialog) {
    ShellHarness h;
    h.toMenu();
    // Kept to compare by identity: a rebuilt menu would hold a different mv1 under the same name.
    ClipPtr mv1 = h.clip("mv1");
    h.tap("newmenu");
    h.run(800);
    // Drops the bounce of the opening, so the single start counted next belongs to the close.
    h.sound.clearHistory();
    h.tap("mv_exit.btn4");
    EXPECT_EQ(h.starts("s_bounce"), 1);
    h.run(800);
    EXPECT_EQ(dialog(h)->currentFrame(), 1);
    EXPECT_EQ(h.frame(), 30);
    EXPECT_EQ(h.clip("mv1"), mv1) << "the menu stays as it was";
    EXPECT_EQ(h.starts("snd_home"), 0);
}

TEST(ShellDialog, HomeInsideARecipeEndsItAndShowsAFreshMenu) {
    ShellHarness h;
    h.toRecipe(2);
    // Taken while the module is loaded, because its listeners must be looked up under this id
    // after it has been unloaded.
    const OwnerId owner = h.shell->moduleOwner();
    h.tap("@.newmenu"); // the module's own menu button
    h.run(800);
    EXPECT_EQ(dialog(h)->currentFrame(), 3) << "the recipe's version";
    h.tap("mv_exit.btn4");
    EXPECT_EQ(h.frame(), 30);
    EXPECT_EQ(h.field("screen"), "home");
    EXPECT_EQ(dialog(h)->currentFrame(), 1) << "closed on the rebuilt menu, without the tween";
    EXPECT_EQ(h.sounding(), std::vector<std::string>{"snd_home"});
    EXPECT_EQ(h.stage.listenerCount(owner), 0u);
    // The log belongs to the harness and can still be read after the module has gone; a press on
    // the new menu must not add to it.
    const int presses = h.log->presses;
    h.tap("mv2");
    EXPECT_EQ(h.log->presses, presses);
}

TEST(ShellDialog, HomeWhileTheModuleStillLoadsCancelsTheLoad) {
    ShellHarness h;
    // Closed before the recipe is picked, so the load is still under way when the dialog is used.
    h.gate.close();
    h.toMenu();
    h.tap("mv1");
    ASSERT_TRUE(h.runUntil([&] { return h.frame() == 31; }, 2000));
    h.run(500);
    ASSERT_TRUE(h.shell->loading());
    h.tap("newmenu"); // the Shell's own, in its corner while loading
    h.run(800);
    EXPECT_EQ(dialog(h)->currentFrame(), 3);
    h.tap("mv_exit.btn4");
    EXPECT_EQ(h.frame(), 30);
    EXPECT_FALSE(h.shell->loading());
    // Lets the held load go on after it was cancelled: its late result must neither start a module
    // nor move the frame off the menu.
    h.gate.open();
    h.settleLoads();
    h.run(500);
    EXPECT_EQ(h.log->starts, 0) << "a cancelled load never starts its module";
    EXPECT_EQ(h.frame(), 30);
    EXPECT_EQ(h.sounding(), std::vector<std::string>{"snd_home"});
}

TEST(ShellDialog, HomeDuringARecipeButtonsPressTweenCallsTheRecipeOff) {
    ShellHarness h;
    h.toMenu();
    h.tap("mv3");
    h.shell->checkKeypress(Shell::Key::Back);
    // 750 ms is late enough for the dialog to take presses and early enough to come before the end
    // of the button's one-second tween. The next 1000 ms pass that end, where the recipe would
    // have started.
    h.run(750);
    h.tap("mv_exit.btn4");
    h.run(1000);
    EXPECT_EQ(h.frame(), 30) << "no recipe starts";
    EXPECT_EQ(h.field("screen"), "home");
    EXPECT_EQ(dialog(h)->currentFrame(), 1);
    EXPECT_EQ(h.clip("mv3")->scaleX(), 1);
    h.tap("mv3");
    EXPECT_EQ(h.field("screen"), "recipe3") << "the button takes a tap again";
}

TEST(ShellDialog, QuitEndsTheAppWithoutClosingTheDialog) {
    ShellHarness h;
    h.toMenu();
    h.shell->openExit();
    h.run(800);
    h.tap("mv_exit.btn3");
    EXPECT_EQ(h.quits, 1);
    // Time enough for a close to have finished, had the quit button begun one.
    h.run(800);
    EXPECT_EQ(dialog(h)->currentFrame(), 2);
    EXPECT_NEAR(dialog(h)->scaleX(), 0.85, 1e-9);
}

TEST(ShellDialog, MutedShellOpensAndClosesInSilence) {
    ShellHarness h;
    h.toMenu();
    h.tap("mute_mc");
    // Cleared after muting, since the menu's music had already started; from here the history must
    // stay empty for all sounds, not just the bounce.
    h.sound.clearHistory();
    h.shell->loadMenu();
    h.run(800);
    h.tap("mv_exit.btn1");
    h.run(800);
    EXPECT_EQ(dialog(h)->currentFrame(), 1);
    EXPECT_TRUE(h.sound.history().empty());
}

} // namespace
} // namespace dulcora::test
