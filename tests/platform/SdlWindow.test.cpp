// The window under a real or virtual display (xvfb-run -a): both drawing paths show the
// same picture as the software rasteriser. Skipped when there is no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include <SDL.h>

#include "TestImages.hpp"
#include "engine/io/TaskRunner.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/sdl/GlCheck.hpp"
#include "platform/sdl/SdlWindow.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

class SdlWindowPaths : public ::testing::TestWithParam<SdlWindow::Path> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
};

} // namespace

TEST_P(SdlWindowPaths, ShowsWhatTheRasteriserPaints) {
    std::string error;
    SdlWindow::Options o;
    o.path = GetParam();
    auto w = SdlWindow::open(o, &error);
    ASSERT_TRUE(w) << error;
    if (GetParam() == SdlWindow::Path::Geometry && w->path() != SdlWindow::Path::Geometry)
        GTEST_SKIP() << "this renderer cannot draw premultiplied geometry: " << w->describe();
    ASSERT_EQ(w->drawableWidth(), 800);
    ASSERT_EQ(w->drawableHeight(), 600);
    w->pollEvents();
    (void)w->takeEvents();

    PreviewScene scene;
    Image shown;
    w->present(scene.list, &shown);
    Image want = SoftwareRenderer().renderToImage(scene.list);
    EXPECT_TRUE(writePng(outputPath("window.png"), shown));
    ASSERT_EQ(shown.rgba.size(), want.rgba.size());
    // Filtering at edges differs a little between GPU and CPU; the picture must not.
    std::size_t far = 0;
    double total = 0;
    for (std::size_t i = 0; i < want.rgba.size(); ++i) {
        int d = std::abs(shown.rgba[i] - want.rgba[i]);
        total += d;
        far += d > 40;
    }
    EXPECT_LT(total / want.rgba.size(), 1.5) << w->describe();
    EXPECT_LT(far, want.rgba.size() / 200) << w->describe();
    // The game's own renderer, painted in bands, is shown as it painted.
    if (w->path() == SdlWindow::Path::Software) EXPECT_EQ(shown.rgba, want.rgba) << w->describe();

    // F11's toggle: the picture must be drawn again at the new size.
    w->setFullscreen(true);
    EXPECT_TRUE(w->fullscreen());
    w->pollEvents(50);
    auto events = w->takeEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const InputEvent& e) { return e.type == InputEventType::Exposed; }));
    w->setFullscreen(false);
    EXPECT_FALSE(w->fullscreen());
}

// Show-all in a 1000x600 window: the stage is drawn unstretched from x 100, with the border
// on both sides.
TEST_P(SdlWindowPaths, KeptAspectDrawsTheStageInItsShapeInsideABorder) {
    std::string error;
    SdlWindow::Options o;
    o.path = GetParam();
    o.width = 1000;
    o.keepAspect = true;
    auto w = SdlWindow::open(o, &error);
    ASSERT_TRUE(w) << error;
    if (GetParam() == SdlWindow::Path::Geometry && w->path() != SdlWindow::Path::Geometry)
        GTEST_SKIP() << "this renderer cannot draw premultiplied geometry: " << w->describe();
    ASSERT_EQ(w->drawableWidth(), 1000);
    ASSERT_EQ(w->drawableHeight(), 600);
    // The desktop's dialogs are put above the game by this name of its window.
    if (std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "x11")
        EXPECT_EQ(w->portalHandle().rfind("x11:", 0), 0u) << w->portalHandle();
    PreviewScene scene;
    Image shown;
    w->present(scene.list, &shown);
    Image want = SoftwareRenderer().renderToImage(scene.list);
    EXPECT_TRUE(writePng(outputPath("window-kept-aspect.png"), shown));
    auto at = [](const Image& img, int x, int y) {
        const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (int y : {0, 300, 599}) {
        EXPECT_EQ(at(shown, 20, y), (std::array<int, 3>{0x4A, 0x2C, 0x1D})) << y;
        EXPECT_EQ(at(shown, 980, y), (std::array<int, 3>{0x4A, 0x2C, 0x1D})) << y;
    }
    std::size_t far = 0, total = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) {
            auto a = at(shown, x + 100, y), b = at(want, x, y);
            for (int c = 0; c < 3; ++c) far += std::abs(a[c] - b[c]) > 40;
            ++total;
        }
    EXPECT_LT(far, total / 50) << "the stage is drawn at one to one inside the border, " << w->describe();
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlWindowPaths, ::testing::Values(SdlWindow::Path::Geometry, SdlWindow::Path::Software),
                         [](const auto& info) {
                             return std::string(info.param == SdlWindow::Path::Geometry ? "geometry" : "software");
                         });

