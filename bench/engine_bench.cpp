// Engine speed: a busy stage's frame, pointer dispatch through a big tree, library loading.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/art/Library.hpp"
#include "engine/display/Stage.hpp"

using namespace dulcora;

namespace {

// A library with one 10x10 drawing and a 4-frame clip that plays, so frames do real work.
std::shared_ptr<Library> benchLibrary(int symbols) {
    // In these brace lists, a list made only of name and value pairs becomes a JSON object and
    // anything else an array, so the extra braces around "placements" make an array holding one
    // object. The two keys move the box from x 0 at frame 1 to x 30 at frame 4, 10 a frame.
    nlohmann::json lib;
    lib["symbols"]["spin"] = {
        {"frames", 4},
        {"layers",
         {{{"placements",
            {{{"symbol", "box"},
              {"name", "b"},
              {"keys", {{{"frame", 1}, {"x", 0}, {"ease", "linear"}}, {{"frame", 4}, {"x", 30}}}}}}}}}}};
    for (int i = 0; i < symbols; ++i)
        lib["symbols"]["s" + std::to_string(i)] = {{"frames", 10},
                                                   {"labels", {{"a", 1}, {"b", 5}}},
                                                   {"layers",
                                                    {{{"placements",
                                                       {{{"symbol", "box"}, {"name", "x"}, {"frames", {1, 5}}},
                                                        {{"symbol", "spin"}, {"name", "y"}, {"frames", {3, 10}}}}}}}},
                                                   {"actions", {{"1", {{{"do", "stop"}}}}}}};
    std::string atlas = R"({"sheets":["s.png"],"drawings":{"box":{"sheet":0,"x":0,"y":0,"w":20,"h":20,
        "left":0,"top":0,"width":10,"height":10,"hit":{"w":10,"h":10,"rle":"0.2s"}}}})";
    // One image for the one name in "sheets", at 20 x 20 just large enough for the box's cut.
    std::vector<Image> sheets{Image(20, 20)};
    auto r = Library::parse("bench.json", lib.dump(), atlas, std::move(sheets), {});
    return r ? r.value() : nullptr;
}

struct BusyStage {
    // Declared first, so it is built before the library and clips and destroyed after them.
    Stage stage;
    std::shared_ptr<Library> lib = benchLibrary(1);
    std::vector<ClipPtr> clips;
    explicit BusyStage(int n, int tweens) {
        // 2,000 clips in groups of 20, each a playing 4-frame clip with one drawing.
        ClipPtr group;
        // n counts each spin clip and the drawing inside it, hence half as many turns: 2000 gives
        // 1000 spins in 100 groups.
        for (int i = 0; i < n / 2; ++i) {
            if (i % 10 == 0) {
                group = stage.makeClip();
                group->setName("g" + std::to_string(i));
                stage.root()->addChild(group);
            }
            auto c = lib->instantiate(stage, "spin", 0);
            c->setName("c" + std::to_string(i));
            // Scatters the clips the same way on each run; i = 30 lands at (320, 410).
            c->setPosition((i * 37) % 790, (i * 53) % 590);
            group->addChild(c);
            clips.push_back(c);
        }
        // Needs tweens <= n / 2, since each one takes its own clip by index.
        for (int i = 0; i < tweens; ++i)
            stage.tweens().to(0, clips[static_cast<std::size_t>(i)], {{TweenProp::Y, 500}, {TweenProp::Alpha, 0.2}},
                              1e6, Easing::QuadInOut);
    }
};

