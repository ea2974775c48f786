/*
 * Shrinks per-pixel alpha to one cell per stage unit and writes the cells as run lengths.
 * encodeRle reads the grid from hitMaskFromAlpha straight through, so a run may continue into the
 * next row.
 */
#include "artpack/HitMask.hpp"

namespace dulcora::artpack {

namespace {

void appendBase36(std::string& out, std::size_t value) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    char buffer[16];
    int n = 0;
    // Digits come out lowest first and are reversed below; testing at the end makes zero give "0".
    do {
        buffer[n++] = digits[value % 36];
        value /= 36;
    } while (value > 0);
    while (n > 0) out.push_back(buffer[--n]);
}

} // namespace

HitMask hitMaskFromAlpha(const std::vector<std::uint8_t>& alpha, int pixelW, int pixelH, int scale) {
    HitMask mask;
    // Rounds up so that a partial cell at the edge counts: 5 pixels at scale 2 give 3 cells.
    mask.w = (pixelW + scale - 1) / scale;
    mask.h = (pixelH + scale - 1) / scale;
    mask.cells.assign(static_cast<std::size_t>(mask.w) * mask.h, 0);
    for (int y = 0; y < pixelH; ++y) {
        const std::uint8_t* row = alpha.data() + static_cast<std::size_t>(y) * pixelW;
        std::uint8_t* cellRow = mask.cells.data() + static_cast<std::size_t>(y / scale) * mask.w;
        for (int x = 0; x < pixelW; ++x) {
            if (row[x] != 0) cellRow[x / scale] = 1;
        }
    }
    return mask;
}

std::string encodeRle(const HitMask& mask) {
    std::string out;
    std::uint8_t current = 0;
    std::size_t run = 0;
    for (std::uint8_t cell : mask.cells) {
        if (cell == current) {
            ++run;
            continue;
        }
        // Cells 1, 1, 0 give "0.2.1".
        appendBase36(out, run);
        out.push_back('.');
        current = cell;
        run = 1;
    }
    appendBase36(out, run);
    return out;
}

} // namespace dulcora::artpack
