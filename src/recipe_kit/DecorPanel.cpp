/*
 * Reads the panel's state from its clips instead of storing it: the panel's frame is the category,
 * the strip's y is the page, and a clip's parent and name tell whether it is an item, a category
 * button or an arrow. Showing a category changes the frame first, then the mark, the strip and the
 * arrow. Scrolling starts a tween on the strip and switches the arrows at once, without waiting
 * for it to end.
 */
#include "recipe_kit/DecorPanel.hpp"

#include <charconv>

#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/ToolCursor.hpp"

namespace dulcora {

namespace {

// n of a name `prefix` + n with 1 <= n <= count, else 0.
int numbered(const std::string& name, const std::string& prefix, int count) {
    // With prefix "b" and count 6, "b4" gives 4, while "b", "b04", "b4x" and "b7" all give 0.
    if (prefix.empty() || name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name[prefix.size()] == '0')
        return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) return 0;
    return n >= 1 && n <= count ? n : 0;
}

} // namespace

ClipPtr DecorPanel::panel() const { return m_module.mc(m_layout.panel); }

ClipPtr DecorPanel::strip() const { return m_module.mc(m_layout.panel + "." + m_layout.strip); }

ClipPtr DecorPanel::arrow(const std::string& name) const { return m_module.mc(m_layout.panel + "." + name); }

int DecorPanel::category() const {
    auto p = panel();
    return p ? p->currentFrame() : 1;
}

int DecorPanel::itemNumber(const Clip& clip) const {
    auto p = panel();
    if (!p) return 0;
    auto s = strip();
    // Only direct children of the panel or strip count, so a clip nested inside an item gives 0.
    if (clip.parent() != p.get() && (!s || clip.parent() != s.get())) return 0;
    return numbered(clip.name(), m_layout.itemPrefix, m_layout.items);
}

int DecorPanel::categoryNumber(const Clip& clip) const {
    if (clip.parent() != m_module.main().get()) return 0;
    return numbered(clip.name(), m_layout.categoryPrefix, m_layout.categories);
}

DecorPanel::Arrow DecorPanel::arrowOf(const Clip& clip) const {
    auto p = panel();
    if (!p || clip.parent() != p.get()) return Arrow::None;
    if (clip.name() == m_layout.upButton) return Arrow::Up;
    if (clip.name() == m_layout.downButton) return Arrow::Down;
    return Arrow::None;
}

const std::vector<double>& DecorPanel::pages() const {
    static const std::vector<double> none;
    // Category 1 reads row 0. A frame of 0 would wrap to a huge index, which the bounds check
    // turns into the empty list.
    const auto k = static_cast<std::size_t>(category() - 1);
    return k < m_layout.pages.size() ? m_layout.pages[k] : none;
}

bool DecorPanel::scrolls() const { return pages().size() >= 2; }

void DecorPanel::setUp(Clip& p) {
    auto s = p.child(m_layout.strip);
    // A frame without a strip has its items on the panel itself.
    Clip& holder = s ? *s : p;
    for (int n = 1; n <= m_layout.items; ++n) {
        auto item = holder.child(m_layout.itemPrefix + std::to_string(n));
        if (!item) continue;
        m_cursor.enable(item);
        if (m_layout.itemsShowOwnFrame) item->gotoAndStop(n);
    }
    if (!m_layout.clearButton.empty()) m_cursor.enable(p.child(m_layout.clearButton));
    auto up = p.child(m_layout.upButton);
    auto down = p.child(m_layout.downButton);
    if (m_layout.arrows == Arrows::Greyed) {
        m_cursor.hover(up);
        m_cursor.hover(down);
        // Only the up arrow is switched here; `showCategory` switches the down arrow on.
        switchButton(up, false);
        return;
    }
    if (m_layout.arrowsReadyOnEachFrame) {
        m_cursor.enable(up);
        m_cursor.enable(down);
    }
    if (up) up->setVisible(false);
    if (down) down->setVisible(true);
}

