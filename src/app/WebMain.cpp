// The browser's program: one game on the page's canvas, stepped by the browser's animation
// frames. Each frame: input that arrived, the game moved on by the real time passed (or, when
// the page is driven, only by the driver's commands), and a fresh picture only when the stage
// changed or the canvas did. Quit ends play (WebTarget.cpp); the page's end panel can start a
// new game without reloading.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/Driver.hpp"
#include "app/Game.hpp"
#include "engine/display/Stage.hpp"
#include "platform/web/Page.hpp"
#include "platform/web/WebAudioBackend.hpp"
#include "platform/web/WebGLRenderer.hpp"

namespace dulcora {
namespace {

constexpr double kStageW = 800, kStageH = 600;
constexpr double kStageFrameMs = 1000.0 / 30;
constexpr double kMaxPixelRatio = 2;
constexpr double kArtScale = 2;

struct Page {
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<WebGLRenderer> renderer;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    RenderList list;
    bool driven = false;
    bool redraw = true;
    double last = 0;
    int canvasW = 0, canvasH = 0;
    // The stage's box on the canvas, in canvas pixels: the whole canvas (the settings'
    // "stageScale": "exactFit"), or, with "showAll", the stage in its own proportions in the
    // middle, the page's border around it.
    bool showAll = true;
    double boxX = 0, boxY = 0, boxW = 1, boxH = 1;
    double cssToCanvas = 1;
    std::optional<long> finger; // the first finger down; others are ignored, as on the desktop
    std::weak_ptr<Clip> shownModule;
    const Clip* shownModuleAt = nullptr;
    // Pacing: frames presented, and animation frames that came later than two stage frames.
    long presents = 0, ticks = 0, lateTicks = 0;
    bool shown = false; // the first frame has been presented
    double worstGapMs = 0, firstPresentMs = -1;
    double busyMs = 0, worstBusyMs = 0; // the program's own time per animation frame
    std::string answer;
};

Page* g_page = nullptr;

// The JavaScript in EM_JS and EM_ASM blocks is not C++: the formatter must leave it as written.
// clang-format off
// Input goes to a game still in play; after Quit the page shows its end panel over the canvas.
bool playing(const Page& p) { return p.game && !p.game->quitRequested(); }

void fitCanvas(Page& p) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    // Sharp on a phone, yet no more pixels than the art has (it is drawn at twice the stage's
    // size) and at most two per CSS pixel: past that a phone's GPU fills pixels nobody sees.
    double dpr = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    if (cssW > 0 && cssH > 0) dpr = std::max(1.0, std::min({dpr, kArtScale * kStageW / cssW, kArtScale * kStageH / cssH}));
    int w = std::max(1, static_cast<int>(std::lround(cssW * dpr)));
    int h = std::max(1, static_cast<int>(std::lround(cssH * dpr)));
    if (w == p.canvasW && h == p.canvasH) return;
    emscripten_set_canvas_element_size("#canvas", w, h);
    p.canvasW = w, p.canvasH = h;
    p.cssToCanvas = dpr;
    if (p.showAll) {
        double scale = std::min(w / kStageW, h / kStageH);
        p.boxW = std::round(kStageW * scale), p.boxH = std::round(kStageH * scale);
        p.boxX = std::floor((w - p.boxW) / 2), p.boxY = std::floor((h - p.boxH) / 2);
    } else {
        p.boxX = 0, p.boxY = 0, p.boxW = w, p.boxH = h;
    }
    p.redraw = true;
}

// The page's canvas covers the stage's box or the whole screen (see index.html).
EM_JS(void, dulcora_stage_scale, (const char* how), {
    document.documentElement.dataset.stageScale = UTF8ToString(how);
});

// Where the canvas sits in the page's viewport, in CSS pixels.
EM_JS(double, dulcora_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, dulcora_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });

