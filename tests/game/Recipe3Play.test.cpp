// Recipe 3 played through the driver by pointer alone, as a child would: from the menu through
// the hub, the shopping, the nine cooking steps and the decorating to the finished cake, whose
// picture is saved and read back, printed, and left for the menu.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>

#include <jpeglib.h>

#include "Harness.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

class Play {
public:
    explicit Play(GameHarness& h) : m_h(h) {}

    bool wait(const std::function<bool()>& done, double maxMs = 10000) {
        for (double t = 0; t <= maxMs; t += 100) {
            if (done()) return true;
            m_h.advance(100);
        }
        return done();
    }
    json q(const std::string& p) { return m_h.query("@module." + p); }
    int frame(const std::string& p) { return q(p).value("frame", 0); }
    std::string label() { return m_h.query("@module").value("label", ""); }
    json fields() { return m_h.cmd({{"cmd", "fields"}})["module"]; }
    bool pressable(const std::string& p) { return m_h.cmd({{"cmd", "point"}, {"path", "@module." + p}})["ok"] == true; }
    bool tap(const std::string& p) { return m_h.tap("@module." + p)["ok"] == true; }
    bool drag(const std::string& a, const std::string& b) {
        return m_h.cmd({{"cmd", "drag"}, {"from", "@module." + a}, {"to", "@module." + b}, {"steps", 6}})["ok"] == true;
    }
    void pointer(const char* type, double x, double y) {
        m_h.cmd({{"cmd", "pointer"}, {"type", type}, {"x", x}, {"y", y}});
    }
    std::pair<double, double> centre(const std::string& p) {
        auto b = q(p)["bounds"];
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    void pressOn(const std::string& p) {
        auto pt = m_h.cmd({{"cmd", "point"}, {"path", "@module." + p}});
        pointer("down", pt["x"], pt["y"]);
    }
    void releaseOver(const std::string& p) {
        auto [x, y] = centre(p);
        pointer("move", x, y);
        pointer("up", x, y);
    }
    // Drags `p` onto `target` once it is offered (`offeredFrame`) and pressable.
    void put(const std::string& p, const std::string& target, int offeredFrame = 4) {
        ASSERT_TRUE(wait([&] { return frame(p) == offeredFrame && pressable(p); })) << p;
        ASSERT_TRUE(drag(p, target)) << p;
    }
    void pressHint(int hintFrame) {
        ASSERT_TRUE(wait([&] { return frame("arrowMc1") == hintFrame && pressable("arrowMc1.hitMc1"); })) << hintFrame;
        ASSERT_TRUE(tap("arrowMc1.hitMc1"));
    }
    void hubStage(int n) {
        const std::string icon = "iconMc" + std::to_string(n);
        ASSERT_TRUE(wait([&] { return label() == "selectPage" && pressable(icon); })) << icon;
        ASSERT_TRUE(tap(icon));
    }
    // What a child needs is whole on the stage, at least 10 units inside its edges (once it has
    // come to rest: it is waited for while it still moves).
    void inside(const std::string& p) {
        json b;
        for (int i = 0; i < 30; ++i) {
            json now = q(p)["bounds"];
            if (!now.is_null() && now == b) break;
            b = now;
            m_h.advance(100);
        }
        ASSERT_FALSE(b.is_null()) << p;
        const double x = b["x"], y = b["y"], w = b["w"], h = b["h"];
        EXPECT_GE(x, 10) << p;
        EXPECT_GE(y, 10) << p;
        EXPECT_LE(x + w, 790) << p;
        EXPECT_LE(y + h, 590) << p;
    }
    // Waits for screen `l`, with the cover open again.
    void next(const std::string& l) {
        ASSERT_TRUE(wait([&] { return label() == l && frame("screenClip") == 1; }, 20000)) << l << " after " << label();
    }

private:
    GameHarness& m_h;
};

void shopping(Play& p) {
    p.next("level1");
    for (int i = 1; i <= 9; ++i) {
        const std::string food = "purchaseBg.foodMc_" + std::to_string(i);
        ASSERT_TRUE(p.wait([&] { return p.fields()["purchaseCount"] == i - 1 && p.frame(food) == 3; })) << food;
        if (!p.pressable(food)) {
            ASSERT_TRUE(p.tap("bgArrow"));
            ASSERT_TRUE(p.wait([&] { return p.pressable(food); }, 2000));
            p.inside("bgArrow");
        }
        ASSERT_TRUE(p.drag(food, "tralleyMc"));
    }
    ASSERT_TRUE(p.wait([&] { return p.pressable("pannelClip1.nextBut2"); }, 4000));
    ASSERT_TRUE(p.tap("pannelClip1.nextBut2"));
}

void mixingSteps(Play& p) {
    p.next("level2");
    for (int i = 1; i <= 4; ++i) p.put("itemMc" + std::to_string(i), "mainItem1");
    p.pressHint(27);
    p.pressHint(27);
    p.next("level3");
    for (int e = 0; e < 3; ++e) {
        ASSERT_TRUE(p.wait([&] { return p.q("foodMc1")["mouseEnabled"] == true && p.pressable("foodMc1"); })) << e;
        ASSERT_TRUE(p.drag("foodMc1", "mainItem2"));
    }
    for (int i = 2; i <= 4; ++i) p.put("foodMc" + std::to_string(i), "mainItem2");
    p.next("level4");
    for (int i = 1; i <= 3; ++i) p.put("itemMc" + std::to_string(i), "mainItem3");
    p.pressHint(28);
    p.pressHint(28);
    p.next("level5");
    p.put("spoonMc", "bowlMc1");
    ASSERT_TRUE(p.wait([&] { return p.frame("dragMc") == 46; }));
    p.releaseOver("bowlMc2");
}

void colourSteps(Play& p) {
    p.next("level6");
    for (int n = 1; n <= 7; ++n) p.put("paintMc" + std::to_string(n), "bowlMc");
    p.inside("bowlMc");
    p.next("level7");
    for (int n = 1; n <= 7; ++n) p.put("colorCake" + std::to_string(n), "panMc");
}

void baking(Play& p) {
    p.next("level8");
    ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 12; }));
    p.inside("ovenMc");
    for (int n = 1; n <= 7; ++n) {
        p.pressHint(n == 1 ? 12 : 20);
        const std::string pan = "cakePan" + std::to_string(n);
        ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 13 && p.pressable(pan); })) << pan;
        p.pressOn(pan);
        p.releaseOver("arrowMc1.hitMc1");
        p.pressHint(15);
        p.pressHint(21);
        ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 19 && p.pressable("ovenMc.panbake"); }));
        p.pressOn("ovenMc.panbake");
        ASSERT_TRUE(
            p.wait([&] { return !p.q("bakeMc")["bounds"].is_null() && p.q("bakeMc")["visible"] == true; }, 2000));
        p.inside("bakeMc");
        p.releaseOver("bakeMc");
        ASSERT_EQ(p.fields()["cakeCount"], n);
        if (n < 7) {
            ASSERT_TRUE(p.wait([&] { return p.frame("arrowMc1") == 20; }));
            p.inside("skipBut");
        }
    }
}

