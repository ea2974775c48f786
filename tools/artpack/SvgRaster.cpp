/*
 * Turns one SVG file into straight RGBA pixels, its bounds in stage units and a separate alpha
 * plane for hit testing. rasterise reads the source, checks its fonts, loads the document and
 * validates its size before a surface is allocated. It then renders the same handle twice, first
 * as drawn and then under the opaque stylesheet, so the order of the passes matters. Both passes
 * share one PixelRect, which keeps the hit pixels aligned with the visible ones. A failing step
 * leaves its message in the result and ends the work.
 */
#include "artpack/SvgRaster.hpp"

#include <cmath>
#include <memory>

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include "artpack/FontCheck.hpp"
#include "common/AtomicFile.hpp"

namespace dulcora::artpack {

namespace {

struct HandleUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleUnref>;

// Frees the error on every way out; g_clear_error accepts a null error, so success needs no
// special case.
struct GErrorHolder {
    GError* error = nullptr;
    ~GErrorHolder() { g_clear_error(&error); }
    [[nodiscard]] std::string message() const { return error ? error->message : "unknown error"; }
};

// Owns its surface and is handed on by reference; a copy would destroy the same surface twice.
struct Surface {
    cairo_surface_t* surface = nullptr;
    ~Surface() {
        if (surface) cairo_surface_destroy(surface);
    }
};

HandlePtr loadHandle(const std::string& source, GFile* base, std::string& error) {
    HandlePtr handle(rsvg_handle_new_with_flags(RSVG_HANDLE_FLAGS_NONE));
    // Set before reading, because relative references inside the drawing resolve against this
    // file's location.
    rsvg_handle_set_base_gfile(handle.get(), base);
    GErrorHolder err;
    // The memory stream borrows `source`, which outlives this call.
    GInputStream* stream =
        g_memory_input_stream_new_from_data(source.data(), static_cast<gssize>(source.size()), nullptr);
    const gboolean ok = rsvg_handle_read_stream_sync(handle.get(), stream, nullptr, &err.error);
    g_object_unref(stream);
    if (!ok) {
        error = "not a valid SVG: " + err.message();
        return nullptr;
    }
    return handle;
}

// librsvg takes a user stylesheet only once the document is loaded and cascades it anew,
// so the same handle serves for the visible rendering and then for the hit rendering.
bool forceOpaque(RsvgHandle* handle, std::string& error) {
    GErrorHolder err;
    if (rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(kOpaqueStylesheet.data()),
                                   kOpaqueStylesheet.size(), &err.error))
        return true;
    error = "cannot apply the hit stylesheet: " + err.message();
    return false;
}

struct PixelRect {
    int x0 = 0, y0 = 0, w = 0, h = 0;
};

// Snaps the viewBox outwards to the pixel grid, so the sheet rectangle starts exactly at
// (left, top) and the registration point stays where the artist put it.
PixelRect snapToPixels(const RsvgRectangle& box, int scale) {
    // Absorbs rounding noise: an edge computed as 20.0000000001 would otherwise round up to 21 and
    // add an empty pixel column.
    constexpr double eps = 1e-6;
    // With x = -10.3, width 20.6 and scale 2, the edges -20.6 and 20.6 snap to -21 and 21, which
    // makes 42 pixels.
    const double x0 = std::floor(box.x * scale + eps);
    const double y0 = std::floor(box.y * scale + eps);
    const double x1 = std::ceil((box.x + box.width) * scale - eps);
    const double y1 = std::ceil((box.y + box.height) * scale - eps);
    // The minimum of one pixel covers a box so thin that the tolerance would shrink it to nothing.
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(1.0, x1 - x0)),
            static_cast<int>(std::max(1.0, y1 - y0))};
}

bool render(RsvgHandle* handle, const RsvgRectangle& box, const PixelRect& px, int scale, Surface& out,
            std::string& error) {
    out.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.w, px.h);
    // Cairo reports a failed allocation through the status of the returned surface, not through a
    // null pointer.
    if (cairo_surface_status(out.surface) != CAIRO_STATUS_SUCCESS) {
        error = "cannot allocate a " + std::to_string(px.w) + "x" + std::to_string(px.h) + " surface";
        return false;
    }
    cairo_t* cr = cairo_create(out.surface);
    // Keeps the part of a pixel that snapping added: a left edge at -20.6 in a rectangle starting
    // at -21 is drawn 0.4 pixels in. Filling the whole rectangle instead would shift and stretch
    // the drawing.
    const RsvgRectangle viewport{box.x * scale - px.x0, box.y * scale - px.y0, box.width * scale, box.height * scale};
    GErrorHolder err;
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &err.error);
    // Read before the context is destroyed, since drawing errors are recorded in it.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Completes pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(out.surface);
    if (!ok || status != CAIRO_STATUS_SUCCESS) {
        error = "cannot render: " + (ok ? std::string(cairo_status_to_string(status)) : err.message());
        return false;
    }
    return true;
}

