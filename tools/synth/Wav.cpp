/*
 * Packs samples into a mono 16-bit PCM WAV in memory: a 44-byte header followed by the data, with
 * every number written through the little-endian put16 and put32.
 */
#include "synth/Wav.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace dulcora::synth {

namespace {

void put(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// Low byte first, as RIFF expects: 0x1234 goes out as 34 then 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<double>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
    put32(out, 36 + dataBytes);
    put(out, "WAVE");
    put(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);  // bytes per frame
    put16(out, 16); // bits per sample
    put(out, "data");
    put32(out, dataBytes);
    for (double s : samples) {
        // Clamping first keeps the result within int16: 1.0 becomes 32767 and -1.0 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

} // namespace dulcora::synth
