// One frame of the real game in the window at 1920 x 1080: the stage's update, its render
// list and the window's present, with the GL pipeline drained each frame (glFinish) so the
// figure is the time the picture really took, not the time to queue it. Screens: the menu,
// recipe 1's title screen, its level select and the shopping level, reached headless through
// the driver, and recipe 2's shop, step 8 and decorating. Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24".
//
// Counters per screen: median and 90th percentile of the whole frame, and the medians of its
// parts (update, render list, draw calls queued, GL drain). SDL_RENDER_DRIVER picks SDL's
// driver as usual. With DULCORA_BENCH_SHOTS set to a folder, each screen's first frame is
// written there as read back from the window and as the software rasteriser paints it.
// DULCORA_BENCH_SIZE=WxH opens the window at another size than 1920 x 1080.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchGame.hpp"
#include "engine/render/RenderList.hpp"
#include "platform/desktop/PngFile.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/services/ImageCodec.hpp"

using namespace dulcora;

namespace {

constexpr int kFrames = 100;

bool waitFor(Driver& d, const std::function<bool()>& done, double maxMs) {
    for (double t = 0; t <= maxMs; t += 100) {
        if (done()) return true;
        d.handle(R"({"cmd":"advance","ms":100})");
    }
    return done();
}

std::string moduleLabel(Driver& d) { return d.handle(R"({"cmd":"query","path":"@module"})").value("label", ""); }

bool pressable(Driver& d, const std::string& path) {
    return d.handle(nlohmann::json{{"cmd", "point"}, {"path", path}})["ok"] == true;
}

// Each screen as a child reaches it; false when the game did not get there.
enum class Screen {
    Menu,
    Title,
    LevelSelect,
    Shopping,
    Recipe2Shop,
    Recipe2Step8,
    Recipe2Decorating,
    Recipe3Shopping,
    Recipe3Baking,
    Recipe3Decorating
};

bool toMenu(Driver& d) {
    bench::toMenu(d);
    return pressable(d, "mv1");
}

// Recipe 2's busier screens: the module is opened from the menu, then the screen's label is
// shown on its main clip, which runs the screen's entry action as play would, and the
// screen settles for 4 s of game time.
bool reachRecipe2(Driver& d, Game& game, const char* label) {
    d.handle(R"({"cmd":"tap","path":"mv2"})");
    d.handle(R"({"cmd":"advance","ms":1100})");
    d.handle(R"({"cmd":"settle","timeout_ms":10000})");
    if (!waitFor(
            d, [&] { return moduleLabel(d) == "startpage"; }, 1000) ||
        !game.moduleMain())
        return false;
    d.handle(R"({"cmd":"advance","ms":3000})");
    game.moduleMain()->gotoAndStop(label);
    d.handle(R"({"cmd":"advance","ms":4000})");
    return moduleLabel(d) == label;
}

// Recipe 3's screens are shown directly by label once its title is up.
bool reachRecipe3(Driver& d, Game& game, const char* label) {
    d.handle(R"({"cmd":"tap","path":"mv3"})");
    d.handle(R"({"cmd":"advance","ms":1100})");
    d.handle(R"({"cmd":"settle","timeout_ms":10000})");
    if (!waitFor(
            d, [&] { return moduleLabel(d) == "startPage"; }, 1000))
        return false;
    d.handle(R"({"cmd":"advance","ms":1500})");
    game.moduleMain()->gotoAndStop(label);
    d.handle(R"({"cmd":"advance","ms":3000})");
    return moduleLabel(d) == label;
}

bool reach(Driver& d, Game& game, Screen s) {
    if (!toMenu(d)) return false;
    if (s == Screen::Menu) return true;
    if (s == Screen::Recipe2Shop) return reachRecipe2(d, game, "purchasePage");
    if (s == Screen::Recipe2Step8) return reachRecipe2(d, game, "page8");
    if (s == Screen::Recipe2Decorating) return reachRecipe2(d, game, "decoPage");
    if (s == Screen::Recipe3Shopping) return reachRecipe3(d, game, "level1");
    if (s == Screen::Recipe3Baking) return reachRecipe3(d, game, "level8");
    if (s == Screen::Recipe3Decorating) return reachRecipe3(d, game, "decoPage");
    d.handle(R"({"cmd":"tap","path":"mv1"})");
    d.handle(R"({"cmd":"advance","ms":1100})");
    d.handle(R"({"cmd":"settle","timeout_ms":10000})");
    if (!waitFor(
            d, [&] { return moduleLabel(d) == "startpage"; }, 1000))
        return false;
    if (!waitFor(
            d, [&] { return pressable(d, "@module.playBtn"); }, 6000))
        return false;
    if (s == Screen::Title) return true;
    d.handle(R"({"cmd":"tap","path":"@module.playBtn"})");
    if (!waitFor(
            d, [&] { return moduleLabel(d) == "Levelselect"; }, 2000))
        return false;
    if (!waitFor(
            d, [&] { return pressable(d, "@module.lev1"); }, 8000))
        return false;
    if (s == Screen::LevelSelect) return true;
    d.handle(R"({"cmd":"tap","path":"@module.lev1"})");
    if (!waitFor(
            d, [&] { return moduleLabel(d) == "Level1"; }, 2000))
        return false;
    d.handle(R"({"cmd":"advance","ms":2000})");
    return true;
}

const char* screenName(Screen s) {
    switch (s) {
    case Screen::Menu: return "menu";
    case Screen::Title: return "recipe1-title";
    case Screen::LevelSelect: return "recipe1-levelselect";
    case Screen::Shopping: return "recipe1-shopping";
    case Screen::Recipe2Shop: return "recipe2-shopping";
    case Screen::Recipe2Step8: return "recipe2-step8";
    case Screen::Recipe2Decorating: return "recipe2-decorating";
    case Screen::Recipe3Shopping: return "recipe3-shopping";
    case Screen::Recipe3Baking: return "recipe3-baking";
    case Screen::Recipe3Decorating: return "recipe3-decorating";
    }
    return "?";
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile90(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 9 / 10)];
}

