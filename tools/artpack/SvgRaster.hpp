#pragma once
// Turns one SVG drawing into the two pictures the atlas needs: what the player sees, and
// the same drawing with every opacity forced to 1, from which the hit mask is taken (an
// invisible press zone must still take presses). The SVG user space is stage space; the
// viewBox is the drawing's bounds around its registration point, the user space origin.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dulcora::artpack {

struct DrawingBounds {
    double left = 0; // stage units relative to the registration point
    double top = 0;
    double width = 0;
    double height = 0;
};

struct Raster {
    int w = 0; // pixels
    int h = 0;
    std::vector<std::uint8_t> rgba;     // straight alpha, rows top to bottom
    std::vector<std::uint8_t> hitAlpha; // one byte per pixel, from the opaque rendering
    DrawingBounds bounds;               // the viewBox snapped outwards to whole pixels
};

struct RasterResult {
    Raster raster;
    std::string error; // empty on success; otherwise the reason, without the file name
};

/// Renders the SVG file at `scale` pixels per stage unit. Drawings wider or taller than
/// `maxPixels` are refused before anything is allocated. Safe to call from several threads.
[[nodiscard]] RasterResult rasterise(const std::filesystem::path& file, int scale, int maxPixels);

/// The user stylesheet of the hit rendering.
inline constexpr std::string_view kOpaqueStylesheet =
    "* { opacity: 1 !important; fill-opacity: 1 !important; stroke-opacity: 1 !important; "
    "stop-opacity: 1 !important }";

} // namespace dulcora::artpack
