#pragma once
// The desktop loop: a window, real time, real sound, until the player quits.

namespace dulcora {

class Game;

// Runs the game in a window until it ends; returns the exit code. With `keepAspect` the stage
// keeps its shape inside a border instead of being stretched to the window.
int runWindow(Game& game, bool fullscreen, bool keepAspect = false);

} // namespace dulcora
