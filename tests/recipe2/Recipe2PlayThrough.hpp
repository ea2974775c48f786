#pragma once
// Recipe 2 played like a child who acts as soon as each thing can be pressed: the screens one
// after another, from the title to the finished cake. Each function starts on its screen and
// returns once the next screen shows. The scenario tests and the golden trace play them on a
// ModuleTrace stage; the end-to-end test plays them through the automation driver. A player
// `t` offers ModuleTrace's verbs (tap, drag, down/move/up, run, runUntil, frameOf, centre,
// pressable, label, say, pointer) and, found by argument lookup, buttonModeOf(t, path) and
// xOf(t, path).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/ModuleTrace.hpp"

namespace dulcora::test::recipe2 {

inline bool buttonModeOf(ModuleTrace& t, const std::string& path) {
    auto c = t.mc(path);
    return c && c->buttonMode();
}

inline double xOf(ModuleTrace& t, const std::string& path) {
    auto c = t.mc(path);
    return c ? c->x() : 0;
}

// The clip can take a press now, and its enabled flag (button mode) is on.
template <class T>
bool ready(T& t, const std::string& path) {
    return buttonModeOf(t, path) && t.pressable(path);
}

template <class T>
bool waitReady(T& t, const std::string& path, double maxMs = 20000) {
    return t.runUntil([&] { return ready(t, path); }, maxMs, path);
}

template <class T>
bool waitLabel(T& t, const std::string& label, double maxMs = 30000) {
    return t.runUntil([&] { return t.label() == label; }, maxMs, label);
}

template <class T>
void titleToShop(T& t) {
    ASSERT_TRUE(waitReady(t, "playbut", 6000));
    t.say("play");
    ASSERT_TRUE(t.tap("playbut"));
    ASSERT_TRUE(waitLabel(t, "purchasePage", 3000));
}

template <class T>
void buy(T& t, int n) {
    const std::string door = "bgClip.glassMc" + std::to_string(n);
    ASSERT_TRUE(waitReady(t, door));
    ASSERT_TRUE(t.tap(door));
    ASSERT_TRUE(t.runUntil([&] { return t.frameOf(door) == 15; }, 2000, "door open"));
    ASSERT_TRUE(t.drag("bgClip.objMc" + std::to_string(n), "bgClip.bagMc.hitMc", 4)) << n;
}

template <class T>
void shop(T& t) {
    // The list shows for six seconds first; buying can start at once behind it only where
    // the card does not cover, so a child waits for it to go.
    t.run(9000);
    for (int n = 1; n <= 9; ++n) buy(t, n);
    ASSERT_TRUE(waitReady(t, "arrowMc01.nn02", 3000));
    t.say("next");
    ASSERT_TRUE(t.tap("arrowMc01.nn02"));
    ASSERT_TRUE(waitLabel(t, "page1", 3000));
}

// One sweep of the cutter over a pack's three checkpoints, from a press beside it.
template <class T>
void sweep(T& t, const std::string& pack) {
    Point a = t.centre(pack + ".h01"), b = t.centre(pack + ".h02"), c = t.centre(pack + ".h03");
    t.down({a.x - 60, a.y - 60});
    for (Point p : {a, b, c}) t.move(p);
    t.up(c);
}

template <class T>
void step1(T& t) {
    ASSERT_TRUE(waitReady(t, "cut01"));
    t.say("take the cutter");
    ASSERT_TRUE(t.tap("cut01"));
    for (const char* pack : {"pack01", "pack02", "pack03"}) {
        t.say(std::string("cut ") + pack);
        sweep(t, pack);
    }
    ASSERT_TRUE(waitLabel(t, "page2", 6000));
}

template <class T>
void step2(T& t) {
    for (int r = 1; r <= 3; ++r) {
        const std::string pack = "pack00" + std::to_string(r);
        ASSERT_TRUE(waitReady(t, pack));
        ASSERT_TRUE(t.drag(pack, "bowlMc.hitMc", 4)) << pack;
    }
    ASSERT_TRUE(waitLabel(t, "page3", 10000));
}

// A bowl step: each ingredient into the bowl as soon as it is ready; an ingredient that opens
// first is pressed once and taken when it is ready again.
template <class T>
void bowlStep(T& t, const std::string& bowl, const std::vector<std::string>& order, const std::string& next) {
    for (const auto& ing : order) {
        ASSERT_TRUE(waitReady(t, ing)) << ing;
        t.runFrames(1); // the bowl reaches its waiting frame
        const int opensOn = ing == "set01" ? 4 : ing == "sset01" ? 3 : ing == "set013" ? 5 : 0;
        const int opened = ing == "set01" ? 5 : ing == "sset01" ? 6 : ing == "set013" ? 6 : 0;
        if (opensOn && t.frameOf(ing) == opensOn) {
            t.say("open " + ing);
            ASSERT_TRUE(t.tap(ing));
            ASSERT_TRUE(t.runUntil([&] { return t.frameOf(ing) == opened && ready(t, ing); }, 3000, ing + " open"));
        }
        ASSERT_TRUE(t.drag(ing, bowl, 4)) << ing;
    }
    if (bowl == "fullbowlMc1") {
        ASSERT_TRUE(waitReady(t, bowl, 10000));
        t.say("pour");
        ASSERT_TRUE(t.drag(bowl, "panMc01", 4));
    }
    ASSERT_TRUE(waitLabel(t, next, 15000));
}

template <class T>
void step5(T& t) {
    auto area = [&](int n) {
        const std::string hit = "arrowMc01.hit0" + std::to_string(n);
        ASSERT_TRUE(waitReady(t, hit, 8000)) << hit;
        ASSERT_TRUE(t.tap(hit)) << hit;
    };
    ASSERT_TRUE(waitReady(t, "oven01"));
    ASSERT_TRUE(t.tap("oven01"));
    ASSERT_TRUE(waitReady(t, "pan01"));
    ASSERT_TRUE(t.drag("pan01", "oven01.ff", 4));
    area(1);
    area(2);
    area(3);
    ASSERT_TRUE(waitReady(t, "oven01"));
    ASSERT_TRUE(t.tap("oven01"));
    area(4);
    Point pan = t.centre("pan01");
    t.say("glove on the pan");
    t.move(pan);
    t.down(pan);
    t.up(pan);
    area(5);
    ASSERT_TRUE(t.runUntil([&] { return t.frameOf("pan01") == 6 && ready(t, "pan01"); }, 8000, "pan for the plate"));
    ASSERT_TRUE(t.drag("pan01", "plate01", 4));
    ASSERT_TRUE(waitReady(t, "knife01"));
    ASSERT_TRUE(t.drag("knife01", "plate01", 4));
    ASSERT_TRUE(waitLabel(t, "page6", 10000));
}

// Rubs the spatula to and fro over `area` until it is fully spread; the number of moves.
template <class T>
int rub(T& t, const std::string& area) {
    Point c = t.centre(area);
    int moves = 0;
    while (t.frameOf(area) < 200 && moves < 400) {
        t.move({c.x + (moves % 2 ? 20 : -20), c.y});
        ++moves;
    }
    return moves;
}

struct Placing {
    const char* plate;
    const char* target;
    bool rubbed;
};

inline const std::vector<Placing>& placings() {
    static const std::vector<Placing> p = {
        {"plate1", "decoMc.order1", false}, {"plate2", "decoMc.order2", true},  {"plate3", "decoMc.order2", false},
        {"plate4", "decoMc.order2", false}, {"plate1", "decoMc.order5", false}, {"plate5", "decoMc.order6", true},
        {"plate6", "decoMc.order7", false}, {"plate7", "decoMc.order8", false}, {"plate8", "decoMc.order9", false},
    };
    return p;
}

template <class T>
void step8(T& t) {
    for (const auto& p : placings()) {
        ASSERT_TRUE(t.runUntil([&] { return ready(t, p.plate) && xOf(t, p.plate) == 590; }, 8000, p.plate));
        if (p.rubbed) {
            t.say(std::string("spread ") + p.target);
            ASSERT_TRUE(t.tap(p.plate));
            ASSERT_EQ(rub(t, p.target), 199);
        } else {
            ASSERT_TRUE(t.drag(p.plate, p.target, 4)) << p.plate;
        }
    }
    ASSERT_TRUE(waitReady(t, "arrowMc01.nn01", 5000));
    t.say("next");
    ASSERT_TRUE(t.tap("arrowMc01.nn01"));
    ASSERT_TRUE(waitLabel(t, "decoPage", 3000));
}

// The cooking steps `first` to `last` (1 to 8), each from its screen to the next one's.
template <class T>
void steps(T& t, int first = 1, int last = 8) {
    for (int n = first; n <= last; ++n) {
        switch (n) {
        case 1: step1(t); break;
        case 2: step2(t); break;
        case 3: bowlStep(t, "fullbowlMc", {"set01", "set02", "set03"}, "page4"); break;
        case 4:
            bowlStep(t, "fullbowlMc1", {"set011", "set011", "set011", "set011", "set012", "set013", "set014"}, "page5");
            break;
        case 5: step5(t); break;
        case 6: bowlStep(t, "sfullbowlMc", {"sset01", "sset02", "sset03"}, "page7"); break;
        case 7: bowlStep(t, "zfullbowlMc", {"zset01", "zset02", "zset03"}, "page8"); break;
        case 8: step8(t); break;
        default: FAIL() << "no cooking step " << n;
        }
        // A step that failed leaves the play on its screen: the next cannot follow.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

template <class T>
void placeDecoration(T& t, int item) {
    ASSERT_TRUE(t.drag("panneldecoMc.decoslideMc.decoMc" + std::to_string(item), "bgMc.mainCake.hitMc", 4)) << item;
}

// One decoration of each category, then the finish button.
template <class T>
void decorate(T& t) {
    ASSERT_TRUE(waitReady(t, "clickObj5", 5000));
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(t.tap("clickObj" + std::to_string(k)));
        t.run(1100);
        placeDecoration(t, 1 + k % 3);
    }
    t.say("finish");
    ASSERT_TRUE(t.tap("finishBut"));
    ASSERT_TRUE(waitLabel(t, "finalPage", 3000));
}

} // namespace dulcora::test::recipe2
