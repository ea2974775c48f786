#pragma once
// The decorating panel: a clip whose frames are the decoration categories, with the items of
// the category shown (`b1`..`bN`), on a strip that scrolls behind the panel's window or on
// the panel itself; category buttons on the main clip, the open one marked; and up and down
// arrows. A screen shows a category, scrolls on arrow presses, and reads which item of which
// category was picked up; what goes on the cake is DecorPlaces.hpp.
//
//     DecorPanel m_panel{m, cursor, {.panel = "panMc", .strip = "mc", .itemPrefix = "b", .items = 6,
//                                    .categoryPrefix = "btn", .categories = 5, .upButton = "upBtn",
//                                    .downButton = "downBtn", .pages = {...}, .parkedY = -650}, m.mColourMatrix};
//     m.addOp("panFun", [this](Clip& panel) { m_panel.setUp(panel); });  // each panel frame's action
//     on a category button: m_panel.showCategory(m_panel.categoryNumber(target));
//     on an arrow: m_panel.scroll(m_panel.arrowOf(target));
//     press on an item: m_panel.itemNumber(target) -> 1..N
//
// The two arrow styles are two rules, not two looks: greyed arrows step one page at a time and
// only while the strip stands exactly on a page (an arrow with nowhere to go is grey and
// deaf); hidden arrows are a pair over a strip of two positions, the one pressed sends the
// strip to its end from wherever it is and gives way to the other.
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Stage.hpp"

namespace dulcora {

class ModuleBase;
class ToolCursor;

class DecorPanel {
public:
    enum class Arrows { Greyed, Hidden };
    enum class Arrow { None, Up, Down };
    // How the open category shows: drawn by the panel's own frames, a ring clip on the main
    // clip standing on the category's frame, or the category buttons on their open or closed
    // frame.
    enum class Mark { PanelArt, Ring, ButtonFrames };

    struct Layout {
        std::string panel;      // the panel clip on the main clip; its frame is the category shown
        std::string strip;      // the strip, a child of the panel (a frame without one has its items on the panel)
        std::string itemPrefix; // the items: prefix + 1..items
        int items = 0;
        bool itemsShowOwnFrame = false; // item n stands on its frame n
        std::string categoryPrefix;     // the category buttons on the main clip: prefix + 1..categories
        int categories = 0;
        std::string upButton, downButton; // children of the panel
        Arrows arrows = Arrows::Greyed;
        bool arrowsReadyOnEachFrame = true; // false: the screen makes them buttons itself
        // The strip's y on each page, the first page first, by category (the first row is
        // category 1); a category with fewer than two has nothing to scroll.
        std::vector<std::vector<double>> pages;
        // Where a newly shown category's strip drops in from, above the window; without it the
        // strip stands where the panel's frame places it.
        std::optional<double> parkedY;
        double seconds = 1;      // every strip move, quintic ease-out
        std::string clearButton; // made a button on each frame, when the frames bring their own
        Mark mark = Mark::PanelArt;
        std::string ring;                   // Mark::Ring: the ring clip
        int openFrame = 2, closedFrame = 1; // Mark::ButtonFrames
    };

    // `grey` is the look of a greyed arrow that cannot be used; it is read each time (the
    // module sets it on its title), so it must outlive the panel, as a module field does.
    DecorPanel(ModuleBase& module, ToolCursor& cursor, Layout layout, const std::optional<ColorMatrix>& grey)
        : m_module(module), m_cursor(cursor), m_layout(std::move(layout)), m_grey(grey) {}
    DecorPanel(ModuleBase&, ToolCursor&, Layout, std::optional<ColorMatrix>&&) = delete;
    // A panel whose arrows hide rather than grey.
    DecorPanel(ModuleBase& module, ToolCursor& cursor, Layout layout)
        : DecorPanel(module, cursor, std::move(layout), kNoGrey) {}

    [[nodiscard]] ClipPtr panel() const;
    [[nodiscard]] ClipPtr strip() const;
    // The category shown (the panel's frame); 1 without a panel.
    [[nodiscard]] int category() const;
    // The item number of an item of the strip or the panel (1..items), or 0 for anything else.
    [[nodiscard]] int itemNumber(const Clip& clip) const;
    // The category of a category button (1..categories), or 0 for anything else.
    [[nodiscard]] int categoryNumber(const Clip& clip) const;
    // Which arrow of the panel `clip` is.
    [[nodiscard]] Arrow arrowOf(const Clip& clip) const;
    // Whether the category shown has a strip to scroll.
    [[nodiscard]] bool scrolls() const;

    // What each frame of the panel runs as it comes to it: its items get ready (pressable,
    // each on its own picture where the layout says so), so does the clear button where the
    // frames bring their own, and the panel starts on its first page with nowhere to scroll
    // back to (the up arrow greyed or hidden).
    void setUp(Clip& panel);
    // Shows `category` and marks it open. Greyed arrows: the strip drops in from above onto
    // its first page and the down arrow works. The same category again is no jump at all, so
    // the panel's set-up does not run again and the up arrow keeps whatever state it had.
    void showCategory(int category);
    // The open category's mark on `category`, the others' off.
    void markOpen(int category) const;
    // Moves the strip as the arrow says; false when it did not move.
    bool scroll(Arrow arrow);
    bool scrollDown() { return scroll(Arrow::Down); }
    bool scrollUp() { return scroll(Arrow::Up); }
    // The strip out of sight, and in onto its first page.
    void park();
    void bringIn();

    // A greyed arrow that cannot be used takes no presses and looks grey.
    void switchButton(const ClipPtr& button, bool on) const;

private:
    void moveStrip(double y) const;
    [[nodiscard]] const std::vector<double>& pages() const; // the category shown's
    [[nodiscard]] int page() const;                         // the page the strip stands on, -1 between pages
    [[nodiscard]] ClipPtr arrow(const std::string& name) const;
    bool scrollGreyed(Arrow arrow);
    bool scrollHidden(Arrow arrow);

    static inline const std::optional<ColorMatrix> kNoGrey;

    ModuleBase& m_module;
    ToolCursor& m_cursor;
    Layout m_layout;
    const std::optional<ColorMatrix>& m_grey;
};

} // namespace dulcora
