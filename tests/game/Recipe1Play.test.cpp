// Recipe 1 played through the driver like a child would: from the menu to the finished cake.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Harness.hpp"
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
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", 10000}})["pending"], 0);
    ASSERT_TRUE(waitFor(h, [&] { return h.query("@module")["label"] == "startpage"; }, 1000));
}

void toLevelSelect(GameHarness& h) {
    ASSERT_TRUE(waitFor(h, [&] { return pressable(h, "@module.playBtn"); }, 6000));
    ASSERT_EQ(h.tap("@module.playBtn")["ok"], true);
    ASSERT_TRUE(waitFor(h, [&] { return h.query("@module")["label"] == "Levelselect"; }, 2000));
}

void chooseLevel(GameHarness& h, int n) {
    std::string lev = "@module.lev" + std::to_string(n);
    ASSERT_TRUE(waitFor(h, [&] { return h.query(lev)["mouseEnabled"] == true && pressable(h, lev); }, 8000));
    ASSERT_EQ(h.tap(lev)["ok"], true);
    ASSERT_TRUE(waitFor(h, [&] { return h.query("@module")["label"] == "Level" + std::to_string(n); }, 2000));
}

// Buys the nine kinds the cook asks for, in the order asked, by dragging a matching shelf
// item into the tray.
void shop(GameHarness& h) {
    std::vector<bool> bought(kShopItems + 1, false);
    for (int request = 1; request <= kShopKinds; ++request) {
        ASSERT_TRUE(waitFor(h, [&] { return moduleFields(h)["checkNum1"] == request; }, 10000)) << "request " << request;
        h.advance(200);
        int kind = moduleFields(h)["result"][request - 1].get<int>();
        int item = 0;
        for (int n = 1; n <= kShopItems && !item; ++n)
            if (!bought[n] && shopGoodsKind(n) == kind) item = n;
        ASSERT_NE(item, 0);
        json d = h.cmd({{"cmd", "drag"}, {"from", "@module.a" + std::to_string(item)}, {"to", "@module.trayMc"}, {"steps", 8}});
        ASSERT_EQ(d["ok"], true) << d.dump();
        bought[item] = true;
        ASSERT_TRUE(waitFor(h, [&] { return moduleFields(h)["checkNum2"] == request; }, 1000)) << "purchase " << request;
    }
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
    ASSERT_TRUE(waitFor(h, [&] { return pressable(h, "@module.nextBtn"); }, 5000));
    ASSERT_EQ(h.tap("@module.nextBtn")["ok"], true);
    ASSERT_TRUE(waitFor(h, [&] { return h.query("@module")["label"] == "Levelselect"; }, 3000));
    // The second entry of the level select asks for an advert break.
    EXPECT_EQ(h.state()["shell"]["showInter"], true);
    ASSERT_TRUE(waitFor(h, [&] { return h.query("@module.lev2")["mouseEnabled"] == true; }, 8000));
    EXPECT_EQ(h.query("@module.lev2")["frame"], 2);
    EXPECT_EQ(h.query("@module.lev2")["filtered"], false);
    EXPECT_EQ(h.query("@module.lev3")["frame"], 5);
    json views = h.state()["analytics"];
    EXPECT_EQ(views, json::array({"Menu", "Recipe 1 - Choose", "Recipe 1 - Shopping", "Recipe 1 - Choose"}));
}
