#pragma once
// What the window tells the game loop, in the game's own terms: pointer positions are in
// stage units (800x600 whatever the window's size), keys are already sorted into the two
// the game cares about. Nothing here needs SDL, so the loop and its tests don't either.
#include <string>

namespace dulcora {

enum class InputEventType {
    PointerDown,
    PointerUp,
    PointerMove,
    KeyBack,    // Escape, Backspace, the device's back key
    KeyMenu,    // the Menu key, F10
    Key,        // any other key; `key` names it
    Background, // minimised or lost focus
    Foreground, // restored or got focus back
    Exposed,    // the window's picture was lost or resized: draw again even if nothing changed
    Quit,
};

struct InputEvent {
    InputEventType type = InputEventType::Quit;
    double x = 0, y = 0; // stage units, for pointer events
    std::string key;     // for Key
};

} // namespace dulcora
