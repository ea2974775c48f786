// Whole-game figures on the headless path: start to first drawn frame, one frame of a busy
// screen (update and render at 800 x 600), loading a recipe module's art, resident memory.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchGame.hpp"

using namespace dulcora;
using dulcora::bench::options;
using dulcora::bench::toMenu;

namespace {

// Reads the kernel's VmRSS line, which is in kB. The number parser skips the leading blanks and
// stops at the unit, so "VmRSS:  204800 kB" gives 200. Where the file or the line is absent the
// result is 0.
double residentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Each pass makes a whole game and destroys it again inside the timing. The scratch folder is
// named by process id, so all passes share it, as do the other benchmarks here that ask for the
// same name.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::string dir = bench::scratch("bench");
    for (auto _ : state) {
        auto g = Game::create(options(dir));
        // SkipWithError only marks the run as failed; the return is what keeps the missing game
        // from being used.
        if (!g) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        g.value()->advance(1000.0 / 30);
        Image img = g.value()->renderStage();
        benchmark::DoNotOptimize(img.rgba.data());
    }
}
// A pass is a complete start, so the count is fixed at five.
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MenuFrameUpdateAndRender(benchmark::State& state) {
    std::string dir = bench::scratch("bench");
    auto g = Game::create(options(dir));
    if (!g) {
        state.SkipWithError(g.error().c_str());
        return;
    }
    // The driver refers to the game, so it is declared after it and goes away first.
    Driver d(*g.value());
    // Passes 20.1 s of game time (100 ms, then 200 steps of 100 ms), all before timing starts.
    toMenu(d);
    for (auto _ : state) {
        g.value()->advance(1000.0 / 30);
        Image img = g.value()->renderStage();
        benchmark::DoNotOptimize(img.rgba.data());
    }
}
BENCHMARK(BM_MenuFrameUpdateAndRender)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Opens the recipe from the menu, times the wait for its art, then times frames on the screen that
// comes up. Memory is read after the frames, while the game and its module are still alive.
void BM_RecipeScreenFrameAndMemory(benchmark::State& state) {
    std::string dir = bench::scratch("bench");
    auto g = Game::create(options(dir));
    if (!g) {
        state.SkipWithError(g.error().c_str());
        return;
    }
    Driver d(*g.value());
    toMenu(d);
    d.handle(R"({"cmd":"tap","path":"mv1"})");
    d.handle(R"({"cmd":"advance","ms":1100})");
    // The clock starts after the tap and the 1100 ms advance, so the load figure is only the time
    // spent in settle. Work done in those two earlier commands is not in it.
    auto t0 = std::chrono::steady_clock::now();
    d.handle(R"({"cmd":"settle","timeout_ms":10000})");
    double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    d.handle(R"({"cmd":"advance","ms":3000})");
    // Settle can run into its time limit, so the module's main clip is checked before frames are
    // timed as if the recipe were showing.
    if (!g.value()->moduleMain()) {
        state.SkipWithError("recipe 1 did not load");
        return;
    }
    for (auto _ : state) {
        g.value()->advance(1000.0 / 30);
        Image img = g.value()->renderStage();
        benchmark::DoNotOptimize(img.rgba.data());
    }
    state.counters["module_load_ms"] = loadMs;
    state.counters["rss_mb"] = residentMb();
    // Hands free heap pages back to the system. The plain figure must be read before this and the
    // trimmed one after it; their difference is memory the allocator was keeping.
    malloc_trim(0);
    state.counters["rss_trimmed_mb"] = residentMb();
}
// Sixty passes of 1000 / 30 ms cover 2 s of game time.
BENCHMARK(BM_RecipeScreenFrameAndMemory)->Unit(benchmark::kMillisecond)->Iterations(60);

