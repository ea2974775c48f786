#pragma once
// The finished cake on paper and on disk: a clip drawn in its own coordinates (its own
// position, scale and rotation left out) into a picture over opaque white, and the page
// plan of a print job (scaled down to the page width, one page's worth of the clip per page).
#include <optional>

#include "engine/display/Stage.hpp"
#include "engine/render/Image.hpp"
#include "platform/services/Printer.hpp"

namespace dulcora {

// Draws `area` (in `clip`'s own coordinates) of `clip` and its children into a picture of
// `width` x `height` pixels over opaque white. A hidden clip gives a white picture.
[[nodiscard]] Image renderClipArea(const Stage& stage, const Clip& clip, const Rect& area, int width, int height);

// Lays the picture over opaque white, so every pixel ends opaque (JPEG has no alpha).
void flattenOverWhite(Image& image);

struct PrintPlan {
    double scaleX = 1, scaleY = 1; // the picture clip's scale while its pages are drawn
    bool rescaled = false;         // the clip was wider than the page and is scaled down
    Rect area;                     // the first page's print area, in the clip's coordinates
    int pages = 0;
    int pixelWidth = 0, pixelHeight = 0; // size of each page's bitmap
};

// The plan for a clip with `localBounds` (its own coordinates) at scale (`scaleX`, `scaleY`)
// on `page`: a clip wider than the page gets the page width, keeping its proportions; each
// page shows the page's size divided by the scale; the page count is the scaled height over
// the page height, rounded up. Nothing for a page or a clip without size.
[[nodiscard]] std::optional<PrintPlan> planPrint(const Rect& localBounds, double scaleX, double scaleY, PageSize page);

} // namespace dulcora
