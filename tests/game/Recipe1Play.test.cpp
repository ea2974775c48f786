// Recipe 1 played through the driver like a child would: from the menu to the finished cake.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "../recipe1/Recipe1Route.hpp"
#include "../services/ServicesTestSupport.hpp"
#include "Harness.hpp"
#include "platform/services/MatomoAnalytics.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

// Advances game time in small steps until `done` holds; false after `maxMs`.
bool waitFor(GameHarness& h, const std::function<bool()>& done, double maxMs, double step = 100) {
    // With maxMs 250 and step 100 the condition is tested at 0, 100 and 200 ms and a last time at
    // 300, so the wait can overrun by up to one step.
    for (double t = 0; t <= maxMs; t += step) {
        if (done()) return true;
        h.advance(step);
    }
    return done();
}

// Asks the driver afresh on each call, so a condition built on it sees the current values every
// time waitFor() tests it.
json moduleFields(GameHarness& h) { return h.cmd({{"cmd", "fields"}})["module"]; }

bool pressable(GameHarness& h, const std::string& path) {
    return h.cmd({{"cmd", "point"}, {"path", path}})["ok"] == true;
}

void openRecipe1(GameHarness& h) {
    h.toMenu();
    ASSERT_EQ(h.tap("mv1")["ok"], true);
    h.advance(1100);
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}})["pending"], 0);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module")["label"] == "startpage"; }, 1000));
}

// The shared route over the harness; a step that cannot be done ends the test with its reason.
recipe1::Route routeOf(GameHarness& h) {
    return recipe1::Route([&h](const json& c) { return h.cmd(c); },
                          [&h](const std::function<bool()>& done, double maxMs, double stepMs) {
                              return waitFor(h, done, maxMs, stepMs);
                          },
                          [](const std::string& what) { throw std::runtime_error(what); });
}

void toLevelSelect(GameHarness& h) { routeOf(h).toLevelSelect(); }

void chooseLevel(GameHarness& h, int n) { routeOf(h).chooseLevel(n); }

void shop(GameHarness& h) { routeOf(h).shop(); }

// From the menu through the shopping level and its next button, back to the level select.
void shopAndGoBack(GameHarness& h) {
    openRecipe1(h);
    recipe1::Route r = routeOf(h);
    r.toLevelSelect();
    r.chooseLevel(1);
    r.shop();
    r.nextToLevelSelect();
}

} // namespace

TEST(Recipe1Play, MenuTitleLevelSelectShoppingAndBackWithLevelTwoOpen) {
    GameHarness h;
    openRecipe1(h);
    json s = h.state();
    EXPECT_EQ(s["module"], "recipe1");
    toLevelSelect(h);
    chooseLevel(h, 1);
    shop(h);
    // Shopping has to set this flag before the next button is used; the level select is then
    // expected to enable level two.
    EXPECT_EQ(moduleFields(h)["levelNum2"], 1);
    ASSERT_TRUE(waitFor(
        h, [&] { return pressable(h, "@module.nextBtn"); }, 5000));
    ASSERT_EQ(h.tap("@module.nextBtn")["ok"], true);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module")["label"] == "Levelselect"; }, 3000));
    // The second entry of the level select asks for an advert break.
    EXPECT_EQ(h.state()["shell"]["showInter"], true);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module.lev2")["mouseEnabled"] == true; }, 8000));
    // Level two is now open, without a filter, while level three still shows frame 5. The full
    // play-through below expects level three on frame 3 once the cooking is done.
    EXPECT_EQ(h.query("@module.lev2")["frame"], 2);
    EXPECT_EQ(h.query("@module.lev2")["filtered"], false);
    EXPECT_EQ(h.query("@module.lev3")["frame"], 5);
    json views = h.state()["analytics"];
    EXPECT_EQ(views, json::array({"Menu", "Recipe 1 - Choose", "Recipe 1 - Shopping", "Recipe 1 - Choose"}));
}

std::vector<std::string> playing(GameHarness& h) {
    std::vector<std::string> out;
    // Kept in a local because a loop straight over h.state()["sounds"] would refer into a
    // temporary that is gone before the first pass.
    const json state = h.state();
    for (const json& s : state["sounds"])
        out.push_back(s["owner"].get<std::string>() + ":" + s["asset"].get<std::string>());
    return out;
}

