/*
 * Looks up the instructions for a step number and carries them out on the module's clips, sounds,
 * cursor, bubble and timeouts. A run goes through its list at once without waiting for a slide or
 * sound to end; a pause comes only from an instruction that schedules a named operation for later.
 * Clips are found by path at the moment of use, and one that is absent is passed over.
 */
#include "recipe_kit/StepTable.hpp"

#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipe_kit/ToolCursor.hpp"

namespace dulcora {

namespace steps {

// Steps map to row positions: if row 0 serves steps 3 and 9, both map to 0. Positions, unlike
// pointers, stay right when the table is copied.
StepTable::StepTable(std::vector<StepRow> rows) : m_rows(std::move(rows)) {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        for (int s : m_rows[i].steps) m_index[s] = i;
}

// The span looks into the table's own rows, so it must not outlive the table.
std::span<const Instr> StepTable::at(int step) const {
    auto it = m_index.find(step);
    if (it == m_index.end()) return {};
    return m_rows[it->second].does;
}

} // namespace steps

using steps::Do;

void StepRunner::run(std::span<const steps::Instr> instrs) {
    for (const auto& in : instrs) run(in);
}

void StepRunner::run(const steps::Instr& in) {
    const std::string name(in.name);
    switch (in.what) {
    case Do::Sound: m_module.play(name); break;
    case Do::Guide: {
        const int n = static_cast<int>(in.value);
        // The rule applies only to table instructions; a direct call to guide() shows the frame as
        // given.
        guide(m_guideRule ? m_guideRule(n) : n);
        break;
    }
    case Do::Slide: slide(name, in.value); break;
    case Do::PutX:
        if (auto c = m_module.mc(name)) c->setX(in.value);
        break;
    case Do::Zoom:
        if (auto c = m_module.mc(name)) m_module.zoomIn(c, 1, Easing::QuintOut);
        break;
    case Do::NextFrame: step(name, 1); break;
    case Do::Play: play(name); break;
    case Do::Pressable: makePressable(name, false); break;
    case Do::PressableOn: makePressable(name, true); break;
    case Do::Later: m_later.after(in.value, name); break;
    case Do::Bubble: m_bubble.say(static_cast<int>(in.value)); break;
    case Do::Tool: tool(static_cast<int>(in.value)); break;
    case Do::Call: {
        // A verb that was never registered is passed over silently.
        auto it = m_verbs.find(in.name);
        if (it != m_verbs.end()) {
            auto fn = it->second; // a verb may add verbs
            fn(in);
        }
        break;
    }
    }
}

void StepRunner::guide(int frame) const {
    if (auto line = m_module.mc(m_setup.guide)) line->gotoAndStop(frame);
}

// Frame 1 is the empty hand, so it puts the tool down instead of picking up frame 1.
void StepRunner::tool(int frame) const {
    if (frame == 1) m_cursor.drop();
    else m_cursor.pickUp(frame);
}

// Without a drag clip the answer is 1, the same number that stands for the empty hand.
int StepRunner::tool() const {
    auto drag = m_cursor.dragMc();
    return drag ? drag->currentFrame() : 1;
}

void StepRunner::slide(const std::string& path, double x) const {
    if (auto c = m_module.mc(path)) m_module.tweenTo(c, {{TweenProp::X, x}}, m_setup.slideSeconds, Easing::QuintOut);
}

void StepRunner::makePressable(const std::string& path, bool inputOn) const {
    auto c = m_module.mc(path);
    if (!c) return;
    c->setButtonMode(true);
    // Presses land on the clip itself, not on a child inside it.
    c->setMouseChildren(false);
    // With `inputOn` false the clip's input setting is left as it was, not switched off.
    if (inputOn) c->setMouseEnabled(true);
}

void StepRunner::show(const std::string& path, bool visible) const {
    if (auto c = m_module.mc(path)) c->setVisible(visible);
}

void StepRunner::step(const std::string& path, int delta) const {
    auto c = m_module.mc(path);
    if (!c) return;
    // Only the sign counts: a delta of 3 still moves one frame.
    if (delta > 0) c->nextFrame();
    else c->prevFrame();
}

void StepRunner::play(const std::string& path) const {
    if (auto c = m_module.mc(path)) c->play();
}

} // namespace dulcora
