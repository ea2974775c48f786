// Recipe 3 played from its title through the three stages to the finished cake, acting as soon
// as each thing is offered, with a few detours (the music toggle, a wrong food, a miss beside
// the jug, a clear on the cake), compared line by line with its golden trace.
#include <gtest/gtest.h>

#include "ModuleTrace.hpp"

namespace dulcora::test {
namespace {

// Plays recipe 3 on a `ModuleTrace`, which runs the module and keeps the trace that is compared at
// the end. `R3` adds the waits: `screen`, `when`, `put`, `hint` and `stage` run the game until a
// state is reached and then act at once. The free functions play the shopping, the cooking and the
// decorating through it and reach the trace itself by `r.t`. Since the result is compared line by
// line, the order of gestures and the `say` marks belong to what is tested, and changing them
// calls for a new golden trace.
class R3 {
public:
    explicit R3(ModuleTrace& t) : t(t) {}

    void screen(const std::string& l) {
        ASSERT_TRUE(t.runUntil([&] { return t.label() == l && t.frameOf("screenClip") == 1; }, 20000, l));
    }
    // The base of the other waits. `what` describes the awaited state, and a timeout fails the
    // test but returns only from this function.
    void when(const std::function<bool()>& ok, const std::string& what, double ms = 10000) {
        ASSERT_TRUE(t.runUntil(ok, ms, what));
    }
    void put(const std::string& p, const std::string& target, int offered = 4) {
        when([&] { return t.frameOf(p) == offered && t.pressable(p); }, p);
        ASSERT_TRUE(t.drag(p, target, 4)) << p;
    }
    void hint(int frame) {
        when([&] { return t.frameOf("arrowMc1") == frame && t.pressable("arrowMc1.hitMc1"); },
             "hint " + std::to_string(frame));
        ASSERT_TRUE(t.tap("arrowMc1.hitMc1"));
    }
    // The result of `pointFor` is dereferenced straight away, so callers first wait until `p` is
    // pressable.
    void pressOn(const std::string& p) { t.down(*t.pointFor(p)); }
    // The centre is worked out again for the release, so a target that shifts on the move is still
    // met.
    void releaseOver(const std::string& p) {
        t.move(t.centre(p));
        t.up(t.centre(p));
    }
    void stage(int n) {
        const std::string icon = "iconMc" + std::to_string(n);
        when([&] { return t.label() == "selectPage" && t.pressable(icon); }, icon);
        ASSERT_TRUE(t.tap(icon));
    }

