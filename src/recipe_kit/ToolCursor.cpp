/*
 * Drives the tool clip under the pointer and the growth of controls on hover, both steered by the
 * module's cursor table. The tool held is stored only as the frame of dragMc: pickUp sets it, drop
 * returns it to 1, and holding and hideOverControls read it back. Clips are looked up by name on
 * each call and checked for null, so a screen may lack them. Hover works as a pair: itemOverFun
 * grows a control, remembers it in m_overMc and registers outFun, which shrinks it and unregisters
 * itself.
 */
#include "recipe_kit/ToolCursor.hpp"

#include <algorithm>

#include "recipe_kit/SoundBank.hpp"

namespace dulcora {

ToolCursor::ToolCursor(ModuleBase& module, SoundBank& bank, const kit::CursorTable& table)
    : m_module(module), m_bank(bank), m_table(table) {}

ClipPtr ToolCursor::dragMc() const { return m_module.mc("dragMc"); }

ClipPtr ToolCursor::hitMc() const {
    auto d = dragMc();
    return d ? d->child("hitMc") : nullptr;
}

void ToolCursor::startFollowing() {
    auto d = dragMc();
    if (!d || m_module.stage().dragged() == d) return;
    m_module.stage().startDrag(d);
}

void ToolCursor::pickUp(int frame) {
    if (m_table.followOnPickUp) startFollowing();
    if (auto d = dragMc()) d->gotoAndStop(frame);
    if (m_table.hidesPointer) m_module.stage().setPointerVisible(false);
}

void ToolCursor::drop() {
    if (m_table.followOnPickUp) startFollowing();
    if (auto d = dragMc()) d->gotoAndStop(1);
    if (m_table.hidesPointer) m_module.stage().setPointerVisible(true);
}

bool ToolCursor::holding() const {
    auto d = dragMc();
    return d && d->currentFrame() != 1;
}

void ToolCursor::hideOverControls() {
    auto d = dragMc();
    auto hit = hitMc();
    if (!d || !hit) return;
    const std::string label = m_module.currentLabel();
    const int frame = d->currentFrame();
    for (const auto& rule : m_table.hideRules) {
        // The first rule with the current label decides alone, because every path after this check
        // leaves the method. A second rule for the same label would not be read.
        if (rule.label != label) continue;
        // An empty frame list means any tool, so frame 5 passes and frame 1 does not. With frames
        // 3 and 4 listed, frame 5 fails and visibility stays as it was.
        const bool applies = rule.frames.empty()
                                 ? frame != 1
                                 : std::find(rule.frames.begin(), rule.frames.end(), frame) != rule.frames.end();
        if (!applies) return;
        bool over = false;
        for (const auto& name : rule.controls)
            if (auto c = m_module.mc(name); c && hit->hitTestObject(*c)) over = true;
        m_module.stage().setPointerVisible(over);
        d->setVisible(!over);
        return;
    }
}

void ToolCursor::registerMoveTest() {
    // The handler holds a weak pointer, so it doesn't prolong this object's life. Unless a
    // shared_ptr owns the object, the pointer is empty and the handler does nothing.
    std::weak_ptr<ToolCursor> self = weak_from_this();
    m_module.stageOn(PointerEventType::Move, "mmove_Fun", [self](const PointerEvent& ev) {
        if (auto s = self.lock()) s->mmove_Fun(ev);
    });
}

void ToolCursor::mmove_Fun(const PointerEvent&) { hideOverControls(); }

void ToolCursor::hover(const ClipPtr& control) {
    if (!control) return;
    std::weak_ptr<ToolCursor> self = weak_from_this();
    ClipWeak weak = control; // the clip's own handler must not keep the clip alive
    auto fn = [self, weak](const PointerEvent&) {
        auto s = self.lock();
        auto c = weak.lock();
        if (s && c) s->itemOverFun(c);
    };
    control->on(PointerEventType::RollOver, "itemOverFun", fn, m_module.owner());
    if (m_table.hoverOnPointerOver) control->on(PointerEventType::Over, "itemOverFun", fn, m_module.owner());
}

void ToolCursor::unhover(const ClipPtr& control) {
    if (!control) return;
    control->off(PointerEventType::RollOver, "itemOverFun");
    control->off(PointerEventType::Over, "itemOverFun");
}

void ToolCursor::enable(const ClipPtr& control) {
    if (!control) return;
    control->setButtonMode(true);
    control->setMouseChildren(false);
    hover(control);
}

void ToolCursor::disable(const ClipPtr& control) {
    if (!control) return;
    control->setButtonMode(false);
    unhover(control);
}

void ToolCursor::itemOverFun(const ClipPtr& control) {
    if (!m_table.hoverActive || !control) return;
    if (!m_table.hoverSound.empty()) m_bank.play(m_table.hoverSound);
    m_overMc = control;
    // Growth is added, not multiplied, so outFun can subtract the same amount: with 0.1, a scale
    // of 0.8 becomes 0.9 and then 0.8 again.
    control->setScaleX(control->scaleX() + m_table.hoverGrowth);
    control->setScaleY(control->scaleY() + m_table.hoverGrowth);
    std::weak_ptr<ToolCursor> self = weak_from_this();
    m_module.stageOn(PointerEventType::Out, "outFun", [self](const PointerEvent& ev) {
        if (auto s = self.lock()) s->outFun(ev);
    });
}

void ToolCursor::outFun(const PointerEvent&) {
    // If the clip is already gone there is nothing to shrink, but the stage handler is still
    // removed below.
    if (auto c = m_overMc.lock()) {
        c->setScaleX(c->scaleX() - m_table.hoverGrowth);
        c->setScaleY(c->scaleY() - m_table.hoverGrowth);
        if (m_table.outClearsOver) m_overMc.reset();
    }
    m_module.stageOff(PointerEventType::Out, "outFun");
}

} // namespace dulcora