// A point in the viewport (CSS pixels) to stage units; a point beside the stage lands on its
// nearest edge, so a finger that slides off still drags along the border.
std::pair<double, double> toStage(const Page& p, double clientX, double clientY) {
    double cssX = clientX - dulcora_canvas_left(), cssY = clientY - dulcora_canvas_top();
    double x = (cssX * p.cssToCanvas - p.boxX) / p.boxW * kStageW;
    double y = (cssY * p.cssToCanvas - p.boxY) / p.boxH * kStageH;
    return {std::clamp(x, 0.0, kStageW), std::clamp(y, 0.0, kStageH)};
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    Page& p = *g_page;
    if (!playing(p)) return EM_FALSE;
    WebAudioBackend::unlock();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        auto [x, y] = toStage(p, t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (p.finger) continue;
            p.finger = t.identifier;
            p.game->pointerDown(x, y);
        } else if (p.finger && *p.finger == t.identifier) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                p.game->pointerMove(x, y);
            } else {
                p.finger.reset();
                p.game->pointerUp(x, y);
            }
        }
    }
    return EM_TRUE; // no scrolling, zooming or mouse echoes
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Page& p = *g_page;
    if (!playing(p) || (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0)) return EM_FALSE;
    auto [x, y] = toStage(p, e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        WebAudioBackend::unlock();
        p.game->pointerDown(x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        p.game->pointerUp(x, y);
    } else {
        p.game->pointerMove(x, y);
    }
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!playing(*g_page) || e->repeat) return EM_FALSE; // a held key is one press
    std::string k = e->key;
    if (k == "Escape" || k == "Backspace" || k == "GoBack") return g_page->game->key("back") ? EM_TRUE : EM_FALSE;
    if (k == "F10" || k == "ContextMenu") return g_page->game->key("menu") ? EM_TRUE : EM_FALSE;
    return g_page->game->key("other") ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!playing(*g_page)) return EM_FALSE;
    g_page->game->lifecycle(!e->hidden);
    g_page->last = emscripten_get_now(); // time hidden is not game time
    return EM_FALSE;
}

void tick() {
    Page& p = *g_page;
    double now = emscripten_get_now();
    double gap = now - p.last;
    p.last = now;
    if (p.ticks++ > 0) {
        p.worstGapMs = std::max(p.worstGapMs, gap);
        if (gap > 2 * kStageFrameMs) ++p.lateTicks;
    }
    fitCanvas(p);
    Game& game = *p.game;
    // A machine that slept should not replay minutes of game time in one go.
    if (!p.driven) game.advance(std::min(250.0, gap));
    Stage& stage = game.stage();
    ClipPtr module = game.moduleMain();
    bool gone = p.shownModuleAt && p.shownModule.expired();
    if (module.get() != p.shownModuleAt || gone) {
        p.renderer->release();
        p.shownModule = module;
        p.shownModuleAt = module.get();
    }
    // A WebGL context that came back holds nothing: the whole stage is drawn again.
    bool drawn = false;
    if (stage.takeDirty() || p.redraw || p.renderer->takeRestored()) {
        stage.buildRenderList(p.list);
        // While a sheet is still being decoded the last picture stays, and the next frame tries again.
        drawn = p.renderer->draw(p.list, p.canvasW, p.canvasH, static_cast<int>(p.boxX), static_cast<int>(p.boxY),
                                 static_cast<int>(p.boxW), static_cast<int>(p.boxH));
        p.redraw = !drawn;
    }
    if (drawn) {
        ++p.presents;
        if (!p.shown) {
            p.shown = true;
            p.firstPresentMs = emscripten_get_now(); // once drawn, uploads included
            pageEvent("firstFrame", std::to_string(p.firstPresentMs));
        }
    }
    double busy = emscripten_get_now() - now;
    p.busyMs += busy;
    p.worstBusyMs = std::max(p.worstBusyMs, busy);
}

// The one Game, on the page's target (WebTarget.cpp), with the driver beside it.
bool startGame(Page& p) {
    GameOptions options;
    options.assetsDir = "/data";
    options.seed = p.driven ? 1 : static_cast<std::uint64_t>(emscripten_get_now() * 1000) | 1;
    auto made = Game::create(options);
    if (!made) {
        pageEvent("error", made.error());
        return false;
    }
    p.game = std::move(made.value());
    p.driver = std::make_unique<Driver>(*p.game);
    // The stage's shape, as the desktop reads it; the page sizes the canvas to match.
    p.showAll = p.game->settings().stageScale == Settings::StageScale::ShowAll;
    dulcora_stage_scale(p.showAll ? "showAll" : "exactFit");
    p.canvasW = p.canvasH = 0; // fitted again on the next frame
    p.last = emscripten_get_now();
    return true;
}