// Recipe 3: its art's load time and the memory with it loaded, then one frame (update and
// render at 800 x 600) of its fullest screens, shown directly by label.
void BM_Recipe3ScreenFrame(benchmark::State& state) {
    static const char* const kScreens[] = {"level1", "level8", "level9", "decoPage", "finalPage"};
    // The benchmark's argument indexes the list above, so the range given at registration must
    // match its length: 0 to 4 for five labels.
    const char* screen = kScreens[state.range(0)];
    state.SetLabel(screen);
    std::string dir = bench::scratch("bench");
    auto g = Game::create(options(dir));
    if (!g) {
        state.SkipWithError(g.error().c_str());
        return;
    }
    Driver d(*g.value());
    toMenu(d);
    d.handle(R"({"cmd":"tap","path":"mv3"})");
    d.handle(R"({"cmd":"advance","ms":1100})");
    auto t0 = std::chrono::steady_clock::now();
    d.handle(R"({"cmd":"settle","timeout_ms":10000})");
    double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    d.handle(R"({"cmd":"advance","ms":1500})");
    auto main = g.value()->moduleMain();
    if (!main) {
        state.SkipWithError("recipe 3 did not load");
        return;
    }
    // The jump skips the screens before this one. The 3 s that follow let the new screen play in
    // before its frames are timed.
    main->gotoAndStop(screen);
    d.handle(R"({"cmd":"advance","ms":3000})");
    for (auto _ : state) {
        g.value()->advance(1000.0 / 30);
        Image img = g.value()->renderStage();
        benchmark::DoNotOptimize(img.rgba.data());
    }
    state.counters["module_load_ms"] = loadMs;
    malloc_trim(0);
    state.counters["rss_trimmed_mb"] = residentMb();
}
// Each argument is a separate run with its own game and its own module load, so every label
// reports its own load time and memory.
BENCHMARK(BM_Recipe3ScreenFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(60);

// Recipe 2: its art's load time and the memory with it loaded, then one frame (update and
// render at 800 x 600) of each of its screens. A screen is reached by showing its label on
// the module's main clip, which runs the screen's entry action as play would, and left to
// settle for 4 s of game time (things slide and fly in) before the frames are timed.
const char* const kRecipe2Screens[] = {"startpage", "purchasePage", "page1", "page2", "page3",    "page4",
                                       "page5",     "page6",        "page7", "page8", "decoPage", "finalPage"};

// Goes from a new game to the loaded module and tells whether its main clip exists. Pass null for
// loadMs when the time is not wanted. As above, only the settle is timed.
bool openRecipe2(Driver& d, Game& g, double* loadMs) {
    toMenu(d);
    d.handle(R"({"cmd":"tap","path":"mv2"})");
    d.handle(R"({"cmd":"advance","ms":1100})");
    auto t0 = std::chrono::steady_clock::now();
    d.handle(R"({"cmd":"settle","timeout_ms":10000})");
    if (loadMs) *loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return g.moduleMain() != nullptr;
}

// The benchmark's own time covers the whole pass, from creating the game through the menu to the
// loaded recipe; module_load_ms is the load alone. The three figures are overwritten on each pass,
// so the counters show the last one.
void BM_Recipe2LoadAndMemory(benchmark::State& state) {
    std::string dir = bench::scratch("bench");
    double loadMs = 0, rss = 0, trimmed = 0;
    for (auto _ : state) {
        auto g = Game::create(options(dir));
        if (!g) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        Driver d(*g.value());
        if (!openRecipe2(d, *g.value(), &loadMs)) {
            state.SkipWithError("recipe 2 did not load");
            return;
        }
        d.handle(R"({"cmd":"advance","ms":3000})");
        // Read inside the pass, because the game is destroyed when the pass ends.
        rss = residentMb();
        malloc_trim(0);
        trimmed = residentMb();
    }
    state.counters["module_load_ms"] = loadMs;
    state.counters["rss_mb"] = rss;
    state.counters["rss_trimmed_mb"] = trimmed;
}
BENCHMARK(BM_Recipe2LoadAndMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Recipe2ScreenFrame(benchmark::State& state) {
    const char* label = kRecipe2Screens[state.range(0)];
    state.SetLabel(label);
    std::string dir = bench::scratch("bench");
    auto g = Game::create(options(dir));
    if (!g) {
        state.SkipWithError(g.error().c_str());
        return;
    }
    Driver d(*g.value());
    if (!openRecipe2(d, *g.value(), nullptr)) {
        state.SkipWithError("recipe 2 did not load");
        return;
    }
    // The title screen gets 3 s to play before the jump to the label.
    d.handle(R"({"cmd":"advance","ms":3000})");
    g.value()->moduleMain()->gotoAndStop(label);
    d.handle(R"({"cmd":"advance","ms":4000})");
    for (auto _ : state) {
        g.value()->advance(1000.0 / 30);
        Image img = g.value()->renderStage();
        benchmark::DoNotOptimize(img.rgba.data());
    }
}
// Indices 0 to 11 match the twelve labels in kRecipe2Screens; a label added there needs a wider
// range here.
BENCHMARK(BM_Recipe2ScreenFrame)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(60);

// No input is sent and the terms are not agreed to, so the game idles where it starts. Creating it
// is kept out of the timing.
void BM_TenMinutesOfIdleGameTime(benchmark::State& state) {
    std::string dir = bench::scratch("bench");
    for (auto _ : state) {
        state.PauseTiming();
        auto g = Game::create(options(dir));
        if (!g) {
            state.SkipWithError(g.error().c_str());
            return;
        }
        state.ResumeTiming();
        // One call covers all 600,000 ms.
        g.value()->advance(10 * 60 * 1000);
    }
}
BENCHMARK(BM_TenMinutesOfIdleGameTime)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
