/*
 * Each SDL event is turned into zero or one InputEvent, appended to the caller's list. Mouse and
 * finger positions both end up in stage coordinates through the box that fitStage computes from
 * the last window size given, so a resize has to pass through here before later presses map
 * correctly. Two things are remembered between calls besides the size and aspect setting: the
 * finger being followed and whether the game was last told it is in the background.
 */
#include "platform/sdl/EventTranslator.hpp"

#include <SDL_keyboard.h>
#include <SDL_touch.h>

#include <algorithm>

#include "platform/sdl/StageFit.hpp"

namespace dulcora {

// Clamped to at least 1 each way, so a window reported as 0 x 0 still gives fitStage a size above
// zero.
void EventTranslator::setWindowSize(int w, int h) {
    m_w = std::max(1, w);
    m_h = std::max(1, h);
}

void EventTranslator::pointer(InputEventType t, double sx, double sy, std::vector<InputEvent>& out) const {
    out.push_back({t, sx, sy, {}});
}

// Minimise and focus loss often come together; the game hears about each change once.
void EventTranslator::lifecycle(bool background, std::vector<InputEvent>& out) {
    if (background == m_background) return;
    m_background = background;
    out.push_back({background ? InputEventType::Background : InputEventType::Foreground, 0, 0, {}});
}

bool EventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    const StageBox box = fitStage(m_w, m_h, m_keepAspect);
    // Fingers come as fractions of the window.
    auto fingerX = [&](float fx) { return box.stageX(fx * static_cast<float>(m_w)); };
    // With a window 600 high, a finger at 0.25 is at window y 150 before the box maps it; mouse
    // positions skip this step, being in window units already.
    auto fingerY = [&](float fy) { return box.stageY(fy * static_cast<float>(m_h)); };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their mouse echoes would double every press.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
                box.stageX(e.button.x), box.stageY(e.button.y), out);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(InputEventType::PointerMove, box.stageX(e.motion.x), box.stageY(e.motion.y), out);
        break;
    case SDL_FINGERDOWN:
        if (m_finger) break;
        m_finger = e.tfinger.fingerId;
        pointer(InputEventType::PointerDown, fingerX(e.tfinger.x), fingerY(e.tfinger.y), out);
        break;
    case SDL_FINGERMOTION:
        // With no finger followed the optional is empty and equals no id, so stray motion is
        // dropped.
        if (m_finger == e.tfinger.fingerId)
            pointer(InputEventType::PointerMove, fingerX(e.tfinger.x), fingerY(e.tfinger.y), out);
        break;
    case SDL_FINGERUP:
        if (m_finger != e.tfinger.fingerId) break;
        // A second finger still down does not take over: its motion and release match nothing, and
        // the next finger to go down is followed.
        m_finger.reset();
        pointer(InputEventType::PointerUp, fingerX(e.tfinger.x), fingerY(e.tfinger.y), out);
        break;
    case SDL_KEYDOWN: {
        if (e.key.repeat) break; // a held key is one press
        SDL_Keycode k = e.key.keysym.sym;
        // Nothing is appended for F11; the return value alone reports it.
        if (k == SDLK_F11) return true;
        if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK)
            out.push_back({InputEventType::KeyBack, 0, 0, {}});
        else if (k == SDLK_MENU || k == SDLK_F10 || k == SDLK_APPLICATION)
            out.push_back({InputEventType::KeyMenu, 0, 0, {}});
        else out.push_back({InputEventType::Key, 0, 0, SDL_GetKeyName(k)});
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: lifecycle(true, out); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycle(false, out); break;
        // A new size also needs a repaint, hence the fall into Exposed.
        case SDL_WINDOWEVENT_SIZE_CHANGED: setWindowSize(e.window.data1, e.window.data2); [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED: out.push_back({InputEventType::Exposed, 0, 0, {}}); break;
        default: break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: out.push_back({InputEventType::Exposed, 0, 0, {}}); break;
    // These share the background flag with the window events above, so whichever comes second adds
    // nothing.
    case SDL_APP_WILLENTERBACKGROUND: lifecycle(true, out); break;
    case SDL_APP_DIDENTERFOREGROUND: lifecycle(false, out); break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING: out.push_back({InputEventType::Quit, 0, 0, {}}); break;
    default: break;
    }
    return false;
}

} // namespace dulcora
