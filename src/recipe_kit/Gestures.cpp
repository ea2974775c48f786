/*
 * Advances a swipe one checkpoint, or a rub one frame, for a pointer move whose hot spot overlaps
 * the looked-up target clip.
 */
#include "recipe_kit/Gestures.hpp"

#include <algorithm>

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

bool SwipeGesture::move(const Clip& hot) {
    const auto k = static_cast<std::size_t>(m_progress);
    // With three checkpoints only progress 1, 2 or 3 gets through; 0 is unpressed and 4 is done.
    if (m_progress != static_cast<double>(k) || k < 1 || k > m_checkpoints.size()) return false;
    auto checkpoint = m_module.mc(m_checkpoints[k - 1]);
    if (!checkpoint || !hot.hitTestObject(*checkpoint)) return false;
    m_progress = static_cast<double>(k + 1);
    return done();
}

bool RubGesture::move(const Clip& hot) {
    auto target = m_module.mc(m_target);
    if (!target || !hot.hitTestObject(*target)) return false;
    if (std::find(m_rest.begin(), m_rest.end(), target->currentFrame()) != m_rest.end()) return false;
    target->nextFrame();
    return true;
}

} // namespace dulcora
