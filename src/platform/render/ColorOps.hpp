#pragma once
// The exact colour step shared by the software rasteriser and the window's pre-processed
// textures: colour matrix on the straight colour, then the colour transform, each clamped,
// then premultiplied. A pixel with no paint stays empty, whatever the offsets say.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/render/Geometry.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dulcora {

class ColorShader {
public:
    ColorShader() = default;
    ColorShader(const ColorMatrix* matrix, const ColorTransform& c) : m_hasMatrix(matrix != nullptr) {
        if (matrix) {
            for (std::size_t i = 0; i < 20; ++i) m_m[i] = static_cast<float>(matrix->m[i]);
            // Column j of the 4x5 matrix is what input channel j adds to each output.
            for (std::size_t j = 0; j < 5; ++j)
                for (std::size_t i = 0; i < 4; ++i) m_cols[j * 4 + i] = m_m[i * 5 + j];
        }
        m_mul = {static_cast<float>(c.rm), static_cast<float>(c.gm), static_cast<float>(c.bm),
                 static_cast<float>(c.am)};
        m_off = {static_cast<float>(c.ra), static_cast<float>(c.ga), static_cast<float>(c.ba),
                 static_cast<float>(c.aa)};
    }

    // Straight r, g, b, a in 0..255 to a premultiplied little-endian RGBA word.
    [[nodiscard]] std::uint32_t shade(float r, float g, float b, float a) const {
#if defined(__SSE2__)
        return shadeSse2(r, g, b, a);
#else
        return shadeScalar(r, g, b, a);
#endif
    }

    [[nodiscard]] std::uint32_t shadeScalar(float r, float g, float b, float a) const {
        if (a <= 0) return 0;
        if (m_hasMatrix) {
            float r2 = row(0, r, g, b, a), g2 = row(5, r, g, b, a), b2 = row(10, r, g, b, a), a2 = row(15, r, g, b, a);
            r = r2, g = g2, b = b2, a = a2;
        }
        a = clamp255(a * m_mul[3] + m_off[3]);
        if (a <= 0) return 0;
        float k = a / 255.0f;
        // The channels are clamped to 0..255, where adding 0.5 and truncating rounds right, and
        // it is the rounding the SSE2 path does: lround would part from it in the last bit.
        // NOLINTBEGIN(bugprone-incorrect-roundings)
        auto ch = [&](float v, int i) {
            return static_cast<std::uint32_t>(clamp255(v * m_mul[i] + m_off[i]) * k + 0.5f);
        };
        return ch(r, 0) | (ch(g, 1) << 8) | (ch(b, 2) << 16) | (static_cast<std::uint32_t>(a + 0.5f) << 24);
        // NOLINTEND(bugprone-incorrect-roundings)
    }

#if defined(__SSE2__)
    // The same steps with the four channels side by side.
    [[nodiscard]] std::uint32_t shadeSse2(float r, float g, float b, float a) const {
        if (a <= 0) return 0;
        const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
        __m128 v = _mm_setr_ps(r, g, b, a);
        if (m_hasMatrix) {
            __m128 out = _mm_loadu_ps(&m_cols[16]);
            out = _mm_add_ps(out, _mm_mul_ps(_mm_loadu_ps(&m_cols[0]), _mm_set1_ps(r)));
            out = _mm_add_ps(out, _mm_mul_ps(_mm_loadu_ps(&m_cols[4]), _mm_set1_ps(g)));
            out = _mm_add_ps(out, _mm_mul_ps(_mm_loadu_ps(&m_cols[8]), _mm_set1_ps(b)));
            out = _mm_add_ps(out, _mm_mul_ps(_mm_loadu_ps(&m_cols[12]), _mm_set1_ps(a)));
            v = _mm_min_ps(_mm_max_ps(out, zero), top);
        }
        v = _mm_add_ps(_mm_mul_ps(v, _mm_loadu_ps(m_mul.data())), _mm_loadu_ps(m_off.data()));
        v = _mm_min_ps(_mm_max_ps(v, zero), top);
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        if (lanes[3] <= 0) return 0;
        // Colour times alpha / 255; alpha itself times 1.
        __m128 k = _mm_setr_ps(lanes[3] / 255.0f, lanes[3] / 255.0f, lanes[3] / 255.0f, 1.0f);
        __m128i q = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, k), _mm_set1_ps(0.5f)));
        q = _mm_packs_epi32(q, q);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q, q)));
    }
#endif

private:
    static float clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }
    [[nodiscard]] float row(int i, float r, float g, float b, float a) const {
        return clamp255(m_m[i] * r + m_m[i + 1] * g + m_m[i + 2] * b + m_m[i + 3] * a + m_m[i + 4]);
    }

    bool m_hasMatrix = false;
    std::array<float, 20> m_m{};
    std::array<float, 20> m_cols{};
    std::array<float, 4> m_mul{1, 1, 1, 1}, m_off{0, 0, 0, 0};
};

} // namespace dulcora
