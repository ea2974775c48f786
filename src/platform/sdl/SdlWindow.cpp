#include "platform/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/render/SoftwareRenderer.hpp"
#include "platform/sdl/BandPool.hpp"
#include "platform/sdl/EventTranslator.hpp"
#include "platform/sdl/GeometryRenderer.hpp"
#include "platform/sdl/GlCheck.hpp"
#include "platform/sdl/StageFit.hpp"

namespace dulcora {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Path path = Path::Software;
    bool fullscreen = false;
    bool keepAspect = false;
    EventTranslator translator;
    std::vector<InputEvent> queue;
    std::unique_ptr<GeometryRenderer> geometry;
    std::unique_ptr<BandPool> bands; // before `software`, which paints on it
    SoftwareRenderer software;
    std::string glName; // what the machine's OpenGL called itself, where it was asked
    Image frame;
    SDL_Texture* stream = nullptr;
    SDL_Cursor* hand = nullptr;
    SDL_Cursor* arrow = nullptr;
    // With `auto`, the window opens on the software path at once; where the machine's OpenGL
    // then turns out to be a hardware one, the same window is made again on it, hidden, and
    // takes the place of this one the moment it has a whole frame to show.
    bool awaitingCheck = false;
    Options options;
    SDL_Window* nextWindow = nullptr;
    SDL_Renderer* nextRenderer = nullptr;
    std::unique_ptr<GeometryRenderer> nextGeometry;

    ~Impl() {
        dropNext();
        geometry.reset();
        if (stream) SDL_DestroyTexture(stream);
        if (hand) SDL_FreeCursor(hand);
        if (arrow) SDL_FreeCursor(arrow);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void dropNext() {
        nextGeometry.reset();
        if (nextRenderer) SDL_DestroyRenderer(nextRenderer);
        if (nextWindow) SDL_DestroyWindow(nextWindow);
        nextRenderer = nullptr;
        nextWindow = nullptr;
    }

    // Once the helper has answered: a hardware OpenGL gets a window of its own made ready.
    void checkGl() {
        if (!awaitingCheck || nextWindow || !glcheck::answered()) return;
        awaitingCheck = false;
        const std::optional<std::string> name = glcheck::renderer();
        if (name) glName = *name;
        if (!name || glcheck::isSoftware(*name)) return;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        const Uint32 flags = (SDL_GetWindowFlags(window) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                                            SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) |
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
        nextWindow = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
        if (nextWindow)
            nextRenderer = SDL_CreateRenderer(
                nextWindow, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (nextRenderer) nextGeometry = std::make_unique<GeometryRenderer>(nextRenderer, options.tasks);
        // Anything short of a working GL renderer: stay as we are.
        if (!nextGeometry || !nextGeometry->supported()) dropNext();
    }

    // The GL window takes the software one's place.
    void swapNext() {
        std::swap(window, nextWindow);
        std::swap(renderer, nextRenderer);
        std::swap(geometry, nextGeometry);
    }

    void syncWindowSize() {
        int w = 0, h = 0;
        // Points, not pixels: SDL gives mouse positions in this measure too, even on a high-DPI
        // screen.
        SDL_GetWindowSize(window, &w, &h);
        translator.setWindowSize(w, h);
    }

    // The frame is handed over in the window's own pixel order where that is a 32-bit one, so
    // SDL's copy to the window is a plain one, not a conversion a pixel at a time; the bands'
    // threads turn the rows over, straight into the texture.
    bool streamSwapsRedBlue = false;

    void drawSoftware(const RenderList& list, int w, int h) {
        if (frame.width != w || frame.height != h || !stream) {
            if (stream) SDL_DestroyTexture(stream);
            const Uint32 native = SDL_GetWindowPixelFormat(window);
            const bool bgra = native == SDL_PIXELFORMAT_ARGB8888 || native == SDL_PIXELFORMAT_RGB888;
            streamSwapsRedBlue = bgra;
            stream = SDL_CreateTexture(renderer, bgra ? native : SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                       w, h);
            frame = Image(w, h);
        }
        software.render(list, frame);
        if (!stream) return;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(stream, nullptr, &pixels, &pitch) != 0) return;
        auto rows = [&, out = static_cast<std::uint8_t*>(pixels), swap = streamSwapsRedBlue](int from, int to) {
            for (int y = from; y < to; ++y) {
                const std::uint8_t* src = frame.rgba.data() + static_cast<std::size_t>(y) * w * 4;
                std::uint8_t* dst = out + static_cast<std::ptrdiff_t>(y) * pitch;
                if (!swap) {
                    std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
                    continue;
                }
                std::ptrdiff_t x = 0;
                const std::ptrdiff_t width = w;
#if defined(__SSE2__)
                const __m128i redBlue = _mm_set1_epi32(0x00FF00FF),
                              rest = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
                for (; x + 4 <= width; x += 4) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4));
                    const __m128i rb = _mm_and_si128(v, redBlue);
                    const __m128i turned = _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4),
                                     _mm_or_si128(_mm_and_si128(v, rest), turned));
                }
