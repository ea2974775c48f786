#pragma once
// The decorating panel: a clip whose frames are the decoration categories, with a strip of
// items (`b1`..`bN`) that scrolls between pages behind the panel's window, and up and down
// arrows that are grey and deaf where there is nowhere to scroll. A screen shows a category
// (its category buttons are the screen's own), scrolls on arrow clicks, and reads which
// item of which category was picked up.
//
//     DecorPanel m_panel{m, cursor, {"panMc", "mc", "b", 6, "upBtn", "downBtn", {277, -5, -290}, -650},
//                        m.mColourMatrix};
//     m.addOp("panFun", [this](Clip& panel) { m_panel.setUp(panel); });  // each panel frame's action
//     click on btnN: m_panel.showCategory(N);   on downBtn: m_panel.scrollDown();
//     press on a strip item: m_panel.itemNumber(target) -> 1..N
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Stage.hpp"

namespace dulcora {

class ModuleBase;
class ToolCursor;

class DecorPanel {
public:
    struct Layout {
        std::string panel;      // the panel clip; its frame is the category shown
        std::string strip;      // the strip, a child of the panel
        std::string itemPrefix; // the strip's items: prefix + 1..items
        int items = 0;
        std::string upButton, downButton; // children of the panel
        std::vector<double> pages;        // the strip's y on each page, the first page first
        double parkedY = 0;               // above the window, out of sight
        double seconds = 1;               // every strip move, quintic ease-out
    };

    // `grey` is the look of an arrow that cannot be used; it is read each time (the module
    // sets it on its title), so it must outlive the panel, as a module field does.
    DecorPanel(ModuleBase& module, ToolCursor& cursor, Layout layout, const std::optional<ColorMatrix>& grey)
        : m_module(module), m_cursor(cursor), m_layout(std::move(layout)), m_grey(grey) {}
    DecorPanel(ModuleBase&, ToolCursor&, Layout, std::optional<ColorMatrix>&&) = delete;

    [[nodiscard]] ClipPtr panel() const;
    [[nodiscard]] ClipPtr strip() const;
    // The category shown (the panel's frame); 1 without a panel.
    [[nodiscard]] int category() const;
    // The item number of a strip item (1..items), or 0 for anything else.
    [[nodiscard]] int itemNumber(const Clip& clip) const;

    // What each frame of the panel runs as it comes to it: the strip just shown gets its
    // items ready (pressable, each on its own picture), the arrows get hover feedback, and
    // the panel starts on its first page with nothing to scroll back to.
    void setUp(Clip& panel);
    // Shows `category`: the strip drops in from above onto its first page, the panel
    // flashes, and the down arrow works. The same category again is no jump at all, so the
    // panel's set-up does not run again and the up arrow keeps whatever state it had.
    void showCategory(int category);
    // The arrows act only while the strip stands exactly on a page; a strip on its way is
    // left alone.
    void scrollDown();
    void scrollUp();
    // The strip out of sight, and in onto its first page.
    void park();
    void bringIn();

    // An arrow that cannot be used takes no presses and looks grey.
    void switchButton(const ClipPtr& button, bool on) const;

private:
    void moveStrip(double y) const;
    [[nodiscard]] int page() const; // the page the strip stands on, -1 between pages
    [[nodiscard]] ClipPtr arrow(const std::string& name) const;

    ModuleBase& m_module;
    ToolCursor& m_cursor;
    Layout m_layout;
    const std::optional<ColorMatrix>& m_grey;
};

} // namespace dulcora
