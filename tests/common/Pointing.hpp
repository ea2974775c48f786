#pragma once
// Where a test presses to hit a clip: the centre of its stage bounds if a press there reports
// the clip, else the first point of a 3-unit grid over its box that does.
#include <optional>

#include "engine/display/Stage.hpp"

namespace dulcora::test {

inline std::optional<Point> pressPoint(const Stage& stage, const ClipPtr& clip) {
    if (!clip) return std::nullopt;
    Rect b = clip->stageBounds().intersected({0, 0, Stage::kWidth, Stage::kHeight});
    Point mid{b.x + b.w / 2, b.y + b.h / 2};
    if (stage.targetAt(mid.x, mid.y) == clip) return mid;
    for (double y = b.y + 1; y < b.bottom(); y += 3)
        for (double x = b.x + 1; x < b.right(); x += 3)
            if (stage.targetAt(x, y) == clip) return Point{x, y};
    return std::nullopt;
}

} // namespace dulcora::test
