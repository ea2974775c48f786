// Recipe 3 played through the driver by pointer alone, as a child would: from the menu through
// the hub, the shopping, the nine cooking steps and the decorating to the finished cake, whose
// picture is saved and read back, printed, and left for the menu.
#include <gtest/gtest.h>

#include <array>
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
    int width = 0, height = 0, components = 0;
    double mean = 0, spread = 0;
    std::vector<unsigned char> pixels;
    // The colour at x, y as red, green, blue (0 to 255).
    std::array<int, 3> at(int x, int y) const {
        const auto i = static_cast<std::size_t>((y * width + x) * components);
        if (components < 3 || i + 2 >= pixels.size()) return {0, 0, 0};
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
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
    pic.components = d.output_components;
    std::vector<unsigned char> row(static_cast<std::size_t>(d.output_width * d.output_components));
    double sum = 0, sq = 0, n = 0;
    while (d.output_scanline < d.output_height) {
        unsigned char* rows[] = {row.data()};
        jpeg_read_scanlines(&d, rows, 1);
        pic.pixels.insert(pic.pixels.end(), row.begin(), row.end());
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

// What a child needs is whole on the stage, at least 10 units inside its edges, once it has
// come to rest (it is waited for while it still moves).
void inside(Route& p, GameHarness& h, const std::string& c) {
    json b;
    for (int i = 0; i < 30; ++i) {
        json now = p.q(c)["bounds"];
        if (!now.is_null() && now == b) break;
        b = now;
        h.advance(100);
    }
    ASSERT_FALSE(b.is_null()) << c;
    const double x = b["x"], y = b["y"], w = b["w"], hh = b["h"];
    EXPECT_GE(x, 10) << c;
    EXPECT_GE(y, 10) << c;
    EXPECT_LE(x + w, 790) << c;
    EXPECT_LE(y + hh, 590) << c;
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
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}})["pending"], 0);
    EXPECT_EQ(h.state()["module"], "recipe3");
    ASSERT_TRUE(p.wait([&] { return p.label() == "startPage" && p.pressable("playBut"); }, 6000));
    inside(p, h, "playBut");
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
    // The categories along the edge, the open one (the last chosen) marked.
    for (int c = 1; c <= 5; ++c) {
        inside(p, h, "clickObj" + std::to_string(c));
        EXPECT_EQ(p.frame("clickObj" + std::to_string(c)), c == 5 ? 2 : 1) << c;
    }
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(p.frame("bgMc.mainCake.decoClip" + std::to_string(s)), s == 1 ? 1 : s);
    ASSERT_TRUE(p.tap("finishBut"));
    p.next("finalPage");
    EXPECT_EQ(h.state()["store"]["jucat3"], 1);

    h.advance(1500);
    ASSERT_TRUE(p.tap("saveBut"));
    h.advance(100);
    json saved = h.state()["saved"];
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_GT(p.frame("savedMc"), 1) << "the saved tick pops up on the save button";
    const std::string file = saved[0];
    EXPECT_NE(file.find("Rainbow Cake.jpg"), std::string::npos);
    Picture pic = readJpeg(file);
    EXPECT_EQ(pic.width, 800);
    EXPECT_EQ(pic.height, 600);
    EXPECT_GT(pic.spread, 100.0); // a picture, not a blank page
    // The cake as it was stacked: red, the first layer put on the stand, at the bottom, violet
    // at the top (the middle of its bottom and top bands, clear of the rosettes and the cream).
    auto red = pic.at(398, 452), violet = pic.at(398, 308);
    EXPECT_TRUE(red[0] > 200 && red[1] < 120 && red[2] < 110) << red[0] << " " << red[1] << " " << red[2];
    EXPECT_TRUE(violet[0] > 110 && violet[1] < 90 && violet[2] > 130)
        << violet[0] << " " << violet[1] << " " << violet[2];
    ASSERT_TRUE(p.tap("printBut"));
    h.advance(100);
    ASSERT_EQ(h.state()["prints"].size(), 1u);
    EXPECT_GE(h.state()["prints"][0]["pages"].get<int>(), 1);

    ASSERT_TRUE(p.tap("replayBut"));
    h.advance(1500);
    EXPECT_TRUE(h.state()["module"].is_null());
    EXPECT_EQ(h.state()["shell"]["screen"], "home");
}

// The things of the oven step and of the stacking step stand whole on the stage: the oven, the
// board a baked layer is turned out on, the skip button that comes in after the first layer, the
// table under the stand, the stand, the cream and the knife.
TEST(Recipe3Play, WhatAChildNeedsInTheOvenAndStackingStepsIsWholeOnTheStage) {
    for (int until : {8, 9}) {
        GameHarness h;
        Route p = routeOf(h);
        h.toMenu();
        ASSERT_EQ(h.tap("mv3")["ok"], true);
        h.advance(1100);
        ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", 10000}})["pending"], 0);
        p.titleToHub();
        p.hubStage(1);
        p.shopping();
        p.hubStage(2);
        p.cookUntil(until);
        if (until == 9) {
            for (const char* c : {"tableMc", "mainCakeMc", "cakeFlour", "knifeMc"}) inside(p, h, c);
            continue;
        }
        ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 12; }));
        inside(p, h, "ovenMc");
        p.pressHint(12);
        ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 13 && p.pressable("cakePan1"); }));
        p.pressOn("cakePan1");
        p.releaseOver("arrowMc1.hitMc1");
        p.pressHint(15);
        p.pressHint(21);
        ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 19 && p.pressable("ovenMc.panbake"); }));
        p.pressOn("ovenMc.panbake");
        inside(p, h, "bakeMc");
        p.releaseOver("bakeMc");
        ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 20; }));
        inside(p, h, "skipBut");
    }
}
