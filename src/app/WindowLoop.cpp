#include "app/WindowLoop.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Game.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace dulcora {

namespace {

using Clock = std::chrono::steady_clock;

// Input goes to the game the moment it arrives; the picture waits for the frame.
void deliver(Game& game, SdlWindow& window, bool& redraw) {
    for (const auto& ev : window.takeEvents()) {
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
}

// Waits for `due`, taking input as it comes: whole milliseconds in SDL's event wait, the
// last fraction of one asleep, so the frame starts on time rather than a millisecond early
// (and then a whole frame late).
void waitFor(Clock::time_point due, Game& game, SdlWindow& window, bool& redraw) {
    for (;;) {
        auto left = due - Clock::now();
        if (left <= Clock::duration::zero() || game.quitRequested()) break;
        auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        if (wholeMs >= 1) {
            window.pollEvents(static_cast<int>(wholeMs));
        } else {
            std::this_thread::sleep_until(due);
            window.pollEvents(0);
        }
        deliver(game, window, redraw);
    }
}

} // namespace

WindowLoopOptions::WindowLoopOptions() { window.vsync = true; }

int runWindow(Game& game, bool fullscreen, bool keepAspect) {
    WindowLoopOptions options;
    options.window.fullscreen = fullscreen;
    options.window.keepAspect = keepAspect;
    return runWindow(game, options);
}

void prepareWindowProcess() {
    // Sheets, textures and their staging copies come and go by the megabyte, on several
    // threads. Mapped on their own, each goes back to the system the moment it is freed,
    // instead of staying in the allocator's pools as the process's resident memory.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Every thread that allocates (the art tasks, the GL driver's own) would otherwise get a
    // pool of its own, each keeping a few freed megabytes; two pools are plenty for a game
    // whose threads mostly wait.
    mallopt(M_ARENA_MAX, 2);
}

SdlWindow::Path windowPath(Settings::Renderer renderer) {
    switch (renderer) {
    case Settings::Renderer::Gl: return SdlWindow::Path::Geometry;
    case Settings::Renderer::Software: return SdlWindow::Path::Software;
    case Settings::Renderer::Auto: break;
    }
    return SdlWindow::Path::Auto;
}

int runWindow(Game& game, const WindowLoopOptions& options) {
    prepareWindowProcess();
    std::string error;
    SdlWindow::Options windowOptions = options.window;
    if (!windowOptions.tasks) windowOptions.tasks = &game.tasks();
    auto window = SdlWindow::open(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "dulcora: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    game.setParentWindow(window->portalHandle());
    // Frames fall due at fixed times, each a stage frame after the last one due, whatever the
    // previous frame cost; with vsync the present then lands on the display's next refresh.
    // Game time moves by whole stage frames from deadline to deadline, not by the jitter of
    // the wake-up: a turn a fraction short of a frame would otherwise show no new frame, and
    // the next one two.
    const double frameMs = 1000.0 / 30;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(frameMs));
    auto due = Clock::now() + frame;
    double gameMs = frameMs; // game time the coming frame brings
    // A frame kept back for its art is tried again soon, between frames, without moving
    // game time: the picture need not wait for the next deadline once the art is made.
    bool retry = false;
    Clock::time_point retryAt{};
    RenderList list;
    bool redraw = true;
    while (!game.quitRequested()) {
        waitFor(retry ? std::min(due, retryAt) : due, game, *window, redraw);
        if (options.turn) options.turn(*window);
        window->pollEvents(0);
        deliver(game, *window, redraw);
        if (game.quitRequested()) break;
        bool frameDue = Clock::now() >= due;
        if (frameDue) game.advance(gameMs);
        else game.pump();
        Stage& stage = game.stage();
        window->setPointerVisible(stage.pointerVisible());
        window->setHandCursor(stage.handCursor());
        if (stage.takeDirty() || redraw) {
            stage.buildRenderList(list);
            // Art still being made: the last picture stays up and this one is tried again.
            redraw = !window->present(list);
            if (!redraw && options.presented) options.presented(Clock::now());
            if (redraw && options.held) options.held();
            // A module's art, tables and clips were freed: hand the pages back to the system.
            if (window->takeArtFreed()) malloc_trim(0);
        }
        retry = redraw;
        if (retry) retryAt = Clock::now() + std::chrono::milliseconds(1);
        if (!frameDue) continue;
        // A frame that ran late is followed at once, to keep to the schedule. One that fell
        // more than a frame behind (a busy machine, one that slept) starts the schedule again
        // and brings the time that passed, but never minutes of it in one go.
        due += frame;
        gameMs = frameMs;
        if (auto now = Clock::now(); due + frame < now) {
            gameMs = std::min(250.0, std::chrono::duration<double, std::milli>(now - due).count() + frameMs);
            due = now;
        }
    }
    return 0;
}

} // namespace dulcora
