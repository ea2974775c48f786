#include "engine/time/Timers.hpp"

#include <algorithm>
#include <limits>

namespace dulcora {

Timers::Id Timers::setTimeout(OwnerId owner, double now, double ms, std::function<void()> fn) {
    Id id = m_next++;
    m_entries.push_back({id, owner, now + std::max(0.0, ms), 0, std::move(fn)});
    return id;
}

Timers::Id Timers::setInterval(OwnerId owner, double now, double ms, std::function<void()> fn) {
    Id id = m_next++;
    // An interval of 0 would spin forever inside one advance; a millisecond is the floor.
    double period = std::max(1.0, ms);
    m_entries.push_back({id, owner, now + period, period, std::move(fn)});
    return id;
}

void Timers::clear(Id id) {
    for (auto& e : m_entries)
        if (e.id == id) e.live = false;
}

void Timers::discardOwner(OwnerId owner) {
    for (auto& e : m_entries)
        if (e.owner == owner) e.live = false;
}

double Timers::nextDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& e : m_entries)
        if (e.live) best = std::min(best, e.due);
    return best == std::numeric_limits<double>::infinity() ? -1 : best;
}

std::size_t Timers::count() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.live; }));
}

void Timers::runDue(double now) {
    for (;;) {
        // Earliest due live entry; ties go to the one made first (lower id).
        std::size_t best = m_entries.size();
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const auto& e = m_entries[i];
            if (!e.live || e.due > now) continue;
            if (best == m_entries.size() || e.due < m_entries[best].due ||
                (e.due == m_entries[best].due && e.id < m_entries[best].id))
                best = i;
        }
        if (best == m_entries.size()) break;
        // careful: the callback may add or clear timers, so copy what we need first
        auto fn = m_entries[best].fn;
        if (m_entries[best].period > 0) m_entries[best].due += m_entries[best].period;
        else m_entries[best].live = false;
        fn();
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.live; }),
                    m_entries.end());
}

} // namespace dulcora
