#include "TestImages.hpp"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace dulcora::test {

Image solidSheet(int w, int h, Rgba c) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

DrawingDef drawingOf(const Image& sheet) {
    DrawingDef d;
    d.sheet = &sheet;
    d.sw = sheet.width;
    d.sh = sheet.height;
    d.local = {0, 0, sheet.width / 2.0, sheet.height / 2.0};
    return d;
}

RenderItem itemOf(const DrawingDef& d, const Affine& transform) {
    RenderItem it;
    it.drawing = &d;
    it.transform = transform;
    return it;
}

Rgba at(const Image& img, int x, int y) {
    const auto* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

PixelBox paintedBox(const Image& img, Rgba bg) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgba c = at(img, x, y);
            if (c.r == bg.r && c.g == bg.g && c.b == bg.b && c.a == bg.a) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool writePng(const std::string& path, const Image& img) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f || img.empty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(img.pixel(0, y));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string outputDir() {
#ifdef DULCORA_TEST_OUTPUT_DIR
    std::filesystem::path dir = DULCORA_TEST_OUTPUT_DIR;
#else
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "dulcora-platform-tests";
#endif
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

} // namespace dulcora::test
