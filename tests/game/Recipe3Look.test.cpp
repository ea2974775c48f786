// Pictures of recipe 3 at the moments a child looks at most: the title, the hub in each state,
// the shopping, every act of the nine cooking steps with a few shots after it, the decorating
// and the finished cake. Run only when asked, with the folder to write into:
//
//     DULCORA_LOOK_DIR=/tmp/look3 build-test/bin/game_tests --gtest_filter='Recipe3Look.*'
//
// The play is the shared route's (tests/recipe3/Recipe3Route.hpp), with things taken by a press
// and carried by the pointer so they can be pictured held. Each picture is named after the
// route's moment (`l8-layer3-bake-05.png`: the oven step, the third layer, the fifth shot after
// the bake hint is pressed). The run fails when a moment is never reached, or is reached with
// no pictures planned for it, so a picture is never missing silently.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <stdexcept>
#include <vector>

#include "../recipe3/Recipe3Route.hpp"
#include "Harness.hpp"

using namespace dulcora;
using namespace dulcora::test;
using dulcora::test::recipe3::Route;
using nlohmann::json;

namespace {

// The pictures of each of the route's moments: `count` shots `everyMs` apart, or (count 0) one
// named as the moment, `everyMs` after it. A moment is matched whole; the first plan that
// matches is used.
struct Plan {
    const char* moment;
    int count;
    double everyMs;
};
const Plan kPlans[] = {
    {".*-(offered|wish|hint|ready|full|baked|spread-start|line|lift|panel)", 0, 0},
    {"title-leaving", 4, 250},
    {"hub-.*-cover", 6, 200},
    {"hub-(first|second|third)", 0, 800}, // once it has settled
    {".*-entry", 4, 400},
    {"shop-food\\d(-pan)?", 3, 300},
    {"shop-done", 4, 500},
    {"shop-leaving|l10-leaving", 4, 300},
    {"l2-item\\d|l3-egg\\d|l4-item\\d|l5-spoon|l6-paint\\d|l7-batter\\d", 6, 300},
    {"l3-food\\d", 8, 300},
    {"l2-blend\\d|l4-mix\\d|l5-share", 10, 400},
    {"l8-layer\\d-(open|in)|l9-layer\\d(-spread)?", 3, 300},
    {"l8-layer\\d-close|l9-layer\\d-cream|deco-set\\d", 2, 300},
    {"l8-layer\\d-bake", 12, 400},
    {"l8-layer\\d-out", 4, 300},
    {"l10-cut\\d+", 6, 300},
    {"l10-slice", 4, 400},
    {"deco-set\\d-open", 3, 300},
};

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

    // The moment's pictures, as planned, and what a child does there beside the route.
    void at(Route& r, const std::string& moment) {
        if (moment.starts_with("hub-") && moment.ends_with("-tap")) {
            // The later visits open with an advert break: the hub as it shows after it.
            if (moment == "hub-first-tap") return;
            r.need(wait([&] { return h.state()["interstitialShowing"] != true; }, 10000),
                   "the advert break never ends");
            h.advance(3000);
            shot(moment.substr(0, moment.size() - 4) + "-after-break");
            return;
        }
        static const std::vector<std::regex> patterns = [] {
            std::vector<std::regex> v;
            for (const Plan& p : kPlans) v.emplace_back(p.moment);
            return v;
        }();
        const Plan* plan = nullptr;
        for (std::size_t i = 0; i < patterns.size() && !plan; ++i)
            if (std::regex_match(moment, patterns[i])) plan = &kPlans[i];
        if (!plan) throw std::runtime_error("no pictures planned for the moment " + moment);
        if (plan->count == 0) {
            if (plan->everyMs > 0) h.advance(plan->everyMs);
            shot(moment);
        } else {
            shots(moment, plan->count, plan->everyMs);
        }
        if (moment == "shop-entry") shots("shop-opening", 6, 800);
        if (moment == "shop-food2-wish") {
            // A wrong food first: one asked for later, dropped in the trolley now.
            r.need(wait([&] { return r.pressable("purchaseBg.distractMc_1") || r.pressable("purchaseBg.foodMc_5"); },
                        2000),
                   "nothing wrong to take");
            if (r.pressable("purchaseBg.foodMc_5")) r.drag("purchaseBg.foodMc_5", "tralleyMc");
            shots("shop-wrong", 4, 250);
        }
        if (moment == "deco-set1") {
            // The strip's arrows, down and back up.
            r.need(r.tap("panneldecoMc.arrowClip2"), "the strip's down arrow");
            shots("deco-strip-down", 3, 400);
            r.need(r.tap("panneldecoMc.arrowClip1"), "the strip's up arrow");
            shots("deco-strip-up", 3, 400);
        }
    }
    // The thing held: a target still sliding in is pictured arriving, with the thing held where
    // it was taken, and then waited for, as a child who follows the arrow waits for it; then the
    // thing half way over it.
    void held(Route& r, const std::string& target, const std::string& moment) {
        auto at = r.centre(target);
        h.advance(100);
        if (r.centre(target) != at) {
            shot(moment + "-arriving");
            for (int i = 0; i < 15 && r.centre(target) != at; ++i) {
                at = r.centre(target);
                h.advance(100);
            }
        }
        auto [x, y] = r.centre(target);
        r.pointer("move", x - 80, y - 60);
        h.advance(100);
        shot(moment);
    }

    // Cream spread: a picture every sixth move, a little after it. A cut: one half way.
    void stroke(const std::string& moment, int k) {
        if (moment.ends_with("-spreading") && k % 6 == 3) {
            h.advance(100);
            shot(moment + "-" + std::to_string(k));
        }
        if (moment.ends_with("-cutting") && k == 4) shot(moment);
    }

    Route route() {
        Route::Moments m;
        m.at = [this](Route& r, const std::string& moment) { at(r, moment); };
        m.held = [this](Route& r, const std::string& target, const std::string& moment) { held(r, target, moment); };
        m.stroke = [this](Route&, const std::string& moment, int k) { stroke(moment, k); };
        return Route([this](const json& c) { return h.cmd(c); },
                     [this](const std::function<bool()>& done, double maxMs) { return wait(done, maxMs); },
                     [](const std::string& what) { throw std::runtime_error(what); }, std::move(m));
    }

    void play() {
        Route r = route();
        h.toMenu();
        shot("menu");
        ASSERT_EQ(h.tap("mv3")["ok"], true);
        h.advance(1100);
        h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
        shots("title", 8, 400);
        r.titleToHub();
        r.hubStage(1);
        r.shopping();
        r.hubStage(2);
        r.cookUntil(11);
        r.hubStage(3);
        r.decorate(5);
        ASSERT_TRUE(r.tap("finishBut"));
        r.next("finalPage", "final-entry");
        h.advance(1500);
        shot("final");
        ASSERT_TRUE(r.tap("saveBut"));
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
    look.play();
}
