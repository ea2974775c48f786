#pragma once
// Pictures in and out, in memory: PNG decoding for pictures that come over the network (with
// caps, since the bytes are a stranger's), PNG encoding for screenshots, JPEG encoding for the
// saved finished-cake picture and the print pages. Files on disk: platform/desktop/PngFile.hpp.
#include "engine/render/Image.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dulcora {

struct ImageLimits {
    std::size_t maxBytes = std::size_t{4} * 1024 * 1024; // encoded size
    int maxSide = 2048;                                  // pixels, each of width and height
};

// Decodes PNG bytes into RGBA. Nothing for bytes that are not a complete PNG, or whose size or
// dimensions pass `limits` (checked before any pixel is decoded).
[[nodiscard]] std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

// Encodes an RGBA image as PNG bytes; nothing for an empty or inconsistent image.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> encodePng(const Image& image);

// Encodes an image as baseline JPEG with full-resolution colour (4:4:4, no chroma
// subsampling). The alpha channel is ignored: callers compose over white first.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality = 100);

} // namespace dulcora
