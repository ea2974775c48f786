/*
 * Makes small images and draw lists for the rasteriser tests, reads pixels back from what was
 * painted, and saves pictures as PNG. Sheets, drawings and render items form a chain of plain
 * pointers: an item points at its drawing and the drawing at its sheet, and nothing here owns the
 * target. Whatever a test builds must therefore outlive the list that is rendered from it.
 */
#include "TestImages.hpp"

#include <gtest/gtest.h>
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

DrawingDef drawingOf(const Sheet& sheet) {
    DrawingDef d;
    d.sheet = &sheet;
    d.sw = sheet.width;
    d.sh = sheet.height;
    // Two sheet pixels make one local unit, so a 4x4 sheet covers 2x2 units and a 40x40 one 20x20.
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
    // The box starts inside out, so the first differing pixel sets all four sides and x1 still at
    // -1 means none was found. A pixel painted in exactly the background colour does not count.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgba c = at(img, x, y);
            if (c.r == bg.r && c.g == bg.g && c.b == bg.b && c.a == bg.a) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: columns 20 to 23 give a width of 4.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

namespace {

Image gradientPixels() {
    Image img(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(255 - x * 2), p[1] = static_cast<std::uint8_t>(150 + y * 2), p[2] = 230;
            p[3] = 255;
        }
    return img;
}

Image candyPixels() {
    Image img(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            auto* p = img.pixel(x, y);
            // Diagonal stripes: x + y from 0 to 13 is band 0, 14 to 27 band 1, and everything from
            // 28 up takes the last colour.
            int band = (x + y) / 14;
            p[0] = band == 0 ? 240 : band == 1 ? 250 : 40;
            p[1] = band == 0 ? 40 : band == 1 ? 200 : 160;
            p[2] = band == 0 ? 90 : band == 1 ? 30 : 240;
            p[3] = 255;
        }
    return img;
}

} // namespace

// The list points into this object's own drawings and masks, so the scene must stay in place while
// its list is in use.
PreviewScene::PreviewScene()
    : gradient(gradientPixels()), white(solidSheet(40, 40, {255, 255, 255, 255})), candy(candyPixels()) {
    gradientDef = drawingOf(gradient);
    whiteDef = drawingOf(white);
    candyDef = drawingOf(candy);
    auto add = [&](const DrawingDef& d, Affine t) -> RenderItem& {
        list.items.push_back(itemOf(d, t));
        return list.items.back();
    };
    // Each square is 20x20 units, centred on its spot.
    auto centred = [](double x, double y, double s, double rot) {
        // The shift applies first, putting the square's middle on the origin, so it scales and
        // turns about its centre.
        return Affine::fromPose(x, y, s, s, rot) * Affine{1, 0, 0, 1, -10, -10};
    };
    add(gradientDef, Affine::fromPose(0, 0, 25, 25, 0));
    add(whiteDef, centred(150, 150, 8, 30)).color = {1, 0.2, 0.2, 1};
    add(whiteDef, centred(400, 150, 7, 45)).color = {0, 0, 0, 0.5, 0, 0, 255, 0};
    add(candyDef, centred(kFilteredX, kFilteredY, 8, 10)).matrix = ColorMatrix::adjust(0, -60, -80, -60);
    add(candyDef, centred(kPlainX, kPlainY, 8, 10));
    add(whiteDef, centred(400, 420, 8, 0)).color = {0.1, 0.8, 0.3, 1};
    // The square spans x 320 to 480 and the clip ends at 400, so just its left half shows.
    list.items.back().clip = Rect{300, 300, 100, 250};
    checker = {{570, 340, 160, 160}, 4, 4, {}};
    // Adding the row number i / 4 flips every other row: 0 1 0 1, then 1 0 1 0.
    for (int i = 0; i < 16; ++i) checker.shown.push_back(static_cast<std::uint8_t>((i + i / 4) % 2));
    add(candyDef, centred(650, 420, 8, 0)).dissolve = &checker;
    // Rotated and dissolving: the window clips it cell by cell instead of cutting the quad.
    tilted = {{340, 225, 120, 120}, 3, 3, {1, 0, 1, 0, 1, 0, 1, 0, 1}};
    add(candyDef, centred(400, 285, 4, 20)).dissolve = &tilted;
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
    // Declared before setjmp, so a libpng error that jumps back there still leaves the rows to be
    // destroyed on return.
    std::vector<png_bytep> rows(static_cast<std::size_t>(img.height));
    for (int y = 0; y < img.height; ++y) rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(img.pixel(0, y));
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
    // With an error code a failure does not throw here; it shows later, when the file cannot be
    // opened.
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

} // namespace dulcora::test

namespace dulcora::test {

std::string outputPath(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = info ? std::string(info->test_suite_name()) + "." + info->name() + "." : "";
    for (char& c : prefix)
        if (c == '/') c = '_';
    return outputDir() + "/" + prefix + name;
}

} // namespace dulcora::test
