#pragma once
// The exact colour step shared by the software rasteriser and the window's pre-processed
// textures: colour matrix on the straight colour, then the colour transform, each clamped,
// then premultiplied. A pixel with no paint stays empty, whatever the offsets say.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/render/Geometry.hpp"

namespace dulcora::colorops {

inline float clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

// Straight r, g, b, a in 0..255 to a premultiplied little-endian RGBA word.
inline std::uint32_t shadeStraight(float r, float g, float b, float a, const ColorMatrix* matrix,
                                   const ColorTransform& c) {
    if (a <= 0) return 0;
    if (matrix) {
        const auto& m = matrix->m;
        auto row = [&](int i) {
            return clamp255(static_cast<float>(m[i] * r + m[i + 1] * g + m[i + 2] * b + m[i + 3] * a + m[i + 4]));
        };
        float r2 = row(0), g2 = row(5), b2 = row(10), a2 = row(15);
        r = r2, g = g2, b = b2, a = a2;
    }
    a = clamp255(static_cast<float>(a * c.am + c.aa));
    if (a <= 0) return 0;
    float k = a / 255.0f;
    auto ch = [&](float v, double mul, double off) {
        return static_cast<std::uint32_t>(clamp255(static_cast<float>(v * mul + off)) * k + 0.5f);
    };
    return ch(r, c.rm, c.ra) | (ch(g, c.gm, c.ga) << 8) | (ch(b, c.bm, c.ba) << 16) |
           (static_cast<std::uint32_t>(a + 0.5f) << 24);
}

} // namespace dulcora::colorops
