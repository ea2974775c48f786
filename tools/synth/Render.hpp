#pragma once
// Renders a recipe to samples. Everything here is plain arithmetic on doubles with a fixed
// noise seed, so a recipe always gives the same samples. The choices that keep the sounds
// soft for young ears live here too: band-limited edges, no instant attacks or releases, a
// soft limiter instead of clipping, and loops whose tails wrap round to the start.
#include <cstddef>
#include <vector>

#include "synth/Recipe.hpp"

namespace dulcora::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kMinAttack = 0.002; // seconds; anything shorter clicks
inline constexpr double kMinRelease = 0.005;
inline constexpr double kMinDecay = 0.005;  // only when the sustain is below 1
inline constexpr double kEndFade = 0.005;   // seconds faded out at the end of a one-shot
inline constexpr double kLimiterKnee = 0.8; // the limiter leaves quieter samples untouched
inline constexpr double kLimiterCeiling = 0.97;

/// The sound's length in samples: `length` if given; for a loop the end of its music;
/// otherwise the end of the last release.
[[nodiscard]] std::size_t soundLength(const Recipe& recipe);

/// The finished samples in [-kLimiterCeiling, kLimiterCeiling].
[[nodiscard]] std::vector<double> render(const Recipe& recipe);

/// The limiter's curve: identity below the knee, then a smooth approach to the ceiling.
[[nodiscard]] double softLimit(double x);

} // namespace dulcora::synth
