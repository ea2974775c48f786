#pragma once
// A sheet's pixels kept small: cut into tiles of 128 x 128, each deflated on its own (the
// art is flat colour and empty space, so a 16 MB sheet packs to well under 1 MB). A drawing's
// pixels come back by inflating only the tiles its rectangle touches, in a few milliseconds.
// A hardware renderer keeps this instead of the sheet while the sheet's own pixels are let go.
#include <cstdint>
#include <vector>

#include "engine/render/Image.hpp"

namespace dulcora {

class PackedSheet {
public:
    static constexpr int kTile = 128;

    // Packs `pixels`; slow enough (tens of milliseconds for a full sheet) to run as a task.
    explicit PackedSheet(const Image& pixels);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] std::size_t bytes() const;
    // The straight RGBA pixels of [x, x + w) x [y, y + h), rows top to bottom, w * 4 bytes
    // each. False when the rectangle leaves the sheet or a tile does not inflate.
    bool unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const;

private:
    int m_width = 0, m_height = 0;
    int m_across = 0, m_down = 0;
    std::vector<std::vector<std::uint8_t>> m_tiles; // row by row
};

} // namespace dulcora
