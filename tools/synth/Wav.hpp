#pragma once
// The runtime plays plain PCM WAV files: 44.1 kHz, 16-bit, mono.
#include <cstdint>
#include <vector>

namespace dulcora::synth {

/// A complete WAV file for samples in [-1, 1] (values outside are clamped).
[[nodiscard]] std::vector<std::uint8_t> encodeWav(const std::vector<double>& samples, int sampleRate);

} // namespace dulcora::synth
