/*
 * Packs RGBA pixels into separately compressed tiles and inflates them again by rectangle. Both
 * ways of building a sheet go through addBand, which must receive the bands from top to bottom,
 * because m_bandsDone alone decides which row of tiles is filled next. Tiles at the right and
 * bottom edges are stored at their true size with their rows packed tightly, so unpack works out
 * the same dimensions again to read them.
 */
#include "platform/render/PackedSheet.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace dulcora {

PackedSheet::PackedSheet(int width, int height) {
    if (width <= 0 || height <= 0) return;
    m_width = width, m_height = height;
    // Rounded up so that a partial tile covers the remainder: 300 pixels give (300 + 127) / 128 =
    // 3 tiles, the last one 44 wide.
    m_across = (m_width + kTile - 1) / kTile;
    m_down = (m_height + kTile - 1) / kTile;
    m_tiles.resize(static_cast<std::size_t>(m_across) * m_down);
}

// A buffer shorter than width * height * 4 is passed on as width 0, which leaves a sheet without
// tiles.
PackedSheet::PackedSheet(const Image& pixels)
    : PackedSheet(pixels.rgba.size() < static_cast<std::size_t>(std::max(pixels.width, 0)) *
                                           static_cast<std::size_t>(std::max(pixels.height, 0)) * 4
                      ? 0
                      : pixels.width,
                  pixels.height) {
    if (m_width == 0) {
        m_height = 0;
        return;
    }
    for (int ty = 0; ty < m_down; ++ty) addBand(pixels.pixel(0, ty * kTile), nextBandRows());
}

// A height of 300 asks for 128, 128 and 44 rows, then 0.
int PackedSheet::nextBandRows() const { return complete() ? 0 : std::min(kTile, m_height - m_bandsDone * kTile); }

bool PackedSheet::addBand(const std::uint8_t* rows, int count) {
    if (!rows || complete() || count != nextBandRows()) return false;
    const int ty = m_bandsDone++;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(kTile) * kTile * 4);
    for (int tx = 0; tx < m_across; ++tx) {
        int x0 = tx * kTile;
        int w = std::min(kTile, m_width - x0);
        for (int y = 0; y < count; ++y)
            std::memcpy(&tile[static_cast<std::size_t>(y) * w * 4],
                        rows + (static_cast<std::size_t>(y) * m_width + x0) * 4, static_cast<std::size_t>(w) * 4);
        uLong raw = static_cast<uLong>(w) * count * 4;
        // The worst case, so compress2 cannot run out of room; it then sets size to the real
        // length.
        uLongf size = compressBound(raw);
        std::vector<std::uint8_t>& out = m_tiles[static_cast<std::size_t>(ty) * m_across + tx];
        out.resize(size);
        // The fastest level: packing is on the way to the first frame of a module.
        if (compress2(out.data(), &size, tile.data(), raw, 1) != Z_OK) size = 0;
        // A tile that failed to compress ends up empty, which unpack treats as unreadable; the
        // band still counts as added.
        out.resize(size);
        out.shrink_to_fit();
    }
    return true;
}

std::size_t PackedSheet::bytes() const {
    std::size_t n = 0;
    for (const auto& t : m_tiles) n += t.size();
    return n;
}

// On failure `out` may already be resized and partly filled, so the caller must discard it.
bool PackedSheet::unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const {
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_width || y + h > m_height) return false;
    out.resize(static_cast<std::size_t>(w) * h * 4);
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(kTile) * kTile * 4);
    // With x = 100 and w = 60, tile column 0 supplies pixels 100 to 127 and column 1 supplies 128
    // to 159.
    for (int ty = y / kTile; ty <= (y + h - 1) / kTile; ++ty)
        for (int tx = x / kTile; tx <= (x + w - 1) / kTile; ++tx) {
            int x0 = tx * kTile, y0 = ty * kTile;
            int tw = std::min(kTile, m_width - x0), th = std::min(kTile, m_height - y0);
            const std::vector<std::uint8_t>& packed = m_tiles[static_cast<std::size_t>(ty) * m_across + tx];
            uLongf size = static_cast<uLongf>(tw) * th * 4;
            if (packed.empty() || uncompress(tile.data(), &size, packed.data(), packed.size()) != Z_OK ||
                size != static_cast<uLongf>(tw) * th * 4)
                return false;
            // The part of this tile inside the rectangle.
            int cx0 = std::max(x, x0), cx1 = std::min(x + w, x0 + tw);
            int cy0 = std::max(y, y0), cy1 = std::min(y + h, y0 + th);
            for (int row = cy0; row < cy1; ++row)
                std::memcpy(&out[(static_cast<std::size_t>(row - y) * w + (cx0 - x)) * 4],
                            &tile[(static_cast<std::size_t>(row - y0) * tw + (cx0 - x0)) * 4],
                            static_cast<std::size_t>(cx1 - cx0) * 4);
        }
    return true;
}

} // namespace dulcora
