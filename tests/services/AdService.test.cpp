/*
 * Checks the desktop advert and analytics adapters, and the recording doubles that log each step
 * as text. A test drives a double through a scenario, then compares calls() or the tracked state
 * with what that order of calls should give. Order matters: readiness, banner visibility and
 * screen counting depend on what was called before.
 */
#include "platform/services/AdService.hpp"
#include "platform/desktop/DesktopAdService.hpp"
#include "platform/services/Analytics.hpp"

#include <gtest/gtest.h>

namespace dulcora {
namespace {

TEST(DesktopAdapters, AreNeverAvailableAndSaySoOnlyWhenEnabledAndVerbose) {
    testing::internal::CaptureStderr();
    const DesktopAdService quietAds(true, false);
    const DesktopAdService disabledAds(false, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Reading the captured text ended the first capture, so a new one must start before the next
    // object is built.
    testing::internal::CaptureStderr();
    const DesktopAdService ads(true, true);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("adverts"), std::string::npos);
    EXPECT_FALSE(ads.available());
    EXPECT_FALSE(NullAnalytics().available());
}

// The story the shell's tests rely on: start, preload, show when ready, reload on dismissal.
TEST(RecordingAdService, TracesAnAdvertBreakInOrder) {
    RecordingAdService ads;
    // setLoadsSucceed and fireDismissed steer the double and leave no entry in calls(), so the
    // expected list has none for them.
    ads.setLoadsSucceed(true);
    ads.start("dulcora-banner");
    ads.setChildDirected(true);
    ads.loadInterstitial("dulcora-interstitial");
    ads.onDismissed([&] { ads.loadInterstitial("dulcora-interstitial"); });
    if (ads.interstitialReady()) ads.showInterstitial();
    // Read before the dismissal, because the handler loads again. Each interstitialReady() call
    // also adds a trace entry, so moving or repeating it changes the list below.
    const bool readyWhileShown = ads.interstitialReady();
    ads.fireDismissed();
    EXPECT_FALSE(readyWhileShown);
    EXPECT_EQ(ads.calls(),
              (std::vector<std::string>{"start(dulcora-banner)", "setChildDirected(true)",
                                        "loadInterstitial(dulcora-interstitial)", "onDismissed()",
                                        "interstitialReady() -> true", "showInterstitial()",
                                        "interstitialReady() -> false", "loadInterstitial(dulcora-interstitial)"}));
}

TEST(RecordingAdService, BannerVisibilityAndFailingVisibilityCalls) {
    RecordingAdService ads;
    ads.showBanner(BannerPlace::TopCentre);
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_TRUE(ads.setVisible(false));
    EXPECT_FALSE(ads.bannerVisible());
    // The banner is hidden at this point, so a refused setVisible(true) has to leave it hidden as
    // well as return false.
    ads.setVisibilityFails(true);
    EXPECT_FALSE(ads.setVisible(true));
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_EQ(ads.calls().back(), "setVisible(true) -> failed");
}

TEST(RecordingAnalytics, ScreenViewsCountOnlyWithATracker) {
    RecordingAnalytics analytics;
    // With no tracker yet, this lands in calls() but not in screenViews().
    analytics.screenView("Menu");
    analytics.createTracker("dulcora-analytics");
    analytics.screenView("Recipe 2 - End");
    EXPECT_EQ(analytics.screenViews(), std::vector<std::string>{"Recipe 2 - End"});
    EXPECT_EQ(analytics.calls().front(), "screenView(Menu) -> no tracker");
}

} // namespace
} // namespace dulcora