namespace {

// Presents until the window has everything it needs, running its tasks in between.
bool presentWhole(SdlWindow& w, InlineTaskRunner& tasks, const RenderList& list, Image& shown) {
    for (int i = 0; i < 50; ++i) {
        if (w.present(list, &shown)) return true;
        tasks.runUntil([] { return false; });
    }
    return false;
}

std::size_t farPixels(const Image& a, const Image& b) {
    std::size_t far = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) far += std::abs(a.rgba[i] - b.rgba[i]) > 40;
    return far;
}

class SdlWindowArt : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        SdlWindow::Options o;
        o.path = SdlWindow::Path::Geometry;
        o.tasks = &tasks;
        std::string error;
        window = SdlWindow::open(o, &error);
        ASSERT_TRUE(window) << error;
        if (window->path() != SdlWindow::Path::Geometry) GTEST_SKIP() << "no geometry path: " << window->describe();
    }
    InlineTaskRunner tasks;
    std::unique_ptr<SdlWindow> window;
};

} // namespace

// The window packs a sheet and lets its pixels go; the picture stays the same after a lost
// device, from the packed copy, and the software renderer paints from that copy too.
TEST_F(SdlWindowArt, SheetsLetGoOfTheirPixelsAndTheyComeBackWhenNeeded) {
    int reads = 0;
    auto pixels = [] {
        Image img(160, 120);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                auto* p = img.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y * 2), p[2] = 90;
                p[3] = x < 8 ? 0 : 255;
            }
        return img;
    };
    Sheet sheet(pixels(), [&] {
        ++reads;
        return std::optional<Image>(pixels());
    });
    DrawingDef d = drawingOf(sheet); // two texels per unit: the window uses half size
    RenderList list{{itemOf(d, Affine::fromPose(100, 80, 3, 3, 0)), itemOf(d, Affine::fromPose(400, 300, 1, 1, 20))}};
    list.items[1].color = {0.5, 1, 1, 1, 40, 0, 0, 0}; // colour work done on the CPU
    Image want = SoftwareRenderer().renderToImage(list);

    Image first;
    ASSERT_TRUE(presentWhole(*window, tasks, list, first));
    EXPECT_LT(farPixels(first, want), want.rgba.size() / 200);
    tasks.runUntil([] { return false; });
    EXPECT_FALSE(sheet.keepsPixels()) << "packed, the sheet's own pixels are let go";

    window->releaseTextures(); // as a lost device does
    Image again;
    ASSERT_TRUE(presentWhole(*window, tasks, list, again));
    EXPECT_LT(farPixels(again, first), first.rgba.size() / 1000);
    EXPECT_EQ(reads, 0) << "made again from the packed copy, not the file";

    Image painted = SoftwareRenderer().renderToImage(list);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(painted.rgba, want.rgba);
}

// A sheet destroyed and a new one made (often at the same address) shows the new pixels.
TEST_F(SdlWindowArt, ANewSheetIsNeverShownWithAnOldOnesTexture) {
    Image shown;
    Rgba colours[] = {{250, 0, 0, 255}, {0, 0, 250, 255}, {0, 250, 0, 255}};
    for (Rgba c : colours) {
        auto sheet = std::make_unique<Sheet>(solidSheet(64, 64, c));
        DrawingDef d = drawingOf(*sheet);
        RenderList list{{itemOf(d, Affine::fromPose(100, 100, 2, 2, 0))}};
        ASSERT_TRUE(presentWhole(*window, tasks, list, shown));
        Rgba got = at(shown, 130, 130);
        EXPECT_NEAR(got.r, c.r, 2);
        EXPECT_NEAR(got.g, c.g, 2);
        EXPECT_NEAR(got.b, c.b, 2);
    }
}

