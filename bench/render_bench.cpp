// Renderer speed on busy screens of 200 drawings over a full-stage background, rotated,
// faded, tinted and filtered. "heavy": 19 pictures 300 units across and 40 of 200, about
// 8.6 layers over every pixel; "typical": 10 panels of 200 units and small props, about 4.3.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "engine/render/RenderList.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#ifdef HAVE_DULCORA_SDL
#include "platform/sdl/SdlWindow.hpp"
#endif

using namespace dulcora;

namespace {

// One 2048x2048 sheet: an opaque 1600x1200 background and soft-edged discs with empty
// corners, like packed art.
struct BusyScene {
    // Holds the picture only while the constructor paints; it is then moved into the sheet, so
    // painting has to be finished before that.
    Image pixels{2048, 2048};
    std::unique_ptr<Sheet> sheet;
    // Render items keep raw pointers to these definitions. Holding each one by pointer keeps its
    // address fixed while the vector grows.
    std::vector<std::unique_ptr<DrawingDef>> defs;
    RenderList list;

    // Needs the sheet to exist already. The local box is half the pixel size and centred on the
    // origin: 600 pixels become a box from -150 to 150, 300 units wide.
    DrawingDef* addDef(int x, int y, int w, int h) {
        auto d = std::make_unique<DrawingDef>();
        d->sheet = sheet.get();
        d->sx = x, d->sy = y, d->sw = w, d->sh = h;
        d->local = {-w / 4.0, -h / 4.0, w / 2.0, h / 2.0};
        defs.push_back(std::move(d));
        return defs.back().get();
    }

    void paintDisc(int x0, int y0, int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        double c = size / 2.0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Measured from the pixel's centre, which keeps the disc symmetrical. Alpha falls
                // from full to none over one pixel, two pixels inside the square: at size 160 it
                // is full up to 77 from the centre and zero from 78.
                double dist = std::hypot(x + 0.5 - c, y + 0.5 - c);
                double a = std::clamp(c - 2 - dist, 0.0, 1.0);
                auto* p = pixels.pixel(x0 + x, y0 + y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = static_cast<std::uint8_t>(a * 255);
            }
    }

    explicit BusyScene(bool heavy) {
        for (int y = 0; y < 1200; ++y)
            for (int x = 0; x < 1600; ++x) {
                auto* p = pixels.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 255 / 1600), p[1] = 180,
                p[2] = static_cast<std::uint8_t>(y * 255 / 1200);
                p[3] = 255;
            }
        // The discs lie side by side under the background, which ends at row 1200. Their corners
        // and sizes must agree with the addDef calls below.
        paintDisc(0, 1200, 600, 230, 80, 120);    // large
        paintDisc(600, 1200, 400, 250, 200, 60);  // medium
        paintDisc(1000, 1200, 160, 90, 200, 250); // small
        sheet = std::make_unique<Sheet>(std::move(pixels));
        DrawingDef* bg = addDef(0, 0, 1600, 1200);
        DrawingDef* big = addDef(0, 1200, 600, 600);
        DrawingDef* mid = addDef(600, 1200, 400, 400);
        DrawingDef* small = addDef(1000, 1200, 160, 160);
        RenderItem back;
        back.drawing = bg;
        // The background is 800 x 600 units, so centring it at (400, 300) covers the stage
        // exactly.
        back.transform = Affine::fromPose(400, 300, 1, 1, 0);
        list.items.push_back(back);
        // The fixed seed repeats the scene on each run. Picture size does not affect the draws, so
        // both scenes get the same poses within one build.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 1);
        ColorMatrix grey = ColorMatrix::adjust(0, -60, -80, -60);
        for (int i = 1; i < 200; ++i) {
            RenderItem it;
            if (heavy) it.drawing = i < 20 ? big : i < 60 ? mid : small;
            else it.drawing = i < 11 ? mid : small;
            double rot = (i % 3 == 0) ? u(rng) * 360 : 0;
            // Most art sits at its authored size; some is being scaled by a tween.
            double sx = i % 2 ? 0.8 + 0.4 * u(rng) : 1, sy = i % 2 ? 0.8 + 0.4 * u(rng) : 1;
            it.transform = Affine::fromPose(u(rng) * 800, u(rng) * 600, sx, sy, rot);
            if (i % 4 == 0) it.color.am = 0.6;
            // This replaces the whole colour, so an item divisible by both 4 and 10, such as 20,
            // loses the 0.6 set just before. The matrix is separate: item 50 has tint and grey
            // together.
            if (i % 10 == 0) it.color = {1, 0.8, 0.8, 1, 30, 0, 0, 0};
            if (i % 25 == 0) it.matrix = grey;
            list.items.push_back(it);
        }
    }
};

// Both scenes are built on the first call and kept for the rest of the process.
BusyScene& scene(bool heavy = true) {
    static BusyScene h(true), t(false);
    return heavy ? h : t;
}

void softwareFrame(benchmark::State& state) {
    // One output image serves all passes, so its allocation is not timed.
    Image out(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SoftwareRenderer r;
    const BusyScene& s = scene(state.range(2) != 0);
    for (auto _ : state) {
        r.render(s.list, out);
        benchmark::DoNotOptimize(out.rgba.data());
    }
    state.SetLabel(state.range(2) ? "heavy" : "typical");
}
BENCHMARK(softwareFrame)
    ->Args({800, 600, 1})
    ->Args({1920, 1080, 1})
    ->Args({800, 600, 0})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

#ifdef HAVE_DULCORA_SDL
// The window path, under a real or virtual display (xvfb-run -a); skipped without one.
void sdlFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    SdlWindow::Options o;
    o.width = 1920;
    o.height = 1080;
    o.path = state.range(0) == 0 ? SdlWindow::Path::Geometry : SdlWindow::Path::Software;
    auto w = SdlWindow::open(o);
    if (!w) {
        state.SkipWithError("the window did not open");
        return;
    }
    for (auto _ : state) w->present(scene().list);
    state.SetLabel(w->describe());
}
// Argument 0 is the geometry path, 1 the software path. Wall-clock time is used so that waiting
// inside present counts, which CPU time would miss.
BENCHMARK(sdlFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
