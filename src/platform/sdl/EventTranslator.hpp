#pragma once
// Turns SDL events into InputEvents. Kept apart from the window so the rules (which keys
// mean back, which finger counts, how window points map to the stage) can be checked on
// hand-made events without a display.
#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/InputEvent.hpp"

namespace dulcora {

class EventTranslator {
public:
    // The window's size in the units SDL reports mouse positions in (points, not pixels).
    void setWindowSize(int w, int h);
    // The stage keeps its shape inside a border (show-all) instead of filling the window.
    void setKeepAspect(bool keep) { m_keepAspect = keep; }
    // Appends what `e` means to `out`; returns true when it was F11 (the window's business).
    bool translate(const SDL_Event& e, std::vector<InputEvent>& out);

private:
    void pointer(InputEventType t, double sx, double sy, std::vector<InputEvent>& out) const;
    void lifecycle(bool background, std::vector<InputEvent>& out);

    int m_w = 800, m_h = 600;
    bool m_keepAspect = false;
    std::optional<SDL_FingerID> m_finger; // only the first finger down drives the pointer
    bool m_background = false;
};

} // namespace dulcora
