// Recipe 3's screens reached as a child who follows the hints reaches them (the shared route
// of tests/recipe3/Recipe3Route.hpp): title, the select hub, shopping, each of the nine
// cooking steps, decorating and the finished cake.
#include "Routes.hpp"

#include "../recipe3/Recipe3Route.hpp"

namespace dulcora::reliability {

namespace {

using dulcora::test::recipe3::Route;

// The route over a Session: its commands, its waits (which settle loads), its faults.
Route routeOf(Session& s) {
    return Route([&s](const nlohmann::json& c) { return s.cmd(c); },
                 [&s](const std::function<bool()>& done, double maxMs) { return s.waitFor(done, maxMs, 100); },
                 [](const std::string& what) { throw ExerciseFault(what); });
}

void title(Session& s) {
    openRecipe(s, "mv3", "startPage");
    routeOf(s).next("startPage");
}

void hub(Session& s) {
    openRecipe(s, "mv3", "startPage");
    routeOf(s).titleToHub();
}

// The hub, stage 1 done, into stage 2 up to `level` (11: all of stage 2, back on the hub).
void toLevel(Session& s, int level) {
    hub(s);
    Route p = routeOf(s);
    p.hubStage(1);
    if (level == 1) return p.next("level1");
    p.shopping();
    p.hubStage(2);
    p.cookUntil(level);
}

void decorating(Session& s) {
    toLevel(s, 11);
    Route p = routeOf(s);
    p.hubStage(3);
    p.next("decoPage");
}

void finished(Session& s) {
    toLevel(s, 11);
    Route p = routeOf(s);
    p.hubStage(3);
    p.decorate(1);
    p.need(p.tap("finishBut"), "finish button");
    p.next("finalPage");
}

} // namespace

RouteGroup recipe3Routes() {
    RouteGroup g{"recipe3", {}};
    g.routes.push_back({"title", title});
    g.routes.push_back({"hub", hub});
    // Levels 1 to 10 become step1of11 to step10of11, the first being the shop. The level is copied
    // into the lambda because the route runs after the loop has ended.
    for (int level = 1; level <= 10; ++level)
        g.routes.push_back({"step" + std::to_string(level) + "of11", [level](Session& s) { toLevel(s, level); }});
    g.routes.push_back({"decorating", decorating});
    g.routes.push_back({"final", finished});
    return g;
}

} // namespace dulcora::reliability
