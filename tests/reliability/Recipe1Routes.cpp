// Recipe 1's screens reached the way a child who follows the guide reaches them: title, level
// select, shopping, points along the cooking level, decorating and the finished cake.
#include "Routes.hpp"

#include <cmath>

#include "../recipe1/CookingPlayThrough.hpp"
#include "recipes/recipe1/CookingSteps.hpp"
#include "recipes/recipe1/Shopping.hpp"

namespace dulcora::reliability {

using nlohmann::json;

namespace {

// The text ends up in the message that exerciseRoute builds around the route, the seed and the
// trail.
void need(bool ok, const std::string& what) {
    if (!ok) throw ExerciseFault(what);
}

// The routes build on each other from here, so each one replays the whole way from a fresh game.
void title(Session& s) { openRecipe(s, "mv1", "startpage"); }

void levelSelect(Session& s) {
    title(s);
    need(s.waitFor([&] { return s.pressable("@module.playBtn"); }, 6000), "no play button on the title");
    s.tap("@module.playBtn");
    need(s.waitFor([&] { return s.moduleLabel() == "Levelselect"; }, 2000), "no level select");
}

void chooseLevel(Session& s, int n) {
    const std::string lev = "@module.lev" + std::to_string(n);
    // Waits for both the enabled flag and a point that can be pressed, since the tap that follows
    // is a fault on a button that is not ready.
    need(s.waitFor([&] { return s.query(lev)["mouseEnabled"] == true && s.pressable(lev); }, 8000),
         lev + " never opens");
    s.tap(lev);
    need(s.waitFor([&] { return s.moduleLabel() == "Level" + std::to_string(n); }, 2000), "level " + std::to_string(n));
}

void shop(Session& s) {
    // Items are numbered from 1, so index 0 stays unused.
    std::vector<bool> bought(kShopItems + 1, false);
    for (int request = 1; request <= kShopKinds; ++request) {
        need(s.waitFor([&] { return s.moduleFields()["checkNum1"] == request; }, 10000),
             "shopping request " + std::to_string(request));
        s.advance(200);
        // Requests count from 1 but the list from 0: request 1 reads result[0].
        int kind = s.moduleFields()["result"][request - 1].get<int>();
        int item = 0;
        // Takes the lowest-numbered item of the kind not bought yet. If items 3 and 7 were of one
        // kind, the first request for it would take 3 and the next one 7.
        for (int n = 1; n <= kShopItems && !item; ++n)
            if (!bought[n] && shopGoodsKind(n) == kind) item = n;
        need(item != 0, "no shelf item of the kind asked for");
        s.must({{"cmd", "drag"}, {"from", "@module.a" + std::to_string(item)}, {"to", "@module.trayMc"}, {"steps", 8}});
        bought[item] = true;
        // The purchase has to be counted before the next request is awaited.
        need(s.waitFor([&] { return s.moduleFields()["checkNum2"] == request; }, 1000),
             "purchase " + std::to_string(request));
    }
}

void nextToLevelSelect(Session& s) {
    need(s.waitFor([&] { return s.pressable("@module.nextBtn"); }, 8000), "no next button");
    s.tap("@module.nextBtn");
    need(s.waitFor([&] { return s.moduleLabel() == "Levelselect"; }, 3000), "not back on the level select");
}

// The cooking level by pointer only, as the shared play-through lists it.
struct Cook {
    Session& s;
    // The last point sent. dropOn and rub carry on from it, so pointer commands here go through
    // pointerCmd.
    Point pointer{400, 300};

