// Recipe 1 played through the driver like a child would: from the menu to the finished cake.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "../services/ServicesTestSupport.hpp"
#include "Harness.hpp"
#include "platform/services/MatomoAnalytics.hpp"
#include "recipes/recipe1/Shopping.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

// Advances game time in small steps until `done` holds; false after `maxMs`.
bool waitFor(GameHarness& h, const std::function<bool()>& done, double maxMs, double step = 100) {
    for (double t = 0; t <= maxMs; t += step) {
        if (done()) return true;
        h.advance(step);
    }
    return done();
}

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

void toLevelSelect(GameHarness& h) {
    ASSERT_TRUE(waitFor(
        h, [&] { return pressable(h, "@module.playBtn"); }, 6000));
    ASSERT_EQ(h.tap("@module.playBtn")["ok"], true);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module")["label"] == "Levelselect"; }, 2000));
}

void chooseLevel(GameHarness& h, int n) {
    std::string lev = "@module.lev" + std::to_string(n);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query(lev)["mouseEnabled"] == true && pressable(h, lev); }, 8000));
    ASSERT_EQ(h.tap(lev)["ok"], true);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module")["label"] == "Level" + std::to_string(n); }, 2000));
}

// Buys the nine kinds the cook asks for, in the order asked, by dragging a matching shelf
// item into the tray.
void shop(GameHarness& h) {
    std::vector<bool> bought(kShopItems + 1, false);
    for (int request = 1; request <= kShopKinds; ++request) {
        ASSERT_TRUE(waitFor(
            h, [&] { return moduleFields(h)["checkNum1"] == request; }, 10000))
            << "request " << request;
        h.advance(200);
        int kind = moduleFields(h)["result"][request - 1].get<int>();
        int item = 0;
        for (int n = 1; n <= kShopItems && !item; ++n)
            if (!bought[n] && shopGoodsKind(n) == kind) item = n;
        ASSERT_NE(item, 0);
        json d = h.cmd(
            {{"cmd", "drag"}, {"from", "@module.a" + std::to_string(item)}, {"to", "@module.trayMc"}, {"steps", 8}});
        ASSERT_EQ(d["ok"], true) << d.dump();
        bought[item] = true;
        ASSERT_TRUE(waitFor(
            h, [&] { return moduleFields(h)["checkNum2"] == request; }, 1000))
            << "purchase " << request;
    }
}

// From the menu through the shopping level and its next button, back to the level select.
void shopAndGoBack(GameHarness& h) {
    openRecipe1(h);
    toLevelSelect(h);
    chooseLevel(h, 1);
    shop(h);
    ASSERT_TRUE(waitFor(
        h, [&] { return pressable(h, "@module.nextBtn"); }, 5000));
    ASSERT_EQ(h.tap("@module.nextBtn")["ok"], true);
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
    EXPECT_EQ(h.query("@module.lev2")["frame"], 2);
    EXPECT_EQ(h.query("@module.lev2")["filtered"], false);
    EXPECT_EQ(h.query("@module.lev3")["frame"], 5);
    json views = h.state()["analytics"];
    EXPECT_EQ(views, json::array({"Menu", "Recipe 1 - Choose", "Recipe 1 - Shopping", "Recipe 1 - Choose"}));
}

