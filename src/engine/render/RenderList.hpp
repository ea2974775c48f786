#pragma once
// What the engine hands a renderer each frame: a flat, back-to-front list of drawings with
// everything already resolved to stage coordinates. Renderers (the software rasteriser used
// for screenshots and the headless mode, the SDL window) only have to paint it.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Geometry.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Sheet.hpp"

namespace dulcora {

// One rasterised drawing: where it sits in its sheet and where its registration point is.
struct DrawingDef {
    const Sheet* sheet = nullptr; // owned by the library that loaded it
    int sheetIndex = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0; // rectangle in the sheet, in sheet pixels
    Rect local;                         // bounds in stage units relative to the registration point
    int hitW = 0, hitH = 0;             // hit mask, one cell per stage unit over `local`
    std::vector<bool> hit;              // hitW * hitH, true where the shape is; a bit each
    [[nodiscard]] bool hitAt(double lx, double ly) const;
};

// The pixel-dissolve state of a clip: the clip's stage bounds cut into cells; a cell whose
// flag is 0 is not drawn.
struct DissolveMask {
    Rect area;
    int across = 1, down = 1;
    std::vector<std::uint8_t> shown; // across * down
};

struct RenderItem {
    const DrawingDef* drawing = nullptr;
    Affine transform;                       // drawing-local stage units -> stage
    ColorTransform color;                   // includes alpha and the photo-flash brightening
    std::optional<ColorMatrix> matrix;      // colour-matrix filter of the nearest filtered ancestor(s)
    std::optional<Rect> clip;               // mask rectangle in stage coordinates
    const DissolveMask* dissolve = nullptr; // owned by the transition; valid for this frame only
};

struct RenderList {
    std::vector<RenderItem> items;
    void clear() { items.clear(); }
};

} // namespace dulcora
