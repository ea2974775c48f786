#pragma once
// A sheet's pixels kept small: cut into tiles of 128 x 128, each deflated on its own (the
// art is flat colour and empty space, so a 16 MB sheet packs to well under 1 MB). A drawing's
// pixels come back by inflating only the tiles its rectangle touches, in a few milliseconds.
// A sheet keeps this in place of its own pixels (Sheet::keepCopy).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.hpp"
#include "engine/render/Sheet.hpp"

namespace dulcora {

class PackedSheet final : public SheetCopy {
public:
    static constexpr int kTile = 128;

    // Packs `pixels`; slow enough (tens of milliseconds for a full sheet) to run as a task.
    explicit PackedSheet(const Image& pixels);
    // An empty sheet of this size, packed band by band with addBand as its rows arrive (a
    // decoder), so the whole picture is never in memory at once.
    PackedSheet(int width, int height);
    // The next band: min(kTile, rows left) rows of width * 4 bytes each. False when none is
    // left or the size is not what it should be.
    bool addBand(const std::uint8_t* rows, int count);
    // Every row has been added.
    [[nodiscard]] bool complete() const { return m_bandsDone == m_down; }
    // The number of rows the next band must have.
    [[nodiscard]] int nextBandRows() const;

    [[nodiscard]] int width() const override { return m_width; }
    [[nodiscard]] int height() const override { return m_height; }
    [[nodiscard]] std::size_t bytes() const override;
    // False when the rectangle leaves the sheet or a tile does not inflate.
    bool unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const override;

    // The packed sheet as a file (the build writes one beside each sheet, so start-up reads
    // tiles instead of decoding and packing the PNG): "DTIL", version, width, height, tile
    // side, each tile's length, then the tiles; numbers are 32-bit little-endian.
    [[nodiscard]] std::vector<std::uint8_t> toBytes() const;
    // Null when `bytes` is not such a file of at most `maxSide` pixels a side, whole. A
    // damaged tile inside shows only when it is unpacked (unpack fails).
    static std::shared_ptr<PackedSheet> fromBytes(const std::vector<std::uint8_t>& bytes, int maxSide);

private:
    int m_width = 0, m_height = 0;
    int m_across = 0, m_down = 0, m_bandsDone = 0;
    std::vector<std::vector<std::uint8_t>> m_tiles; // row by row
};

} // namespace dulcora
