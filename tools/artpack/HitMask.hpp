#pragma once
// The hit mask is what the runtime tests the pointer against: one cell per stage unit over
// a drawing's bounds, set where the drawing's shape (not its paint) covers any pixel.
// It travels in the atlas index as a run-length string, because most masks are a few
// large solid areas.
#include <cstdint>
#include <string>
#include <vector>

namespace dulcora::artpack {

struct HitMask {
    int w = 0;                       // cells across
    int h = 0;                       // cells down
    std::vector<std::uint8_t> cells; // row-major, 1 = hit
};

/// Builds the mask from a rendering of `pixelW` x `pixelH` pixels at `scale` pixels per
/// stage unit. `alpha` is one byte per pixel; a cell is set when any of its pixels is > 0.
[[nodiscard]] HitMask hitMaskFromAlpha(const std::vector<std::uint8_t>& alpha, int pixelW, int pixelH, int scale);

/// Run lengths in base 36 (digits 0-9 then a-z) separated by '.', alternating empty and
/// set runs and always starting with an empty run (possibly "0"). The runs add up to w*h.
[[nodiscard]] std::string encodeRle(const HitMask& mask);

} // namespace dulcora::artpack
