#pragma once
// Small hand-made sheets and pictures for the renderer tests, and a PNG writer so a test can
// leave a picture behind for a person to look at.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.hpp"
#include "engine/render/RenderList.hpp"
#include "platform/render/SoftwareRenderer.hpp"

namespace dulcora::test {

// A sheet of w x h pixels, all one straight-alpha colour.
Image solidSheet(int w, int h, Rgba c);
// A drawing covering the whole of `sheet`, registration point at its top-left, two sheet
// pixels per stage unit.
DrawingDef drawingOf(const Sheet& sheet);
RenderItem itemOf(const DrawingDef& d, const Affine& transform = {});

// Smallest rectangle of pixels that differ from `background` (empty when none do).
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelBox&) const = default;
};
PixelBox paintedBox(const Image& img, Rgba background);
Rgba at(const Image& img, int x, int y);

// A small stage for looking at and for comparing renderers: a gradient backdrop, squares
// rotated, tinted, faded, colour-offset, grey-filtered, clipped and half dissolved.
struct PreviewScene {
    Sheet gradient, white, candy;
    DrawingDef gradientDef, whiteDef, candyDef;
    DissolveMask checker, tilted;
    RenderList list;
    PreviewScene();
    PreviewScene(const PreviewScene&) = delete;
    // Where the grey-filtered and the plain candy squares' centres land on the stage.
    static constexpr double kFilteredX = 650, kFilteredY = 150, kPlainX = 150, kPlainY = 420;
};

// Writes an 8-bit RGBA PNG; false when the file cannot be written.
bool writePng(const std::string& path, const Image& img);
// Where tests leave pictures (created on demand).
std::string outputDir();
// A path there that is the running test's own, so tests run side by side never share a file.
std::string outputPath(const std::string& name);

} // namespace dulcora::test
