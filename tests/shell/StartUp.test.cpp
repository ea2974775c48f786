// Start-up, the store, the consent hold, lifecycle music, the keys.
#include "ShellHarness.hpp"

#include "platform/desktop/FileStore.hpp"

namespace dulcora::test {
namespace {

// The service calls that do something; queries ("available() -> true") left out.
std::vector<std::string> actions(const RecordingAdService& ads) {
    // A recorded call counts as a query when its text contains " -> ". The others keep their
    // order, so a test can compare the whole sequence at once.
    std::vector<std::string> out;
    for (const auto& c : ads.calls())
        if (c.find(" -> ") == std::string::npos) out.push_back(c);
    return out;
}

// An absent key comes back as JSON null, which is not equal to 0. A check against 0 therefore
// fails for a key that was never written as well as for a wrong value.
nlohmann::json storeValue(const LocalStore& store, const std::string& key) {
    auto v = store.get(key);
    return v ? v->toJson() : nlohmann::json();
}

TEST(ShellStartUp, FirstLaunchHoldsTheAppBehindTheNoticeUntilAgreementIsStoredOnDisk) {
    ShellHarness h({.store = nullptr, .fileStore = true});
    h.start();
    // Start-up writes its five flags as 0 into the store in memory. They are still pending,
    // because the file is not touched before the first flush.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(storeValue(*h.store, "jucat" + std::to_string(i)), 0) << i;
    EXPECT_FALSE(h.store->get("agree_privacy"));
    EXPECT_TRUE(h.store->onDisk().is_null()) << "nothing is flushed at start";

    // With the frame rate at 0 no time span moves the clips, so a long run must leave both on
    // frame 2.
    h.run(3000);
    EXPECT_EQ(h.frame(), 2) << "the app stands still behind the notice";
    EXPECT_EQ(h.clip("mv_terms")->currentFrame(), 2);
    EXPECT_EQ(h.stage.frameRate(), 0);

    // One tap has to do three things: put the panel back on its closed frame 1, restore the rate
    // of 30 and flush the store.
    h.tap("mv_terms.btnAgree");
    EXPECT_EQ(h.clip("mv_terms")->currentFrame(), 1);
    EXPECT_EQ(h.stage.frameRate(), 30);
    const auto disk = h.store->onDisk();
    // The defaults passed to value() are chosen to fail. A missing agree_privacy reads as 0
    // instead of 1, and a missing jucat3 reads as -1, so it can't pass for a stored 0.
    EXPECT_EQ(disk.value("agree_privacy", 0), 1);
    EXPECT_EQ(disk.value("jucat3", -1), 0) << "the flush writes the pending keys too";

    EXPECT_TRUE(h.runUntil([&] { return h.frame() == 16; }, 1000)) << "continues where it stood";
}

TEST(ShellStartUp, StoredFlagsSurviveAndOnlyAbsentKeysAreWritten) {
    ShellHarness h({.store = {{"agree_privacy", 1}, {"jucat2", 1}, {"jucat4", 0}}});
    h.start();
    // jucat2 is the telling key: a start that wrote its defaults over existing values would turn
    // this 1 into 0. jucat5 is absent from the seed and must be filled in with 0.
    EXPECT_EQ(storeValue(*h.store, "jucat2"), 1);
    EXPECT_EQ(storeValue(*h.store, "jucat4"), 0);
    EXPECT_EQ(storeValue(*h.store, "jucat5"), 0);
    h.run(200);
    EXPECT_EQ(h.clip("mv_terms")->currentFrame(), 1) << "a later launch never shows the panel";
    EXPECT_EQ(h.stage.frameRate(), 30);
}

// The taps that lead to a page, the frame they must show, and that page's agree button.
struct ConsentCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Button names without the "mv_terms." prefix, tapped in this order. Each button must exist on
    // the page that the tap before it opened.
    std::vector<std::string> taps;
    // Frame 2 is the notice, and terms pages 1 to 4 are frames 3 to 6.
    int frame;
    const char* agreeButton;
};

class ConsentPages : public testing::TestWithParam<ConsentCase> {};

TEST_P(ConsentPages, AgreeingOnAnyPageClosesThePanelTheSameWay) {
    const auto& c = GetParam();
    ShellHarness h({.store = nullptr});
    h.start();
    // This run is long enough for the notice to open: the Notice case taps nothing and expects
    // frame 2 right after it.
    h.run(100);
    for (const auto& t : c.taps) h.tap("mv_terms." + t);
    EXPECT_EQ(h.clip("mv_terms")->currentFrame(), c.frame);
    EXPECT_EQ(h.stage.frameRate(), 0) << "the pages change while the app is held";
    h.tap(std::string("mv_terms.") + c.agreeButton);
    EXPECT_EQ(h.clip("mv_terms")->currentFrame(), 1);
    EXPECT_EQ(h.stage.frameRate(), 30);
    // Agreement is checked twice, in the live store and in the flushed copy, since a value held in
    // memory alone would be gone at the next launch.
    EXPECT_TRUE(h.store->has("agree_privacy"));
    EXPECT_EQ(h.store->onDisk().value("agree_privacy", 0), 1);
}

// btnNextN stands on page N and btnPrevN on page N+1. BackToPage2 thus goes through frames 3, 4, 5
// and 6, then btnPrev3 leads to 5 and btnPrev2 to 4, where btnAgree2 is the button to press.
INSTANTIATE_TEST_SUITE_P(
    Shell, ConsentPages,
    testing::Values(ConsentCase{"Notice", {}, 2, "btnAgree"}, ConsentCase{"Page1", {"btn_openterms"}, 3, "btnAgree1"},
                    ConsentCase{"Page3", {"btn_openterms", "btnNext1", "btnNext2"}, 5, "btnAgree3"},
                    ConsentCase{"Page4", {"btn_openterms", "btnNext1", "btnNext2", "btnNext3"}, 6, "btnAgree4"},
                    ConsentCase{"BackToPage2",
                                {"btn_openterms", "btnNext1", "btnNext2", "btnNext3", "btnPrev3", "btnPrev2"},
                                4,
                                "btnAgree2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShellStartUp, TermsPagesOfferOnlyTheirOwnWaysOn) {
    ShellHarness h({.store = nullptr});
    h.start();
    h.run(100);
    h.tap("mv_terms.btn_openterms");
    // Looking up a clip that is not on the current page gives an empty result, so these checks
    // test presence and not visibility. The first page has no way back and the last has no way on.
    EXPECT_FALSE(h.clip("mv_terms.btnPrev0"));
    EXPECT_TRUE(h.clip("mv_terms.btnNext1"));
    for (const char* next : {"btnNext1", "btnNext2", "btnNext3"}) h.tap(std::string("mv_terms.") + next);
    EXPECT_EQ(h.clip("mv_terms")->currentFrame(), 6);
    EXPECT_FALSE(h.clip("mv_terms.btnNext4"));
    EXPECT_TRUE(h.clip("mv_terms.btnPrev3"));
}

TEST(ShellStartUp, ForegroundWhileTheNoticeWaitsLetsTheAppRunOnBehindIt) {
    ShellHarness h({.store = nullptr});
    h.start();
    h.run(100);
    h.shell->handleDeactivate();
    h.shell->handleActivate();
    // Activation sets the rate to 30 even though agreement is still missing. The app's clip then
    // runs from 2 to 16 while the panel keeps its own frame.
    EXPECT_EQ(h.stage.frameRate(), 30);
    EXPECT_TRUE(h.runUntil([&] { return h.frame() == 16; }, 1000));
    EXPECT_EQ(h.clip("mv_terms")->currentFrame(), 2) << "the panel stays open";
    EXPECT_TRUE(h.sounding().empty()) << "no music during the start-up sequence";
}

TEST(ShellStartUp, StartsAnalyticsAndChildDirectedAdvertsWithTheSettings) {
    ShellHarness h;
    h.start();
    const auto& tracking = h.analytics.calls();
    EXPECT_NE(std::find(tracking.begin(), tracking.end(), "createTracker(UA-TEST-1)"), tracking.end());
    // The whole sequence is compared, so order counts: the child-directed flag must be set before
    // the first interstitial is requested. The dismissal handler is registered last.
    EXPECT_EQ(actions(h.ads), (std::vector<std::string>{"start(banner-unit)", "setChildDirected(true)",
                                                        "loadInterstitial(inter-unit)", "onDismissed()"}));
    // Cleared so that the next comparison sees just what the dismissal handler itself does.
    h.ads.clearCalls();
    h.ads.fireDismissed();
    EXPECT_EQ(actions(h.ads), std::vector<std::string>{"loadInterstitial(inter-unit)"}) << "reloaded, not shown";
}

TEST(ShellStartUp, WithoutServicesNothingIsStartedOrReported) {
    ShellHarness h({.adsAvailable = false});
    // Must be set before toMenu starts the shell. The direct calls to analytics and showBanner
    // below then have to cope with a null service and with unavailable adverts.
    h.platform.analytics = nullptr;
    h.toMenu();
    EXPECT_TRUE(actions(h.ads).empty());
    h.shell->analytics("Menu");
    h.shell->showBanner(1);
    EXPECT_TRUE(h.clip("banda")->visible()) << "the backdrop still moves";
}

// Where the app is sent to the background, and what must sound once it is back.
struct LifecycleCase {
    const char* name;
    int recipe; // 0: stay on the menu; -1: during the splash
    // Applied before the app goes to the background, so the return has to respect a mute that was
    // already in force.
    bool muted;
    // The complete list of sounds expected after the return. An empty list demands silence.
    std::vector<std::string> music;
};

class LifecycleMusic : public testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleMusic, ForegroundRestartsOnlyTheShellsSceneMusic) {
    const auto& c = GetParam();
    ShellHarness h;
    if (c.recipe < 0) {
        h.start();
        h.run(2000);
    } else if (c.recipe == 0) {
        h.toMenu();
    } else {
        h.toRecipe(c.recipe);
    }
    if (c.muted) h.shell->mutef();
    h.shell->handleDeactivate();
    EXPECT_EQ(h.stage.frameRate(), 0);
    EXPECT_TRUE(h.sounding().empty()) << "every sound stops, the module's too";
    // Taken after deactivation, so the run that follows would expose any frame still being played.
    const int frameBefore = h.frame();
    h.run(1000);
    EXPECT_EQ(h.frame(), frameBefore) << "frame-driven work halts";
    // Without this the count below would include the start from when the scene was first entered,
    // giving 2 instead of 1.
    h.sound.clearHistory();
    h.shell->handleActivate();
    EXPECT_EQ(h.stage.frameRate(), 30);
    EXPECT_EQ(h.sounding(), c.music);
    for (const auto& m : c.music) EXPECT_EQ(h.starts(m), 1) << m << " plays from its start";
}

INSTANTIATE_TEST_SUITE_P(Shell, LifecycleMusic,
                         testing::Values(LifecycleCase{"Splash", -1, false, {}},
                                         LifecycleCase{"Menu", 0, false, {"snd_home"}},
                                         LifecycleCase{"MenuMuted", 0, true, {}},
                                         LifecycleCase{"Recipe3", 3, false, {"snd_recipe3"}},
                                         LifecycleCase{"Recipe1", 1, false, {"snd_recipe1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellStartUp, BackKeyIsSuppressedAndMenuKeyIsNotBothOpenTheDialog) {
    ShellHarness h;
    h.toMenu();
    // The return value says whether the key is suppressed, not whether it was acted on: Menu opens
    // the dialog, moving it to frame 2, and still returns false.
    EXPECT_FALSE(h.shell->checkKeypress(Shell::Key::Other));
    EXPECT_EQ(h.clip("mv_exit")->currentFrame(), 1);
    EXPECT_FALSE(h.shell->checkKeypress(Shell::Key::Menu));
    EXPECT_EQ(h.clip("mv_exit")->currentFrame(), 2);
    EXPECT_TRUE(h.shell->checkKeypress(Shell::Key::Back));
    EXPECT_EQ(h.quits, 0) << "the back key never leaves the app";
}

TEST(ShellStartUp, HandOverLeavesTheStartUpSequence) {
    ShellHarness h;
    h.start();
    EXPECT_TRUE(h.field("firstTimePlay").get<bool>());
    // Frame 30 is where the menu takes over. The flag, the screen name and the single reported
    // view must all have changed by then.
    h.runUntil([&] { return h.frame() == 30; }, 20000);
    EXPECT_FALSE(h.field("firstTimePlay").get<bool>());
    EXPECT_EQ(h.field("screen"), "home");
    EXPECT_EQ(h.analytics.screenViews(), std::vector<std::string>{"Menu"});
}

} // namespace
} // namespace dulcora::test
