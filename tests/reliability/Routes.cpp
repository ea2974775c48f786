// The screens the random player starts from. A recipe joins by adding its group here.
#include "Routes.hpp"
#include "Exerciser.hpp"

namespace dulcora::reliability {

std::vector<RouteGroup> allRouteGroups() { return {shellRoutes(), recipe1Routes(), recipe2Routes(), recipe3Routes()}; }

RouteGroup shellRoutes() {
    return {"shell",
            {
                // A first launch: the consent notice, then the splash.
                {"start", [](Session&) {}},
                {"menu", [](Session& s) { toMenu(s); }},
                {"pause",
                 [](Session& s) {
                     toMenu(s);
                     s.must({{"cmd", "key"}, {"key", "back"}});
                     s.advance(800);
                 }},
            }};
}

} // namespace dulcora::reliability
