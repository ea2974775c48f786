// Pictures of recipe 3 at the moments a child looks at most: the title, the hub in each state,
// the shopping, every act of the nine cooking steps with a few shots after it, the decorating
// and the finished cake. Run only when asked, with the folder to write into:
//
//     DULCORA_LOOK_DIR=/tmp/look3 build-test/tests/game/game_tests --gtest_filter='Recipe3Look.*'
//
// Each picture is named after its moment (`l8-bake3-02.png`: the oven step, the third layer,
// the second shot after it goes in). The run fails when a moment is never reached, so a picture
// is never missing silently.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Harness.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

struct Look {
    GameHarness& h;
    std::filesystem::path dir;
    std::filesystem::path savedDir; // where Save writes the cake's picture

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
    bool wait(const std::function<bool()>& done, double maxMs = 10000) {
        for (double t = 0; t <= maxMs; t += 100) {
            if (done()) return true;
            h.advance(100);
        }
        return done();
    }
    json q(const std::string& p) { return h.query("@module." + p); }
    int frame(const std::string& p) { return q(p).value("frame", 0); }
    std::string label() { return h.query("@module").value("label", ""); }
    json fields() { return h.cmd({{"cmd", "fields"}})["module"]; }
    bool pressable(const std::string& p) { return h.cmd({{"cmd", "point"}, {"path", "@module." + p}})["ok"] == true; }
    bool tap(const std::string& p) { return h.tap("@module." + p)["ok"] == true; }
    bool drag(const std::string& a, const std::string& b) {
        return h.cmd({{"cmd", "drag"}, {"from", "@module." + a}, {"to", "@module." + b}, {"steps", 6}})["ok"] == true;
    }
    void pointer(const char* type, double x, double y) {
        h.cmd({{"cmd", "pointer"}, {"type", type}, {"x", x}, {"y", y}});
    }
    std::pair<double, double> centre(const std::string& p) {
        auto b = q(p)["bounds"];
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    void pressOn(const std::string& p) {
        auto pt = h.cmd({{"cmd", "point"}, {"path", "@module." + p}});
        pointer("down", pt["x"], pt["y"]);
    }
    // Halfway to `p` (a picture of the thing held), then over it and released. A target still
    // sliding in is pictured arriving, with the thing held where it was taken, and then waited
    // for, as a child who follows the arrow waits for it.
    void carryAndRelease(const std::string& p, const std::string& heldShot = "") {
        if (!heldShot.empty()) {
            auto at = centre(p);
            h.advance(100);
            if (centre(p) != at) {
                shot(heldShot + "-arriving");
                for (int i = 0; i < 15 && centre(p) != at; ++i) {
                    at = centre(p);
                    h.advance(100);
                }
            }
            auto [x, y] = centre(p);
            pointer("move", x - 80, y - 60);
            h.advance(100);
            shot(heldShot);
        }
        // The target may still be arriving: aim where it is now.
        auto [x, y] = centre(p);
        pointer("move", x, y);
        pointer("up", x, y);
    }
    void put(const std::string& p, const std::string& target, int offeredFrame, const std::string& name, int n,
             double every) {
        ASSERT_TRUE(wait([&] { return frame(p) == offeredFrame && pressable(p); })) << p;
        shot(name + "-offered");
        pressOn(p);
        carryAndRelease(target, name + "-held");
        shots(name, n, every);
    }
    void pressHint(int hintFrame, const std::string& name = "", int n = 0, double every = 0) {
        ASSERT_TRUE(wait([&] { return frame("arrowMc1") == hintFrame && pressable("arrowMc1.hitMc1"); })) << hintFrame;
        if (!name.empty()) shot(name + "-hint");
        ASSERT_TRUE(tap("arrowMc1.hitMc1"));
        if (!name.empty()) shots(name, n, every);
    }
    void next(const std::string& l, const std::string& name) {
        ASSERT_TRUE(wait([&] { return label() == l && frame("screenClip") == 1; }, 20000)) << l << " after " << label();
        shots(name + "-entry", 4, 400);
    }
    void hub(int n, const std::string& name) {
        const std::string icon = "iconMc" + std::to_string(n);
        ASSERT_TRUE(wait([&] { return label() == "selectPage" && pressable(icon); })) << icon;
        h.advance(800);
        shot(name);
        ASSERT_TRUE(wait([&] { return pressable(icon); })) << icon;
        // The second and third visits open with an advert break: the hub as it shows after it.
        if (n > 1) {
            ASSERT_TRUE(wait([&] { return h.state()["interstitialShowing"] != true; }, 10000));
            h.advance(3000);
            shot(name + "-after-break");
        }
        ASSERT_TRUE(tap(icon));
        shots(name + "-cover", 6, 200);
    }

    void title() {
        h.toMenu();
        shot("menu");
        ASSERT_EQ(h.tap("mv3")["ok"], true);
        h.advance(1100);
        h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
        shots("title", 8, 400);
        ASSERT_TRUE(wait([&] { return pressable("playBut"); }, 3000));
        shot("title-ready");
        ASSERT_TRUE(tap("playBut"));
        shots("title-leaving", 4, 250);
    }

    void shopping() {
        next("level1", "shop");
        shots("shop-opening", 6, 800);
        for (int i = 1; i <= 9; ++i) {
            const std::string food = "purchaseBg.foodMc_" + std::to_string(i);
            ASSERT_TRUE(wait([&] { return fields()["purchaseCount"] == i - 1 && frame(food) == 3; })) << food;
            const std::string s = "shop-food" + std::to_string(i);
            shot(s + "-wish");
            if (i == 2) {
                // A wrong food first: a distractor dropped in the trolley.
                ASSERT_TRUE(wait(
                    [&] { return pressable("purchaseBg.distractMc_1") || pressable("purchaseBg.foodMc_5"); }, 2000));
                if (pressable("purchaseBg.foodMc_5")) drag("purchaseBg.foodMc_5", "tralleyMc");
                shots("shop-wrong", 4, 250);
            }
            if (!pressable(food)) {
                ASSERT_TRUE(tap("bgArrow"));
                shots(s + "-pan", 3, 300);
                ASSERT_TRUE(wait([&] { return pressable(food); }, 2000));
            }
            pressOn(food);
            carryAndRelease("tralleyMc", s + "-held");
            shots(s, 3, 300);
        }
        shots("shop-done", 4, 500);
        ASSERT_TRUE(wait([&] { return pressable("pannelClip1.nextBut2"); }, 4000));
        shot("shop-panel");
        ASSERT_TRUE(tap("pannelClip1.nextBut2"));
        shots("shop-leaving", 4, 300);
    }

    void mixing() {
        next("level2", "l2");
        for (int i = 1; i <= 4; ++i)
            put("itemMc" + std::to_string(i), "mainItem1", 4, "l2-item" + std::to_string(i), 6, 300);
        pressHint(27, "l2-blend1", 10, 400);
        pressHint(27, "l2-blend2", 10, 400);
        next("level3", "l3");
        for (int e = 0; e < 3; ++e) {
            ASSERT_TRUE(wait([&] { return q("foodMc1")["mouseEnabled"] == true && pressable("foodMc1"); })) << e;
            const std::string s = "l3-egg" + std::to_string(e + 1);
            shot(s + "-offered");
            pressOn("foodMc1");
            carryAndRelease("mainItem2", s + "-held");
            shots(s, 6, 300);
        }
        for (int i = 2; i <= 4; ++i)
            put("foodMc" + std::to_string(i), "mainItem2", 4, "l3-food" + std::to_string(i), 8, 300);
        next("level4", "l4");
        for (int i = 1; i <= 3; ++i)
            put("itemMc" + std::to_string(i), "mainItem3", 4, "l4-item" + std::to_string(i), 6, 300);
        pressHint(28, "l4-mix1", 10, 400);
        pressHint(28, "l4-mix2", 10, 400);
        next("level5", "l5");
        put("spoonMc", "bowlMc1", 4, "l5-spoon", 6, 300);
        ASSERT_TRUE(wait([&] { return frame("dragMc") == 46; }));
        shot("l5-spoon-full");
        carryAndRelease("bowlMc2", "l5-spoon-carried");
        shots("l5-share", 10, 400);
    }

    void colours() {
        next("level6", "l6");
        for (int n = 1; n <= 7; ++n)
            put("paintMc" + std::to_string(n), "bowlMc", 4, "l6-paint" + std::to_string(n), 6, 300);
        next("level7", "l7");
        for (int n = 1; n <= 7; ++n)
            put("colorCake" + std::to_string(n), "panMc", 4, "l7-batter" + std::to_string(n), 6, 300);
    }

    void baking() {
        next("level8", "l8");
        for (int n = 1; n <= 7; ++n) {
            const std::string s = "l8-layer" + std::to_string(n);
            pressHint(n == 1 ? 12 : 20, s + "-open", 3, 300);
            const std::string pan = "cakePan" + std::to_string(n);
            ASSERT_TRUE(wait([&] { return frame("arrowMc1") == 13 && pressable(pan); })) << pan;
            shot(s + "-pan-offered");
            pressOn(pan);
            carryAndRelease("arrowMc1.hitMc1", s + "-pan-held");
            shots(s + "-in", 3, 300);
            pressHint(15, s + "-close", 2, 300);
            pressHint(21, s + "-bake", 12, 400);
            ASSERT_TRUE(wait([&] { return frame("arrowMc1") == 19 && pressable("ovenMc.panbake"); }));
            shot(s + "-baked");
            pressOn("ovenMc.panbake");
            ASSERT_TRUE(wait([&] { return !q("bakeMc")["bounds"].is_null() && q("bakeMc")["visible"] == true; }, 2000));
            carryAndRelease("bakeMc", s + "-out-held");
            shots(s + "-out", 4, 300);
        }
    }

    void stackingAndCutting() {
        next("level9", "l9");
        for (int n = 1; n <= 7; ++n) {
            const std::string layer = "cake_" + std::to_string(n), place = "mainCakeMc.creamClip" + std::to_string(n);
            const std::string s = "l9-layer" + std::to_string(n);
            put(layer, place, 3, s, 3, 300);
            pressHint(23, s + "-cream", 2, 300);
            ASSERT_TRUE(wait([&] { return frame("dragMc") == 84; }));
            shot(s + "-spread-start");
            auto [x, y] = centre(place);
            for (int k = 0; k < 80 && frame("dragMc") == 84; ++k) {
                pointer("move", x + (k % 2) * 8, y);
                if (k % 6 == 3) {
                    h.advance(100);
                    shot(s + "-spreading-" + std::to_string(k));
                }
            }
            shots(s + "-spread", 3, 300);
        }
        next("level10", "l10");
        ASSERT_TRUE(wait([&] { return frame("knifeMc1") == 3 && pressable("knifeMc1"); }));
        shot("l10-knife-offered");
        ASSERT_TRUE(tap("knifeMc1"));
        for (int line : {1, 21}) {
            ASSERT_TRUE(wait([&] { return frame("dragMc") == 85 && frame("lineMc") == line; })) << line;
            const std::string s = "l10-cut" + std::to_string(line);
            shot(s + "-line");
            auto [sx, sy] = centre("lineMc.arrowhit1");
            auto [ex, ey] = centre("lineMc.arrowhit4");
            pointer("down", sx, sy);
            for (int k = 0; k <= 8; ++k) {
                pointer("move", sx + (ex - sx) * k / 8, sy + (ey - sy) * k / 8);
                if (k == 4) shot(s + "-cutting");
            }
            pointer("move", ex, ey + 2);
            pointer("up", ex, ey + 2);
            shots(s, 6, 300);
        }
        ASSERT_TRUE(wait([&] { return frame("dragMc") == 86; }));
        shot("l10-slice-lift");
        carryAndRelease("arrowMc1.hitMc1", "l10-slice-held");
        shots("l10-slice", 4, 400);
        ASSERT_TRUE(wait([&] { return pressable("pannelClip1.nextBut1"); }, 4000));
        shot("l10-panel");
        ASSERT_TRUE(tap("pannelClip1.nextBut1"));
        shots("l10-leaving", 4, 300);
    }

    void decorating() {
        next("decoPage", "deco");
        ASSERT_TRUE(
            wait([&] { return pressable("clickObj5") && pressable("panneldecoMc.decoslideMc.decoMc1"); }, 3000));
        shot("deco-ready");
        pressOn("panneldecoMc.decoslideMc.decoMc1");
        carryAndRelease("bgMc.mainCake", "deco-set1-held");
        shots("deco-set1", 2, 300);
        ASSERT_TRUE(tap("panneldecoMc.arrowClip2"));
        shots("deco-strip-down", 3, 400);
        ASSERT_TRUE(tap("panneldecoMc.arrowClip1"));
        shots("deco-strip-up", 3, 400);
        for (int s = 2; s <= 5; ++s) {
            ASSERT_TRUE(tap("clickObj" + std::to_string(s)));
            shots("deco-set" + std::to_string(s) + "-open", 3, 300);
            ASSERT_TRUE(
                wait([&] { return frame("panneldecoMc") == s && pressable("panneldecoMc.decoMc" + std::to_string(s)); },
                     2000));
            pressOn("panneldecoMc.decoMc" + std::to_string(s));
            carryAndRelease("bgMc.mainCake", "deco-set" + std::to_string(s) + "-held");
            shots("deco-set" + std::to_string(s), 2, 300);
        }
        ASSERT_TRUE(tap("finishBut"));
        next("finalPage", "final");
        h.advance(1500);
        shot("final");
        ASSERT_TRUE(tap("saveBut"));
        h.advance(100);
        shots("final-saved", 3, 300);
        // The saved picture itself, beside the screens.
        bool copied = false;
        for (const auto& f : std::filesystem::directory_iterator(savedDir))
            if (f.path().extension() == ".jpg") {
                std::filesystem::copy_file(f.path(), dir / ("final-saved-picture" + f.path().extension().string()),
                                           std::filesystem::copy_options::overwrite_existing);
                copied = true;
            }
        ASSERT_TRUE(copied) << "no picture saved in " << savedDir;
    }
};

} // namespace

TEST(Recipe3Look, PicturesOfTheMomentsAChildLooksAt) {
    const char* dir = std::getenv("DULCORA_LOOK_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set DULCORA_LOOK_DIR to write the pictures";
    TempDir saved;
    GameOptions o;
    o.saveDir = saved.path.string();
    GameHarness h(o);
    Look look{h, dir, saved.path};
    std::filesystem::create_directories(look.dir);
    look.title();
    look.hub(1, "hub-first");
    look.shopping();
    look.hub(2, "hub-second");
    look.mixing();
    look.colours();
    look.baking();
    look.stackingAndCutting();
    look.hub(3, "hub-third");
    look.decorating();
}
