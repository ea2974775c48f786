#include "app/WindowLoop.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/Game.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace dulcora {

int runWindow(Game& game, bool fullscreen) {
    WindowLoopOptions options;
    options.window.fullscreen = fullscreen;
    return runWindow(game, options);
}

int runWindow(Game& game, const WindowLoopOptions& options) {
    // Sheets, textures and their staging copies come and go by the megabyte, on several
    // threads. Mapped on their own, each goes back to the system the moment it is freed,
    // instead of staying in the allocator's pools as the process's resident memory.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::string error;
    SdlWindow::Options windowOptions = options.window;
    if (!windowOptions.tasks) windowOptions.tasks = &game.tasks();
    auto window = SdlWindow::open(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "dulcora: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    RenderList list;
    bool redraw = true;
    const double frameMs = 1000.0 / 30;
    while (!game.quitRequested()) {
        if (options.turn) options.turn(*window);
        // Sleep until the next stage frame unless input arrives first.
        double sinceLast = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
        window->pollEvents(static_cast<int>(std::max(1.0, frameMs - sinceLast)));
        for (const auto& ev : window->takeEvents()) {
            switch (ev.type) {
            case InputEventType::PointerDown: game.pointerDown(ev.x, ev.y); break;
            case InputEventType::PointerUp: game.pointerUp(ev.x, ev.y); break;
            case InputEventType::PointerMove: game.pointerMove(ev.x, ev.y); break;
            case InputEventType::KeyBack: game.key("back"); break;
            case InputEventType::KeyMenu: game.key("menu"); break;
            case InputEventType::Key: game.key("other"); break;
            case InputEventType::Background: game.lifecycle(false); break;
            case InputEventType::Foreground: game.lifecycle(true); break;
            case InputEventType::Exposed: redraw = true; break;
            case InputEventType::Quit: game.quit(); break;
            }
        }
        auto now = Clock::now();
        // A machine that slept should not replay minutes of game time in one go.
        double dt = std::min(250.0, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        game.advance(dt);
        Stage& stage = game.stage();
        window->setPointerVisible(stage.pointerVisible());
        window->setHandCursor(stage.handCursor());
        if (stage.takeDirty() || redraw) {
            stage.buildRenderList(list);
            // Art still being read: the last frame stays up and this one is tried again.
            redraw = !window->present(list);
            // A module's art, tables and clips were freed: hand the pages back to the system.
            if (window->takeArtFreed()) malloc_trim(0);
            if (!redraw && options.presented) options.presented(Clock::now());
        }
    }
    return 0;
}

} // namespace dulcora
