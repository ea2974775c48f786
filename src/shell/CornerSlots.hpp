#pragma once
// Where the controls that every screen shares stand, for the shell and every recipe alike: the
// same job in the same corner on every screen. Stage units, the controls' centres.
#include "engine/render/Geometry.hpp"

namespace dulcora::corner {

// The toggle that governs every sound (the shell's mute, recipe 3's single toggle), or the
// effects where music has its own toggle, which then stands beside it.
inline constexpr Point kSound{40, 40};
inline constexpr Point kMusic{118, 40};
// A recipe's way back to its own hub, left of the menu button.
inline constexpr Point kHub{682, 40};
// The menu button that opens the pause dialog.
inline constexpr Point kMenu{760, 40};

} // namespace dulcora::corner