void stackingAndCutting(Play& p) {
    p.next("level9");
    for (const char* c : {"tableMc", "mainCakeMc", "cakeFlour", "knifeMc"}) p.inside(c);
    for (int n = 1; n <= 7; ++n) {
        const std::string layer = "cake_" + std::to_string(n), place = "mainCakeMc.creamClip" + std::to_string(n);
        p.put(layer, place, 3);
        p.pressHint(23);
        ASSERT_TRUE(p.wait([&] { return p.frame("dragMc") == 84; }));
        auto [x, y] = p.centre(place);
        for (int k = 0; k < 80 && p.frame("dragMc") == 84; ++k) p.pointer("move", x + (k % 2) * 8, y);
        ASSERT_EQ(p.fields()["creamCount"], n + 1);
    }
    p.next("level10");
    for (const char* c : {"plateMc1", "mainCake2"}) p.inside(c);
    ASSERT_TRUE(p.wait([&] { return p.frame("knifeMc1") == 3 && p.pressable("knifeMc1"); }));
    ASSERT_TRUE(p.tap("knifeMc1"));
    for (int line : {1, 21}) {
        ASSERT_TRUE(p.wait([&] { return p.frame("dragMc") == 85 && p.frame("lineMc") == line; })) << line;
        auto [sx, sy] = p.centre("lineMc.arrowhit1");
        auto [ex, ey] = p.centre("lineMc.arrowhit4");
        p.pointer("down", sx, sy);
        for (int k = 0; k <= 8; ++k) p.pointer("move", sx + (ex - sx) * k / 8, sy + (ey - sy) * k / 8);
        p.pointer("move", ex, ey + 2);
        p.pointer("up", ex, ey + 2);
    }
    ASSERT_TRUE(p.wait([&] { return p.frame("dragMc") == 86; }));
    p.releaseOver("arrowMc1.hitMc1");
    ASSERT_TRUE(p.wait([&] { return p.pressable("pannelClip1.nextBut1"); }, 4000));
    ASSERT_TRUE(p.tap("pannelClip1.nextBut1"));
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

} // namespace

