#include <cmath>

#include "engine/render/RenderList.hpp"

namespace dulcora {

// The mask has one cell per stage unit from the top-left of `local`. A drawing without a
// mask (hand-made pictures, not packed art) is hit anywhere inside its bounds.
bool DrawingDef::hitAt(double lx, double ly) const {
    if (!local.contains({lx, ly})) return false;
    if (hitW <= 0 || hitH <= 0 || hit.size() != static_cast<std::size_t>(hitW) * hitH) return true;
    int cx = static_cast<int>(std::floor(lx - local.x));
    int cy = static_cast<int>(std::floor(ly - local.y));
    if (cx < 0 || cy < 0 || cx >= hitW || cy >= hitH) return false;
    return hit[static_cast<std::size_t>(cy) * hitW + cx];
}

} // namespace dulcora