// The renderer's GL context is current on this thread once the window is open.
using GlFinish = void (*)();

void writeShots(SdlWindow& window, const RenderList& list, Screen s) {
    const char* dir = std::getenv("DULCORA_BENCH_SHOTS");
    if (!dir || !*dir) return;
    Image shown;
    window.present(list, &shown);
    Image painted(shown.width, shown.height);
    SoftwareRenderer().render(list, painted, {255, 255, 255, 255});
    std::filesystem::path base = std::filesystem::path(dir) / screenName(s);
    (void)writePngFile(shown, base.string() + "-window.png");
    (void)writePngFile(painted, base.string() + "-software.png");
}

void windowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    auto screen = static_cast<Screen>(state.range(0));
    std::string dir = bench::scratch("window-bench");
    auto g = Game::create(bench::options(dir));
    if (!g) {
        state.SkipWithError(g.error().c_str());
        return;
    }
    Game& game = *g.value();
    Driver d(game);
    if (!reach(d, game, screen)) {
        state.SkipWithError("the game did not reach the screen");
        return;
    }
    SdlWindow::Options o;
    o.width = 1920;
    o.height = 1080;
    // DULCORA_BENCH_SIZE=800x600 measures (and pictures) another window size.
    if (const char* size = std::getenv("DULCORA_BENCH_SIZE");
        size && std::sscanf(size, "%dx%d", &o.width, &o.height) != 2) {
        state.SkipWithError("DULCORA_BENCH_SIZE must be WxH");
        return;
    }
    // DULCORA_BENCH_RENDERER=software measures the game's own renderer, in bands, on SDL's
    // software path; the default is the OpenGL path.
    const char* renderer = std::getenv("DULCORA_BENCH_RENDERER");
    const bool software = renderer && std::string(renderer) == "software";
    o.path = software ? SdlWindow::Path::Software : SdlWindow::Path::Geometry;
    std::string error;
    auto window = SdlWindow::open(o, &error);
    if (!window) {
        state.SkipWithError(("the window did not open: " + error).c_str());
        return;
    }
    GlFinish finish = [] {};
    if (!software) {
        finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
        if (!finish || !SDL_GL_GetCurrentContext()) {
            state.SkipWithError("no GL context to drain");
            return;
        }
    }
    RenderList list;
    game.stage().buildRenderList(list);
    writeShots(*window, list, screen);
    // Warm up: sheets uploaded, caches filled.
    for (int i = 0; i < 5; ++i) {
        window->present(list);
        finish();
    }

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> frame, update, build, queue, drain;
    for (auto _ : state) {
        auto t0 = Clock::now();
        game.advance(1000.0 / 30);
        auto t1 = Clock::now();
        game.stage().buildRenderList(list);
        auto t2 = Clock::now();
        window->present(list);
        auto t3 = Clock::now();
        finish();
        auto t4 = Clock::now();
        frame.push_back(ms(t0, t4));
        update.push_back(ms(t0, t1));
        build.push_back(ms(t1, t2));
        queue.push_back(ms(t2, t3));
        drain.push_back(ms(t3, t4));
        state.SetIterationTime(ms(t0, t4) / 1000.0);
    }
    state.counters["median_ms"] = median(frame);
    state.counters["p90_ms"] = percentile90(frame);
    state.counters["update_ms"] = median(update);
    state.counters["list_ms"] = median(build);
    state.counters["present_ms"] = median(queue);
    state.counters["drain_ms"] = median(drain);
    state.counters["items"] = static_cast<double>(list.items.size());
    state.SetLabel(std::string(screenName(screen)) + " " + window->describe() + " " +
                   std::to_string(window->drawableWidth()) + "x" + std::to_string(window->drawableHeight()));
}
BENCHMARK(windowFrame)
    ->Arg(static_cast<int>(Screen::Menu))
    ->Arg(static_cast<int>(Screen::Title))
    ->Arg(static_cast<int>(Screen::LevelSelect))
    ->Arg(static_cast<int>(Screen::Shopping))
    ->Arg(static_cast<int>(Screen::Recipe2Shop))
    ->Arg(static_cast<int>(Screen::Recipe2Step8))
    ->Arg(static_cast<int>(Screen::Recipe2Decorating))
    ->Arg(static_cast<int>(Screen::Recipe3Shopping))
    ->Arg(static_cast<int>(Screen::Recipe3Baking))
    ->Arg(static_cast<int>(Screen::Recipe3Decorating))
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
