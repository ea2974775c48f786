#pragma once
// One group of scripted routes per part of the game.
#include "Exerciser.hpp"

namespace dulcora::reliability {

RouteGroup shellRoutes();
RouteGroup recipe1Routes();

} // namespace dulcora::reliability
