// Pictures of recipe 2 as a child plays it: the title, the shop, every cooking step, the
// decorating room and the finished cake. Run only when asked, with the folder to write into:
//
//     DULCORA_LOOK_DIR=/tmp/look2 build/bin/game_tests --gtest_filter='Recipe2Look.*'
//
// DULCORA_LOOK_ASSETS=DIR plays it on another built art folder (to picture the art before a
// change at the same moments).
//
// The play is the one the end-to-end test plays; this player also takes a picture every
// `kEveryMs` of game time, one while each dragged thing is half way, one right after each
// press and a few while spreading. Names start with a running number, so the folder sorts in
// play order, then the screen's label and what happened (`0412-page3-drag-set02.png`). Before
// each press or drag it waits 0.6 s and takes a picture of the hint on show. The run fails
// when a moment is never reached, so a picture is never missing silently.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "../recipe2/Recipe2PlayThrough.hpp"
#include "Harness.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

class LookPlayer {
public:
    static constexpr double kFrameMs = 1000.0 / 30;
    static constexpr double kEveryMs = 400;
    LookPlayer(GameHarness& h, std::filesystem::path dir) : m_h(h), m_dir(std::move(dir)) {}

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
    bool tap(const std::string& path) {
        linger("before-tap-" + path);
        bool ok = m_h.tap(at(path))["ok"] == true;
        shot("tap-" + path);
        return ok;
    }
    // As the driver's drag, with a picture while the thing is half way.
    bool drag(const std::string& from, const std::string& to, int steps) {
        linger("before-drag-" + from);
        json p = m_h.cmd(json{{"cmd", "point"}, {"path", at(from)}});
        if (p["ok"] != true) return false;
        Point a{p["x"].get<double>(), p["y"].get<double>()}, b = centre(to);
        down(a);
        for (int i = 1; i <= steps; ++i) {
            move({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
            if (i == steps / 2) shot("drag-" + from);
        }
        up(b);
        shot("drop-" + from);
        return true;
    }
    void down(Point p) { pointer("down", p); }
    void move(Point p) {
        pointer("move", p);
        if (++m_moves % 40 == 0) shot("move");
    }
    void up(Point p) { pointer("up", p); }
    [[nodiscard]] Point pointer() const { return m_pointer; }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    void run(double ms) { runFrames(static_cast<int>(ms / kFrameMs + 0.5)); }
    bool runUntil(const std::function<bool()>& done, double maxMs, const std::string& what) {
        for (double t = 0; t <= maxMs; t += kFrameMs) {
            if (done()) return true;
            tick();
        }
        ADD_FAILURE() << "waited " << maxMs << " ms for " << what;
        return done();
    }
    void say(const std::string& what) { shot(what); }

    void shot(std::string what) {
        for (char& c : what)
            if (c == '.' || c == ' ' || c == '/') c = '-';
        char n[16];
        std::snprintf(n, sizeof n, "%04d-", ++m_shots);
        const auto file = m_dir / (n + label() + "-" + what + ".png");
        json r = m_h.cmd({{"cmd", "screenshot"}, {"path", file.string()}});
        EXPECT_EQ(r["ok"], true) << r.dump();
    }

private:
    // A child looks before acting: the hint on show is pictured once it has come in.
    void linger(const std::string& what) {
        runFrames(18);
        shot(what);
    }
    static std::string at(const std::string& path) { return "@module." + path; }
    void tick() {
        m_h.advance(kFrameMs);
        m_sinceShot += kFrameMs;
        if (m_sinceShot >= kEveryMs) {
            m_sinceShot = 0;
            shot("t");
        }
    }
    void pointer(const char* type, Point p) {
        m_h.cmd(json{{"cmd", "pointer"}, {"type", type}, {"x", p.x}, {"y", p.y}});
        m_pointer = p;
    }
    GameHarness& m_h;
    std::filesystem::path m_dir;
    Point m_pointer{400, 300};
    double m_sinceShot = 0;
    int m_shots = 0, m_moves = 0;
};

bool buttonModeOf(LookPlayer& t, const std::string& path) { return t.q(path).value("buttonMode", false); }
double xOf(LookPlayer& t, const std::string& path) { return t.q(path).value("x", 0.0); }

} // namespace

TEST(Recipe2Look, PicturesOfEveryScreenAsAChildPlaysIt) {
    const char* dir = std::getenv("DULCORA_LOOK_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set DULCORA_LOOK_DIR to write the pictures";
    TempDir saves;
    GameOptions o;
    o.saveDir = saves.path.string();
    // Another built art folder, to picture an older drawing of the same moments.
    if (const char* art = std::getenv("DULCORA_LOOK_ASSETS")) o.assetsDir = art;
    GameHarness h(o);
    std::filesystem::create_directories(dir);
    h.toMenu();
    ASSERT_EQ(h.tap("mv2")["ok"], true);
    h.advance(1100);
    h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
    LookPlayer t(h, dir);
    t.shot("entry");
    // Where the play acts at once, a child first looks: a settled picture before each screen.
    auto settled = [&] {
        t.run(4500);
        t.shot("settled");
    };
    ASSERT_TRUE(recipe2::waitReady(t, "playbut", 6000));
    settled();
    recipe2::titleToShop(t);
    recipe2::shop(t);
    settled();
    recipe2::steps(t, 1, 1);
    settled();
    recipe2::steps(t, 2, 8);
    settled();
    recipe2::decorate(t);
    t.run(2000);
    ASSERT_TRUE(recipe2::waitReady(t, "saveBut", 3000));
    ASSERT_TRUE(t.tap("saveBut"));
    h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
    t.run(2000);
}

} // namespace dulcora::test
