// The splash, its timing against the promotion picture, the launch ping, the feed
// and the pictures (through the scripted web and through curl against a real local server),
// the promotion button and the dialog's picture slot.
#include "ShellHarness.hpp"

#include "platform/desktop/HelperWeb.hpp"
#include "platform/services/ImageCodec.hpp"

namespace dulcora::test {
namespace {

const std::string kFeed = "<promo><gTitle>choco</gTitle><gId>com.other.game</gId></promo>";
const std::string kPicture = "/mobile/promo/choco.png";

// The bytes are copied by range, so zero bytes inside the PNG do not cut the body short.
std::string pngBytes(int w, int h) {
    const auto bytes = encodePng(gradient(w, h));
    return {bytes->begin(), bytes->end()};
}

// Runs to the splash frame; returns the time it was entered.
double toSplash(ShellHarness& h) {
    h.start();
    // Frame 16 is the splash. The time returned is read after the step that reached it, so it can
    // lie up to one frame past the exact entry.
    EXPECT_TRUE(h.runUntil([&] { return h.frame() == 16; }, 2000));
    return h.stage.now();
}

// Runs until the splash has handed over to the menu, and returns how long the splash counted.
double splashLength(ShellHarness& h) {
    // The limit leaves room for the longest splash, 10500 ms, and the fade that follows it.
    EXPECT_TRUE(h.runUntil([&] { return h.frame() == 30; }, 15000));
    // Despite its name, `waitSec` is compared in milliseconds, for example with 3500.
    return h.field("waitSec").get<double>();
}

// --- timing, through the scripted web ---------------------------------------------------

struct TimingCase {
    const char* name;
    double pictureAt; // ms after the splash began; negative: never
    double ends;      // the splash's length in ms
};

class SplashTiming : public testing::TestWithParam<TimingCase> {};

// The feed answers at once and only the picture is held, so the moment of its release is the one
// thing that differs between the cases. The length is checked twice: from outside by the logo's
// alpha around the expected end, and from the Shell's own count.
TEST_P(SplashTiming, EndsAtTheFirstTickWithThePictureNoEarlierThan3500NoLaterThan10500) {
    const auto& c = GetParam();
    ShellHarness h;
    const std::string server = h.platform.settings.promoServer;
    h.fakeWeb.answer(server + "mobile/dulcora.xml", {200, kFeed});
    h.fakeWeb.answerImage(server + "mobile/promo/choco.png", gradient(60, 40));
    h.fakeWeb.hold(server + "mobile/promo/choco.png");
    const double t0 = toSplash(h);
    if (c.pictureAt >= 0) {
        // Each run is given as the distance to a moment counted from t0, so time already spent is
        // taken off. With the picture at 5200 and the end at 5500, the next run lasts 5500 - 20 -
        // 5200 = 280 ms.
        h.run(t0 + c.pictureAt - h.stage.now());
        h.fakeWeb.release(server + "mobile/promo/choco.png");
    }
    h.run(t0 + c.ends - 20 - h.stage.now());
    EXPECT_EQ(h.frame(), 16) << "still on the splash 20 ms before its end";
    EXPECT_EQ(h.clip("logo")->alpha(), 1);
    // From 20 ms before the end to 40 ms after it, which is enough frames for the fade to show in
    // the alpha.
    h.run(60);
    EXPECT_LT(h.clip("logo")->alpha(), 1) << "the fade-out began";
    EXPECT_EQ(splashLength(h), c.ends);
    EXPECT_EQ(h.stage.timers().count(), 0u) << "the interval stopped";
}

// The expected end is the next multiple of 500 ms after the picture, kept between 3500 and 10500:
// 5200 gives 5500, 3600 gives 4000, and 1000 is raised to 3500.
INSTANTIATE_TEST_SUITE_P(Shell, SplashTiming,
                         testing::Values(TimingCase{"PictureAfter1s", 1000, 3500},
                                         TimingCase{"PictureAt5200ms", 5200, 5500},
                                         TimingCase{"PictureAt3400ms", 3400, 3500},
                                         TimingCase{"PictureAt3600ms", 3600, 4000}, TimingCase{"NoPicture", -1, 10500}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no picture to expect, the splash must not wait for one: it ends at 3500, not at the 10500
// of a picture that never comes.
TEST(ShellSplash, WithoutAServerNothingIsAskedAndTheSplashEndsAtItsMinimum) {
    ShellHarness h({.promoServer = ""});
    const double t0 = toSplash(h);
    h.run(t0 + 3500 - 20 - h.stage.now());
    EXPECT_EQ(h.frame(), 16) << "still on the splash 20 ms before its end";
    EXPECT_EQ(splashLength(h), 3500);
    EXPECT_EQ(h.field("link"), "");
    EXPECT_TRUE(h.fakeWeb.records().empty()) << "no launch ping, no feed, no picture";
    EXPECT_FALSE(h.clip("_gg")->buttonMode());
}

TEST(ShellSplash, OnlyTheButtonsPictureCounts) {
    ShellHarness h;
    const std::string server = h.platform.settings.promoServer;
    h.fakeWeb.answer(server + "mobile/dulcora.xml", {200, kFeed});
    // Here the picture is given as encoded PNG bytes in a plain answer, where the neighbouring
    // tests hand over a ready image.
    h.fakeWeb.answer(server + "mobile/promo/choco.png", {200, pngBytes(10, 10)});
    toSplash(h);
    h.run(100);
    EXPECT_TRUE(h.field("gImgLoaded").get<bool>());
    EXPECT_TRUE(h.field("mvImgLoaded").get<bool>());
    // Both pictures are in after 100 ms, yet the splash still runs its minimum.
    EXPECT_EQ(splashLength(h), 3500);
}

TEST(ShellSplash, PromotionButtonAndDialogShowThePictureAndOpenTheStoreLink) {
    ShellHarness h;
    const std::string server = h.platform.settings.promoServer;
    h.fakeWeb.answer(server + "mobile/dulcora.xml", {200, kFeed});
    h.fakeWeb.answerImage(server + "mobile/promo/choco.png", gradient(240, 120));
    toSplash(h);
    // Called only to run on to the menu; the length does not matter here.
    splashLength(h);
    ClipPtr gg = h.clip("_gg");
    ASSERT_TRUE(gg->buttonMode());
    const ClipPtr picture = gg->children().back();
    ASSERT_TRUE(picture->drawing());
    // The 240 x 120 picture is scaled by the smaller of 120/240 and 120/120, so by 0.5, which
    // gives 120 x 60.
    EXPECT_EQ(picture->drawing()->local.w, 120) << "scaled to fit the 120 x 120 window";
    EXPECT_EQ(picture->drawing()->local.h, 60);
    h.tap(gg);
    EXPECT_EQ(h.links.opened(), std::vector<std::string>{"market://details?id=com.other.game"});

    // Opens the exit dialog; the 800 ms let it come to rest before its slot is tapped.
    h.shell->loadMenu();
    h.run(800);
    ClipPtr slot = h.clip("mv_exit._g");
    ASSERT_TRUE(slot && slot->buttonMode());
    EXPECT_NE(slot->children().back(), picture) << "the dialog has its own copy";
    h.tap(slot);
    // The list still holds the link opened by the menu button, so the dialog's tap makes two.
    EXPECT_EQ(h.links.opened().size(), 2u);
    h.tap("mv_exit.btn1");
    h.run(800);
    h.shell->loadMenu(); // filled again each time it opens
    h.run(800);
    EXPECT_TRUE(h.clip("mv_exit._g")->buttonMode());
    EXPECT_FALSE(h.clip("mv_exit._g")->children().empty());
}

TEST(ShellSplash, APictureArrivingAfterTheMenuShowsOnceTheMenuIsRebuilt) {
    ShellHarness h;
    const std::string server = h.platform.settings.promoServer;
    const std::string picture = server + "mobile/promo/choco.png";
    h.fakeWeb.answer(server + "mobile/dulcora.xml", {200, kFeed});
    h.fakeWeb.answerImage(picture, gradient(120, 120));
    h.fakeWeb.hold(picture);
    toSplash(h);
    // The held picture counts as none, so the splash goes to its limit and the menu is built
    // without it.
    EXPECT_EQ(splashLength(h), 10500);
    h.fakeWeb.release(picture);
    h.run(100);
    EXPECT_TRUE(h.field("gImgLoaded").get<bool>());
    EXPECT_FALSE(h.clip("_gg")->buttonMode()) << "the button was built before the picture came";
    h.tap("mv1");
    h.runUntil([&] { return h.frame() == 31; }, 2000);
    h.settleLoads();
    // Leaving the recipe builds the menu anew, and this time the loaded picture is there for the
    // button.
    h.shell->gameCompleted();
    EXPECT_TRUE(h.clip("_gg")->buttonMode());
    EXPECT_FALSE(h.clip("_gg")->children().empty());
}

TEST(ShellSplash, EntryFadesTheLogoInAndTurnsTheRing) {
    ShellHarness h;
    toSplash(h);
    // toSplash stops within a frame of the entry, so the fade has barely begun.
    EXPECT_LT(h.clip("logo")->alpha(), 0.2) << "from 0, one frame of the fade in";
    h.run(1600);
    EXPECT_EQ(h.clip("logo")->alpha(), 1);
    EXPECT_EQ(h.clip("dots")->rotation(), 120);
    EXPECT_FALSE(h.main()->playing());
}

// --- the real web, against a server on 127.0.0.1 -------------------------------------------

struct ServerCase {
    // `gTitle` and `gId` are what the Shell should hold after checking the feed, empty where a
    // value is absent or refused. `pictureAsked` tells whether the picture may be requested at
    // all.
    const char* name;
    int feedStatus; // 0: no server at all
    std::string feed;
    int pictureStatus;
    std::string picture;
    double ends;
    std::string gTitle, gId;
    bool pictureAsked;
};

class SplashServer : public testing::TestWithParam<ServerCase> {};

TEST_P(SplashServer, PingFeedAndPicturesThroughCurl) {
    const auto& c = GetParam();
    LocalServer server;
    server.route("/mobile/g.php?game=com.dulcora.cakes", {200, "ok"});
    if (c.feedStatus) server.route("/mobile/dulcora.xml", {c.feedStatus, c.feed});
    server.route(kPicture, {c.pictureStatus, c.picture});
    // Without a feed the Shell is pointed at a closed port, so its connections fail and the local
    // server sees none of them.
    const std::string base = c.feedStatus ? server.url("/") : "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    WebLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 4000;
    HelperWeb::Options options;
    options.limits = limits;
    // Declared before the harness, which keeps a pointer to it, so it is destroyed after the
    // Shell.
    HelperWeb web(options);
    ShellHarness h({.web = &web, .promoServer = base});

    toSplash(h);
    // The stage clock stands still during this real-time wait, so the speed of the network cannot
    // change the splash length measured next.
    EXPECT_TRUE(web.wait(8000)) << "every answer arrived, in real time, early in the splash";
    EXPECT_EQ(splashLength(h), c.ends);
    EXPECT_EQ(h.field("gTitle"), c.gTitle);
    EXPECT_EQ(h.field("gId"), c.gId);
    // In these cases a splash of 3500 means the picture arrived and could be used, which is also
    // what makes the button active.
    EXPECT_EQ(h.clip("_gg")->buttonMode(), c.ends == 3500);

    const auto seen = server.seen();
    auto asked = [&](const std::string& method, const std::string& path) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const auto& s) { return s.method == method && s.path == path; });
    };
    if (!c.feedStatus) return;
    EXPECT_TRUE(asked("POST", "/mobile/g.php?game=com.dulcora.cakes")) << "the launch ping";
    EXPECT_TRUE(asked("GET", "/mobile/dulcora.xml"));
    EXPECT_EQ(asked("GET", kPicture), c.pictureAsked);
    // Checked in every case with a server, so a title such as "../../secret" must not lead to a
    // request outside /mobile/.
    for (const auto& s : seen) EXPECT_TRUE(s.path.rfind("/mobile/", 0) == 0) << s.path;
}

const std::string kPng = pngBytes(120, 120);

// The two values are judged separately: a refused title leaves the id in place and the other way
// round, but the picture is requested only when both are good. An error status discards even a
// well-formed feed, and a picture that is missing or cannot be decoded has been asked for yet
// leaves the splash at 10500. Whitespace around a value is trimmed.
INSTANTIATE_TEST_SUITE_P(
    Shell, SplashServer,
    testing::Values(
        ServerCase{"Promotion", 200, kFeed, 200, kPng, 3500, "choco", "com.other.game", true},
        ServerCase{"NoServer", 0, "", 200, kPng, 10500, "", "", false},
        ServerCase{"ErrorAnswer", 500, kFeed, 200, kPng, 10500, "", "", false},
        ServerCase{"NotXml", 200, "gTitle=choco&gId=com.other.game", 200, kPng, 10500, "", "", false},
        ServerCase{"NoGTitle", 200, "<promo><gId>com.other.game</gId></promo>", 200, kPng, 10500, "", "com.other.game",
                   false},
        ServerCase{"NoGId", 200, "<promo><gTitle>choco</gTitle></promo>", 200, kPng, 10500, "choco", "", false},
        ServerCase{"PictureMissing", 200, kFeed, 404, "gone", 10500, "choco", "com.other.game", true},
        ServerCase{"PictureNotPng", 200, kFeed, 200, "<html>", 10500, "choco", "com.other.game", true},
        ServerCase{"TitleWithAPath", 200, "<promo><gTitle>../../secret</gTitle><gId>com.other.game</gId></promo>", 200,
                   kPng, 10500, "", "com.other.game", false},
        ServerCase{"IdWithACommand", 200, "<promo><gTitle>choco</gTitle><gId>com.x;rm -rf ~</gId></promo>", 200, kPng,
                   10500, "choco", "", false},
        ServerCase{"SpacesAroundValues", 200,
                   "<promo>\n <gTitle> choco </gTitle>\n <gId>\ncom.other.game\n</gId></promo>", 200, kPng, 3500,
                   "choco", "com.other.game", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dulcora::test
