/*
 * Keeps no record of what is said beyond the clip's own frame, and looks the clip up by path on
 * each call, so a missing clip makes every call do nothing.
 */
#include "recipe_kit/Bubble.hpp"

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

void Bubble::say(int frame) {
    auto bub = m_module.mc(m_path);
    if (!bub) return;
    bub->gotoAndStop(frame);
    // A fade returns early, so `flashSeconds` counts only with a zoom.
    if (m_style.entrance == Entrance::Fade) {
        m_module.transition(bub, {TransitionType::Fade, TransitionDirection::In, m_style.inSeconds, m_style.inEasing});
        return;
    }
    m_module.zoomIn(bub, m_style.inSeconds, m_style.inEasing);
    if (m_style.flashSeconds > 0) m_module.flashIn(bub, m_style.flashSeconds);
}

void Bubble::sayNext() {
    if (auto bub = m_module.mc(m_path)) say(bub->currentFrame() + 1);
}

void Bubble::leave() {
    auto bub = m_module.mc(m_path);
    if (!bub) return;
    TransitionType type = TransitionType::Zoom;
    switch (m_style.exit) {
    // Only this exit goes to the hidden label; the others pick a transition type and run it with
    // `outSeconds` and `outEasing`.
    case Exit::Hide: hide(); return;
    case Exit::ZoomOut: type = TransitionType::Zoom; break;
    case Exit::Fade: type = TransitionType::Fade; break;
    case Exit::Flash: type = TransitionType::PhotoFlash; break;
    }
    m_module.transition(bub, {type, TransitionDirection::Out, m_style.outSeconds, m_style.outEasing});
}

void Bubble::hide() {
    if (auto bub = m_module.mc(m_path)) bub->gotoAndStop(m_style.hiddenLabel);
}

int Bubble::saying() const {
    auto bub = m_module.mc(m_path);
    return bub ? bub->currentFrame() : 0;
}

} // namespace dulcora
