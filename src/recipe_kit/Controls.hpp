#pragma once
// The controls every screen shares, in one place for the shell and the three recipes: the
// corner slots of the menu button, a recipe's hub button and the sound toggles, and the
// finished-cake screen's three buttons. The art (tools/kitart) draws them once and places
// them at these points; a screen whose entry moves its controls calls `placeCorners`,
// so a child finds the same job in the same corner everywhere.
#include "engine/render/Geometry.hpp"
#include "recipe_kit/KitTables.hpp"
#include "shell/CornerSlots.hpp"

namespace dulcora {

class ModuleBase;

namespace kit {

// The corners are the shell's (CornerSlots.hpp), so a recipe's controls stand where the menu's do.
inline constexpr Point kSoundSlot = corner::kSound;
inline constexpr Point kMusicSlot = corner::kMusic;
inline constexpr Point kHubSlot = corner::kHub;
inline constexpr Point kMenuSlot = corner::kMenu;
// The finished-cake buttons, one column at the right edge in the order again, save, print;
// the saved tick stands on the save button.
inline constexpr Point kReplaySlot{720, 225};
inline constexpr Point kSaveSlot{720, 345};
inline constexpr Point kPrintSlot{720, 465};
// Every control at least this wide and high, so a small finger hits it.
inline constexpr double kMinControlSize = 64;

// The instance name of the finished screen's saved tick.
inline constexpr const char* kSavedTick = "savedMc";

} // namespace kit

// Puts `newmenu` and the module's sound toggles (by its toggle style) into their corner slots;
// absent clips are skipped. Hub buttons are placed by the art only, as no screen moves them.
void placeCorners(ModuleBase& module, kit::ToggleStyle toggles);

} // namespace dulcora
