#pragma once
// The maths of the screen transitions (pixel dissolve, zoom, fly, photo flash, fade), kept
// apart from clips and time: given a transition and how far it has run, say what it does to
// its clip. The result is an overlay the engine lays over the clip's own pose without
// changing it, which is how a clip always ends at its resting pose, and how several
// transitions on one clip at once (a zoom with a photo flash) combine.
//
// An in-transition runs from the effect to rest: at its end the overlay is the identity
// (offset 0, scale 1, alpha 1, no brightening, every dissolve cell shown). An out-transition
// runs from rest to the effect and its end is marked `hidden`: the engine then hides the
// clip and drops the overlay, so the clip is back at its resting pose, invisible.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/motion/Easing.hpp"
#include "engine/render/Geometry.hpp"

namespace dulcora {

enum class TransitionType { PixelDissolve, Zoom, Fly, PhotoFlash, Fade };
enum class TransitionDirection { In, Out };

struct TransitionParams {
    TransitionType type = TransitionType::Fade;
    TransitionDirection dir = TransitionDirection::In;
    double duration = 1; // seconds; the caller turns elapsed time into progress
    Easing easing = Easing::Linear;
    int xSections = 10, ySections = 10; // dissolve cells across and down, each kept in 1..256
    int startPoint = 5;                 // fly: 1 top-left … 5 centre … 9 bottom-right; others count as 5
    std::uint32_t seed = 0;             // dissolve: the order in which the cells come and go
};

struct TransitionOverlay {
    double dx = 0, dy = 0;         // stage units added to the clip's position
    double scaleX = 1, scaleY = 1; // multiply the clip's scale, about its registration point
    double alpha = 1;              // multiplies the clip's alpha
    double brighten = 0;           // 0..255 added to red, green and blue
    bool hidden = false;           // an out-transition has ended
    // Pixel dissolve: the clip's resting stage bounds cut into `across` × `down` cells;
    // shownCells[row * across + column] is 1 for a drawn cell. across 0 means no dissolve.
    int across = 0, down = 0;
    std::vector<std::uint8_t> shownCells;
};

// Largest dissolve grid side transitionAt builds; more sections than this are taken as this.
inline constexpr int kMaxDissolveSections = 256;

// The overlay of `params` at linear progress `t01` (clamped to [0, 1]); the transition's
// easing is applied here, so callers pass elapsed / duration. `clipStageBounds` is the clip's
// resting bounds on the stage; `registration` its registration point on the stage, which a
// fly from a centre row or column lines up with the stage's middle (the bounds' centre when
// not given). Eased progress past the ends (elastic curves) carries through to offsets and
// scales, which overshoot as intended, but alpha stays in [0, 1], brightening in [0, 255],
// scales at 0 or more and the dissolve count within the grid. Pure.
[[nodiscard]] TransitionOverlay transitionAt(const TransitionParams& params, double t01, const Rect& clipStageBounds,
                                             double stageW = 800, double stageH = 600,
                                             std::optional<Point> registration = std::nullopt);

// Two overlays on one clip as one: offsets add, scales and alphas multiply, brightening adds
// up to 255, `hidden` if either is, and a cell is shown only where both dissolves show it.
// Dissolves on different grids meet on the grid whose cells both divide (up to 1024 a side;
// past that the finer of the two, sampled at cell centres). Both dissolves are taken to cut
// the same bounds. Pure.
[[nodiscard]] TransitionOverlay compose(const TransitionOverlay& a, const TransitionOverlay& b);

} // namespace dulcora