std::vector<std::string> playing(GameHarness& h) {
    std::vector<std::string> out;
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
    EXPECT_EQ(playing(h), std::vector<std::string>{"shell:snd_recipe1"});
    chooseLevel(h, 1);
    const auto tunes = playing(h);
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

#include "../recipe1/CookingPlayThrough.hpp"
#include "recipes/recipe1/CookingSteps.hpp"

namespace {

// Reads a JPEG back with libjpeg, as any picture viewer would.
std::optional<Image> readJpeg(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Image img(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    std::vector<unsigned char> row(cinfo.output_width * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = static_cast<int>(cinfo.output_scanline);
        unsigned char* rows[] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < img.width; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = row[x * 3];
            p[1] = row[x * 3 + 1];
            p[2] = row[x * 3 + 2];
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return img;
}

std::size_t distinctColours(const Image& img) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            const auto* p = img.pixel(x, y);
            seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    return seen.size();
}

// The cooking level through the driver: the same acts a child does, by pointer only.
struct DriverCook {
    GameHarness& h;
    Point pointer{400, 300};

    int step() { return moduleFields(h)["checkNum2"].get<int>(); }
    int guide() { return h.query("@module.lineMc")["frame"].get<int>(); }
    int tool() { return h.query("@module.dragMc")["frame"].get<int>(); }
    Point centre(const std::string& path) {
        json b = h.query("@module." + path)["bounds"];
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    void pointerCmd(const char* type, Point p) {
        pointer = p;
        h.cmd({{"cmd", "pointer"}, {"type", type}, {"x", p.x}, {"y", p.y}});
    }
    void swipe() {
        Point a = centre("lineMc.h01"), b = centre("lineMc.h02"), c = centre("lineMc.h03");
        pointerCmd("down", {a.x - (b.x - a.x) * 0.5, a.y - (b.y - a.y) * 0.5});
        for (Point p : {a, b, c}) pointerCmd("move", p);
        pointerCmd("up", c);
    }
    void pick(const std::string& path) {
        json p = h.cmd({{"cmd", "point"}, {"path", "@module." + path}});
        ASSERT_EQ(p["ok"], true) << path << " at step " << step();
        pointerCmd("down", {p["x"].get<double>(), p["y"].get<double>()});
    }
    void dropOn(const std::string& path) {
        Point to = centre(path);
        pointerCmd("move", {(pointer.x + to.x) / 2, (pointer.y + to.y) / 2});
        pointerCmd("move", to);
        pointerCmd("up", to);
    }
    void rub() {
        Point c = centre("plateMc01");
        pointerCmd("down", pointer);
        for (int moves = 0; tool() == cook::kToolCream && moves < 500; ++moves)
            pointerCmd("move", {c.x + (moves % 2 ? 20 : -20), c.y});
        pointerCmd("up", pointer);
    }
    void act(const Act& a) {
        switch (a.kind) {
        case Act::Swipe: swipe(); break;
        case Act::Press: ASSERT_EQ(h.tap("@module." + a.from)["ok"], true) << a.from; break;
        case Act::Drag:
            pick(a.from);
            dropOn(a.to);
            break;
        case Act::DropHeld:
            pointerCmd("down", pointer);
            dropOn(a.to);
            break;
        case Act::Rub: rub(); break;
        }
    }
    void play() {
        for (const Act& a : playThrough()) {
            ASSERT_TRUE(waitFor(
                h,
                [&] {
                    return step() == a.step && guide() == a.guide &&
                           (a.kind != Act::DropHeld || tool() == cook::kToolMmContent);
                },
                30000, 1000.0 / 30))
                << "waiting for step " << a.step << " guide " << a.guide << ", at step " << step();
            act(a);
        }
        ASSERT_TRUE(waitFor(
            h, [&] { return step() == cook::kSteps && moduleFields(h)["levelNum3"] == 1; }, 30000));
    }
};

void decorate(GameHarness& h) {
    // Entrance: the panel and the category buttons slide in.
    ASSERT_TRUE(waitFor(
        h, [&] { return pressable(h, "@module.btn1"); }, 6000));
    h.advance(1200);
    for (int category = 1; category <= 5; ++category) {
        ASSERT_EQ(h.tap("@module.btn" + std::to_string(category))["ok"], true);
        h.advance(1100);
        std::string item = "@module.panMc.mc.b" + std::to_string(category == 5 ? 2 : 1);
        json d = h.cmd({{"cmd", "drag"}, {"from", item}, {"to", "@module.cakeMc"}, {"steps", 6}});
        ASSERT_EQ(d["ok"], true) << d.dump();
        h.advance(1100);
    }
}

} // namespace

TEST(Recipe1Play, FromTheMenuToTheFinishedCakeSavedPrintedAndBackToTheMenu) {
    TempDir saved;
    GameOptions o;
    o.saveDir = saved.path.string();
    o.printPage = std::make_pair(576, 756);
    GameHarness h(o);
    shopAndGoBack(h);
    chooseLevel(h, 2);
    DriverCook{h}.play();
    ASSERT_TRUE(waitFor(
        h, [&] { return pressable(h, "@module.nextBtn"); }, 8000));
    h.tap("@module.nextBtn");
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module")["label"] == "Levelselect"; }, 3000));
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module.lev3")["mouseEnabled"] == true; }, 8000));
    EXPECT_EQ(h.query("@module.lev3")["frame"], 3);
    chooseLevel(h, 3);
    decorate(h);
    // Kept beside the build for a person to look at.
    const auto shots = std::filesystem::path(DULCORA_TEST_DATA_DIR).parent_path() / "test-output" / "recipe1-e2e";
    std::filesystem::create_directories(shots);
    h.cmd({{"cmd", "screenshot"}, {"path", (shots / "decorated.png").string()}});
    ASSERT_EQ(h.tap("@module.nextBtn")["ok"], true);
    ASSERT_TRUE(waitFor(
        h, [&] { return h.query("@module")["label"] == "final"; }, 2000));
    ASSERT_TRUE(waitFor(
        h, [&] { return pressable(h, "@module.saveBut"); }, 4000));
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
