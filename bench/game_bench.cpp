// Whole-game figures on the headless path: start to first drawn frame, one frame of a busy
// screen (update and render at 800 x 600), loading a recipe module's art, resident memory.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchGame.hpp"
#include "Resident.hpp"
#include "platform/render/SoftwareRenderer.hpp"

using namespace dulcora;
using dulcora::bench::options;
using dulcora::bench::residentMb;
using dulcora::bench::toMenu;

namespace {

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

// From launch to a recipe's module loaded, through its menu button; how long the load took
// in `loadMs` when asked.
bool openRecipe(Driver& d, Game& g, const std::string& button, double* loadMs) {
    toMenu(d);
    d.handle(R"({"cmd":"tap","path":")" + button + R"("})");
    d.handle(R"({"cmd":"advance","ms":1100})");
    auto t0 = std::chrono::steady_clock::now();
    d.handle(R"({"cmd":"settle","timeout_ms":10000})");
    if (loadMs) *loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return g.moduleMain() != nullptr;
}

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
        if (!openRecipe(d, *g.value(), "mv2", &loadMs)) {
            state.SkipWithError("recipe 2 did not load");
            return;
        }
        d.handle(R"({"cmd":"advance","ms":3000})");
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
    if (!openRecipe(d, *g.value(), "mv2", nullptr)) {
        state.SkipWithError("recipe 2 did not load");
        return;
    }
    d.handle(R"({"cmd":"advance","ms":3000})");
    g.value()->moduleMain()->gotoAndStop(label);
    d.handle(R"({"cmd":"advance","ms":4000})");
    for (auto _ : state) {
        g.value()->advance(1000.0 / 30);
        Image img = g.value()->renderStage();
        benchmark::DoNotOptimize(img.rgba.data());
    }
}
BENCHMARK(BM_Recipe2ScreenFrame)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(60);

// The frame plan in the software rasteriser, against painting every item whole, in the same
// run: the fullest screens of recipes 2 and 3 at 800 x 600, each frame painted both ways in
// turn. Counters: both medians, their ratio (planned / whole), and the pixels painted by each.
// A picture that differs between the two is an error.
struct PlanScreen {
    int recipe;
    const char* label;
};
const PlanScreen kPlanScreens[] = {{2, "purchasePage"}, {2, "page8"},  {2, "decoPage"}, {2, "finalPage"}, {3, "level1"},
                                   {3, "level8"},       {3, "level9"}, {3, "decoPage"}, {3, "finalPage"}};

void BM_SoftwarePlanAgainstWhole(benchmark::State& state) {
    const PlanScreen& screen = kPlanScreens[state.range(0)];
    state.SetLabel("recipe" + std::to_string(screen.recipe) + " " + screen.label);
    std::string dir = bench::scratch("bench");
    auto g = Game::create(options(dir));
    if (!g) {
        state.SkipWithError(g.error().c_str());
        return;
    }
    Driver d(*g.value());
    if (!openRecipe(d, *g.value(), "mv" + std::to_string(screen.recipe), nullptr)) {
        state.SkipWithError("the recipe did not load");
        return;
    }
    d.handle(R"({"cmd":"advance","ms":3000})");
    auto main = g.value()->moduleMain();
    main->gotoAndStop(screen.label);
    d.handle(R"({"cmd":"advance","ms":4000})");
    SoftwareRenderer planned, whole;
    whole.setHiding(false);
    RenderList list;
    Image a(800, 600), b(800, 600);
    using Clock = std::chrono::steady_clock;
    std::vector<double> plannedMs, wholeMs;
    auto ms = [](Clock::time_point x, Clock::time_point y) {
        return std::chrono::duration<double, std::milli>(y - x).count();
    };
    for (auto _ : state) {
        g.value()->advance(1000.0 / 30);
        g.value()->stage().buildRenderList(list);
        auto t0 = Clock::now();
        planned.render(list, a);
        auto t1 = Clock::now();
        whole.render(list, b);
        auto t2 = Clock::now();
        plannedMs.push_back(ms(t0, t1));
        wholeMs.push_back(ms(t1, t2));
        if (a.rgba != b.rgba) {
            state.SkipWithError("the planned picture differs from the whole one");
            return;
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["planned_ms"] = median(plannedMs);
    state.counters["whole_ms"] = median(wholeMs);
    state.counters["ratio"] = median(plannedMs) / std::max(1e-9, median(wholeMs));
    state.counters["painted_px"] = static_cast<double>(planned.painted());
    state.counters["whole_px"] = static_cast<double>(whole.painted());
}
BENCHMARK(BM_SoftwarePlanAgainstWhole)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(40);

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