// Back from the background the shell restarts its scene music; the level's own tune then
// takes over instead of playing on top of it.
TEST(Recipe1Play, LevelMusicAfterABackgroundTripIsTheOnlyTune) {
    GameHarness h;
    openRecipe1(h);
    toLevelSelect(h);
    h.cmd({{"cmd", "lifecycle"}, {"event", "background"}});
    EXPECT_TRUE(playing(h).empty());
    h.cmd({{"cmd", "lifecycle"}, {"event", "foreground"}});
    // The whole list is compared, so the scene music must be back exactly once and with nothing
    // beside it.
    EXPECT_EQ(playing(h), std::vector<std::string>{"shell:snd_recipe1"});
    chooseLevel(h, 1);
    const auto tunes = playing(h);
    // Counted by name instead of comparing the list, so other sounds of the level may play while
    // the tune is checked.
    EXPECT_EQ(std::count(tunes.begin(), tunes.end(), "shell:snd_recipe1"), 0) << ::testing::PrintToString(tunes);
    EXPECT_EQ(std::count(tunes.begin(), tunes.end(), "recipe1:bg"), 1) << ::testing::PrintToString(tunes);
}

// A studio's analytics server on the loopback interface sees the screen views of a play through
// the menu and recipe 1, in order, with only the tracking fields; with analytics off it sees
// nothing at all.
TEST(Recipe1Play, ScreenViewsReachTheStudiosAnalyticsServerOnlyWhenTurnedOn) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "on" : "off");
        test::LocalServer server;
        server.route("/stats/matomo.php", {200, ""});
        TempDir dir;
        GameOptions o;
        o.settingsFile = (dir.path / "settings.json").string();
        std::ofstream(o.settingsFile) << json{
            {"bannerCode", "b"},
            {"interCode", "i"},
            {"gameId", "com.dulcora.cakes"},
            {"trackingId", "7"},
            {"promoServer", "http://127.0.0.1:9/"},
            {"analyticsEnabled", enabled},
            {"analyticsServer",
             server.url("/stats/")}}.dump();
        GameHarness h(o);
        openRecipe1(h);
        toLevelSelect(h);
        ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}})["pending"], 0);
        const json views = h.state()["analytics"];
        ASSERT_EQ(views, json::array({"Menu", "Recipe 1 - Choose"}));
        std::vector<std::string> bodies;
        for (const auto& seen : server.seen()) {
            EXPECT_EQ(seen.method, "POST");
            EXPECT_EQ(seen.path, "/stats/matomo.php");
            bodies.push_back(seen.body);
        }
        std::vector<std::string> expected;
        if (enabled)
            for (const auto& v : views) {
                const std::string name = v.get<std::string>();
                const std::string& body = bodies.size() > expected.size() ? bodies[expected.size()] : std::string();
                const std::size_t at = body.rfind("&rand=");
                const std::string rand = at == std::string::npos ? "0" : body.substr(at + 6);
                expected.push_back(MatomoAnalytics::requestBody("7", "com.dulcora.cakes", name,
                                                                static_cast<std::uint32_t>(std::stoul(rand))));
            }
        EXPECT_EQ(bodies, expected);
    }
}

// The second entry of the level select shows the interstitial; the player closes it, and the
// shell loads the next one, so a later break finds one ready.
TEST(Recipe1Play, ClosedInterstitialIsReloadedForTheNextBreak) {
    GameOptions o;
    o.ads = GameOptions::Ads::Ready;
    GameHarness h(o);
    shopAndGoBack(h);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.state()["interstitialShowing"] == true; }, 5000));
    json ads = h.state()["ads"];
    const auto shown = std::find(ads.begin(), ads.end(), "showInterstitial()");
    ASSERT_NE(shown, ads.end());
    EXPECT_EQ(std::find(shown, ads.end(), "loadInterstitial(i)"), ads.end()) << "nothing reloads before the close";

    ASSERT_EQ(h.cmd({{"cmd", "ad"}, {"event", "dismiss"}})["ok"], true);
    json s = h.state();
    EXPECT_EQ(s["interstitialShowing"], false);
    ads = s["ads"];
    EXPECT_NE(std::find(std::find(ads.begin(), ads.end(), "showInterstitial()"), ads.end(), "loadInterstitial(i)"),
              ads.end())
        << "the close reloads the interstitial";
    EXPECT_EQ(h.cmd({{"cmd", "ad"}, {"event", "dismiss"}})["error"], "no interstitial is showing");
}

