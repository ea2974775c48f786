/*
 * Cuts an RGBA picture into tiles that zlib deflates one by one, and rebuilds a requested
 * rectangle from the tiles it touches. Whole pictures and rows arriving in bands both go through
 * addBand, which fills one row of tiles per call, top to bottom. fromBytes instead restores the
 * tiles from what toBytes wrote and marks every band done. An empty tile means it was not packed,
 * and unpack fails on it.
 */
#include "platform/render/PackedSheet.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace dulcora {

PackedSheet::PackedSheet(int width, int height) {
    // With no usable size all counts stay 0, so the sheet counts as complete, addBand refuses rows
    // and unpack refuses every rectangle.
    if (width <= 0 || height <= 0) return;
    m_width = width, m_height = height;
    // Rounded up so a partial tile gets its own slot: a width of 300 gives 427 / 128 = 3 tiles,
    // the last 44 pixels wide.
    m_across = (m_width + kTile - 1) / kTile;
    m_down = (m_height + kTile - 1) / kTile;
    m_tiles.resize(static_cast<std::size_t>(m_across) * m_down);
}

// A picture with fewer bytes than its size calls for is passed on with width 0, so no row is read
// past its end.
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

// A height of 300 gives bands of 128, 128 and 44 rows, then 0.
int PackedSheet::nextBandRows() const { return complete() ? 0 : std::min(kTile, m_height - m_bandsDone * kTile); }

bool PackedSheet::addBand(const std::uint8_t* rows, int count) {
    if (!rows || complete() || count != nextBandRows()) return false;
    const int ty = m_bandsDone++;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(kTile) * kTile * 4);
    for (int tx = 0; tx < m_across; ++tx) {
        int x0 = tx * kTile;
        int w = std::min(kTile, m_width - x0);
        // Rows are packed w pixels apart, without padding in an edge tile; unpack has to step by
        // the same width.
        for (int y = 0; y < count; ++y)
            std::memcpy(&tile[static_cast<std::size_t>(y) * w * 4],
                        rows + (static_cast<std::size_t>(y) * m_width + x0) * 4, static_cast<std::size_t>(w) * 4);
        uLong raw = static_cast<uLong>(w) * count * 4;
        // The worst-case deflated length, so the output has room even for pixels that do not
        // shrink.
        uLongf size = compressBound(raw);
        std::vector<std::uint8_t>& out = m_tiles[static_cast<std::size_t>(ty) * m_across + tx];
        out.resize(size);
        // The fastest level: packing is on the way to the first frame of a module.
        if (compress2(out.data(), &size, tile.data(), raw, 1) != Z_OK) size = 0;
        // A tile that failed to deflate is left empty, which both unpack and fromBytes refuse.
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

bool PackedSheet::unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const {
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_width || y + h > m_height) return false;
    // Sized before any tile is inflated, so after a failure it may hold only part of the picture.
    out.resize(static_cast<std::size_t>(w) * h * 4);
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(kTile) * kTile * 4);
    // The last tile comes from the last row inside: y = 100 with h = 28 ends at row 127 and stays
    // in tile row 0.
    for (int ty = y / kTile; ty <= (y + h - 1) / kTile; ++ty)
        for (int tx = x / kTile; tx <= (x + w - 1) / kTile; ++tx) {
            int x0 = tx * kTile, y0 = ty * kTile;
            int tw = std::min(kTile, m_width - x0), th = std::min(kTile, m_height - y0);
            const std::vector<std::uint8_t>& packed = m_tiles[static_cast<std::size_t>(ty) * m_across + tx];
            // Goes in as the room available and comes back as the length inflated, which must
            // match exactly.
            uLongf size = static_cast<uLongf>(tw) * th * 4;
            if (packed.empty() || uncompress(tile.data(), &size, packed.data(), packed.size()) != Z_OK ||
                size != static_cast<uLongf>(tw) * th * 4)
                return false;
            // The part of this tile inside the rectangle.
            int cx0 = std::max(x, x0), cx1 = std::min(x + w, x0 + tw);
            int cy0 = std::max(y, y0), cy1 = std::min(y + h, y0 + th);
            // For x = 100 and w = 60, tile column 0 fills output columns 0 to 27 and tile column 1
            // fills 28 to 59.
            for (int row = cy0; row < cy1; ++row)
                std::memcpy(&out[(static_cast<std::size_t>(row - y) * w + (cx0 - x)) * 4],
                            &tile[(static_cast<std::size_t>(row - y0) * tw + (cx0 - x0)) * 4],
                            static_cast<std::size_t>(cx1 - cx0) * 4);
        }
    return true;
}

namespace {
constexpr std::uint32_t kTilesVersion = 1;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t get32(const std::uint8_t* p) {
    // Widened before shifting, since a byte promotes to signed int and a shift by 24 could reach
    // its sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
} // namespace

std::vector<std::uint8_t> PackedSheet::toBytes() const {
    std::vector<std::uint8_t> out{'D', 'T', 'I', 'L'};
    put32(out, kTilesVersion);
    put32(out, static_cast<std::uint32_t>(m_width));
    put32(out, static_cast<std::uint32_t>(m_height));
    put32(out, kTile);
    for (const auto& t : m_tiles) put32(out, static_cast<std::uint32_t>(t.size()));
    for (const auto& t : m_tiles) out.insert(out.end(), t.begin(), t.end());
    return out;
}

std::shared_ptr<PackedSheet> PackedSheet::fromBytes(const std::vector<std::uint8_t>& bytes, int maxSide) {
    constexpr std::size_t kHead = 20;
    if (bytes.size() < kHead || std::memcmp(bytes.data(), "DTIL", 4) != 0) return nullptr;
    const std::uint8_t* p = bytes.data();
    std::uint32_t version = get32(p + 4), w = get32(p + 8), h = get32(p + 12), tile = get32(p + 16);
    // Checked while still unsigned and before the sheet is built, because the size of the tile
    // table follows from these numbers.
    if (version != kTilesVersion || tile != kTile || w == 0 || h == 0 || w > static_cast<std::uint32_t>(maxSide) ||
        h > static_cast<std::uint32_t>(maxSide))
        return nullptr;
    auto sheet = std::make_shared<PackedSheet>(static_cast<int>(w), static_cast<int>(h));
    const std::size_t count = sheet->m_tiles.size();
    if (bytes.size() < kHead + 4 * count) return nullptr;
    std::size_t at = kHead + 4 * count;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = get32(p + kHead + 4 * i);
        // `at` never passes the end, so the subtraction cannot wrap.
        if (n == 0 || n > bytes.size() - at) return nullptr;
        sheet->m_tiles[i].assign(p + at, p + at + n);
        at += n;
    }
    if (at != bytes.size()) return nullptr;
    // The tiles were filled without addBand, so the bands are marked done here; otherwise
    // complete() would be false and addBand could overwrite them.
    sheet->m_bandsDone = sheet->m_down;
    return sheet;
}

} // namespace dulcora