    // Public, because the stage functions use the trace directly for drags, marks and fields. The
    // trace must outlive this object.
    ModuleTrace& t;
};

void shopping(R3& r) {
    ModuleTrace& t = r.t;
    r.screen("level1");
    t.say("a wrong food into the trolley");
    // Food 2 is out of turn while the count is 0. It must not be counted, or the loop's first
    // wait, which wants a count of 0, would never be met.
    ASSERT_TRUE(t.drag("purchaseBg.foodMc_2", "tralleyMc", 4));
    for (int i = 1; i <= 9; ++i) {
        const std::string food = "purchaseBg.foodMc_" + std::to_string(i);
        r.when([&] { return t.field("purchaseCount") == i - 1 && t.frameOf(food) == 3; }, food);
        // Taps the arrow only for a food out of reach, so the number of shelf moves in the trace
        // depends on where the foods lie.
        if (!t.pressable(food)) {
            ASSERT_TRUE(t.tap("bgArrow"));
            r.when([&] { return t.pressable(food); }, "the shelf slid");
        }
        ASSERT_TRUE(t.drag(food, "tralleyMc", 4));
    }
    r.when([&] { return t.pressable("pannelClip1.nextBut2"); }, "the shopping panel");
    ASSERT_TRUE(t.tap("pannelClip1.nextBut2"));
}

void cooking(R3& r) {
    ModuleTrace& t = r.t;
    r.screen("level2");
    r.when([&] { return t.frameOf("itemMc1") == 4 && t.pressable("itemMc1"); }, "the first ingredient");
    t.say("a miss beside the jug");
    // Dropped on another ingredient and not on the jug. The loop below starts with `itemMc1`
    // again, so after a miss it has to come back to frame 4 and be pressable.
    ASSERT_TRUE(t.drag("itemMc1", "itemMc4", 4));
    for (int i = 1; i <= 4; ++i) r.put("itemMc" + std::to_string(i), "mainItem1");
    r.hint(27);
    r.hint(27);
    r.screen("level3");
    for (int e = 0; e < 3; ++e) {
        // The clip is used for three eggs in a row, so the mouse flag and not a frame number tells
        // when the next is ready.
        r.when([&] { return t.mc("foodMc1")->mouseEnabled() && t.pressable("foodMc1"); }, "an egg");
        ASSERT_TRUE(t.drag("foodMc1", "mainItem2", 4));
    }
    for (int i = 2; i <= 4; ++i) r.put("foodMc" + std::to_string(i), "mainItem2");
    r.screen("level4");
    for (int i = 1; i <= 3; ++i) r.put("itemMc" + std::to_string(i), "mainItem3");
    r.hint(28);
    r.hint(28);
    r.screen("level5");
    r.put("spoonMc", "bowlMc1");
    r.when([&] { return t.frameOf("dragMc") == 46; }, "the full spoon");
    // The spoon is let go without a new press, as the drag before it has already ended with a
    // release.
    r.releaseOver("bowlMc2");
    r.screen("level6");
    for (int n = 1; n <= 7; ++n) r.put("paintMc" + std::to_string(n), "bowlMc");
    r.screen("level7");
    for (int n = 1; n <= 7; ++n) r.put("colorCake" + std::to_string(n), "panMc");
    r.screen("level8");
    for (int n = 1; n <= 7; ++n) {
        // Only the first layer meets the oven at hint 12; for layers 2 to 7 the round begins at
        // hint 20.
        r.hint(n == 1 ? 12 : 20);
        const std::string pan = "cakePan" + std::to_string(n);
        r.when([&] { return t.frameOf("arrowMc1") == 13 && t.pressable(pan); }, pan);
        r.pressOn(pan);
        r.releaseOver("arrowMc1.hitMc1");
        r.hint(15);
        r.hint(21);
        r.when([&] { return t.frameOf("arrowMc1") == 19 && t.pressable("ovenMc.panbake"); }, "the baked pan");
        r.pressOn("ovenMc.panbake");
        // Waited for while the pan is held, since the board is the place to drop it.
        r.when([&] { return t.mc("bakeMc")->visible(); }, "the board");
        r.releaseOver("bakeMc");
    }
    r.screen("level9");
    for (int n = 1; n <= 7; ++n) {
        const std::string place = "mainCakeMc.creamClip" + std::to_string(n);
        r.put("cake_" + std::to_string(n), place, 3);
        r.hint(23);
        r.when([&] { return t.frameOf("dragMc") == 84; }, "the cream tool");
        Point c = t.centre(place);
        // Small moves of 8 to and fro over the layer, until `dragMc` leaves frame 84 or 80 moves
        // have been made. No time is run between them, so the spreading depends on moves alone.
        for (int k = 0; k < 80 && t.frameOf("dragMc") == 84; ++k) t.move({c.x + (k % 2) * 8, c.y});
    }
    r.screen("level10");
    r.when([&] { return t.frameOf("knifeMc1") == 3 && t.pressable("knifeMc1"); }, "the knife");
    ASSERT_TRUE(t.tap("knifeMc1"));
    for (int line : {1, 21}) {
        r.when([&] { return t.frameOf("dragMc") == 85 && t.frameOf("lineMc") == line; }, "a guide line");
        Point s = t.centre("lineMc.arrowhit1"), e = t.centre("lineMc.arrowhit4");
        t.down(s);
        // Nine points at equal distances along the guide line, the first on its start and the last
        // on its end; with x from 200 to 360 they are 20 apart.
        for (int k = 0; k <= 8; ++k) t.move({s.x + (e.x - s.x) * k / 8, s.y + (e.y - s.y) * k / 8});
        t.move({e.x, e.y + 2});
        t.up({e.x, e.y + 2});
    }
    r.when([&] { return t.frameOf("dragMc") == 86; }, "the slice");
    r.releaseOver("arrowMc1.hitMc1");
    r.when([&] { return t.pressable("pannelClip1.nextBut1"); }, "the cutting panel");
    ASSERT_TRUE(t.tap("pannelClip1.nextBut1"));
}

void decorating(R3& r) {
    ModuleTrace& t = r.t;
    r.screen("decoPage");
    r.when([&] { return t.pressable("clickObj5") && t.pressable("panneldecoMc.decoslideMc.decoMc1"); }, "the panel");
    ASSERT_TRUE(t.drag("panneldecoMc.decoslideMc.decoMc1", "bgMc.mainCake", 4));
    for (int s = 2; s <= 5; ++s) {
        const std::string deco = "panneldecoMc.decoMc" + std::to_string(s);
        ASSERT_TRUE(t.tap("clickObj" + std::to_string(s)));
        r.when([&] { return t.frameOf("panneldecoMc") == s && t.pressable(deco); }, deco);
        ASSERT_TRUE(t.drag(deco, "bgMc.mainCake", 4));
    }
    t.say("clear the set shown");
    // The loop has left the panel on set 5. `decoMc2` is then awaited with no tap on `clickObj2`,
    // so it has to be pressable without one.
    r.when([&] { return t.pressable("panneldecoMc.clearBut"); }, "the clear button");
    ASSERT_TRUE(t.tap("panneldecoMc.clearBut"));
    r.when([&] { return t.pressable("panneldecoMc.decoMc2"); }, "a second rosette");
    ASSERT_TRUE(t.drag("panneldecoMc.decoMc2", "bgMc.mainCake", 4));
    ASSERT_TRUE(t.tap("finishBut"));
    r.screen("finalPage");
}

} // namespace

TEST(Recipe3Trace, TitleToFinishedCakeMatchesTheGoldenTrace) {
    ModuleTrace t("recipe3");
    t.start();
    R3 r(t);
    r.when([&] { return t.pressable("playBut"); }, "the play button", 3000);
    t.say("music off and on again");
    // Two taps with 300 ms between them, so the sound setting is back where it began before the
    // play goes on.
    ASSERT_TRUE(t.tap("snd_mc"));
    t.run(300);
    ASSERT_TRUE(t.tap("snd_mc"));
    ASSERT_TRUE(t.tap("playBut"));
    r.stage(1);
    shopping(r);
    r.stage(2);
    cooking(r);
    r.stage(3);
    decorating(r);
    r.when([&] { return t.pressable("replayBut"); }, "the replay button");
    ASSERT_TRUE(t.tap("replayBut"));
    // Read after the replay tap, the last gesture of the play.
    EXPECT_TRUE(t.host.completed);
    // Comes last, so that the trace it compares takes in the whole play, the replay tap included.
    t.expectGolden();
}

} // namespace dulcora::test
