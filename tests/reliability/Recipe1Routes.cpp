// Recipe 1's screens reached the way a child who follows the guide reaches them: title, level
// select, shopping, points along the cooking level, decorating and the finished cake.
#include "Routes.hpp"

#include <functional>

#include "../recipe1/Recipe1Route.hpp"

namespace dulcora::reliability {

using nlohmann::json;

namespace {

using test::recipe1::Route;

// The shared route over a Session: its commands, its waits (which settle loads), its faults.
Route routeOf(Session& s) {
    return Route(
        [&s](const json& c) { return s.cmd(c); },
        [&s](const std::function<bool()>& done, double maxMs, double stepMs) { return s.waitFor(done, maxMs, stepMs); },
        [](const std::string& what) { throw ExerciseFault(what); });
}

// The routes build on each other from here, so each one replays the whole way from a fresh game.
void title(Session& s) { openRecipe(s, "mv1", "startpage"); }

void levelSelect(Session& s) {
    title(s);
    routeOf(s).toLevelSelect();
}

void cooking(Session& s, int untilStep) {
    levelSelect(s);
    Route r = routeOf(s);
    r.chooseLevel(1);
    r.shop();
    r.nextToLevelSelect();
    r.chooseLevel(2);
    r.cook(untilStep);
}

void decorating(Session& s) {
    cooking(s, 0);
    Route r = routeOf(s);
    r.nextToLevelSelect();
    r.chooseLevel(3);
}

void finished(Session& s) {
    decorating(s);
    Route r = routeOf(s);
    r.decorate();
    r.finish();
}

} // namespace

RouteGroup recipe1Routes() {
    RouteGroup g{"recipe1", {}};
    g.routes.push_back({"title", title});
    g.routes.push_back({"levelselect", levelSelect});
    g.routes.push_back({"shopping", [](Session& s) {
                            levelSelect(s);
                            routeOf(s).chooseLevel(1);
                        }});
    // Points along the cooking level where different tools and handlers are live.
    for (int step : {1, 18, 30, 44, 53, 57})
        g.routes.push_back({"cooking-step" + std::to_string(step), [step](Session& s) { cooking(s, step); }});
    g.routes.push_back({"decorating", decorating});
    g.routes.push_back({"final", finished});
    return g;
}

} // namespace dulcora::reliability
