// Pictures in and out for the browser build, on stb (Emscripten's libpng and libjpeg ports
// would need a download). The same caps as the desktop's codec, checked before any pixel is
// decoded.
#include "platform/services/ImageCodec.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// stb allocates the decoded picture itself; a sheet is 16 MB, and a copy of it into the Image
// would double the peak of every load (and the browser's heap never shrinks). So the Image is
// made first and stb's one allocation of exactly its size is handed the Image's own bytes.
// Whatever stb does instead, the result is copied as before: this only saves the copy.
struct DecodeTarget {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    bool handedOut = false;
} g_target;

void* decodeMalloc(std::size_t n) {
    if (g_target.bytes && !g_target.handedOut && n == g_target.size) {
        g_target.handedOut = true;
        return g_target.bytes;
    }
    return std::malloc(n);
}

void decodeFree(void* p) {
    if (p && p == g_target.bytes) return;
    std::free(p);
}

void* decodeRealloc(void* p, std::size_t n) {
    if (p && p == g_target.bytes) { // never expected; the Image's bytes are not stb's to grow
        void* q = std::malloc(n);
        if (q) std::memcpy(q, p, std::min(n, g_target.size));
        return q;
    }
    return std::realloc(p, n);
}

} // namespace

#define STBI_MALLOC(n) decodeMalloc(n)
#define STBI_FREE(p) decodeFree(p)
#define STBI_REALLOC(p, n) decodeRealloc(p, n)
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace dulcora {

namespace {

bool consistent(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof signature || bytes.size() > limits.maxBytes ||
        std::memcmp(bytes.data(), signature, sizeof signature) != 0)
        return std::nullopt;
    int w = 0, h = 0, channels = 0;
    const auto size = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide) return std::nullopt;
    Image image(w, h);
    g_target = {image.rgba.data(), image.rgba.size(), false};
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    g_target = {};
    if (!pixels || w != image.width || h != image.height) {
        if (pixels && pixels != image.rgba.data()) std::free(pixels);
        return std::nullopt;
    }
    if (pixels != image.rgba.data()) {
        std::memcpy(image.rgba.data(), pixels, image.rgba.size());
        std::free(pixels);
    }
    return image;
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image) {
    if (!consistent(image)) return std::nullopt;
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return std::nullopt;
    return out;
}

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality) {
    if (!consistent(image) || quality < 1 || quality > 100 || image.width > 65500 || image.height > 65500)
        return std::nullopt;
    // stb keeps full-resolution colour above quality 90.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) std::memcpy(&rgb[i], &image.rgba[j], 3);
    std::vector<std::uint8_t> out;
    if (!stbi_write_jpg_to_func(append, &out, image.width, image.height, 3, rgb.data(), quality)) return std::nullopt;
    return out;
}

} // namespace dulcora
