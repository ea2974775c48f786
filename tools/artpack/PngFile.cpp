/*
 * Encodes RGBA pixels as a PNG in memory through libpng. encodePng prepares the structs and row
 * pointers, and writeRows drives the encoder, whose output reaches the caller's vector through
 * appendBytes. One Sink carries both the output and the error text into the callbacks, so it must
 * outlive the png struct.
 */
#include "artpack/PngFile.hpp"

#include <csetjmp>

#include <png.h>

namespace dulcora::artpack {

namespace {

struct Sink {
    std::vector<std::uint8_t>* out;
    std::string* error;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}

void flushNothing(png_structp) {}

void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    *sink->error = message;
    // libpng requires that an error handler does not return; the jump lands at the setjmp in
    // writeRows.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Kept free of C++ objects with destructors: libpng reports errors by longjmp.
bool writeRows(png_structp png, png_infop info, Sink* sink, png_bytepp rows, int width, int height) {
    // Has to precede the write calls below, since an error in one of them returns here a second
    // time with a nonzero value.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, sink, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

bool encodePng(const std::vector<std::uint8_t>& rgba, int width, int height, std::vector<std::uint8_t>& out,
               std::string& error) {
    out.clear();
    Sink sink{&out, &error};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png) {
        error = "cannot start the PNG encoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Built outside writeRows, so a jump never skips this vector's destructor.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * width * 4);
    const bool ok = info && writeRows(png, info, &sink, rows.data(), width, height);
    // Reached on success and failure alike, because the jump ends inside writeRows.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok && error.empty()) error = "cannot encode the PNG";
    return ok;
}

} // namespace dulcora::artpack
