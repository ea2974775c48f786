/*
 * Drives a panel of decorations whose current frame is the category and whose strip slides
 * vertically between fixed page positions. Clips are looked up by name when they are needed, and
 * none is kept as a member. The page is not stored either: it is read back from the strip's y, and
 * a scroll goes ahead only when that y equals a page position.
 */
#include "recipe_kit/DecorPanel.hpp"

#include <charconv>

#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/ToolCursor.hpp"

namespace dulcora {

ClipPtr DecorPanel::panel() const { return m_module.mc(m_layout.panel); }

ClipPtr DecorPanel::strip() const { return m_module.mc(m_layout.panel + "." + m_layout.strip); }

ClipPtr DecorPanel::arrow(const std::string& name) const { return m_module.mc(m_layout.panel + "." + name); }

int DecorPanel::category() const {
    auto p = panel();
    return p ? p->currentFrame() : 1;
}

int DecorPanel::itemNumber(const Clip& clip) const {
    auto s = strip();
    if (!s || clip.parent() != s.get()) return 0;
    const std::string& name = clip.name();
    const std::string& prefix = m_layout.itemPrefix;
    // A digit must follow the prefix without a leading zero, so with prefix `b` and 6 items `b3`
    // gives 3, while `b`, `b03`, `b3x` and `b7` give 0.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] == '0')
        return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) return 0;
    return n >= 1 && n <= m_layout.items ? n : 0;
}

void DecorPanel::setUp(Clip& p) {
    if (auto items = p.child(m_layout.strip)) {
        for (int n = 1; n <= m_layout.items; ++n) {
            auto item = items->child(m_layout.itemPrefix + std::to_string(n));
            if (!item) continue;
            m_cursor.enable(item);
            item->gotoAndStop(n);
        }
    }
    auto up = p.child(m_layout.upButton);
    m_cursor.hover(up);
    m_cursor.hover(p.child(m_layout.downButton));
    switchButton(up, false);
}

void DecorPanel::switchButton(const ClipPtr& button, bool on) const {
    if (!button) return;
    button->setMouseEnabled(on);
    button->setFilter(on ? std::nullopt : m_grey);
}

void DecorPanel::moveStrip(double y) const {
    if (auto s = strip()) m_module.tweenTo(s, {{TweenProp::Y, y}}, m_layout.seconds, Easing::QuintOut);
}

void DecorPanel::park() {
    if (auto s = strip()) s->setY(m_layout.parkedY);
}

void DecorPanel::bringIn() {
    if (!m_layout.pages.empty()) moveStrip(m_layout.pages.front());
}

void DecorPanel::showCategory(int c) {
    auto p = panel();
    if (!p) return;
    p->gotoAndStop(c);
    // Looked up after the jump, because the strip is a child of the frame now shown; parking first
    // makes the tween start from above.
    if (strip()) {
        park();
        bringIn();
    }
    m_module.flashIn(p, 1);
    switchButton(p->child(m_layout.downButton), true);
}

int DecorPanel::page() const {
    auto s = strip();
    if (!s) return -1;
    for (std::size_t i = 0; i < m_layout.pages.size(); ++i)
        if (s->y() == m_layout.pages[i]) return static_cast<int>(i);
    return -1;
}

void DecorPanel::scrollDown() {
    const int i = page();
    const int last = static_cast<int>(m_layout.pages.size()) - 1;
    if (i < 0 || i >= last) return;
    moveStrip(m_layout.pages[static_cast<std::size_t>(i + 1)]);
    // With three pages, the step from page 0 to 1 turns the up arrow on, and the step from 1 to 2
    // turns the down arrow off.
    if (i == 0) switchButton(arrow(m_layout.upButton), true);
    if (i + 1 == last) switchButton(arrow(m_layout.downButton), false);
}

void DecorPanel::scrollUp() {
    const int i = page();
    const int last = static_cast<int>(m_layout.pages.size()) - 1;
    if (i <= 0) return;
    moveStrip(m_layout.pages[static_cast<std::size_t>(i - 1)]);
    if (i - 1 == 0) switchButton(arrow(m_layout.upButton), false);
    if (i == last) switchButton(arrow(m_layout.downButton), true);
}

} // namespace dulcora