void BM_FrameAdvance2000Clips200Tweens(benchmark::State& state) {
    BusyStage s(2000, 200);
    // The stage was built before the loop and is not timed; each pass carries on from the state
    // the last one left.
    for (auto _ : state) s.stage.advance(1000.0 / 30);
    state.SetLabel(std::to_string(s.stage.root()->numChildren()) + " groups");
}
BENCHMARK(BM_FrameAdvance2000Clips200Tweens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A pointer move through the busy stage: hit test, over/out and move dispatch. The clips
// count is the argument (2,000 and 8,000); BM_RectLoop is its baseline, a plain loop over as
// many rectangles asking which is the topmost under the same points.
void BM_PointerEvent(benchmark::State& state) {
    BusyStage s(static_cast<int>(state.range(0)), 0);
    int i = 0;
    for (auto _ : state) {
        // Steps by (13, 29) and wraps at the stage's edges, so each call moves the pointer; the
        // path repeats after 2400 moves.
        double x = (i * 13) % 800, y = (i * 29) % 600;
        ++i;
        s.stage.pointerMove(x, y);
    }
    state.SetLabel(std::to_string(state.range(0)) + " clips");
}
BENCHMARK(BM_PointerEvent)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RectLoop(benchmark::State& state) {
    // The same stage's clips, as their stage rectangles.
    BusyStage s(static_cast<int>(state.range(0)), 0);
    std::vector<Rect> rects;
    std::vector<const Clip*> stack{s.stage.root().get()};
    // The size is checked only between parents, so one parent's children can run past the wanted
    // count; the resize below cuts the surplus, or pads with default rectangles if the tree has
    // fewer.
    while (!stack.empty() && rects.size() < static_cast<std::size_t>(state.range(0))) {
        const Clip* c = stack.back();
        stack.pop_back();
        for (const auto& ch : c->children()) {
            // Bounds are worked out here, outside the timed loop, which leaves only the
            // containment tests to measure.
            rects.push_back(ch->stageBounds());
            stack.push_back(ch.get());
        }
    }
    rects.resize(static_cast<std::size_t>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // The same points as in BM_PointerEvent, so that the two figures compare.
        Point p{static_cast<double>((i * 13) % 800), static_cast<double>((i * 29) % 600)};
        ++i;
        // rects.size() stands for no hit. The scan has no early exit and a later hit replaces an
        // earlier one, so each pass tests the full list.
        std::size_t top = rects.size();
        for (std::size_t k = 0; k < rects.size(); ++k)
            if (rects[k].contains(p)) top = k;
        // Without this the compiler could drop the whole scan, as nothing else reads top.
        benchmark::DoNotOptimize(top);
    }
    state.SetLabel(std::to_string(rects.size()) + " rectangles");
}
BENCHMARK(BM_RectLoop)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Load500Symbols(benchmark::State& state) {
    nlohmann::json lib;
    for (int i = 0; i < 500; ++i)
        lib["symbols"]["s" + std::to_string(i)] = {
            {"frames", 30},
            {"labels", {{"a", 1}, {"b", 15}}},
            {"layers",
             {{{"placements",
                {{{"symbol", "box"},
                  {"name", "x"},
                  {"frames", {1, 15}},
                  {"keys", {{{"frame", 1}, {"x", 0}, {"ease", "quadOut"}}, {{"frame", 15}, {"x", 90}}}}},
                 {{"symbol", "box"}, {"name", "y"}, {"frames", {10, 30}}}}}}}},
            {"actions", {{"1", {{{"do", "stop"}}}}, {"15", {{{"do", "goto"}, {"frame", "a"}}}}}}};
    // Turned into text once, ahead of the loop, so that building and dumping the JSON stay out of
    // the load time.
    std::string text = lib.dump();
    std::string atlas = R"({"sheets":["s.png"],"drawings":{"box":{"sheet":0,"x":0,"y":0,"w":20,"h":20,
        "left":0,"top":0,"width":10,"height":10,"hit":{"w":10,"h":10,"rle":"0.2s"}}}})";
    for (auto _ : state) {
        // Made afresh each pass because parse is handed the vector by move; this small allocation
        // is therefore part of the time, as is destroying the result.
        std::vector<Image> sheets{Image(20, 20)};
        auto r = Library::parse("bench.json", text, atlas, std::move(sheets), {});
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Load500Symbols)->Unit(benchmark::kMillisecond);

} // namespace