#endif
                for (; x < width; ++x) {
                    std::uint32_t v;
                    std::memcpy(&v, src + x * 4, 4);
                    v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
                    std::memcpy(dst + x * 4, &v, 4);
                }
            }
        };
        const int parts = bands && static_cast<long long>(w) * h >= 800000 ? bands->threads() : 1;
        if (parts > 1) bands->run(parts, [&](int k) { rows(h * k / parts, h * (k + 1) / parts); });
        else rows(0, h);
        SDL_UnlockTexture(stream);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, stream, nullptr, nullptr);
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& o, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1"); // the back key opens the pause dialog
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL batches draw calls by itself only when it picks the driver; keep batching when a
    // player names one with SDL_RENDER_DRIVER. Nothing here talks to GL behind SDL's back.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Asked for nothing in particular, a machine whose only OpenGL draws on the CPU gets the
    // game's own renderer on SDL's software path: no GL driver in the process at all.
    // Whichever it is, the window does not wait for the answer: it opens on the software path,
    // and moves to OpenGL when the answer names a hardware one.
    Path path = o.path;
    std::string glName;
    bool awaiting = false;
    if (path == Path::Auto && glcheck::answered()) {
        if (auto name = glcheck::renderer()) {
            glName = *name;
            if (glcheck::isSoftware(*name)) path = Path::Software;
        }
    } else if (path == Path::Auto) {
        path = Path::Software;
        awaiting = true;
    }
    // No GL context even behind SDL's window surface.
    if (path == Path::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video");
    auto impl = std::make_unique<Impl>();
    impl->glName = glName;
    impl->awaitingCheck = awaiting;
    impl->options = o;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl->window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!impl->window) return fail("cannot open the window");
    impl->fullscreen = o.fullscreen;
    impl->keepAspect = o.keepAspect;
    impl->translator.setKeepAspect(o.keepAspect);
    Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (path != Path::Software) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail("cannot create a renderer");
    if (path != Path::Software) {
        impl->geometry = std::make_unique<GeometryRenderer>(impl->renderer, o.tasks);
        if (!impl->geometry->supported()) impl->geometry.reset();
    }
    impl->path = impl->geometry ? Path::Geometry : Path::Software;
    if (!impl->geometry) {
        // A full-screen frame is millions of pixels: painted in bands on a few threads.
        impl->bands = std::make_unique<BandPool>(BandPool::helpersHere());
        BandPool* pool = impl->bands.get();
        impl->software.setBands(pool->threads(),
                                [pool](int n, const std::function<void(int)>& paint) { pool->run(n, paint); });
    }
    impl->hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    impl->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    impl->syncWindowSize();
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

void SdlWindow::pollEvents(int timeoutMs) {
    SDL_Event e;
    auto handle = [&] {
        // A lost device takes its textures with it; they are made again on the next frame.
        if (e.type == SDL_RENDER_DEVICE_RESET) {
            releaseTextures();
            // releaseTextures() covers the geometry path alone, so the streaming texture is
            // dropped here. Null makes drawSoftware() build it again.
            if (m->stream) SDL_DestroyTexture(m->stream);
            m->stream = nullptr;
        }
        if (m->translator.translate(e, m->queue)) setFullscreen(!m->fullscreen);
    };
    // The event that ends the wait must be handled before polling, which would overwrite it.
    if (timeoutMs > 0 && SDL_WaitEventTimeout(&e, timeoutMs)) handle();
    while (SDL_PollEvent(&e)) handle();
    m->syncWindowSize();
}

std::vector<InputEvent> SdlWindow::takeEvents() { return std::exchange(m->queue, {}); }

bool SdlWindow::present(const RenderList& list, Image* readBack) {
    m->checkGl();
    if (m->nextWindow) {
        m->swapNext();
        if (draw(list, readBack)) {
            // The GL window shows the frame the software one would have; then the software
            // one goes, with its painter and its frame.
            SDL_ShowWindow(m->window);
            draw(list, nullptr);
            m->dropNext();
            if (m->stream) SDL_DestroyTexture(m->stream);
            m->stream = nullptr;
            m->frame = Image();
            m->software = SoftwareRenderer(); // and the drawings it kept cut
            m->bands.reset();
            m->path = Path::Geometry;
            m->syncWindowSize();
            return true;
        }
        m->swapNext(); // its art is still being made: the software window shows this frame
    }
    return draw(list, readBack);
}

