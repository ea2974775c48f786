#pragma once
// One group of scripted routes per part of the game.
#include "Exerciser.hpp"

namespace dulcora::reliability {

RouteGroup shellRoutes();
RouteGroup recipe1Routes();
RouteGroup recipe2Routes();
RouteGroup recipe3Routes();

} // namespace dulcora::reliability