    int step() { return s.moduleFields()["checkNum2"].get<int>(); }
    int guide() { return s.query("@module.lineMc")["frame"].get<int>(); }
    int tool() { return s.query("@module.dragMc")["frame"].get<int>(); }
    Point centre(const std::string& path) {
        json b = s.query("@module." + path)["bounds"];
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    void pointerCmd(const char* type, Point p) {
        pointer = p;
        s.must({{"cmd", "pointer"}, {"type", type}, {"x", p.x}, {"y", p.y}});
    }
    void swipe() {
        Point a = centre("lineMc.h01"), b = centre("lineMc.h02"), c = centre("lineMc.h03");
        // Starts half a step before the first mark, so the pointer moves onto h01 instead of
        // starting there. With a.x = 100 and b.x = 140 it goes down at x = 80.
        pointerCmd("down", {a.x - (b.x - a.x) * 0.5, a.y - (b.y - a.y) * 0.5});
        for (Point p : {a, b, c}) pointerCmd("move", p);
        pointerCmd("up", c);
    }
    void pick(const std::string& path) {
        // Asks the driver for a point that can be pressed, as the centre of a clip may be covered.
        // The pointer stays down, and dropOn must follow to release it.
        json p = s.must({{"cmd", "point"}, {"path", "@module." + path}});
        pointerCmd("down", {p["x"].get<double>(), p["y"].get<double>()});
    }
    void dropOn(const std::string& path) {
        Point to = centre(path);
        pointerCmd("move", {(pointer.x + to.x) / 2, (pointer.y + to.y) / 2});
        pointerCmd("move", to);
        pointerCmd("up", to);
    }
    void rub() {
        Point c = centre("plateMc01");
        pointerCmd("down", pointer);
        // Swings 20 units left and right of the plate's centre while the cream tool is shown; the
        // limit of 500 moves ends the loop if the tool never changes.
        for (int moves = 0; tool() == cook::kToolCream && moves < 500; ++moves)
            pointerCmd("move", {c.x + (moves % 2 ? 20 : -20), c.y});
        pointerCmd("up", pointer);
    }
    void act(const test::Act& a) {
        using A = test::Act;
        switch (a.kind) {
        case A::Swipe: swipe(); break;
        case A::Press: s.tap("@module." + a.from); break;
        case A::Drag:
            pick(a.from);
            dropOn(a.to);
            break;
        case A::DropHeld:
            // No pick here: the tool is already held, so the pointer goes down where it last was.
            pointerCmd("down", pointer);
            dropOn(a.to);
            break;
        case A::Rub: rub(); break;
        }
    }
    // Plays the level until the guide asks for step `untilStep` (all of it when 0).
    void play(int untilStep) {
        for (const auto& a : test::playThrough()) {
            // Stops before the first act of the wanted step or a later one, once the game asks for
            // it, and leaves that act undone for the random player.
            if (untilStep && a.step >= untilStep) {
                need(s.waitFor([&] { return step() == a.step && guide() == a.guide; }, 30000, 1000.0 / 30),
                     "cooking step " + std::to_string(a.step));
                return;
            }
            // Acts only when both the step and the guide frame match, since one step can have
            // several acts. A DropHeld also waits until the right tool is in hand. It tests about
            // every 33 ms of game time, finer than the usual 100.
            need(s.waitFor(
                     [&] {
                         return step() == a.step && guide() == a.guide &&
                                (a.kind != test::Act::DropHeld || tool() == cook::kToolMmContent);
                     },
                     30000, 1000.0 / 30),
                 "cooking step " + std::to_string(a.step) + " guide " + std::to_string(a.guide));
            act(a);
        }
        // Reaching the last step is not enough; levelNum3 must be 1 as well.
        need(s.waitFor([&] { return step() == cook::kSteps && s.moduleFields()["levelNum3"] == 1; }, 30000),
             "the end of the cooking level");
    }
};

// Shopping comes first in every cooking route, as level 2 is chosen after level 1 is done.
void cooking(Session& s, int untilStep) {
    levelSelect(s);
    chooseLevel(s, 1);
    shop(s);
    nextToLevelSelect(s);
    chooseLevel(s, 2);
    Cook{s}.play(untilStep);
}

void decorating(Session& s) {
    cooking(s, 0);
    nextToLevelSelect(s);
    chooseLevel(s, 3);
}

void decorate(Session& s) {
    need(s.waitFor([&] { return s.pressable("@module.btn1"); }, 6000), "no decorating panel");
    s.advance(1200);
    for (int category = 1; category <= 5; ++category) {
        s.tap("@module.btn" + std::to_string(category));
        s.advance(1100);
        // Category 5 takes its second item, b2; the other four take b1.
        std::string item = "@module.panMc.mc.b" + std::to_string(category == 5 ? 2 : 1);
        s.must({{"cmd", "drag"}, {"from", item}, {"to", "@module.cakeMc"}, {"steps", 6}});
        s.advance(1100);
    }
}

void finished(Session& s) {
    decorating(s);
    decorate(s);
    s.tap("@module.nextBtn");
    need(s.waitFor([&] { return s.moduleLabel() == "final"; }, 2000), "no finished cake");
    // Waits for the save button too, so random play starts on a screen that already takes presses.
    need(s.waitFor([&] { return s.pressable("@module.saveBut"); }, 4000), "no save button");
}

} // namespace

RouteGroup recipe1Routes() {
    RouteGroup g{"recipe1", {}};
    g.routes.push_back({"title", title});
    g.routes.push_back({"levelselect", levelSelect});
    g.routes.push_back({"shopping", [](Session& s) {
                            levelSelect(s);
                            chooseLevel(s, 1);
                        }});
    // Points along the cooking level where different tools and handlers are live.
    for (int step : {1, 18, 30, 44, 53, 57})
        g.routes.push_back({"cooking-step" + std::to_string(step), [step](Session& s) { cooking(s, step); }});
    g.routes.push_back({"decorating", decorating});
    g.routes.push_back({"final", finished});
    // Order matters: the test numbers its seeds by position, from 1 for the title to 11 for the
    // final screen, so a route added in the middle changes the seeds of those after it. The count
    // matters too: 20,000 events over 11 routes is 1819 each.
    return g;
}

} // namespace dulcora::reliability