// The page calls this as soon as the program is there, while the shell's data may still be
// on its way: the WebGL context and the renderer's shaders are made meanwhile. False without
// WebGL (the page was told).
bool prepare() {
    static bool tried = false, ok = false;
    if (tried) return ok;
    tried = true;
    g_page = new Page;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.majorVersion = 1;
    g_page->gl = emscripten_webgl_create_context("#canvas", &attrs);
    if (g_page->gl <= 0 || emscripten_webgl_make_context_current(g_page->gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        pageEvent("noWebGL");
        return false;
    }
    g_page->renderer = std::make_unique<WebGLRenderer>();
    ok = true;
    return true;
}

} // namespace
} // namespace dulcora

using namespace dulcora;

extern "C" {

// The automation driver: one command line in, one answer line out.
EMSCRIPTEN_KEEPALIVE const char* dulcora_drive(const char* line) {
    if (!g_page || !g_page->driver) return "{\"ok\":false,\"error\":\"the game has not started\"}";
    g_page->answer = g_page->driver->handle(std::string(line)).dump();
    return g_page->answer.c_str();
}

// The browser's back button (the page turns history steps into this).
EMSCRIPTEN_KEEPALIVE int dulcora_back() { return g_page && playing(*g_page) && g_page->game->key("back") ? 1 : 0; }

// Pacing figures for the benchmarks, as JSON.
EMSCRIPTEN_KEEPALIVE const char* dulcora_stats() {
    if (!g_page) return "{}";
    Page& p = *g_page;
    nlohmann::json j = {{"presents", p.presents}, {"ticks", p.ticks},        {"lateTicks", p.lateTicks},
                        {"worstGapMs", p.worstGapMs}, {"firstPresentMs", p.firstPresentMs},
                        {"busyMs", p.busyMs}, {"worstBusyMs", p.worstBusyMs},
                        {"heapBytes", emscripten_get_heap_size()}, {"heapInUse", mallinfo().uordblks},
                        {"stageMs", p.game->stage().now()}, {"painted", p.renderer->painted()}};
    p.answer = j.dump();
    return p.answer.c_str();
}

// With 0 the frame plan hides nothing (the same picture, every item filled whole), for measuring
// what it saves; the next frame is drawn afresh either way.
EMSCRIPTEN_KEEPALIVE void dulcora_plan_hiding(int on) {
    if (!g_page || !g_page->renderer) return;
    g_page->renderer->setHiding(on != 0);
    g_page->redraw = true;
}

// Zeroes the pacing figures (a benchmark starts its window).
EMSCRIPTEN_KEEPALIVE void dulcora_stats_reset() {
    if (!g_page) return;
    g_page->presents = 0, g_page->ticks = 0, g_page->lateTicks = 0, g_page->worstGapMs = 0;
    g_page->busyMs = 0, g_page->worstBusyMs = 0;
}

// The context and the shaders while the shell's data downloads.
EMSCRIPTEN_KEEPALIVE void dulcora_prepare() { prepare(); }

// Once the shell's data is in the page's file system.
EMSCRIPTEN_KEEPALIVE void dulcora_start(int driven) {
    if (!prepare() || g_page->game) return;
    Page* page = g_page;
    page->driven = driven != 0;

    if (!startGame(*page)) return;
    // The shaders were compiling meanwhile.
    if (!page->renderer->ready()) {
        pageEvent("noWebGL");
        return;
    }

    emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);

    pageEvent("started");
    emscripten_set_main_loop(tick, 0, EM_FALSE);
}

// The end panel's button, after Quit: a new game in the same page, from the store Quit wrote.
EMSCRIPTEN_KEEPALIVE void dulcora_restart() {
    if (!g_page || playing(*g_page)) return;
    Page& p = *g_page;
    WebAudioBackend::unlock(); // the button's tap lets sound play
    // The old game's drawings and sounds go before the new game loads its own.
    p.driver.reset();
    p.game.reset();
    p.renderer->release();
    p.shownModule.reset();
    p.shownModuleAt = nullptr;
    p.finger.reset();
    p.redraw = true;
    if (!startGame(p)) return;
    pageEvent("started");
    emscripten_set_main_loop(tick, 0, EM_FALSE);
}

} // extern "C"

// The page calls dulcora_start once its data is in place.
int main() { return 0; }
// clang-format on
