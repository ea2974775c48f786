#pragma once
// The desktop loop: a window, real time, real sound, until the player quits.
#include <chrono>
#include <functional>

#include "platform/sdl/SdlWindow.hpp"
#include "platform/services/Settings.hpp"

namespace dulcora {

class Game;

struct WindowLoopOptions {
    WindowLoopOptions(); // the window with vsync where the driver offers it
    SdlWindow::Options window;
    // Runs at the start of every frame, once its deadline came, before the game moves on. The
    // window probe steers the game from here; the program leaves it empty.
    std::function<void(SdlWindow&)> turn;
    // Runs after every present with the time it returned (the frame's work ends there).
    std::function<void(std::chrono::steady_clock::time_point)> presented;
    // Runs when a frame was not shown because art for it was still being made.
    std::function<void()> held;
};

// Runs the game in a window until it ends; returns the exit code. With `keepAspect` the stage
// keeps its shape inside a border instead of being stretched to the window.
// Sets the allocator up for a window program, before the game starts its threads: see the
// definition. runWindow does it too, for callers that forgot; earlier is better.
void prepareWindowProcess();
// The window's way of drawing for a renderer setting.
SdlWindow::Path windowPath(Settings::Renderer renderer);
int runWindow(Game& game, bool fullscreen, bool keepAspect = false);
int runWindow(Game& game, const WindowLoopOptions& options);

} // namespace dulcora
