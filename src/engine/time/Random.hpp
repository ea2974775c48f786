#pragma once
// Uniform random numbers in [0, 1) from a seed, so a driver run with --seed replays exactly.
#include <cstdint>

namespace dulcora {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed) { m_state = seed ? seed : 0x9E3779B97F4A7C15ull; }
    // splitmix64: small, fast and good enough for games.
    [[nodiscard]] double next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::uint64_t m_state = 1;
};

} // namespace dulcora
