// The banner and its backdrop, the advert break behind the curtain.
#include "ShellHarness.hpp"

namespace dulcora::test {
namespace {

// Keeps the requests made to the service and drops entries that record an outcome with an arrow,
// except failures. Tests can then compare a short list of requests.
std::vector<std::string> actions(const RecordingAdService& ads) {
    std::vector<std::string> out;
    for (const auto& c : ads.calls())
        if (c.find(" -> ") == std::string::npos || c.find("-> failed") != std::string::npos) out.push_back(c);
    return out;
}

TEST(ShellAdverts, TheBannerShowsInARecipeAndGoesOnTheMenu) {
    ShellHarness h;
    h.toMenu();
    // Forgets what reaching the menu caused, so the list compared below begins with the recipe.
    h.ads.clearCalls();
    h.tap("mv2");
    h.runUntil([&] { return h.frame() == 31; }, 2000);
    h.settleLoads();
    EXPECT_TRUE(h.clip("banda")->visible());
    EXPECT_TRUE(h.ads.bannerVisible());
    EXPECT_EQ(actions(h.ads), (std::vector<std::string>{"setVisible(true)", "showBanner(top-centre)"}));
    h.shell->gameCompleted();
    EXPECT_FALSE(h.clip("banda")->visible());
    EXPECT_FALSE(h.ads.bannerVisible());
}

TEST(ShellAdverts, OtherBannerValuesChangeNothingAndRefusalsAreIgnored) {
    ShellHarness h;
    h.toMenu();
    // Visibility requests now fail, yet showBanner(1) must still go on to place the banner. Only
    // the last action is compared, since a failure entry may stand before it.
    h.ads.setVisibilityFails(true);
    h.ads.clearCalls();
    h.shell->showBanner(2);
    EXPECT_FALSE(h.clip("banda")->visible());
    EXPECT_TRUE(actions(h.ads).empty());
    h.shell->showBanner(1);
    EXPECT_TRUE(h.clip("banda")->visible());
    EXPECT_EQ(h.main()->children().back(), h.clip("banda"));
    EXPECT_EQ(actions(h.ads).back(), "showBanner(top-centre)");
}

// showInter as the module sets it, and whether the service has an interstitial ready.
struct BreakCase {
    const char* name;
    bool showInter;
    bool ready;
    bool shown;
};

class AdvertBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(AdvertBreak, CurtainDownOneSecondCoveredTwoUpOne) {
    const auto& c = GetParam();
    ShellHarness h;
    h.toRecipe(2);
    h.ads.setInterstitialReady(c.ready);
    // The break is started from the module's own play handler, with the flag set before goAds is
    // called.
    h.log->onPlay = [&](HostInterface& host) {
        host.setShowInter(c.showInter);
        host.goAds();
    };
    ClipPtr col = h.clip("col");
    h.tap("@.playBtn");
    const double t0 = h.stage.now();
    EXPECT_EQ(h.main()->children().back(), col) << "above the module and the Shell's buttons";
    EXPECT_TRUE(col->playing());
    // Gives the time at which it is asked, not the time of the request itself, and -1 while there
    // is none. It therefore has to be called at every step, and the first value that is not
    // negative is kept.
    auto shownAt = [&]() -> double {
        const auto calls = actions(h.ads);
        return std::count(calls.begin(), calls.end(), "showInterstitial()") ? h.stage.now() - t0 : -1;
    };
    double shown = -1;
    // Nothing is sampled in this stretch. A request made too early would first be noticed after
    // 1040 ms and so miss the window of 1460 to 1540 ms checked below.
    h.runUntil([&] { return h.stage.now() - t0 >= 1040; }, 2000);
    EXPECT_EQ(col->x(), 400);
    EXPECT_EQ(col->y(), 300);
    h.runUntil(
        [&] {
            if (shown < 0) shown = shownAt();
            return h.stage.now() - t0 >= 2990;
        },
        3000);
    EXPECT_EQ(col->y(), 300) << "still covering";
    h.runUntil(
        [&] {
            if (shown < 0) shown = shownAt();
            return h.stage.now() - t0 >= 4100;
        },
        3000);
    EXPECT_EQ(col->x(), 400);
    EXPECT_EQ(col->y(), -370);
    // The break uses the flag up: where the module set it to true, it must be false again, even
    // when no interstitial was ready.
    EXPECT_FALSE(h.field("showInter").get<bool>());
    if (c.shown) {
        EXPECT_NEAR(shown, 1500, 40) << "500 ms after the curtain covered the stage";
    } else {
        EXPECT_LT(shown, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, AdvertBreak,
                         testing::Values(BreakCase{"Interstitial", true, true, true},
                                         BreakCase{"NoneReady", true, false, false},
                                         BreakCase{"NotAskedFor", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellAdverts, WithoutTheServiceBreaksOnlyMoveTheCurtain) {
    ShellHarness h({.adsAvailable = false});
    h.toRecipe(3);
    h.shell->setShowInter(true);
    h.shell->goAds();
    // Long enough for the whole break, which takes four seconds: one down, two covered, one up.
    h.run(4200);
    EXPECT_EQ(h.clip("col")->y(), -370);
    EXPECT_TRUE(actions(h.ads).empty());
    EXPECT_FALSE(h.field("showInter").get<bool>());
}

TEST(ShellAdverts, TheDialogOpenedDuringABreakIsReachableOnceTheCurtainIsUp) {
    ShellHarness h;
    h.toRecipe(1);
    h.shell->goAds();
    // The curtain has covered the stage for about half a second here, so the dialog opens behind
    // it.
    h.run(1500);
    h.shell->checkKeypress(Shell::Key::Back);
    // About 2300 ms into the break, still within the covered stretch.
    h.run(800);
    EXPECT_EQ(h.stage.targetAt(400, 300), h.clip("col")) << "beneath the curtain";
    // About 4300 ms in, so the curtain has left and presses reach the dialog's buttons.
    h.run(2000);
    const Point home = centreOf(*h.clip("mv_exit.btn4"));
    EXPECT_EQ(h.stage.targetAt(home.x, home.y), h.clip("mv_exit.btn4"));
}

} // namespace
} // namespace dulcora::test