// A flash tweens a drawing's colour offsets a little every frame, and each step is worked into
// a texture of its own: the old steps are let go rather than kept for seconds.
TEST_F(SdlWindowArt, AColourTweenKeepsFewOfItsSteps) {
    auto sheet = std::make_unique<Sheet>(solidSheet(512, 512, {200, 120, 40, 255}));
    DrawingDef d = drawingOf(*sheet);
    d.local = {0, 0, 512, 512}; // one texel a unit: shown at full size, 1 MB a step
    Image shown;
    std::size_t most = 0;
    for (int step = 0; step < 60; ++step) {
        RenderList list{{itemOf(d, Affine::fromPose(100, 40, 1, 1, 0))}};
        list.items[0].color = {1, 1, 1, 1, static_cast<double>(step * 4), static_cast<double>(step * 4), 0, 0};
        ASSERT_TRUE(presentWhole(*window, tasks, list, shown));
        most = std::max(most, window->held()->processedBytes);
    }
    EXPECT_GT(at(shown, 300, 200).r, 250) << "the last step is the one shown";
    EXPECT_LE(most, std::size_t{8} << 20) << "steps of a tween are not hoarded";
}

TEST(GlCheck, KnowsTheOpenGlsDrawnOnTheCpu) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Google SwiftShader",
                             "Software Rasterizer", "GDI Generic", "Microsoft Basic Render Driver"})
        EXPECT_TRUE(glcheck::isSoftware(name)) << name;
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi, navi23)",
                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl"})
        EXPECT_FALSE(glcheck::isSoftware(name)) << name;
}

// Asked for nothing in particular, the window draws with OpenGL only where it is not drawn on
// the CPU, and then keeps no GL context at all.
TEST(SdlWindowAuto, TakesTheGamesOwnRendererWhereTheOpenGlIsSoftware) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    auto name = glcheck::renderer();
    ASSERT_TRUE(name) << "dulcora-gl-check beside the tests could not name this display's OpenGL";
    std::string error;
    auto w = SdlWindow::open(SdlWindow::Options{}, &error);
    ASSERT_TRUE(w) << error;
    if (glcheck::isSoftware(*name)) {
        EXPECT_EQ(w->path(), SdlWindow::Path::Software) << w->describe();
        EXPECT_EQ(w->describe().find("opengl"), std::string::npos) << w->describe();
        EXPECT_NE(w->describe().find("software/software"), std::string::npos) << w->describe();
    } else {
        EXPECT_EQ(w->path(), SdlWindow::Path::Geometry) << w->describe();
    }
}

// With `auto` the window never waits for the helper: it opens on the game's own renderer and
// moves to OpenGL once the answer names a hardware one, showing the same picture; an answer
// naming a software GL leaves it where it is. (Here the "hardware" answer is assumed; the GL
// the window then gets is whatever this display has.)
TEST(SdlWindowAuto, OpensAtOnceAndMovesToOpenGlWhenTheAnswerNamesAHardwareOne) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        const char* answer;
        SdlWindow::Path after;
    };
    for (const Case& c : {Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", SdlWindow::Path::Geometry},
                          Case{"llvmpipe (LLVM 15.0.6, 256 bits)", SdlWindow::Path::Software}}) {
        glcheck::assumeForTesting(c.answer, false);
        std::string error;
        auto w = SdlWindow::open(SdlWindow::Options{}, &error);
        ASSERT_TRUE(w) << error;
        EXPECT_EQ(w->path(), SdlWindow::Path::Software) << "before the answer: " << w->describe();
        PreviewScene scene;
        const Image want = SoftwareRenderer().renderToImage(scene.list);
        Image shown;
        ASSERT_TRUE(w->present(scene.list, &shown));
        EXPECT_EQ(shown.rgba, want.rgba) << "the first frame is the game's own renderer's";
        glcheck::assumeForTesting(c.answer, true);
        for (int i = 0; i < 200 && w->path() == SdlWindow::Path::Software && c.after == SdlWindow::Path::Geometry;
             ++i) {
            w->pollEvents(5);
            (void)w->present(scene.list, &shown);
        }
        w->pollEvents(5);
        ASSERT_TRUE(w->present(scene.list, &shown));
        EXPECT_EQ(w->path(), c.after) << c.answer << ": " << w->describe();
        EXPECT_EQ(w->drawableWidth(), 800);
        EXPECT_EQ(w->drawableHeight(), 600);
        ASSERT_EQ(shown.rgba.size(), want.rgba.size());
        double total = 0;
        for (std::size_t i = 0; i < want.rgba.size(); ++i) total += std::abs(shown.rgba[i] - want.rgba[i]);
        EXPECT_LT(total / static_cast<double>(want.rgba.size()), 1.5)
            << c.answer << ": the same picture after the move";
    }
}
