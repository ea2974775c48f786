#pragma once
// Paints a frame's RenderList into a plain image on the CPU. It serves the headless mode,
// screenshots and saved pictures (a clip rendered on its own over white), the print pages,
// and the SDL window when its hardware path is not available. The whole stage is stretched
// to the image, each direction on its own, like the window.
//
// Per item, in this order: the drawing's sheet pixels are sampled bilinearly (clamped at the
// edge of the drawing's sheet rectangle), the colour matrix works on the straight (not
// premultiplied) colour, then the colour transform (multipliers, then offsets), then the
// result is blended source-over. Only painted pixels are touched: a fully transparent sheet
// pixel stays transparent whatever the offsets say, as a shape's empty surroundings do. The
// clip rectangle and the dissolve cells are tested at each output pixel's centre.
//
// Each frame is planned first (FramePlan.hpp): an item that later opaque drawings hide is not
// painted, one they mostly hide is painted only around them; the picture stays the same to the
// last bit.
//
// A sheet kept only as a smaller copy (Sheet::copy) is never made whole: each drawing of it is
// cut out of the copy the first time it is painted and kept while it is in use, so the
// renderer holds what is on screen rather than every sheet of a module.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/Geometry.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderList.hpp"
#include "platform/render/FramePlan.hpp"

namespace dulcora {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class SoftwareRenderer {
public:
    static constexpr double kStageWidth = 800;
    static constexpr double kStageHeight = 600;

    // Clears `target` to `clear` and paints `list` over it, the stage stretched to the
    // target's size. `extra` is applied to every item after its own transform (and to its
    // clip and dissolve area), before the stretch. A target of no size is left alone.
    void render(const RenderList& list, Image& target, Rgba clear = {255, 255, 255, 255}, const Affine& extra = {});
    // A new 800x600 picture of `list` over opaque white, `view` applied to every item.
    [[nodiscard]] Image renderToImage(const RenderList& list, const Affine& view = {});

    // The vector inner loops give the same bytes as the plain ones; switching them off is
    // for checking exactly that, and for profiling.
    void setVectorised(bool on) { m_vectorised = on; }
    // Without the plan's hiding every item is painted whole: the same picture, for measuring
    // what the plan saves.
    void setHiding(bool on) { m_hiding = on; }
    // Output pixels the last render filled (the items' covers as planned).
    [[nodiscard]] long long painted() const { return m_painted; }

    // Paints each frame in bands of rows for `count` threads (up to kBandsPerThread bands
    // each), handed to `run`, which calls its second argument once for every band number from
    // 0 to its first argument - 1, on any threads, and returns when all are done (a pool of
    // the desktop's threads; this class starts none). The pixels are those of painting in one
    // band. A band has at least 32 rows, and a frame of less than twice `pixelsPerBand` pixels
    // is painted in one: waking threads for a small frame costs more CPU than it saves time.
    using BandRunner = std::function<void(int bands, const std::function<void(int band)>& paint)>;
    void setBands(int count, BandRunner run, std::size_t pixelsPerBand = 400000);
    static constexpr int kBandsPerThread = 3;

    // Bytes of the drawings cut from sheets' copies and kept for the next renders.
    [[nodiscard]] std::size_t cutBytes() const { return m_cutBytes; }

    // A cut drawing goes when no render has used it for this many renders (three seconds of
    // frames), or sooner, least recent first, once the cut drawings pass kMaxCutBytes.
    static constexpr std::uint64_t kKeepRenders = 90;
    static constexpr std::size_t kMaxCutBytes = 48u << 20;

private:
    bool m_vectorised = true;
    int m_bands = 1;
    std::size_t m_pixelsPerBand = 400000;
    BandRunner m_runBands;
    bool m_hiding = true;
    long long m_painted = 0;
    // Pixels of the sheets met in one render call, read again where a sheet let them go.
    std::vector<std::pair<const Sheet*, std::shared_ptr<const Image>>> m_held;
    const Image* pixelsOf(const Sheet* sheet);
    // Drawings cut from sheets' copies, by sheet id and rectangle.
    struct Cut {
        std::vector<std::uint8_t> px;
        std::weak_ptr<const void> life;
        std::uint64_t used = 0;
    };
    std::map<std::tuple<std::uint64_t, int, int, int, int>, Cut> m_cuts;
    // The opaque texels of drawings met, found once while their sheet lives.
    struct Opaque {
        PixelArea texels;
        std::weak_ptr<const void> life;
        std::uint64_t used = 0;
    };
    std::map<std::tuple<std::uint64_t, int, int, int, int>, Opaque> m_opaque;
    PixelArea opaqueOf(const DrawingDef& d);
    std::size_t m_cutBytes = 0;
    std::uint64_t m_renders = 0;
    // Where the drawing's pixels start and how far apart their rows lie; false when there
    // are none to paint.
    bool pixelsFor(const DrawingDef& d, const std::uint8_t*& first, int& stride);
    void dropCuts();
    // Paints the item's pixels inside `within` only.
};

} // namespace dulcora
