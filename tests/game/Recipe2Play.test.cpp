// Recipe 2 played through the automation driver like a child would: from the menu through
// the title, the shop, the eight cooking steps and decorating to the finished cake, whose
// picture is saved and read back; replay returns to the menu.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>

#include "../recipe2/Recipe2PlayThrough.hpp"
#include "Harness.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

// The play-through's verbs, spoken to the driver: clips by path below the module.
class DriverPlayer {
public:
    static constexpr double kFrameMs = 1000.0 / 30;
    explicit DriverPlayer(GameHarness& h) : m_h(h) {}

    json q(const std::string& path) const { return m_h.query(at(path)); }
    [[nodiscard]] int frameOf(const std::string& path) const { return q(path).value("frame", 0); }
    [[nodiscard]] std::string label() const { return m_h.query("@module").value("label", ""); }
    [[nodiscard]] bool pressable(const std::string& path) const {
        return m_h.cmd(json{{"cmd", "point"}, {"path", at(path)}})["ok"] == true;
    }
    [[nodiscard]] Point centre(const std::string& path) const {
        json b = q(path)["bounds"];
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    bool tap(const std::string& path) { return m_h.tap(at(path))["ok"] == true; }
    bool drag(const std::string& from, const std::string& to, int steps) {
        json r = m_h.cmd(json{{"cmd", "drag"}, {"from", at(from)}, {"to", at(to)}, {"steps", steps}});
        if (r["ok"] == true) m_pointer = {r["to"]["x"].get<double>(), r["to"]["y"].get<double>()};
        return r["ok"] == true;
    }
    void down(Point p) { pointer("down", p); }
    void move(Point p) { pointer("move", p); }
    void up(Point p) { pointer("up", p); }
    [[nodiscard]] Point pointer() const { return m_pointer; }
    void runFrames(int n) { m_h.advance(n * kFrameMs); }
    void run(double ms) { m_h.advance(ms); }
    bool runUntil(const std::function<bool()>& done, double maxMs, const std::string& what) {
        for (double t = 0; t <= maxMs; t += kFrameMs) {
            if (done()) return true;
            m_h.advance(kFrameMs);
        }
        ADD_FAILURE() << "waited " << maxMs << " ms for " << what;
        return done();
    }
    void say(const std::string&) {}

private:
    static std::string at(const std::string& path) { return "@module." + path; }
    void pointer(const char* type, Point p) {
        m_h.cmd(json{{"cmd", "pointer"}, {"type", type}, {"x", p.x}, {"y", p.y}});
        m_pointer = p;
    }
    GameHarness& m_h;
    Point m_pointer{400, 300};
};

bool buttonModeOf(DriverPlayer& t, const std::string& path) { return t.q(path).value("buttonMode", false); }
double xOf(DriverPlayer& t, const std::string& path) { return t.q(path).value("x", 0.0); }

struct Jpeg {
    int width = 0, height = 0, components = 0;
    std::vector<unsigned char> pixels;
};

Jpeg readJpeg(const std::filesystem::path& path) {
    Jpeg out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.components = info.output_components;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * out.components);
    while (info.output_scanline < info.output_height) {
        unsigned char* row =
            out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * out.width * out.components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return out;
}

TEST(Recipe2Play, FromTheMenuToTheFinishedCakeSavedPrintedAndBackToTheMenu) {
    TempDir saves;
    GameOptions o;
    o.saveDir = saves.path.string();
    o.printPage = std::make_pair(576, 756);
    GameHarness h(o);
    h.toMenu();
    ASSERT_EQ(h.tap("mv2")["ok"], true);
    h.advance(1100);
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}})["pending"], 0);
    ASSERT_EQ(h.state()["module"], "recipe2");

    DriverPlayer t(h);
    recipe2::titleToShop(t);
    recipe2::shop(t);
    const double stepsFrom = h.state()["time_ms"].get<double>();
    recipe2::steps(t);
    const double stepsTook = h.state()["time_ms"].get<double>() - stepsFrom;
    // For the report: how long steps 1 to 8 take a child who acts at once.
    std::cout << "recipe 2 steps 1-8: " << stepsTook / 1000 << " s of game time\n";
    EXPECT_LT(stepsTook, 180000);
    recipe2::decorate(t);

    json s = h.state();
    EXPECT_EQ(s["store"]["jucat2"], 1);
    ASSERT_TRUE(recipe2::waitReady(t, "saveBut", 3000));
    ASSERT_TRUE(t.tap("saveBut"));
    h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
    h.advance(100);
    s = h.state();
    ASSERT_EQ(s["saved"].size(), 1u) << s.dump();
    EXPECT_GT(t.frameOf("savedMc"), 1) << "the saved tick pops up on the save button";
    const std::filesystem::path saved = s["saved"][0].get<std::string>();
    EXPECT_EQ(saved.filename(), "Rosewater And Raspberry Sponge Cake.jpg");
    Jpeg pic = readJpeg(saved);
    ASSERT_EQ(pic.width, 800);
    ASSERT_EQ(pic.height, 600);
    // The decorated cake is in the picture: the pixels are far from one colour.
    int lo = 255, hi = 0;
    for (unsigned char v : pic.pixels) {
        lo = std::min<int>(lo, v);
        hi = std::max<int>(hi, v);
    }
    EXPECT_GT(hi - lo, 150);

    // Printed on a 576-point page: the 800-unit picture is scaled to the page's width.
    ASSERT_TRUE(t.tap("printBut"));
    h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
    h.advance(100);
    s = h.state();
    ASSERT_EQ(s["prints"].size(), 1u) << s.dump();
    EXPECT_EQ(s["prints"][0]["pages"], 1);
    EXPECT_EQ(s["prints"][0]["pageWidth"], 576);

    ASSERT_TRUE(t.tap("replaybtn"));
    h.advance(500);
    s = h.state();
    EXPECT_EQ(s["module"], nullptr);
    EXPECT_EQ(s["shell"]["screen"], "home");
}

// Home through the pause dialog while the shop's timeouts and a bowl's segment are pending:
// the module goes with everything it had started, and the menu carries on.
TEST(Recipe2Play, HomeFromThePauseDialogMidStepLeavesNothingBehind) {
    GameHarness h;
    h.toMenu();
    ASSERT_EQ(h.tap("mv2")["ok"], true);
    h.advance(1100);
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}})["pending"], 0);
    DriverPlayer t(h);
    recipe2::titleToShop(t);
    recipe2::shop(t);
    recipe2::step1(t);
    recipe2::step2(t);
    ASSERT_TRUE(recipe2::waitReady(t, "set01"));
    ASSERT_TRUE(t.tap("set01")); // its 500 ms opening is pending
    ASSERT_TRUE(t.tap("newmenu"));
    ASSERT_TRUE(t.runUntil(
        [&] {
            return h.cmd(json{{"cmd", "point"}, {"path", "mv_exit.btn4"}})["ok"] == true;
        },
        3000, "the pause dialog"));
    h.advance(1000); // the dialog has come all the way in
    ASSERT_EQ(h.tap("mv_exit.btn4")["ok"], true);
    h.advance(10000);
    json s = h.state();
    EXPECT_EQ(s["module"], nullptr);
    EXPECT_EQ(s["shell"]["screen"], "home");
    EXPECT_EQ(s["store"]["jucat2"], 0);
}

} // namespace
} // namespace dulcora::test