// Cairo keeps premultiplied native-endian ARGB; the sheets want straight RGBA.
void unpremultiply(cairo_surface_t* surface, const PixelRect& px, Raster& raster) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    raster.rgba.resize(static_cast<std::size_t>(px.w) * px.h * 4);
    std::uint8_t* out = raster.rgba.data();
    for (int y = 0; y < px.h; ++y) {
        // The stride is in bytes and may exceed four times the width, so each row is located
        // through it.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < px.w; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            const std::uint32_t c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 becomes (16320 +
            // 64) / 128 = 128. Fully transparent pixels become zero, which also avoids dividing by
            // zero.
            for (int k = 0; k < 3; ++k)
                out[k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c[k] * 255 + a / 2) / a));
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

void extractAlpha(cairo_surface_t* surface, const PixelRect& px, std::vector<std::uint8_t>& alpha) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    alpha.resize(static_cast<std::size_t>(px.w) * px.h);
    for (int y = 0; y < px.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < px.w; ++x)
            alpha[static_cast<std::size_t>(y) * px.w + x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
}

std::string viewBoxProblem(RsvgHandle* handle, RsvgRectangle& box) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &box);
    if (!hasViewBox) return "has no viewBox (the viewBox gives the drawing's bounds around its registration point)";
    // Written as a negated comparison so that NaN is rejected too, as it compares false with
    // everything.
    if (!(box.width > 0) || !(box.height > 0) || !std::isfinite(box.x) || !std::isfinite(box.y))
        return "has an empty or invalid viewBox";
    return {};
}

} // namespace

RasterResult rasterise(const std::filesystem::path& file, int scale, int maxPixels) {
    RasterResult result;
    std::string source;
    if (!tools::readWholeFile(file, source, result.error)) return result;
    if (result.error = checkFonts(source); !result.error.empty()) return result;
    GFile* base = g_file_new_for_path(file.c_str());
    HandlePtr handle = loadHandle(source, base, result.error);
    g_object_unref(base);
    if (!handle) return result;
    RsvgRectangle box{};
    if (result.error = viewBoxProblem(handle.get(), box); !result.error.empty()) return result;
    // Refuse before allocating: a stray viewBox of a million units must not eat the memory.
    const double limit = static_cast<double>(maxPixels) / scale;
    if (box.width > limit || box.height > limit) {
        result.error = "is larger than a sheet holds (at most " + std::to_string(maxPixels / scale) + " units a side)";
        return result;
    }
    const PixelRect px = snapToPixels(box, scale);
    // Snapping outwards can add a pixel, so the earlier test is not enough: 1024 units starting at
    // 0.3 at scale 2 span pixels 0 to 2049, one more than 2048.
    if (px.w > maxPixels || px.h > maxPixels) {
        result.error = "is larger than a sheet holds once snapped to whole pixels";
        return result;
    }
    Surface seen, hit;
    // Evaluated left to right and stopped at the first failure, so the stylesheet is applied only
    // after the visible pass has finished.
    if (!render(handle.get(), box, px, scale, seen, result.error) || !forceOpaque(handle.get(), result.error) ||
        !render(handle.get(), box, px, scale, hit, result.error))
        return result;
    Raster& r = result.raster;
    r.w = px.w;
    r.h = px.h;
    // Taken from the snapped rectangle, not the viewBox, so the bounds match the pixels exactly:
    // -21 and 42 pixels at scale 2 become -10.5 and 21 units.
    r.bounds = {static_cast<double>(px.x0) / scale, static_cast<double>(px.y0) / scale,
                static_cast<double>(px.w) / scale, static_cast<double>(px.h) / scale};
    unpremultiply(seen.surface, px, r);
    extractAlpha(hit.surface, px, r.hitAlpha);
    return result;
}

} // namespace dulcora::artpack