void DecorPanel::switchButton(const ClipPtr& button, bool on) const {
    if (!button) return;
    button->setMouseEnabled(on);
    // Switching on clears the filter altogether; switching off copies in whatever `m_grey` holds
    // at that moment.
    button->setFilter(on ? std::nullopt : m_grey);
}

void DecorPanel::moveStrip(double y) const {
    if (auto s = strip()) m_module.tweenTo(s, {{TweenProp::Y, y}}, m_layout.seconds, Easing::QuintOut);
}

void DecorPanel::park() {
    if (!m_layout.parkedY) return;
    if (auto s = strip()) s->setY(*m_layout.parkedY);
}

void DecorPanel::bringIn() {
    if (!pages().empty()) moveStrip(pages().front());
}

void DecorPanel::markOpen(int c) const {
    switch (m_layout.mark) {
    case Mark::PanelArt: return;
    case Mark::Ring:
        if (auto ring = m_module.mc(m_layout.ring)) ring->gotoAndStop(c);
        return;
    case Mark::ButtonFrames:
        // Writes every button, so the one open before closes without having to be remembered.
        for (int k = 1; k <= m_layout.categories; ++k)
            if (auto b = m_module.mc(m_layout.categoryPrefix + std::to_string(k)))
                b->gotoAndStop(k == c ? m_layout.openFrame : m_layout.closedFrame);
        return;
    }
}

void DecorPanel::showCategory(int c) {
    auto p = panel();
    if (!p) return;
    // Must come first: the strip and pages used below are those of the panel's new frame.
    p->gotoAndStop(c);
    markOpen(c);
    if (m_layout.arrows != Arrows::Greyed) return;
    // Parking before bringing in gives the tween its start: with `parkedY` -650 and a first page
    // at 20, the strip drops from -650 to 20.
    if (strip() && m_layout.parkedY) {
        park();
        bringIn();
    }
    switchButton(p->child(m_layout.downButton), true);
}

int DecorPanel::page() const {
    auto s = strip();
    if (!s) return -1;
    const auto& at = pages();
    // The match is exact: with pages 0, -200 and -400, a strip at -130 in mid-tween gives -1, and
    // greyed arrows then refuse to scroll.
    for (std::size_t i = 0; i < at.size(); ++i)
        if (s->y() == at[i]) return static_cast<int>(i);
    return -1;
}

bool DecorPanel::scroll(Arrow a) {
    if (a == Arrow::None || !scrolls() || !strip()) return false;
    return m_layout.arrows == Arrows::Greyed ? scrollGreyed(a) : scrollHidden(a);
}

bool DecorPanel::scrollGreyed(Arrow a) {
    const int i = page();
    const int last = static_cast<int>(pages().size()) - 1;
    if (i < 0) return false;
    const int to = a == Arrow::Down ? i + 1 : i - 1;
    if (to < 0 || to > last) return false;
    moveStrip(pages()[static_cast<std::size_t>(to)]);
    // An arrow changes only when the strip reaches or leaves its end. With three pages, going from
    // 0 to 1 switches up on, and from 1 to 2 switches down off; with two pages, one step does
    // both.
    if (to == 0 || i == 0) switchButton(arrow(m_layout.upButton), to != 0);
    if (to == last || i == last) switchButton(arrow(m_layout.downButton), to != last);
    return true;
}

bool DecorPanel::scrollHidden(Arrow a) {
    const bool down = a == Arrow::Down;
    // `scroll` has already made sure of two pages or more, so both ends exist; any page between
    // them is passed over.
    moveStrip(down ? pages().back() : pages().front());
    if (auto pressed = arrow(down ? m_layout.downButton : m_layout.upButton)) pressed->setVisible(false);
    if (auto other = arrow(down ? m_layout.upButton : m_layout.downButton)) other->setVisible(true);
    return true;
}

} // namespace dulcora
