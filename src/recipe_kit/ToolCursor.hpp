#pragma once
// The tool cursor `dragMc` and the hover feedback of a recipe module. `dragMc` follows the
// pointer with its registration point on it; its frame is the tool held (1: none) and its
// child `hitMc` is the hot spot every drop test uses. Where the module's table says so, the
// system pointer hides while a tool is held, and the tool steps aside (pointer shown, tool
// hidden) while its hot spot is over the menu button or a sound toggle. Hover feedback
// (`itemOverFun` / `outFun`) adds the module's growth to a control's scale on roll-over and
// takes it off again on pointer-out, with the module's hover sound.
#include <memory>
#include <string>

#include "recipe_kit/KitTables.hpp"
#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

class SoundBank;

class ToolCursor : public std::enable_shared_from_this<ToolCursor> {
public:
    ToolCursor(ModuleBase& module, SoundBank& bank, const kit::CursorTable& table);
    // The cursor keeps the table: a temporary one would be gone before the first move.
    ToolCursor(ModuleBase& module, SoundBank& bank, kit::CursorTable&& table) = delete;
    ToolCursor(const ToolCursor&) = delete;
    ToolCursor& operator=(const ToolCursor&) = delete;

    // The main clip's `dragMc`, or null.
    [[nodiscard]] ClipPtr dragMc() const;
    // `dragMc`'s hot spot `hitMc`, or null.
    [[nodiscard]] ClipPtr hitMc() const;

    // Makes `dragMc` follow the pointer; starting again while it follows changes nothing.
    void startFollowing();
    // Shows tool frame `frame` (a pick-up); hides the system pointer where the module does.
    void pickUp(int frame);
    // Shows frame 1, no tool (a drop, a tool used up or put back); shows the system pointer
    // again where the module hides it.
    void drop();
    [[nodiscard]] bool holding() const;

    // The hiding test over the controls: on the screens and tool frames of the table, hides
    // the tool and shows the pointer while `hitMc` overlaps a listed control, and the other
    // way round otherwise. Elsewhere it changes nothing. Screens with move handlers of their
    // own call it at their end.
    void hideOverControls();
    // Registers `mmove_Fun` (the hiding test) for pointer moves on the stage, for a module
    // whose screens have no move handlers of their own; it stays for the whole module.
    void registerMoveTest();
    void mmove_Fun(const PointerEvent& event);

    // Gives `control` hover feedback on roll-over (and pointer-over where the table says).
    void hover(const ClipPtr& control);
    // Takes the hover feedback off `control` again.
    void unhover(const ClipPtr& control);
    // Enabling as the recipes do it: hand pointer (the handlers' enabled flag), presses on
    // any part reporting the clip itself, hover feedback. Disabling turns the hand off and
    // takes the hover feedback away.
    void enable(const ClipPtr& control);
    void disable(const ClipPtr& control);
    // The hover handlers; `itemOverFun` registers `outFun` on the stage for the next
    // pointer-out. Public for the driver and tests.
    void itemOverFun(const ClipPtr& control);
    void outFun(const PointerEvent& event);
    // The control that got hover feedback last, or null.
    [[nodiscard]] ClipPtr overMc() const { return m_overMc.lock(); }

private:
    ModuleBase& m_module;
    SoundBank& m_bank;
    const kit::CursorTable& m_table;
    ClipWeak m_overMc;
};

} // namespace dulcora
