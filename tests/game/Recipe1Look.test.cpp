// Pictures of recipe 1 at the moments a child looks at most: the title, the shop, every pour
// of the cooking level, the oven, the cream, the closing message, decorating and the finished
// cake. Run only when asked, with the folder to write into:
//
//     DULCORA_LOOK_DIR=/tmp/look build/bin/game_tests --gtest_filter='Recipe1Look.*'
//
// Each picture is named after its moment (`cook-s22-02.png`: step 22, the second shot after
// the act). The run fails when a moment is never reached, so a picture is never missing
// silently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "../recipe1/Recipe1Route.hpp"
#include "Harness.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

struct Look {
    GameHarness& h;
    std::filesystem::path dir;

    void shot(const std::string& name) {
        json r = h.cmd({{"cmd", "screenshot"}, {"path", (dir / (name + ".png")).string()}});
        ASSERT_EQ(r["ok"], true) << r.dump();
    }
    // `count` pictures `everyMs` apart.
    void shots(const std::string& name, int count, double everyMs) {
        for (int i = 1; i <= count; ++i) {
            h.advance(everyMs);
            char n[16];
            std::snprintf(n, sizeof n, "-%02d", i);
            shot(name + n);
        }
    }
    bool waitFor(const std::function<bool()>& done, double maxMs, double step = 1000.0 / 30) {
        for (double t = 0; t <= maxMs; t += step) {
            if (done()) return true;
            h.advance(step);
        }
        return done();
    }
    std::string label() { return h.query("@module")["label"].get<std::string>(); }
    bool pressable(const std::string& path) { return h.cmd({{"cmd", "point"}, {"path", path}})["ok"] == true; }
    void toLabel(const std::string& l, double maxMs) {
        ASSERT_TRUE(waitFor([&] { return label() == l; }, maxMs)) << l;
    }

    // The shared route, waiting in steps of a frame as a child's eye would, with the moments
    // to picture.
    recipe1::Route route(recipe1::Route::Moments moments = {}) {
        return recipe1::Route(
            [this](const json& c) { return h.cmd(c); },
            [this](const std::function<bool()>& done, double maxMs, double) { return waitFor(done, maxMs); },
            [](const std::string& what) { throw std::runtime_error(what); }, std::move(moments));
    }

    void title() {
        h.toMenu();
        ASSERT_EQ(h.tap("mv1")["ok"], true);
        h.advance(1100);
        h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
        toLabel("startpage", 1000);
        ASSERT_TRUE(waitFor([&] { return pressable("@module.playBtn"); }, 6000));
        h.advance(1500);
        shot("title");
        route().toLevelSelect();
    }

    void shop() {
        recipe1::Route::Moments m;
        m.bought = [this](int request) {
            if (request == 2) shots("shop-praise", 3, 400);
        };
        recipe1::Route r = route(std::move(m));
        r.chooseLevel(1);
        shot("shop-entry");
        h.advance(9000);
        shot("shop-shelves");
        r.shop();
        h.advance(1500);
        shot("shop-done");
        r.nextToLevelSelect();
    }

    void cookLevel() {
        route().chooseLevel(2);
        // The opening message, and the moment the first hint is there.
        ASSERT_TRUE(waitFor([&] { return h.query("@module.bubMc1")["frame"] == 13; }, 6000));
        h.advance(1200);
        shot("cook-opening");
        // What to picture after each act, by step: shots and their spacing.
        const std::map<int, std::pair<int, double>> after = {
            {2, {8, 250}},  {6, {8, 250}},  {8, {8, 250}},   {10, {8, 250}},  {13, {8, 250}}, {15, {6, 250}},
            {19, {4, 200}}, {20, {8, 400}}, {21, {6, 300}},  {22, {10, 700}}, {25, {8, 250}}, {26, {8, 250}},
            {27, {5, 200}}, {28, {6, 250}}, {30, {8, 250}},  {32, {8, 250}},  {33, {8, 250}}, {34, {8, 250}},
            {35, {8, 250}}, {36, {8, 250}}, {37, {10, 400}}, {38, {8, 250}},  {39, {8, 300}}, {41, {8, 250}},
            {44, {3, 250}}, {49, {8, 250}}, {51, {8, 250}},  {53, {5, 300}},  {54, {5, 300}},
        };
        recipe1::Route::Moments m;
        m.beforeAct = [this](const Act& a, int nth) {
            if (nth != 0) return;
            h.advance(300);
            shot("cook-s" + std::to_string(a.step) + "-hint");
            if (a.step == 46) {
                // After the oven has gone: the cook's wave as the arm goes up and comes down
                // again, where it passes the worktop's edge.
                auto chefAt = [&](int frame) { return h.query("@module.mod2")["frame"] == frame; };
                ASSERT_TRUE(waitFor([&] { return chefAt(152); }, 9000));
                shot("cook-wave-rising");
                ASSERT_TRUE(waitFor([&] { return chefAt(214); }, 9000));
                shot("cook-wave-falling");
            }
        };
        m.held = [this](recipe1::Route& r, const Act& a, int) {
            if (a.step != 49 && a.step != 51) return;
            r.pointerTo("move", {r.pointer().x - 60, r.pointer().y - 30});
            shot("cook-s" + std::to_string(a.step) + "-held");
        };
        m.rubbing = [this](int step, int moves) {
            if (moves == -1) shot("cook-s" + std::to_string(step) + "-rub-start");
            if (moves == 30) shot("cook-s" + std::to_string(step) + "-rubbing");
        };
        m.afterAct = [this, after](const Act& a, int nth) {
            const std::string s = "cook-s" + std::to_string(a.step);
            auto it = after.find(a.step);
            if (it != after.end())
                shots(nth ? s + "-act" + std::to_string(nth + 1) : s, it->second.first, it->second.second);
        };
        m.lastActDone = [this] {
            ASSERT_TRUE(waitFor([&] { return h.cmd({{"cmd", "fields"}})["module"]["checkNum2"] == 62; }, 30000));
            shots("cook-s62", 4, 700);
        };
        recipe1::Route r = route(std::move(m));
        r.cook();
        h.advance(1500);
        shot("cook-s63-next");
        r.nextToLevelSelect();
    }

    void decorate() {
        recipe1::Route::Moments m;
        m.decorEntry = [this] { shot("decor-entry"); };
        recipe1::Route r = route(std::move(m));
        r.chooseLevel(3);
        r.decorate();
        shot("decor-decorated");
        ASSERT_EQ(h.tap("@module.panMc.downBtn")["ok"], true);
        h.advance(1100);
        shot("decor-page2");
        r.finish();
        h.advance(1500);
        shot("final");
        ASSERT_EQ(h.tap("@module.saveBut")["ok"], true);
        h.advance(100);
        h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
        shots("final-saved", 4, 250);
    }
};

} // namespace

TEST(Recipe1Look, PicturesOfTheMomentsAChildLooksAt) {
    const char* dir = std::getenv("DULCORA_LOOK_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set DULCORA_LOOK_DIR to write the pictures";
    TempDir saved;
    GameOptions o;
    o.saveDir = saved.path.string();
    GameHarness h(o);
    Look look{h, dir};
    std::filesystem::create_directories(look.dir);
    look.title();
    look.shop();
    look.cookLevel();
    look.decorate();
    // The saved picture itself, to look at beside the screen.
    for (const auto& f : std::filesystem::directory_iterator(saved.path))
        if (f.path().extension() == ".jpg")
            std::filesystem::copy_file(f.path(), look.dir / "final-saved-picture.jpg",
                                       std::filesystem::copy_options::overwrite_existing);
}
