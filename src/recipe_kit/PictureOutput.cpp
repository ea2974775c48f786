#include "recipe_kit/PictureOutput.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/SoftwareRenderer.hpp"

namespace dulcora {

namespace {
// Page bitmaps at 144 dpi, the art's own resolution (two sheet pixels per stage unit), but
// never larger than this a side, whatever page size a printer reports.
constexpr double kPixelsPerPoint = 2;
constexpr int kMaxPageSide = 4096;
} // namespace

Image renderClipArea(const Stage& stage, const Clip& clip, const Rect& area, int width, int height) {
    Image out(std::max(0, width), std::max(0, height));
    if (out.empty()) return out;
    if (area.empty()) {
        std::fill(out.rgba.begin(), out.rgba.end(), std::uint8_t{255});
        return out;
    }
    RenderList list;
    stage.buildRenderListOf(clip, list);
    // The renderer stretches the 800 x 600 stage over the target; map the area onto the
    // stage first so the stretch lands it exactly on the picture.
    const double kx = SoftwareRenderer::kStageWidth / area.w;
    const double ky = SoftwareRenderer::kStageHeight / area.h;
    const Affine view{kx, 0, 0, ky, -area.x * kx, -area.y * ky};
    SoftwareRenderer renderer;
    renderer.render(list, out, Rgba{255, 255, 255, 255}, view);
    flattenOverWhite(out);
    return out;
}

void flattenOverWhite(Image& image) {
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k)
            image.rgba[i + k] = static_cast<std::uint8_t>((image.rgba[i + k] * a + 255 * (255 - a) + 127) / 255);
        image.rgba[i + 3] = 255;
    }
}

std::optional<PrintPlan> planPrint(const Rect& localBounds, double scaleX, double scaleY, PageSize page) {
    if (!(page.width > 0) || !(page.height > 0) || localBounds.empty() || scaleX == 0 || scaleY == 0)
        return std::nullopt;
    PrintPlan plan;
    plan.scaleX = scaleX;
    plan.scaleY = scaleY;
    if (localBounds.w * std::abs(scaleX) > page.width) {
        plan.scaleX = page.width / localBounds.w;
        plan.scaleY = plan.scaleX;
        plan.rescaled = true;
    }
    plan.area = {0, 0, page.width / std::abs(plan.scaleX), page.height / std::abs(plan.scaleY)};
    plan.pages = static_cast<int>(std::ceil(localBounds.h * std::abs(plan.scaleY) / page.height - 1e-9));
    plan.pages = std::max(plan.pages, 1);
    const double k = std::min(kPixelsPerPoint, kMaxPageSide / std::max(page.width, page.height));
    plan.pixelWidth = std::max(1, static_cast<int>(std::lround(page.width * k)));
    plan.pixelHeight = std::max(1, static_cast<int>(std::lround(page.height * k)));
    return plan;
}

} // namespace dulcora
