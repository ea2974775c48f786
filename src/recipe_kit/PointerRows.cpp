/*
 * Matches presses and drops against rows in the order they were added and acts on at most one.
 * Clip paths are looked up through the module at each event, so a row may name a clip that does
 * not exist yet. For a drop, the frame of the cursor's drag clip picks the row, then its hot-spot
 * clip is tested against that row's targets.
 */
#include "recipe_kit/PointerRows.hpp"

#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/ToolCursor.hpp"

namespace dulcora {

bool PressRows::press(const PointerEvent& event) const {
    const ClipPtr target = event.target; // careful: the row's action can remove the pressed clip
    if (!target || !target->buttonMode()) return false;
    for (const auto& row : m_rows) {
        if (m_module.mc(row.path) != target) continue;
        auto act = row.act; // and a row may replace the rows
        act(*target);
        return true;
    }
    return false;
}

ClipPtr DropRows::hit(const std::vector<std::string>& targets) const {
    auto hot = m_cursor.hitMc();
    if (!hot) return nullptr;
    for (const auto& path : targets)
        if (auto c = m_module.mc(path); c && hot->hitTestObject(*c)) return c;
    return nullptr;
}

DropRows::Outcome DropRows::release() const {
    auto drag = m_cursor.dragMc();
    // Without a drag clip the frame counts as 1, so a row whose range includes 1 also answers an
    // empty-handed release.
    const int held = drag ? drag->currentFrame() : 1;
    for (const auto& row : m_rows) {
        if (held < row.fromTool || held > row.toTool) continue;
        if (auto c = hit(row.targets)) {
            if (m_onHit) m_onHit();
            if (row.put) row.put(c);
            return Outcome::Hit;
        }
        if (row.silentMiss) return Outcome::SilentMiss;
        if (m_onMiss) m_onMiss();
        if (row.miss) row.miss();
        return Outcome::Miss;
    }
    return Outcome::NoRow;
}

} // namespace dulcora
