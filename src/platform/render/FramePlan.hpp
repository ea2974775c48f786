#pragma once
// The frame plan every renderer shares (the window's GL path, the software rasteriser, WebGL):
// before anything is drawn, each item of the render list gets the output pixels it may touch,
// items that draw nothing (no drawing, transparent, wholly dissolved, off the output or outside
// their mask) are left out, and so is any item that later opaque, unrotated drawings cover
// completely; one they cover mostly (a level's full-stage backdrop over the title screen's) is
// drawn only in the strips left around the cover. Only drawings whose every sampled texel is
// opaque hide what lies below, so the picture is the same to the last bit; a phone's GPU and the
// CPU rasteriser then fill only what is seen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Geometry.hpp"
#include "engine/render/RenderList.hpp"

namespace dulcora {

// Output pixels [x0, x1) x [y0, y1).
struct PixelArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] bool contains(const PixelArea& o) const {
        return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    [[nodiscard]] long long area() const { return empty() ? 0 : 1ll * (x1 - x0) * (y1 - y0); }
    bool operator==(const PixelArea&) const = default;
};

[[nodiscard]] PixelArea meet(const PixelArea& a, const PixelArea& b);

// The pixels whose centres lie in [x0, x1) x [y0, y1) of the output; nothing when none do.
[[nodiscard]] PixelArea pixelsOf(double x0, double y0, double x1, double y1);

// Which 8 x 8 blocks of a picture's texels (RGBA rows `stride` bytes apart) are wholly opaque
// (a block cut by the picture's right or bottom edge counts what it holds).
struct OpaqueBlocks {
    static constexpr int kBlock = 8;
    int w = 0, h = 0, across = 0, down = 0;
    std::vector<std::uint8_t> solid; // across * down
};
[[nodiscard]] OpaqueBlocks opaqueBlocks(const std::uint8_t* rgba, int w, int h, std::size_t stride);

// The largest rectangle of whole opaque blocks inside `rect` of the blocks' picture, from the
// rectangle's corner, less one texel on every side, since a filtered read at its border also
// takes in the texels just outside. Empty for a rectangle too small to hide much.
[[nodiscard]] PixelArea opaqueTexelsIn(const OpaqueBlocks& blocks, const PixelArea& rect);

// The same for a drawing's own texels.
[[nodiscard]] PixelArea opaqueTexels(const std::uint8_t* rgba, int w, int h, std::size_t stride);

// One item of the list as planned.
struct PlannedItem {
    std::size_t index = 0; // in the render list
    Affine transform;      // the drawing's local stage units -> output pixels
    // What it may touch: its box with a pixel to spare for filtering, inside the output and
    // its mask; and what it replaces outright.
    PixelArea cover, opaque;
    // When later drawings hide most of it: the parts still seen, inside `cover` (at most
    // four); none: the whole cover.
    std::array<PixelArea, 4> pieces{};
    int pieceCount = 0;
    const DissolveMask* dissolve = nullptr; // its cells, when some are shown and some not
    bool draw = true;                       // false: hidden by what comes later
    [[nodiscard]] long long painted() const;
};

struct FramePlan {
    // Back to front, every item that would show something on its own, hidden ones included
    // (a renderer keeps their drawings at hand for the moment they show again).
    std::vector<PlannedItem> items;
    // Output pixels the drawn items cover: what a renderer fills this frame.
    [[nodiscard]] long long painted() const;
};

// The opaque texels (as opaqueTexels finds them) of the item's drawing at its sheet's
// resolution, from the drawing's corner; empty where the renderer does not know them. Asked
// only of items that could hide something.
using OpaqueTexelsOf = std::function<PixelArea(const RenderItem&)>;

// Plans `list` for output pixels `output` showing the stage through `stageToOutput`. With
// `hide` false nothing is hidden or cut (for measuring what the plan saves).
[[nodiscard]] FramePlan planFrame(const RenderList& list, const Affine& stageToOutput, const PixelArea& output,
                                  const OpaqueTexelsOf& opaque, bool hide = true);

} // namespace dulcora
