#pragma once
// A minimal PDF for printing: one page per bitmap, each bitmap a JPEG (DCTDecode) image drawn
// over the page's printable area. That is all a print spooler needs from us.
#include "engine/render/Image.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace dulcora {

// Sizes in points (1/72 inch), the area measured from the paper's top left corner.
struct PdfLayout {
    double paperWidth = 0;
    double paperHeight = 0;
    double areaLeft = 0;
    double areaTop = 0;
    double areaWidth = 0;
    double areaHeight = 0;
};

// Builds the document. Each bitmap is scaled to fit the area, keeping its proportions, and
// placed at the area's top left. Nothing when there are no pages, the layout is not a
// positive area inside the paper, or a page cannot be encoded.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> makePdf(const std::vector<Image>& pages,
                                                               const PdfLayout& layout);

} // namespace dulcora
