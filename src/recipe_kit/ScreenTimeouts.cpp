/*
 * Stamps each module timeout with the visit it was set in and checks that stamp when it fires;
 * named operations take the same path.
 */
#include "recipe_kit/ScreenTimeouts.hpp"

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

bool ScreenTimeouts::current(int visit) const { return visit == m_visit && m_module.currentLabel() == m_label; }

void ScreenTimeouts::after(double ms, std::function<void()> fn) {
    // Copied now: reading `m_visit` when the timeout fires would match any later visit.
    const int visit = m_visit;
    m_module.setTimeout(ms, [this, visit, fn = std::move(fn)] {
        if (current(visit)) fn();
    });
}

void ScreenTimeouts::after(double ms, const std::string& op) {
    after(ms, [this, op] { m_module.call(op); });
}

} // namespace dulcora
