/*
 * Finds the clip by path on every call, so a bubble may be built before its clip exists.
 */
#include "recipe_kit/Bubble.hpp"

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

void Bubble::say(int frame) {
    auto bub = m_module.mc(m_path);
    if (!bub) return;
    // The frame changes first, so the transitions bring in the new words.
    bub->gotoAndStop(frame);
    m_module.zoomIn(bub, m_style.zoomSeconds, Easing::QuintOut);
    if (m_style.flashSeconds > 0) m_module.flashIn(bub, m_style.flashSeconds);
}

void Bubble::hide() {
    if (auto bub = m_module.mc(m_path)) bub->gotoAndStop(m_style.hiddenLabel);
}

int Bubble::saying() const {
    auto bub = m_module.mc(m_path);
    return bub ? bub->currentFrame() : 0;
}

} // namespace dulcora
