#pragma once
// The desktop loop: a window, real time, real sound, until the player quits.

namespace dulcora {

class Game;

// Runs the game in a window until it ends; returns the exit code.
int runWindow(Game& game, bool fullscreen);

} // namespace dulcora
