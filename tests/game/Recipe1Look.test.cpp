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

#include "../recipe1/CookingPlayThrough.hpp"
#include "Harness.hpp"
#include "recipes/recipe1/CookingSteps.hpp"
#include "recipes/recipe1/Shopping.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

struct Look {
    GameHarness& h;
    std::filesystem::path dir;
    Point pointer{400, 300};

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
    json fields() { return h.cmd({{"cmd", "fields"}})["module"]; }
    std::string label() { return h.query("@module")["label"].get<std::string>(); }
    bool pressable(const std::string& path) { return h.cmd({{"cmd", "point"}, {"path", path}})["ok"] == true; }
    int step() { return fields()["checkNum2"].get<int>(); }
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
    void toLabel(const std::string& l, double maxMs) {
        ASSERT_TRUE(waitFor([&] { return label() == l; }, maxMs)) << l;
    }
    void chooseLevel(int n) {
        const std::string lev = "@module.lev" + std::to_string(n);
        ASSERT_TRUE(waitFor([&] { return h.query(lev)["mouseEnabled"] == true && pressable(lev); }, 8000));
        ASSERT_EQ(h.tap(lev)["ok"], true);
        toLabel("Level" + std::to_string(n), 2000);
    }

    void title() {
        h.toMenu();
        ASSERT_EQ(h.tap("mv1")["ok"], true);
        h.advance(1100);
        h.cmd({{"cmd", "settle"}, {"timeout_ms", 10000}});
        toLabel("startpage", 1000);
        ASSERT_TRUE(waitFor([&] { return pressable("@module.playBtn"); }, 6000));
        h.advance(1500);
        shot("title");
        ASSERT_EQ(h.tap("@module.playBtn")["ok"], true);
        toLabel("Levelselect", 2000);
    }

    void shop() {
        chooseLevel(1);
        std::vector<bool> bought(kShopItems + 1, false);
        shot("shop-entry");
        h.advance(9000);
        shot("shop-shelves");
        for (int request = 1; request <= kShopKinds; ++request) {
            ASSERT_TRUE(waitFor([&] { return fields()["checkNum1"] == request; }, 10000));
            h.advance(200);
            const int kind = fields()["result"][request - 1].get<int>();
            int item = 0;
            for (int n = 1; n <= kShopItems && !item; ++n)
                if (!bought[n] && shopGoodsKind(n) == kind) item = n;
            ASSERT_NE(item, 0);
            json d = h.cmd({{"cmd", "drag"},
                            {"from", "@module.a" + std::to_string(item)},
                            {"to", "@module.trayMc"},
                            {"steps", 8}});
            ASSERT_EQ(d["ok"], true) << d.dump();
            bought[item] = true;
            if (request == 2) shots("shop-praise", 3, 400);
        }
        h.advance(1500);
        shot("shop-done");
        ASSERT_TRUE(waitFor([&] { return pressable("@module.nextBtn"); }, 5000));
        h.tap("@module.nextBtn");
        toLabel("Levelselect", 3000);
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
    void rub(int step) {
        Point c = centre("plateMc01");
        shot("cook-s" + std::to_string(step) + "-rub-start");
        pointerCmd("down", pointer);
        for (int moves = 0; tool() == cook::kToolCream && moves < 500; ++moves) {
            pointerCmd("move", {c.x + (moves % 2 ? 20 : -20), c.y});
            if (moves == 30) shot("cook-s" + std::to_string(step) + "-rubbing");
        }
        pointerCmd("up", pointer);
    }

    void cookLevel() {
        chooseLevel(2);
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
        std::map<int, int> acts;
        for (const Act& a : playThrough()) {
            ASSERT_TRUE(waitFor(
                [&] {
                    return step() == a.step && guide() == a.guide &&
                           (a.kind != Act::DropHeld || tool() == cook::kToolMmContent);
                },
                30000))
                << "step " << a.step << " guide " << a.guide << ", at step " << step();
            const std::string s = "cook-s" + std::to_string(a.step);
            const int nth = acts[a.step]++;
            if (nth == 0) {
                h.advance(300);
                shot(s + "-hint");
            }
            if (nth == 0 && a.step == 46) {
                // After the oven has gone: the cook's wave as the arm goes up and comes down
                // again, where it passes the worktop's edge.
                auto chefAt = [&](int frame) { return h.query("@module.mod2")["frame"] == frame; };
                ASSERT_TRUE(waitFor([&] { return chefAt(152); }, 9000));
                shot("cook-wave-rising");
                ASSERT_TRUE(waitFor([&] { return chefAt(214); }, 9000));
                shot("cook-wave-falling");
            }
            switch (a.kind) {
            case Act::Swipe: swipe(); break;
            case Act::Press: ASSERT_EQ(h.tap("@module." + a.from)["ok"], true) << a.from; break;
            case Act::Drag:
                pick(a.from);
                if (a.step == 49 || a.step == 51) {
                    pointerCmd("move", {pointer.x - 60, pointer.y - 30});
                    shot(s + "-held");
                }
                dropOn(a.to);
                break;
            case Act::DropHeld:
                pointerCmd("down", pointer);
                dropOn(a.to);
                break;
            case Act::Rub: rub(a.step); break;
            }
            auto it = after.find(a.step);
            if (it != after.end())
                shots(nth ? s + "-act" + std::to_string(nth + 1) : s, it->second.first, it->second.second);
        }
        ASSERT_TRUE(waitFor([&] { return step() == 62; }, 30000));
        shots("cook-s62", 4, 700);
        ASSERT_TRUE(waitFor([&] { return step() == cook::kSteps; }, 30000));
        h.advance(1500);
        shot("cook-s63-next");

        ASSERT_TRUE(waitFor([&] { return pressable("@module.nextBtn"); }, 8000));
        h.tap("@module.nextBtn");
        toLabel("Levelselect", 3000);
    }

    void decorate() {
        chooseLevel(3);
        ASSERT_TRUE(waitFor([&] { return pressable("@module.btn1"); }, 6000));
        h.advance(1200);
        shot("decor-entry");
        for (int category = 1; category <= 5; ++category) {
            ASSERT_EQ(h.tap("@module.btn" + std::to_string(category))["ok"], true);
            h.advance(1100);
            const std::string item = "@module.panMc.mc.b" + std::to_string(category == 5 ? 2 : 1);
            json d = h.cmd({{"cmd", "drag"}, {"from", item}, {"to", "@module.cakeMc"}, {"steps", 6}});
            ASSERT_EQ(d["ok"], true) << d.dump();
            h.advance(1100);
        }
        shot("decor-decorated");
        ASSERT_EQ(h.tap("@module.panMc.downBtn")["ok"], true);
        h.advance(1100);
        shot("decor-page2");
        ASSERT_EQ(h.tap("@module.nextBtn")["ok"], true);
        toLabel("final", 2000);
        ASSERT_TRUE(waitFor([&] { return pressable("@module.saveBut"); }, 4000));
        h.advance(1500);
        shot("final");
        ASSERT_EQ(h.tap("@module.saveBut")["ok"], true);
        h.advance(100);
        h.cmd({{"cmd", "settle"}, {"timeout_ms", 2000}});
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
