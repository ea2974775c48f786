/*
 * Converts between RGBA pixels in memory and encoded PNG or JPEG bytes. The PNG side uses libpng's
 * simplified API, which reports failure through return values. The JPEG side uses libjpeg's
 * scanline API, whose errors arrive by longjmp, so that work is confined to one helper while its
 * caller owns the row and output buffers. Each entry point checks its input first and returns
 * nothing on failure, so no partial picture gets out.
 */
#include "platform/services/ImageCodec.hpp"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace dulcora {

namespace {

bool consistent(const Image& image) {
    // Widening before the multiplication keeps it out of int: 30000 x 30000 x 4 is 3.6 billion,
    // past a 32-bit int.
    return !image.empty() && image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

// libjpeg reports errors by calling error_exit, which by default ends the process. This trap
// jumps back to the encoder instead. Only libjpeg's own C frames lie between the setjmp and
// the longjmp, so no C++ destructor is skipped.
struct JpegTrap {
    // Must stay the first member: jpegErrorExit turns libjpeg's pointer to the manager back into a
    // pointer to the whole trap.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegTrap*>(info->err)->jump, 1); }

void jpegSilence(j_common_ptr, int) {}

// Lives in the caller's frame, so the buffer can still be freed there after an error has jumped
// out of the compression.
struct JpegOutput {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// Compresses `image` into `out` (malloc'd by libjpeg). False on a libjpeg error.
bool compressJpeg(const Image& image, int quality, JpegOutput& out, std::vector<std::uint8_t>& row) {
    jpeg_compress_struct info;
    JpegTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    // The overrides must follow jpeg_std_error, which fills in every handler with its default.
    trap.manager.error_exit = jpegErrorExit;
    trap.manager.emit_message = jpegSilence;
    // Armed before jpeg_create_compress, since that call can already report an error. After a
    // jump, execution resumes here with a nonzero result.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // A null buffer with size 0 makes libjpeg allocate the output itself and enlarge it as needed.
    jpeg_mem_dest(&info, &out.buffer, &out.size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, because the defaults are derived from it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The defaults sample luma at 2x2, which halves the colour resolution both ways. Setting every
    // factor to 1 gives 4:4:4, and it has to happen after the defaults and before the start.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* src = image.pixel(0, static_cast<int>(info.next_scanline));
        for (int x = 0; x < image.width; ++x) {
            // Packs four bytes into three: pixel 2 goes from src[8..10] to row[6..8], and its
            // alpha at src[11] is skipped.
            row[x * 3 + 0] = src[x * 4 + 0];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out what is still buffered and sets the final buffer and size, so the output may be
    // read only after this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof signature || bytes.size() > limits.maxBytes ||
        std::memcmp(bytes.data(), signature, sizeof signature) != 0)
        return std::nullopt;

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
    // Only the header has been read so far. Checking here bounds the allocation below: with the
    // default limits, at most 2048 x 2048 x 4 bytes, or 16 MiB.
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(limits.maxSide) ||
        png.height > static_cast<png_uint_32>(limits.maxSide)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return image;
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image) {
    if (!consistent(image)) return std::nullopt;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the size needed; the second call writes the
    // bytes and updates the size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality) {
    if (!consistent(image) || quality < 1 || quality > 100 || image.width > JPEG_MAX_DIMENSION ||
        image.height > JPEG_MAX_DIMENSION)
        return std::nullopt;
    JpegOutput out;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
    const bool ok = compressJpeg(image, quality, out, row);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (ok && out.buffer) bytes.emplace(out.buffer, out.buffer + out.size);
    // The buffer came from malloc, so it is released with free once copied; a null pointer is
    // harmless here.
    std::free(out.buffer);
    return bytes;
}

} // namespace dulcora
