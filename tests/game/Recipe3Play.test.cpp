// Recipe 3 played through the driver by pointer alone, as a child would: from the menu through
// the hub, the shopping, the nine cooking steps and the decorating to the finished cake, whose
// picture is saved and read back, printed, and left for the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <jpeglib.h>

#include "../recipe3/Recipe3Route.hpp"
#include "Harness.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

using dulcora::test::recipe3::Route;

// The shared route over the harness; a step that cannot be done ends the test with its reason.
Route routeOf(GameHarness& h) {
    return Route([&h](const json& c) { return h.cmd(c); },
                 [&h](const std::function<bool()>& done, double maxMs) {
                     for (double t = 0; t <= maxMs; t += 100) {
                         if (done()) return true;
                         h.advance(100);
                     }
                     return done();
                 },
                 [](const std::string& what) { throw std::runtime_error(what); });
}

// The saved picture as libjpeg reads it: size and the mean brightness of its pixels.
struct Picture {
    int width = 0, height = 0;
    double mean = 0, spread = 0;
};

Picture readJpeg(const std::string& path) {
    Picture pic;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return pic;
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    pic.width = static_cast<int>(d.output_width);
    pic.height = static_cast<int>(d.output_height);
    std::vector<unsigned char> row(static_cast<std::size_t>(d.output_width * d.output_components));
    double sum = 0, sq = 0, n = 0;
    while (d.output_scanline < d.output_height) {
        unsigned char* rows[] = {row.data()};
        jpeg_read_scanlines(&d, rows, 1);
        for (unsigned char v : row) {
            sum += v;
            sq += double(v) * v;
            n += 1;
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    pic.mean = sum / n;
    pic.spread = sq / n - pic.mean * pic.mean;
    return pic;
}

} // namespace

TEST(Recipe3Play, FromTheMenuThroughAllThreeStagesToTheFinishedCakeSavedPrintedAndBack) {
    TempDir saves;
    GameOptions o;
    o.saveDir = saves.path.string();
    o.printPage = {{576, 756}};
    GameHarness h(o);
    Route p = routeOf(h);
    h.toMenu();
    ASSERT_EQ(h.tap("mv3")["ok"], true);
    h.advance(1100);
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", 10000}})["pending"], 0);
    EXPECT_EQ(h.state()["module"], "recipe3");
    p.titleToHub();

    p.hubStage(1);
    p.shopping();
    p.hubStage(2);
    const double stage2Start = h.state()["time_ms"];
    p.cookUntil(11);
    std::printf("stage 2 took %.1f s of game time\n", (h.state()["time_ms"].get<double>() - stage2Start) / 1000);
    EXPECT_EQ(p.fields()["selectNo2"], 1);

    p.hubStage(3);
    p.decorate(5);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(p.frame("bgMc.mainCake.decoClip" + std::to_string(s)), s == 1 ? 1 : s);
    ASSERT_TRUE(p.tap("finishBut"));
    p.next("finalPage");
    EXPECT_EQ(h.state()["store"]["jucat3"], 1);

    h.advance(1500);
    ASSERT_TRUE(p.tap("saveBut"));
    h.advance(100);
    json saved = h.state()["saved"];
    ASSERT_EQ(saved.size(), 1u);
    const std::string file = saved[0];
    EXPECT_NE(file.find("Rainbow Cake.jpg"), std::string::npos);
    Picture pic = readJpeg(file);
    EXPECT_EQ(pic.width, 800);
    EXPECT_EQ(pic.height, 600);
    EXPECT_GT(pic.spread, 100.0); // a picture, not a blank page
    ASSERT_TRUE(p.tap("printBut"));
    h.advance(100);
    ASSERT_EQ(h.state()["prints"].size(), 1u);
    EXPECT_GE(h.state()["prints"][0]["pages"].get<int>(), 1);

    ASSERT_TRUE(p.tap("replayBut"));
    h.advance(1500);
    EXPECT_TRUE(h.state()["module"].is_null());
    EXPECT_EQ(h.state()["shell"]["screen"], "home");
}
