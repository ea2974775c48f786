#pragma once
// Easing curves shared by tweens, timeline motion between keys and screen transitions.
// Each maps linear progress t in [0, 1] to eased progress, starting exactly at 0 and ending
// exactly at 1, so anything driven by a curve lands on its target value. These are the
// classic Penner curves the game's animations were tuned with; elastic curves overshoot
// (below 0 for ease-in, above 1 for ease-out) and bounce curves touch 1 and fall back.
#include <optional>
#include <string_view>

namespace dulcora {

enum class Easing {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// Eased progress of `t`. t at or below 0 (and NaN) gives exactly 0, t at or above 1 exactly 1.
// Pure; safe to call from anywhere.
[[nodiscard]] double ease(Easing easing, double t);

// The curve named as the art files and tools write it ("linear", "quadIn", "bounceInOut"…);
// names are case-sensitive. Nothing for an unknown name, so callers can report it.
[[nodiscard]] std::optional<Easing> easingFromName(std::string_view name);

// The name easingFromName accepts for `easing`; empty for a value outside the enumeration.
[[nodiscard]] std::string_view easingName(Easing easing);

} // namespace dulcora
