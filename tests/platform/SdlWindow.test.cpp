// The window under a real or virtual display (xvfb-run -a): both drawing paths show the
// same picture as the software rasteriser. Skipped when there is no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include <SDL.h>

#include "TestImages.hpp"
#include "platform/render/SoftwareRenderer.hpp"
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

INSTANTIATE_TEST_SUITE_P(Paths, SdlWindowPaths,
                         ::testing::Values(SdlWindow::Path::Geometry, SdlWindow::Path::Software),
                         [](const auto& info) {
                             return std::string(info.param == SdlWindow::Path::Geometry ? "geometry" : "software");
                         });
