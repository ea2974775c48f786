// The recipe host frame, the layering over a module, and unloading it completely.
#include "ShellHarness.hpp"

#include <filesystem>

namespace dulcora::test {
namespace {

// The names of the main clip's top children, topmost first; the module's holder reads "game".
std::vector<std::string> topDown(ShellHarness& h, std::size_t n) {
    std::vector<std::string> out;
    const auto& kids = h.main()->children();
    // Walks the children backwards because the last one is topmost, and stops at n names; with
    // fewer children the list comes out shorter. The module's holder is recognised by identity,
    // not by its name.
    for (auto it = kids.rbegin(); it != kids.rend() && out.size() < n; ++it)
        out.push_back(*it == h.shell->gameLoader() ? "game" : (*it)->name());
    return out;
}

TEST(ShellHost, AfterLoadingTheShellsButtonsAndDialogLieAboveTheModule) {
    ShellHarness h;
    h.toRecipe(1);
    EXPECT_EQ(topDown(h, 6), (std::vector<std::string>{"_gg", "mute_mc", "newmenu", "mv_exit", "exitDim", "game"}));
    auto kids = h.main()->children();
    auto at = [&](const ClipPtr& c) { return std::find(kids.begin(), kids.end(), c) - kids.begin(); };
    EXPECT_LT(at(h.clip("banda")), at(h.shell->gameLoader())) << "the module's showBanner(1) came first";
    // The module's clip hangs in the holder, so the holder's place among the children decides what
    // lies above or below the whole module.
    EXPECT_EQ(h.shell->module()->mainClip()->parent(), h.shell->gameLoader().get());
    // With a module running, the Shell's buttons are not in their usual corners: a y of -100 lies
    // above the stage, whose top is 0.
    EXPECT_EQ(h.clip("newmenu")->x(), 34);
    EXPECT_EQ(h.clip("newmenu")->y(), -100);
    EXPECT_EQ(h.clip("mute_mc")->x(), 767);
    EXPECT_FALSE(h.clip("_gg")->visible());
    EXPECT_EQ(h.clip("_gg")->x(), -172);
    EXPECT_EQ(h.field("queue")["name"], "mainQueue");
}

TEST(ShellHost, GameCompletedLeavesNothingOfTheModuleAlive) {
    ShellHarness h;
    h.toRecipe(3);
    const OwnerId owner = h.shell->moduleOwner();
    ASSERT_GT(h.stage.listenerCount(owner), 0u);
    // A weak pointer, so that the test does not itself keep the module alive and spoil the
    // expired() check at the end.
    std::weak_ptr<RecipeModule> module = h.shell->module();
    ClipPtr play = h.clip("@.playBtn");
    // Ends the recipe from within the module's own call, the hardest moment for unloading: the
    // module's code is still on the call stack and so cannot be destroyed yet.
    h.log->onPlay = [](HostInterface& host) { host.gameCompleted(); };
    h.tap(play); // called from inside the module's own release handler
    EXPECT_EQ(h.log->clicks, 0) << "the click that follows the release reaches nothing of the module";
    EXPECT_EQ(h.field("screen"), "home");
    EXPECT_EQ(h.frame(), 30);
    EXPECT_EQ(h.stage.listenerCount(owner), 0u);
    EXPECT_EQ(h.sounding(), std::vector<std::string>{"snd_home"}) << "the module's tune stopped";
    EXPECT_FALSE(h.clip("banda")->visible());
    EXPECT_FALSE(h.ads.bannerVisible());
    EXPECT_TRUE(h.clip("mv1")) << "the menu's clips are built afresh";

    // A copy of the counters, not a reference, to compare with after more input and time have
    // passed.
    const ModuleLog before = *h.log;
    // Raw pointer events on the stage rather than a tap on a clip: a listener the module had left
    // behind would count them, and the 500 ms would add ticks.
    h.stage.pointerDown(400, 300);
    h.stage.pointerMove(420, 320);
    h.stage.pointerUp(420, 320);
    h.run(500);
    EXPECT_EQ(h.log->presses, before.presses);
    EXPECT_EQ(h.log->moves, before.moves);
    EXPECT_EQ(h.log->ticks, before.ticks);
    // Checked after time has run, not straight after the tap, because the release waits until the
    // handler has returned.
    EXPECT_TRUE(module.expired()) << "released at the pump after the handler returned";
    EXPECT_EQ(h.log->destroyed, 1);
}

TEST(ShellHost, ANextRecipeLoadsItsOwnFileInANewQueue) {
    ShellHarness h;
    h.toRecipe(1);
    const OwnerId first = h.shell->moduleOwner();
    h.shell->gameCompleted();
    h.tap("mv2");
    h.runUntil([&] { return h.frame() == 31; }, 2000);
    h.settleLoads();
    EXPECT_EQ(h.shell->moduleId(), "recipe2");
    EXPECT_NE(h.shell->moduleOwner(), first);
    EXPECT_EQ(h.stage.listenerCount(first), 0u);
    // Two starts and one destruction: the first module is gone and the second is alive. The
    // holder's single child shows that nothing of the first stayed in it.
    EXPECT_EQ(h.log->starts, 2);
    EXPECT_EQ(h.log->destroyed, 1);
    EXPECT_EQ(h.shell->gameLoader()->numChildren(), 1u);
}

TEST(ShellHost, AModuleThatFailsToLoadLeavesTheHostFrameAndAWayOut) {
    ShellHarness h;
    // Removed from the harness's data folder before the recipe is picked, so the load itself fails
    // while the menu works as usual.
    std::filesystem::remove(h.dataFolder / "recipes/recipe2/recipe2.json");
    h.toMenu();
    h.tap("mv2");
    h.runUntil([&] { return h.frame() == 31; }, 2000);
    h.settleLoads();
    EXPECT_FALSE(h.shell->module());
    EXPECT_FALSE(h.shell->loading());
    EXPECT_EQ(h.field("queue")["state"], "failed");
    EXPECT_EQ(h.frame(), 31);
    ASSERT_FALSE(h.logLines.empty());
    EXPECT_NE(h.logLines.back().find("recipe2.json"), std::string::npos) << h.logLines.back();
    EXPECT_TRUE(h.clip("newmenu")->visible());
    // No module came up to move the buttons, so they stand in their corners, where a child can
    // reach the way out.
    EXPECT_EQ(h.clip("newmenu")->x(), corner::kMenu.x);
    EXPECT_EQ(h.clip("mute_mc")->x(), corner::kSound.x);

    h.tap("newmenu");
    h.run(800);
    // The dialog shows its recipe version although there is no module, since the host frame is the
    // current one.
    EXPECT_EQ(h.clip("mv_exit")->currentFrame(), 3);
    h.tap("mv_exit.btn4");
    EXPECT_EQ(h.frame(), 30);
    EXPECT_EQ(h.field("queue"), nullptr);
    EXPECT_EQ(h.sounding(), std::vector<std::string>{"snd_home"});
}

// A child is never left on an empty stage: a card says the cake cannot be made, and the menu
// comes back by itself, or at once on a tap on the card.
TEST(ShellHost, AModuleThatFailsToLoadSaysSoAndGoesBackToTheMenu) {
    // Both ways back are tried, each on a harness of its own; the trace names the failing one in
    // the output.
    for (bool tapCard : {false, true}) {
        SCOPED_TRACE(tapCard ? "tap on the card" : "wait");
        ShellHarness h;
        std::filesystem::remove(h.dataFolder / "recipes/recipe2/recipe2.json");
        h.toMenu();
        h.tap("mv2");
        h.runUntil([&] { return h.frame() == 31; }, 2000);
        h.settleLoads();
        ASSERT_EQ(h.field("queue")["state"], "failed");
        ASSERT_TRUE(h.clip("loadFail_mc"));
        EXPECT_TRUE(h.clip("loadFail_mc")->visible());
        // Asks the stage which clip a press at the card's centre would reach, which proves more
        // than visible(): a clip lying over the card would be found instead.
        const Point centre = centreOf(*h.clip("loadFail_mc"));
        EXPECT_EQ(h.stage.targetAt(centre.x, centre.y), h.clip("loadFail_mc")) << "the card is on top of the stage";
        if (tapCard) {
            h.tap("loadFail_mc");
        } else {
            // Looks 200 ms before the card's time is up, then, after 400 ms more, 200 ms past it.
            h.run(Shell::kLoadFailedMs - 200);
            EXPECT_EQ(h.frame(), 31) << "the card stays long enough to be seen";
            h.run(400);
        }
        // The tap path has no run() after it, so the safe point is run by hand here before the
        // frame is checked.
        h.stage.runSafePoint();
        EXPECT_EQ(h.frame(), 30);
        EXPECT_EQ(h.field("queue"), nullptr);
        EXPECT_EQ(h.field("screen"), "home");
        EXPECT_EQ(h.sounding(), std::vector<std::string>{"snd_home"});
        EXPECT_TRUE(h.clip("mv2")->buttonMode()) << "another cake can be picked";
    }
}

TEST(ShellHost, ModuleSoundsAreItsOwnAndGoWithIt) {
    ShellHarness h;
    h.toRecipe(2);
    // Sounds are registered under the module's owner id, so the same id and name must find nothing
    // after the unload.
    const OwnerId owner = h.shell->moduleOwner();
    EXPECT_TRUE(h.stage.sound().hasAsset(owner, "tune"));
    const auto now = h.sounding();
    // Searches the list instead of comparing it whole, so other sounds playing at the same time do
    // not matter.
    EXPECT_NE(std::find(now.begin(), now.end(), "tune"), now.end());
    h.shell->gameCompleted();
    EXPECT_FALSE(h.stage.sound().hasAsset(owner, "tune"));
}

TEST(ShellHost, ShowGPlacesThePromotionButton) {
    ShellHarness h;
    h.toRecipe(1);
    h.shell->showG(true, 19, 410);
    EXPECT_TRUE(h.clip("_gg")->visible());
    EXPECT_EQ(h.clip("_gg")->x(), 19);
    EXPECT_EQ(h.clip("_gg")->y(), 410);
    // Without arguments the button is hidden and also moved back to its parking place at -172,
    // 425, left of the stage.
    h.shell->showG();
    EXPECT_FALSE(h.clip("_gg")->visible());
    EXPECT_EQ(h.clip("_gg")->x(), -172);
    EXPECT_EQ(h.clip("_gg")->y(), 425);
}

TEST(ShellHost, TheModuleWritesItsFlagThroughTheHostsStore) {
    ShellHarness h;
    h.toRecipe(1);
    // Set from inside the module through the interface it is given, so the test covers the path a
    // real recipe takes to the store.
    h.log->onPlay = [](HostInterface& host) { host.store().set("jucat1", 1); };
    h.tap("@.playBtn");
    EXPECT_TRUE(h.store->has("jucat1"));
    // Memory has the flag at once, the disk does not. The default of 0 makes a missing key pass as
    // well as an old value.
    EXPECT_TRUE(h.store->onDisk().value("jucat1", 0) != 1) << "written without a flush";
}

} // namespace
} // namespace dulcora::test
