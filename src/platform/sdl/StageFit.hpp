#pragma once
// Where the 800 x 600 stage sits in an output of any size. Exact fit stretches it to the whole
// output, each direction on its own; show-all keeps its shape, as large as fits, centred, with
// a border on the two sides left over (circles stay round on a 16:9 screen).
#include <algorithm>

namespace dulcora {

struct StageBox {
    double x = 0, y = 0, w = 800, h = 600;

    // A point of the output in stage units (outside 0..800 x 0..600 over the border).
    [[nodiscard]] double stageX(double outX) const { return (outX - x) * 800.0 / w; }
    [[nodiscard]] double stageY(double outY) const { return (outY - y) * 600.0 / h; }
};

[[nodiscard]] inline StageBox fitStage(double outW, double outH, bool keepAspect) {
    outW = std::max(1.0, outW);
    outH = std::max(1.0, outH);
    if (!keepAspect) return {0, 0, outW, outH};
    const double scale = std::min(outW / 800.0, outH / 600.0);
    const double w = 800.0 * scale, h = 600.0 * scale;
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

} // namespace dulcora
