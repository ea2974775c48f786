/*
 * Turns a table of ingredients into press rows, drop rows and named operations that share one
 * cursor and one vessel clip. A take puts the ingredient's tool on the cursor, and a landing or a
 * miss empties it again. Operations move clips and ready the next ingredient. The lambdas handed
 * out keep `this` and references into the step's own table, so the step must outlive whatever can
 * still call them.
 */
#include "recipe_kit/BowlStep.hpp"

#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipe_kit/ToolCursor.hpp"

namespace dulcora {

BowlStep::BowlStep(ModuleBase& module, ToolCursor& cursor, ScreenTimeouts& later, std::string label, Table table,
                   Rules rules)
    : m_m(module), m_cursor(cursor), m_later(later), m_label(std::move(label)), m_t(std::move(table)),
      m_rules(std::move(rules)) {
    // Loops over the member, not the moved-from `table`, so the captured references last as long
    // as the step.
    for (const auto& cb : m_t.callbacks) m_m.addOp(cb.op, [this, &cb](Clip&) { callback(cb); });
}

// Accepts a null clip, so callers pass a lookup's result unchecked. For example, -1 steps on, -2
// steps back and 7 stops on frame 7.
void BowlStep::move(const ClipPtr& c, int how) {
    if (!c || how == kKeep || how == kPlayOn) return;
    if (how == kNext) c->nextFrame();
    else if (how == kPrev) c->prevFrame();
    else c->gotoAndStop(how);
}

void BowlStep::addRows(PressRows& press, DropRows& drops) {
    for (const auto& ing : m_t.ingredients) {
        press.add(ing.name, [this, &ing](Clip& c) { take(c, ing); });
        drops.add({ing.tool,
                   ing.tool,
                   {m_t.vessel},
                   [this, &ing](const ClipPtr& vessel) { landed(vessel, ing); },
                   [this, &ing] { miss(ing); }});
    }
}

void BowlStep::take(Clip& pressed, const Ingredient& ing) {
    if (m_rules.takeNeedsEmptyHand && m_cursor.holding()) return;
    // Tested before the opening frames: an ingredient whose `readyFrame` is set to a frame other
    // than `openOn` never opens.
    if (ing.readyFrame && pressed.currentFrame() != ing.readyFrame) return;
    const ClipPtr c = pressed.shared_from_this();
    if (!m_rules.click.empty()) m_m.play(m_rules.click);
    if (ing.openOn && c->currentFrame() == ing.openOn) return open(c, ing);
    if (ing.openOn && c->currentFrame() == ing.openShow) return;
    if (ing.heldVessel != kKeep) {
        auto vessel = m_m.mc(m_t.vessel);
        // The stretch's operation readies the next ingredient on the stretch's last frame;
        // taken in that very frame, the vessel first reaches its waiting frame, or the take
        // and the drop would land one frame early and the vessel would stop for good.
        if (vessel && vessel->playing()) vessel->gotoAndStop(vessel->currentFrame() + 1);
        move(vessel, ing.heldVessel);
    }
    move(c, ing.heldIngredient);
    m_cursor.pickUp(ing.tool);
    if (m_rules.took) m_rules.took(ing);
}

void BowlStep::open(const ClipPtr& c, const Ingredient& ing) {
    c->gotoAndStop(ing.openShow);
    if (ing.openDisables && m_rules.retire) m_rules.retire(c);
    // Finds the clip again by name after the wait; if it is gone by then, nothing moves and
    // nothing is readied.
    m_later.after(ing.openMs, [this, &ing] {
        auto again = m_m.mc(ing.name);
        move(again, ing.openReady);
        if (again && m_rules.ready) m_rules.ready(again);
    });
}

const BowlStep::Ingredient* BowlStep::byVesselFrame(int frame) const {
    for (const auto& ing : m_t.ingredients)
        if (ing.waiting == frame) return &ing;
    return nullptr;
}

void BowlStep::landed(const ClipPtr& vessel, const Ingredient& held) {
    if (!m_rules.click.empty()) m_m.play(m_rules.click);
    // Chosen before the vessel moves, as the vessel's frame may decide it. The row can differ from
    // `held`: the row drives the vessel and the operation, `held` the item used up. Without a row
    // the vessel stays put, but the item is still spent.
    const Ingredient* row = m_rules.dropBy == DropBy::Ingredient ? &held : byVesselFrame(vessel->currentFrame());
    if (row && row->dropStops) {
        move(vessel, row->dropVessel);
    } else if (row && row->dropVessel != kKeep) {
        if (row->dropVessel == kPlayOn) vessel->play();
        else vessel->gotoAndPlay(row->dropVessel);
        if (m_rules.stretchStarted) m_rules.stretchStarted();
    }
    auto item = m_m.mc(held.name);
    move(item, held.usedIngredient);
    m_cursor.drop();
    if (item && m_rules.retire) m_rules.retire(item);
    // Runs last, so the operation finds the hand empty and the item retired.
    if (row && !row->dropCalls.empty()) m_m.call(row->dropCalls);
}

void BowlStep::miss(const Ingredient& held) {
    move(m_m.mc(m_t.vessel), held.missVessel);
    move(m_m.mc(held.name), held.missIngredient);
    m_cursor.drop();
    if (m_rules.missed) m_rules.missed();
}

void BowlStep::callback(const Callback& cb) {
    // On another label the whole operation is skipped, `then` included.
    if (m_rules.operationsGuarded && m_m.currentLabel() != m_label) return;
    for (const auto& [clip, how] : cb.shows) move(m_m.mc(clip), how);
    if (!cb.readies.empty() && m_rules.ready)
        if (auto next = m_m.mc(cb.readies)) m_rules.ready(next);
    if (cb.then) cb.then();
}

} // namespace dulcora
