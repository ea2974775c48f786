#pragma once
// Press and release rows: what a screen's stage handlers do, as lists matched in order.
//
// PressRows: the clip pressed, by path. Only a clip switched to take presses reports itself
// (its button mode is its enabled flag), so a row acts only on such a clip.
//
//     m_press.add("itemsMc.a2", [this](Clip& a2) { a2.setVisible(false); tool(8); });
//     void downFun(const PointerEvent& e) { m_press.press(e); }
//
// DropRows, drop-on-target: the tool in hand (the tool cursor's frame) against a row's range
// of tool frames; the first row that holds it decides. The first of the row's targets that
// the cursor's hot spot overlaps is hit and gets the drop (`put`); over none of them it is a
// miss, and `miss` puts things back where the drag took them from. Hooks shared by every row
// run first (a sound, the empty hand, the guide); a row may make its miss silent (nothing at
// all happens, the tool stays in hand).
//
//     m_drops.onHit([this] { m.play("fallsound"); tool(1); guide(1); });
//     m_drops.onMiss([this] { tool(1); });
//     m_drops.add({28, 49, {"trayMc"}, [this](const ClipPtr& tray) { ... }, [this] { putBack(); }});
//     void upFun(const PointerEvent&) { m_drops.release(); }
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Stage.hpp"

namespace dulcora {

class ModuleBase;
class ToolCursor;

class PressRows {
public:
    using Act = std::function<void(Clip& pressed)>;

    explicit PressRows(ModuleBase& module) : m_module(module) {}
    void add(std::string path, Act act) { m_rows.push_back({std::move(path), std::move(act)}); }
    // Runs the first row whose clip is the pressed one; false when none did.
    bool press(const PointerEvent& event) const;

private:
    struct Row {
        std::string path;
        Act act;
    };
    ModuleBase& m_module;
    std::vector<Row> m_rows;
};

class DropRows {
public:
    struct Row {
        int fromTool = 0, toTool = 0; // the tool frames the row serves, both included
        std::vector<std::string> targets;
        std::function<void(const ClipPtr& hit)> put;
        std::function<void()> miss;
        bool silentMiss = false; // a miss changes nothing at all
    };
    enum class Outcome { NoRow, Hit, Miss, SilentMiss };

    DropRows(ModuleBase& module, ToolCursor& cursor) : m_module(module), m_cursor(cursor) {}
    void add(Row row) { m_rows.push_back(std::move(row)); }
    void onHit(std::function<void()> fn) { m_onHit = std::move(fn); }
    void onMiss(std::function<void()> fn) { m_onMiss = std::move(fn); }
    // The release of whatever is in hand.
    Outcome release() const;
    // The first target of `targets` the hot spot overlaps, or null.
    [[nodiscard]] ClipPtr hit(const std::vector<std::string>& targets) const;

private:
    ModuleBase& m_module;
    ToolCursor& m_cursor;
    std::vector<Row> m_rows;
    std::function<void()> m_onHit, m_onMiss;
};

} // namespace dulcora