bool SdlWindow::draw(const RenderList& list, Image* readBack) {
    int w = drawableWidth(), h = drawableHeight();
    if (w <= 0 || h <= 0) return true; // nothing to show it in; not worth another try
    if (m->keepAspect) {
        const StageBox box = fitStage(w, h, true);
        auto px = [](double v) { return static_cast<int>(std::lround(v)); };
        SDL_Rect stage{px(box.x), px(box.y), px(box.w), px(box.h)};
        stage.w = std::max(1, std::min(stage.w, w - stage.x));
        stage.h = std::max(1, std::min(stage.h, h - stage.y));
        SDL_RenderSetViewport(m->renderer, &stage);
        bool whole = true;
        if (m->geometry) whole = m->geometry->draw(list, stage.w, stage.h);
        else m->drawSoftware(list, stage.w, stage.h);
        SDL_RenderSetViewport(m->renderer, nullptr);
        SDL_RenderSetClipRect(m->renderer, nullptr);
        if (!whole) return false;
        // The kitchen's cocoa brown frames every scene without drawing the eye.
        SDL_SetRenderDrawColor(m->renderer, 0x4A, 0x2C, 0x1D, 255);
        const SDL_Rect border[] = {{0, 0, w, stage.y},
                                   {0, stage.y + stage.h, w, h - stage.y - stage.h},
                                   {0, stage.y, stage.x, stage.h},
                                   {stage.x + stage.w, stage.y, w - stage.x - stage.w, stage.h}};
        for (const SDL_Rect& r : border)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(m->renderer, &r);
    } else if (m->geometry) {
        if (!m->geometry->draw(list, w, h)) return false;
    } else {
        m->drawSoftware(list, w, h);
    }
    if (readBack) {
        *readBack = Image(w, h);
        SDL_RenderReadPixels(m->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, readBack->rgba.data(), w * 4);
    }
    SDL_RenderPresent(m->renderer);
    return true;
}

void SdlWindow::releaseTextures() {
    if (m->geometry) m->geometry->release();
}

bool SdlWindow::takeArtFreed() { return m->geometry && m->geometry->takeArtFreed(); }

void SdlWindow::setFullscreen(bool on) {
    // The flag follows what SDL accepted, so a refused switch leaves it alone. A redraw is asked
    // for either way.
    if (SDL_SetWindowFullscreen(m->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m->fullscreen = on;
    m->syncWindowSize();
    m->queue.push_back({InputEventType::Exposed, 0, 0, {}});
}

bool SdlWindow::fullscreen() const { return m->fullscreen; }

void SdlWindow::setPointerVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindow::setHandCursor(bool hand) {
    SDL_Cursor* c = hand ? m->hand : m->arrow;
    // Either cursor may be null if the system could not supply it; the current one then stays.
    if (c && SDL_GetCursor() != c) SDL_SetCursor(c);
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    // Should SDL fail to tell, the size stays 0 and present() skips the frame.
    SDL_GetRendererOutputSize(m->renderer, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m->renderer, &w, &h);
    return h;
}

SdlWindow::Path SdlWindow::path() const { return m->path; }

std::optional<ArtHeld> SdlWindow::held() const {
    if (!m->geometry) return std::nullopt;
    return m->geometry->held();
}

std::string SdlWindow::describeHeld() const {
    if (!m->geometry) return {};
    GeometryRenderer::Held h = m->geometry->held();
    // Prints six decimals: 1572864 bytes come out as 1.500000.
    auto mb = [](std::size_t b) { return std::to_string(static_cast<double>(b) / (1024.0 * 1024.0)); };
    return "textures=" + std::to_string(h.textures) + " texture_mb=" + mb(h.textureBytes) + " (full size " +
           mb(h.fullSizeBytes) + ", coloured " + mb(h.processedBytes) + ") packed_mb=" + mb(h.packedBytes) +
           " pixels_mb=" + mb(h.pixelBytes);
}

std::string SdlWindow::portalHandle() const {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m->window, &info)) return {};
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL built with X11 support may still be running on another driver, so the live one is
    // checked.
    if (info.subsystem == SDL_SYSWM_X11) {
        char handle[32];
        std::snprintf(handle, sizeof handle, "x11:%lx", static_cast<unsigned long>(info.info.x11.window));
        return handle;
    }
#endif
    return {};
}

std::string SdlWindow::describe() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m->renderer, &info);
    return std::string(m->path == Path::Geometry ? "geometry/" : "software/") + (info.name ? info.name : "?") +
           ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " vsync" : "") +
           (m->bands ? " bands=" + std::to_string(m->bands->threads()) : "") +
           (m->glName.empty() ? "" : " gl=\"" + m->glName + "\"");
}

} // namespace dulcora