TEST(Recipe3Play, FromTheMenuThroughAllThreeStagesToTheFinishedCakeSavedPrintedAndBack) {
    TempDir saves;
    GameOptions o;
    o.saveDir = saves.path.string();
    o.printPage = {{576, 756}};
    GameHarness h(o);
    Play p(h);
    h.toMenu();
    ASSERT_EQ(h.tap("mv3")["ok"], true);
    h.advance(1100);
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", 10000}})["pending"], 0);
    p.next("startPage");
    EXPECT_EQ(h.state()["module"], "recipe3");
    ASSERT_TRUE(p.wait([&] { return p.pressable("playBut"); }, 3000));
    p.inside("playBut");
    ASSERT_TRUE(p.tap("playBut"));

    p.hubStage(1);
    shopping(p);
    p.hubStage(2);
    const double stage2Start = h.state()["time_ms"];
    mixingSteps(p);
    colourSteps(p);
    baking(p);
    stackingAndCutting(p);
    p.next("selectPage");
    std::printf("stage 2 took %.1f s of game time\n", (h.state()["time_ms"].get<double>() - stage2Start) / 1000);
    EXPECT_EQ(p.fields()["selectNo2"], 1);

    p.hubStage(3);
    p.next("decoPage");
    ASSERT_TRUE(
        p.wait([&] { return p.pressable("clickObj5") && p.pressable("panneldecoMc.decoslideMc.decoMc1"); }, 3000));
    for (int c = 1; c <= 5; ++c) p.inside("clickObj" + std::to_string(c));
    ASSERT_TRUE(p.drag("panneldecoMc.decoslideMc.decoMc1", "bgMc.mainCake"));
    EXPECT_EQ(p.frame("clickObj1"), 2); // the open category is marked
    for (int s = 2; s <= 5; ++s) {
        ASSERT_TRUE(p.tap("clickObj" + std::to_string(s)));
        ASSERT_TRUE(p.wait(
            [&] { return p.frame("panneldecoMc") == s && p.pressable("panneldecoMc.decoMc" + std::to_string(s)); },
            2000));
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(p.frame("clickObj" + std::to_string(c)), c == s ? 2 : 1) << s << " " << c;
        ASSERT_TRUE(p.drag("panneldecoMc.decoMc" + std::to_string(s), "bgMc.mainCake"));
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