#include <cstdio>
#include <set>

#include <jpeglib.h>

namespace {

// Reads a JPEG back with libjpeg, as any picture viewer would.
std::optional<Image> readJpeg(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives an empty result, which the caller asserts on before using
    // the picture.
    if (!f) return std::nullopt;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error manager has to be in place before jpeg_create_decompress(), which already reports
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Has to stand between reading the header, which sets the default, and starting the
    // decompression, which fixes it. The row size and the copying below count on three bytes per
    // pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output size is filled in by jpeg_start_decompress(), so the image cannot be made
    // earlier.
    Image img(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    std::vector<unsigned char> row(cinfo.output_width * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines() moves output_scanline on to the
        // next row.
        int y = static_cast<int>(cinfo.output_scanline);
        unsigned char* rows[] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < img.width; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = row[x * 3];
            p[1] = row[x * 3 + 1];
            p[2] = row[x * 3 + 2];
            // JPEG has no alpha, so each pixel is made opaque.
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Closed last, since the decompressor reads from this file until it is finished and destroyed.
    std::fclose(f);
    return img;
}

// A rough measure of how varied a picture is. It looks at every third pixel both ways, which for
// 800 by 600 is 267 by 200, or 53400 samples.
std::size_t distinctColours(const Image& img) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            const auto* p = img.pixel(x, y);
            // Keeps the top five bits of each channel, so shades that differ slightly, such as red
            // 200 and 207, count as one. The colour (200, 100, 50) becomes 25, 12 and 6, packed as
            // 25600 + 384 + 6 = 25990.
            seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    return seen.size();
}

} // namespace

TEST(Recipe1Play, FromTheMenuToTheFinishedCakeSavedPrintedAndBackToTheMenu) {
    TempDir saved;
    GameOptions o;
    o.saveDir = saved.path.string();
    o.printPage = std::make_pair(576, 756);
    GameHarness h(o);
    shopAndGoBack(h);
    recipe1::Route r = routeOf(h);
    r.chooseLevel(2);
    r.cook();
    r.nextToLevelSelect();
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module.lev3")["mouseEnabled"] == true; }, 8000));
    EXPECT_EQ(h.query("@module.lev3")["frame"], 3);
    r.chooseLevel(3);
    r.decorate();
    // Kept beside the build for a person to look at.
    const auto shots = std::filesystem::path(DULCORA_TEST_DATA_DIR).parent_path() / "test-output" / "recipe1-e2e";
    std::filesystem::create_directories(shots);
    h.cmd({{"cmd", "screenshot"}, {"path", (shots / "decorated.png").string()}});
    r.finish();
    json s = h.state();
    EXPECT_EQ(s["store"]["jucat1"], 1);
    ASSERT_EQ(h.tap("@module.saveBut")["ok"], true);
    h.advance(200);
    h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
    h.advance(200);
    s = h.state();
    ASSERT_EQ(s["saved"].size(), 1u) << s.dump();
    std::filesystem::path jpeg = s["saved"][0].get<std::string>();
    EXPECT_EQ(jpeg.filename(), "Black Forest Cake.jpg");
    auto picture = readJpeg(jpeg);
    ASSERT_TRUE(picture) << jpeg;
    EXPECT_EQ(picture->width, 800);
    EXPECT_EQ(picture->height, 600);
    // The decorated cake is there: plenty of the picture is neither white nor one flat colour.
    EXPECT_GT(distinctColours(*picture), 1000);
    std::filesystem::copy_file(jpeg, shots / jpeg.filename(), std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(h.tap("@module.printBut")["ok"], true);
    h.advance(200);
    h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
    h.advance(200);
    s = h.state();
    ASSERT_EQ(s["prints"].size(), 1u) << s.dump();
    EXPECT_EQ(s["prints"][0]["pageWidth"], 576);
    ASSERT_EQ(h.tap("@module.replayBut")["ok"], true) << h.query("@module.replayBut").dump();
    ASSERT_TRUE(waitFor(
        h, [&] { return h.state()["module"].is_null(); }, 3000));
    s = h.state();
    EXPECT_EQ(s["shell"]["screen"], "home");
    EXPECT_EQ(s["storeFile"]["jucat1"], 0); // the flag waits for a flush or a normal end
    EXPECT_EQ(s["store"]["jucat1"], 1);
    EXPECT_EQ(s["analytics"].back(), "Menu");
}
