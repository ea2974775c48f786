// Recipe 1 played from its title to the finished cake and back, the way a child who follows
// the cook and the guide plays it, with a few detours (the music toggle, a wrong goods item,
// a drop beside the cake, the decorating strip's arrows, the clear button), compared line by
// line with its golden trace.
#include <gtest/gtest.h>

#include "../recipe1/CookingPlayThrough.hpp"
#include "ModuleTrace.hpp"
#include "recipes/recipe1/CookingSteps.hpp"
#include "recipes/recipe1/Shopping.hpp"

namespace dulcora::test {
namespace {

int num(const ModuleTrace& t, const char* field) { return t.field(field).get<int>(); }

void toSelect(ModuleTrace& t) {
    ASSERT_TRUE(t.runUntil([&] { return t.pressable("playBtn"); }, 6000, "the play button"));
    // Music off and back on while the title is up.
    ASSERT_TRUE(t.tap("snd_mc.snd1_mc"));
    t.run(500);
    ASSERT_TRUE(t.tap("snd_mc.snd1_mc"));
    t.run(500);
    ASSERT_TRUE(t.tap("playBtn"));
    ASSERT_EQ(t.label(), "Levelselect");
}

void chooseLevel(ModuleTrace& t, int n) {
    const std::string lev = "lev" + std::to_string(n);
    ASSERT_TRUE(t.runUntil([&] { return t.mc(lev)->mouseEnabled() && t.pressable(lev); }, 8000, lev));
    ASSERT_TRUE(t.tap(lev));
    ASSERT_EQ(t.label(), "Level" + std::to_string(n));
}

void shop(ModuleTrace& t) {
    std::vector<bool> bought(kShopItems + 1, false);
    for (int request = 1; request <= kShopKinds; ++request) {
        ASSERT_TRUE(t.runUntil([&] { return num(t, "checkNum1") == request; }, 10000, "a request"));
        t.run(200);
        const int kind = t.field("result")[request - 1].get<int>();
        int item = 0, wrong = 0;
        for (int n = 1; n <= kShopItems; ++n) {
            if (!bought[n] && shopGoodsKind(n) == kind && !item) item = n;
            if (!bought[n] && shopGoodsKind(n) != kind && !wrong) wrong = n;
        }
        ASSERT_NE(item, 0);
        // The first request: a wrong item into the tray first, then one dropped beside it.
        if (request == 1) {
            ASSERT_TRUE(t.drag("a" + std::to_string(wrong), "trayMc"));
            t.run(300);
            ASSERT_TRUE(t.drag("a" + std::to_string(wrong), "mod1"));
            t.run(300);
        }
        ASSERT_TRUE(t.drag("a" + std::to_string(item), "trayMc"));
        bought[item] = true;
        ASSERT_TRUE(t.runUntil([&] { return num(t, "checkNum2") == request; }, 1000, "a purchase"));
    }
}

// The cooking level, each act as soon as the guide asks for it.
void cook(ModuleTrace& t) {
    auto step = [&] { return num(t, "checkNum2"); };
    auto guide = [&] { return t.frameOf("lineMc"); };
    auto tool = [&] { return t.frameOf("dragMc"); };
    for (const Act& a : playThrough()) {
        ASSERT_TRUE(t.runUntil(
            [&] {
                return step() == a.step && guide() == a.guide &&
                       (a.kind != Act::DropHeld || tool() == cook::kToolMmContent);
            },
            30000, "step " + std::to_string(a.step) + " guide " + std::to_string(a.guide)));
        switch (a.kind) {
        case Act::Swipe: {
            t.say("swipe");
            Point p = t.centre("lineMc.h01"), q = t.centre("lineMc.h02"), r = t.centre("lineMc.h03");
            t.down({p.x - (q.x - p.x) * 0.5, p.y - (q.y - p.y) * 0.5});
            for (Point c : {p, q, r}) t.move(c);
            t.up(r);
            break;
        }
        case Act::Press: ASSERT_TRUE(t.tap(a.from)) << a.from; break;
        case Act::Drag: ASSERT_TRUE(t.drag(a.from, a.to, 2)) << a.from; break;
        case Act::DropHeld: {
            t.say("drop the held spoon on " + a.to);
            Point to = t.centre(a.to), from = t.pointer();
            t.down(from);
            t.move({(from.x + to.x) / 2, (from.y + to.y) / 2});
            t.move(to);
            t.up(to);
            break;
        }
        case Act::Rub: {
            t.say("rub the cream over the plate");
            Point c = t.centre("plateMc01");
            t.down(t.pointer());
            for (int moves = 0; tool() == cook::kToolCream && moves < 500; ++moves)
                t.move({c.x + (moves % 2 ? 20 : -20), c.y});
            t.up(t.pointer());
            break;
        }
        }
    }
    ASSERT_TRUE(t.runUntil([&] { return step() == cook::kSteps && num(t, "levelNum3") == 1; }, 30000, "the end"));
}

void decorate(ModuleTrace& t) {
    ASSERT_TRUE(t.runUntil([&] { return t.pressable("btn1"); }, 6000, "the category buttons"));
    t.run(1200);
    for (int category = 1; category <= 5; ++category) {
        ASSERT_TRUE(t.tap("btn" + std::to_string(category)));
        t.run(1100);
        const std::string item = "panMc.mc.b" + std::to_string(category == 5 ? 2 : 1);
        if (category == 2) {
            // Beside the cake first: nothing changes on it.
            ASSERT_TRUE(t.drag(item, "nextBtn", 6));
            t.run(300);
        }
        ASSERT_TRUE(t.drag(item, "cakeMc", 6));
        t.run(1100);
    }
    // The strip's arrows down twice and up once, another variant, then the clear button.
    ASSERT_TRUE(t.tap("panMc.downBtn"));
    t.run(1100);
    ASSERT_TRUE(t.tap("panMc.downBtn"));
    t.run(1100);
    ASSERT_TRUE(t.tap("panMc.upBtn"));
    t.run(1100);
    ASSERT_TRUE(t.drag("panMc.mc.b4", "cakeMc", 6));
    t.run(1100);
    ASSERT_TRUE(t.tap("panMc.clrBtn"));
    t.run(500);
}

TEST(Recipe1Trace, PlayThroughMatchesItsGoldenTrace) {
    ModuleTrace t("recipe1");
    t.start();
    toSelect(t);
    chooseLevel(t, 1);
    shop(t);
    ASSERT_TRUE(t.runUntil([&] { return t.pressable("nextBtn"); }, 5000, "the next button"));
    ASSERT_TRUE(t.tap("nextBtn"));
    chooseLevel(t, 2);
    cook(t);
    ASSERT_TRUE(t.runUntil([&] { return t.pressable("nextBtn"); }, 8000, "the next button"));
    ASSERT_TRUE(t.tap("nextBtn"));
    chooseLevel(t, 3);
    decorate(t);
    ASSERT_TRUE(t.tap("nextBtn"));
    ASSERT_EQ(t.label(), "final");
    ASSERT_TRUE(t.runUntil([&] { return t.pressable("saveBut"); }, 4000, "the save button"));
    t.run(1500);
    ASSERT_TRUE(t.tap("saveBut"));
    t.run(500);
    ASSERT_TRUE(t.tap("replayBut"));
    EXPECT_TRUE(t.completed());
    t.expectGolden();
}

} // namespace
} // namespace dulcora::test
