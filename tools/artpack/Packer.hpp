#pragma once
// Places rectangles on as few sheets as it can with a skyline (bottom-left) packer.
// Every rectangle keeps a transparent gutter to its neighbours and to the sheet's edges, so
// filtered sampling at a drawing's border never picks up a neighbour's pixels. The result
// depends only on the input order and sizes, which keeps the sheets byte-for-byte stable.
#include <optional>
#include <string>
#include <vector>

namespace dulcora::artpack {

struct PackSize {
    int w = 0;
    int h = 0;
};

struct PackPlace {
    int sheet = 0;
    int x = 0; // top-left of the rectangle itself, gutter excluded
    int y = 0;
};

struct PackSheet {
    int width = 0; // used extent, right and bottom gutter included
    int height = 0;
};

struct PackResult {
    std::vector<PackPlace> places; // one per input size, same order
    std::vector<PackSheet> sheets;
};

struct PackLimits {
    int maxSide = 4096;
    int gutter = 2;
};

/// Packs `sizes` (each at least 1x1) in the given order. Returns nothing when a rectangle
/// cannot fit on an empty sheet; `tooLarge` then names its index.
[[nodiscard]] std::optional<PackResult> pack(const std::vector<PackSize>& sizes, PackLimits limits,
                                             std::size_t* tooLarge = nullptr);

/// The order that packs well: tallest first, then widest, ties kept in input order.
[[nodiscard]] std::vector<std::size_t> packingOrder(const std::vector<PackSize>& sizes);

} // namespace dulcora::artpack
