#include "platform/render/SoftwareRenderer.hpp"

#include "platform/render/ColorOps.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dulcora {

// The masks and shifts below take red from the lowest byte and alpha from the highest, which holds
// only in this byte order.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian RGBA words");

namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;

// Picks bytes 0 and 2 of a word and leaves an empty byte above each, so one 32-bit multiply can
// work on two channels.
constexpr u32 kRB = 0x00FF00FFu;

// Copying the bytes avoids the alignment and aliasing rules a cast to u32* would have to meet.
u32 load(const std::uint8_t* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}
void store(std::uint8_t* p, u32 v) { std::memcpy(p, &v, 4); }

// `count` pixels of `v` from `p`: one, then copies of what is filled, doubling, so the clear
// of a frame runs at the speed of memcpy rather than a store a pixel.
void fill(std::uint8_t* p, std::size_t count, u32 v) {
    if (count == 0) return;
    store(p, v);
    const std::size_t bytes = count * 4;
    for (std::size_t done = 4; done < bytes; done *= 2) std::memcpy(p + done, p, std::min(done, bytes - done));
}

// Straight to premultiplied, two channels per multiply.
u32 premultiply(u32 p) {
    u32 a = p >> 24;
    if (a == 255) return p;
    // Rounded division by 255 without a divide: add 128, add the sum's own high byte, shift by 8.
    // Channel 200 at alpha 128 gives 25600 + 128 = 25728, plus 100 is 25828, and >> 8 leaves 100
    // (200 * 128 / 255 is 100.4).
    u32 rb = (p & kRB) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    u32 g = ((p >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8) | (a << 24);
}

// a + (b - a) * f / 256 per channel, f in 0..256; never carries between channels.
[[gnu::always_inline]] inline u32 lerp(u32 a, u32 b, u32 f) {
    // The weights add up to 256, so a channel's sum is at most 255 * 256 = 65280 and stays within
    // its 16 bits. Green and alpha are shifted down before the multiply and land in their own
    // bytes again, so they need a mask but no shift back.
    u32 nf = 256 - f;
    u32 rb = (((a & kRB) * nf + (b & kRB) * f) >> 8) & kRB;
    u32 ag = (((a >> 8) & kRB) * nf + ((b >> 8) & kRB) * f) & ~kRB;
    return rb | ag;
}

// Each channel times k/256, k in 0..256.
[[gnu::always_inline]] inline u32 scale(u32 p, u32 k) {
    // Truncates rather than rounds: 255 with k = 128 gives 127. k = 256 returns the pixel
    // unchanged.
    u32 rb = (((p & kRB) * k) >> 8) & kRB;
    u32 ag = (((p >> 8) & kRB) * k) & ~kRB;
    return rb | ag;
}

// Premultiplied source over premultiplied destination.
[[gnu::always_inline]] inline void blendOver(std::uint8_t* dst, u32 s) {
    // Expects no colour channel of s above its alpha. The destination's share is then at most 255
    // - sa, so the final addition cannot carry into the neighbouring channel.
    u32 sa = s >> 24;
    if (sa == 255) {
        store(dst, s);
        return;
    }
    if (sa == 0) return;
    u32 d = load(dst);
    u32 ia = 255 - sa;
    u32 rb = (d & kRB) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    u32 ag = ((d >> 8) & kRB) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & kRB)) & ~kRB;
    store(dst, s + (rb | ag));
}

// The colour work of an item, from none at all to the full ColorShader. It is a template argument
// of the span loops, so they carry no per-pixel branch on it.
enum class Mode { Identity, Uniform, PerChannel, General };

// Everything one item's span loop needs, fixed for the item.
struct Job {
    const std::uint8_t* sheet; // first pixel of the drawing's rectangle
    int stride;                // sheet row length in bytes
    int sw, sh;
    u32 k;              // Uniform: alpha factor, 0..256
    int kr, kg, kb, ka; // PerChannel: factors in 1/256, may exceed 256
    ColorShader shader; // General
    // Null when the item is drawn without a mask.
    const DissolveMask* dissolve;
    // Lets spanLoop use the SSE2 loop where it is built in.
    bool vector;
};

// Per row: where the span starts in sheet and dissolve-cell space (16.16), and its step.
struct Row {
    std::uint8_t* dst;
    int count;
    // u and v lie half a texel before the mapped centre, so the whole part names the upper-left
    // tap and the fraction weighs its neighbours.
    i64 u, v, du, dv;
    i64 cu, cv, dcu, dcv;
};

// The four taps' bilinear blend, premultiplied; 0 when all four are empty.
[[gnu::always_inline]] inline u32 filter(u32 p00, u32 p01, u32 p10, u32 p11, i64 u, i64 v) {
    if (((p00 | p01 | p10 | p11) >> 24) == 0) return 0;
    // With all four alphas at 255 premultiplying would change nothing; ANDing the words tests that
    // in one go.
    if ((p00 & p01 & p10 & p11) >> 24 != 0xFF) {
        p00 = premultiply(p00);
        p01 = premultiply(p01);
        p10 = premultiply(p10);
        p11 = premultiply(p11);
    }
    // The upper 8 of the 16 fraction bits become the weight: position 2.25 is 0x24000 and gives
    // 64.
    u32 fx = static_cast<u32>((u >> 8) & 0xFF), fy = static_cast<u32>((v >> 8) & 0xFF);
    return lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy);
}

// Near the rectangle's edge the taps are held inside it.
[[gnu::always_inline]] inline u32 sampleClamped(const Job& j, i64 u, i64 v) {
    // The shift rounds down, so u = -0.5 gives columns -1 and 0. Both are held at column 0, and
    // the edge texel keeps its full value.
    i64 ui = u >> 16, vi = v >> 16;
    int x0 = static_cast<int>(std::clamp<i64>(ui, 0, j.sw - 1));
    int x1 = static_cast<int>(std::clamp<i64>(ui + 1, 0, j.sw - 1));
    int y0 = static_cast<int>(std::clamp<i64>(vi, 0, j.sh - 1));
    int y1 = static_cast<int>(std::clamp<i64>(vi + 1, 0, j.sh - 1));
    const std::uint8_t* r0 = j.sheet + static_cast<std::ptrdiff_t>(y0) * j.stride;
    const std::uint8_t* r1 = j.sheet + static_cast<std::ptrdiff_t>(y1) * j.stride;
    const std::ptrdiff_t c0 = x0 * std::ptrdiff_t{4}, c1 = x1 * std::ptrdiff_t{4};
    return filter(load(r0 + c0), load(r0 + c1), load(r1 + c0), load(r1 + c1), u, v);
}

// Inside, all four taps are known to be in the rectangle.
[[gnu::always_inline]] inline u32 sampleInterior(const Job& j, i64 u, i64 v) {
    // Does no bounds check: the position must come from the run interiorRun found, where the next
    // column and the next row exist.
    const std::uint8_t* p = j.sheet + static_cast<std::ptrdiff_t>(v >> 16) * j.stride + (u >> 16) * 4;
    return filter(load(p), load(p + 4), load(p + j.stride), load(p + j.stride + 4), u, v);
}

u32 perChannel(const Job& j, u32 p) {
    // Factors may exceed 256, so alpha is capped at 255 first and each colour at the new alpha,
    // which keeps the pixel premultiplied as blendOver needs it. Alpha 100 with ka = 512 becomes
    // 200.
    int a = std::min(255, static_cast<int>((p >> 24) * j.ka >> 8));
    int r = std::min(a, static_cast<int>((p & 0xFF) * j.kr >> 8));
    int g = std::min(a, static_cast<int>(((p >> 8) & 0xFF) * j.kg >> 8));
    int b = std::min(a, static_cast<int>(((p >> 16) & 0xFF) * j.kb >> 8));
    return static_cast<u32>(r | (g << 8) | (b << 16) | (a << 24));
}

// 255 / alpha, so the exact path never divides per pixel.
const std::array<float, 256> kUnpremultiply = [] {
    // Entry 0 stays 0; general returns before it would look that entry up.
    std::array<float, 256> t{};
    for (int a = 1; a < 256; ++a) t[static_cast<std::size_t>(a)] = 255.0f / static_cast<float>(a);
    return t;
}();

// The exact colour step on a filtered, premultiplied pixel.
[[gnu::always_inline]] inline u32 general(const Job& j, u32 p) {
    // The shader takes straight colour, so the premultiply is undone first; what comes back is
    // premultiplied again.
    u32 a8 = p >> 24;
    if (a8 == 0) return 0;
    float inv = kUnpremultiply[a8];
    return j.shader.shade(static_cast<float>(p & 0xFF) * inv, static_cast<float>((p >> 8) & 0xFF) * inv,
                          static_cast<float>((p >> 16) & 0xFF) * inv, static_cast<float>(a8));
}

[[gnu::always_inline]] inline bool cellShown(const Job& j, i64 cu, i64 cv) {
    const DissolveMask& m = *j.dissolve;
    // A position outside the mask's area takes the nearest border cell instead of counting as
    // hidden.
    i64 col = std::clamp<i64>(cu >> 16, 0, m.across - 1);
    i64 row = std::clamp<i64>(cv >> 16, 0, m.down - 1);
    return m.shown[static_cast<std::size_t>(row * m.across + col)] != 0;
}

// Moves r along as it paints, so a following call carries on at the next pixel. Interior may be
// true only for pixels inside the run interiorRun returned.
template <Mode M, bool Dissolve, bool Interior>
[[gnu::always_inline]] inline void runPixels(const Job& j, Row& r, int n) {
    for (int i = 0; i < n; ++i, r.dst += 4, r.u += r.du, r.v += r.dv) {
        if constexpr (Dissolve) {
            bool shown = cellShown(j, r.cu, r.cv);
            // The cell position has to step before the skip, or the mask would lag behind the
            // picture after each hidden pixel.
            r.cu += r.dcu;
            r.cv += r.dcv;
            if (!shown) continue;
        }
        u32 p = Interior ? sampleInterior(j, r.u, r.v) : sampleClamped(j, r.u, r.v);
        if (p == 0) continue;
        if constexpr (M == Mode::Uniform) p = scale(p, j.k);
        else if constexpr (M == Mode::PerChannel) p = perChannel(j, p);
        else if constexpr (M == Mode::General) p = general(j, p);
        blendOver(r.dst, p);
    }
}

// The pixels [a, b) of a row whose taps all lie inside the rectangle, found from the
// straight-line estimate and then checked at both ends in the same fixed-point steps the
// loop takes (the taps move monotonically, so the ends decide for the whole run).
std::pair<int, int> interiorRun(const Job& j, const Row& r) {
    auto inside = [&](int i) {
        // The second tap is one further on, hence size - 2: with sw = 10 the last usable column is
        // 8, read together with 9.
        i64 ui = (r.u + r.du * i) >> 16, vi = (r.v + r.dv * i) >> 16;
        return ui >= 0 && vi >= 0 && ui <= j.sw - 2 && vi <= j.sh - 2;
    };
    double lo = 0, hi = r.count;
    auto narrow = [&](i64 start, i64 step, int size) {
        // Positions below this limit have a whole part of at most size - 2, the bound that
        // inside() tests.
        double limit = (size - 1) * 65536.0;
        const double from = static_cast<double>(start), by = static_cast<double>(step);
        // A coordinate that does not change along the row either leaves the run as it is or
        // empties it.
        if (step == 0) {
            if (start < 0 || from >= limit) hi = lo;
            return;
        }
        // t1 is where the coordinate reaches 0 and t2 where it reaches the limit; a negative step
        // meets them the other way round. A start of -1.5 with step 1 gives t1 = 1.5, so pixel 2,
        // at 0.5, is the first one inside.
        double t1 = -from / by, t2 = (limit - from) / by;
        if (step < 0) std::swap(t1, t2);
        lo = std::max(lo, std::ceil(t1));
        hi = std::min(hi, std::ceil(t2));
    };
    narrow(r.u, r.du, j.sw);
    narrow(r.v, r.dv, j.sh);
    lo = std::clamp(lo, 0.0, static_cast<double>(r.count));
    // Holding hi at or above lo turns a row without interior into an empty run, and spanLoop then
    // paints it with clamped taps alone.
    hi = std::clamp(hi, lo, static_cast<double>(r.count));
    int a = static_cast<int>(lo), b = static_cast<int>(hi);
    while (a < b && !inside(a)) ++a;
    while (b > a && !inside(b - 1)) --b;
    return {a, b};
}

#if defined(__SSE2__)
// Two pixels at a time with the channels in 16-bit lanes; the same arithmetic as the
// scalar path, bit for bit, so a row may mix the two.
struct Sse2 {
    static __m128i load64(const std::uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    // Copies lane 3 of each pixel, its alpha, over all four of that pixel's lanes.
    static __m128i alphas(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
    // Rounds like the scalar premultiply. Products reach 65025, and with 128 and then 254 added
    // they make 65407, which still fits an unsigned 16-bit lane.
    static __m128i div255(__m128i t) {
        t = _mm_add_epi16(t, _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    }
    static __m128i premultiply(__m128i x) {
        // The alpha lane is multiplied by 255, which div255 takes out again, so one multiply
        // scales the colours and keeps the alpha.
        const __m128i keepRgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        __m128i a = _mm_or_si128(_mm_and_si128(alphas(x), keepRgb), alpha255);
        return div255(_mm_mullo_epi16(x, a));
    }
    static __m128i lerp(__m128i a, __m128i b, __m128i f) {
        __m128i nf = _mm_sub_epi16(_mm_set1_epi16(256), f);
        // Sums reach 65280, too much for a signed lane but not for an unsigned one, so the shift
        // must be the logical one.
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, nf), _mm_mullo_epi16(b, f)), 8);
    }
    // [wA x4, wB x4] in 16-bit lanes.
    static __m128i weights(u32 wa, u32 wb) {
        // The lanes go from wa wb to wa wa wb wb, and then to four of each.
        __m128i w = _mm_cvtsi32_si128(static_cast<int>(wa | (wb << 16)));
        w = _mm_unpacklo_epi16(w, w);
        return _mm_unpacklo_epi32(w, w);
    }
};

// Whether the colour step of mode M can run in 16-bit lanes.
template <Mode M>
bool vectorFriendly(const Job& j) {
    // The multiply keeps only the low 16 bits, so a product such as 255 * 512 would wrap; larger
    // factors stay on the scalar path.
    if constexpr (M == Mode::PerChannel) return j.kr <= 256 && j.kg <= 256 && j.kb <= 256 && j.ka <= 256;
    else return true;
}

// `Straight`: the row runs along the sheet's rows (no rotation) in whole-texel steps, so
// the tap row and both weights hold for the whole run.
template <Mode M, bool Straight>
void runInteriorSse2(const Job& j, Row& r, int n) {
    // r must already stand on the first interior pixel, and it leaves n pixels further on, as with
    // runPixels.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i k = _mm_set1_epi16(static_cast<short>(j.k));
    if constexpr (M == Mode::PerChannel)
        k = _mm_set_epi16(static_cast<short>(j.ka), static_cast<short>(j.kb), static_cast<short>(j.kg),
                          static_cast<short>(j.kr), static_cast<short>(j.ka), static_cast<short>(j.kb),
                          static_cast<short>(j.kg), static_cast<short>(j.kr));
    const std::uint8_t* row = j.sheet + static_cast<std::ptrdiff_t>(r.v >> 16) * j.stride;
    __m128i fixedFx = Sse2::weights(static_cast<u32>((r.u >> 8) & 0xFF), static_cast<u32>((r.u >> 8) & 0xFF));
    __m128i fixedFy = Sse2::weights(static_cast<u32>((r.v >> 8) & 0xFF), static_cast<u32>((r.v >> 8) & 0xFF));
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        i64 ua = r.u, va = r.v, ub = r.u + r.du, vb = r.v + r.dv;
        std::uint8_t* dst = r.dst;
        // Moved on before the `continue`s below, so that a skipped pair still advances the row;
        // the rest of the step uses the copies.
        r.u += 2 * r.du, r.v += 2 * r.dv, r.dst += 8;
        const std::uint8_t* pa;
        const std::uint8_t* pb;
        if constexpr (Straight) {
            pa = row + (ua >> 16) * 4;
            pb = row + (ub >> 16) * 4;
        } else {
            pa = j.sheet + static_cast<std::ptrdiff_t>(va >> 16) * j.stride + (ua >> 16) * 4;
            pb = j.sheet + static_cast<std::ptrdiff_t>(vb >> 16) * j.stride + (ub >> 16) * 4;
        }
        // Each 8-byte load takes a texel and its right neighbour.
        __m128i top = _mm_unpacklo_epi64(Sse2::load64(pa), Sse2::load64(pb)); // A00 A01 B00 B01
        __m128i bot = _mm_unpacklo_epi64(Sse2::load64(pa + j.stride), Sse2::load64(pb + j.stride));
        __m128i any = _mm_and_si128(_mm_or_si128(top, bot), alphaBits);
        // All eight taps have zero alpha, the case in which filter returns 0.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF) continue;
        __m128i all = _mm_and_si128(_mm_and_si128(top, bot), alphaBits);
        bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(all, alphaBits)) == 0xFFFF;
        // Puts the left taps of both pixels in one half and the right taps in the other, so one
        // lerp along x serves the pair.
        top = _mm_shuffle_epi32(top, _MM_SHUFFLE(3, 1, 2, 0)); // A00 B00 A01 B01
        bot = _mm_shuffle_epi32(bot, _MM_SHUFFLE(3, 1, 2, 0));
        __m128i l0 = _mm_unpacklo_epi8(top, zero), r0 = _mm_unpackhi_epi8(top, zero);
        __m128i l1 = _mm_unpacklo_epi8(bot, zero), r1 = _mm_unpackhi_epi8(bot, zero);
        if (!opaque) {
            l0 = Sse2::premultiply(l0), r0 = Sse2::premultiply(r0);
            l1 = Sse2::premultiply(l1), r1 = Sse2::premultiply(r1);
        }
        __m128i fx = fixedFx, fy = fixedFy;
        if constexpr (!Straight) {
            fx = Sse2::weights(static_cast<u32>((ua >> 8) & 0xFF), static_cast<u32>((ub >> 8) & 0xFF));
            fy = Sse2::weights(static_cast<u32>((va >> 8) & 0xFF), static_cast<u32>((vb >> 8) & 0xFF));
        }
        __m128i px = Sse2::lerp(Sse2::lerp(l0, r0, fx), Sse2::lerp(l1, r1, fx), fy);
        if constexpr (M == Mode::General) { // exact colour work per pixel on the filtered pair
            __m128i packed = _mm_packus_epi16(px, px);
            u32 p0 = static_cast<u32>(_mm_cvtsi128_si32(packed));
            u32 p1 = static_cast<u32>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
            if (p0) blendOver(dst, general(j, p0));
            if (p1) blendOver(dst + 4, general(j, p1));
            continue;
        }
        if constexpr (M == Mode::Uniform || M == Mode::PerChannel) px = _mm_srli_epi16(_mm_mullo_epi16(px, k), 8);
        // A signed minimum is enough, since no lane exceeds 255 after the shift.
        if constexpr (M == Mode::PerChannel) px = _mm_min_epi16(px, Sse2::alphas(px)); // colour never above alpha
        if constexpr (M == Mode::Identity) {
            if (opaque) { // covers the destination: no need to read it
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(px, px));
                continue;
            }
        }
        __m128i d = _mm_unpacklo_epi8(Sse2::load64(dst), zero);
        // Needs no test per pixel: alpha 0 keeps the destination as it is and alpha 255 replaces
        // it, even when a pair mixes the two.
        __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), Sse2::alphas(px));
        __m128i out = _mm_add_epi16(px, Sse2::div255(_mm_mullo_epi16(d, ia)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(out, out));
    }
    // An odd n leaves one pixel for the scalar loop.
    runPixels<M, false, true>(j, r, n - i);
}
#endif

template <Mode M, bool Dissolve>
void spanLoop(const Job& j, Row r) {
    // The row is painted in three stretches: clamped taps up to a, unchecked taps from a to b,
    // clamped taps again to the end. The calls share one r that moves along with them, so their
    // order matters.
    auto [a, b] = interiorRun(j, r);
    runPixels<M, Dissolve, false>(j, r, a);
#if defined(__SSE2__)
    // True for an unscaled, unrotated drawing, for example, where du is exactly 65536.
    bool straight = r.dv == 0 && (r.du & 0xFFFF) == 0;
    // The SSE2 loop has no test for hidden cells, so masked items take the scalar one.
    if (!Dissolve && j.vector && vectorFriendly<M>(j)) {
        if (straight) runInteriorSse2<M, true>(j, r, b - a);
        else runInteriorSse2<M, false>(j, r, b - a);
    } else {
        runPixels<M, Dissolve, true>(j, r, b - a);
    }
#else
    runPixels<M, Dissolve, true>(j, r, b - a);
#endif
    runPixels<M, Dissolve, false>(j, r, r.count - b);
}

using SpanFn = void (*)(const Job&, Row);

SpanFn pickSpan(Mode m, bool dissolve) {
    switch (m) {
    case Mode::Identity: return dissolve ? spanLoop<Mode::Identity, true> : spanLoop<Mode::Identity, false>;
    case Mode::Uniform: return dissolve ? spanLoop<Mode::Uniform, true> : spanLoop<Mode::Uniform, false>;
    case Mode::PerChannel: return dissolve ? spanLoop<Mode::PerChannel, true> : spanLoop<Mode::PerChannel, false>;
    case Mode::General: break;
    }
    return dissolve ? spanLoop<Mode::General, true> : spanLoop<Mode::General, false>;
}

// Narrows [lo, hi) to the x where mn <= k*x + c < mx.
void slab(double k, double c, double mn, double mx, double& lo, double& hi) {
    // The value hardly changes along the row, so it keeps the whole span or empties it, without
    // dividing by almost nothing.
    if (std::abs(k) < 1e-12) {
        if (c < mn || c >= mx) hi = lo;
        return;
    }
    // The x where the line meets each bound: k = 2, c = -3 and the range 0 to 10 give 1.5 and 6.5.
    double t1 = (mn - c) / k, t2 = (mx - c) / k;
    if (k < 0) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
}

// Narrows [lo, hi) (pixel-centre x on row centre py) to the centres `inv` maps into `r`.
void narrowTo(const Affine& inv, const Rect& r, double py, double& lo, double& hi) {
    // On one row the mapping is linear in x and the y terms are constant, so each axis of `r`
    // makes one slab.
    slab(inv.a, inv.c * py + inv.tx, r.x, r.right(), lo, hi);
    slab(inv.b, inv.d * py + inv.ty, r.y, r.bottom(), lo, hi);
}

// To 16.16, rounded to nearest: 1.5 becomes 98304.
i64 fixed(double v) { return static_cast<i64>(std::llround(v * 65536.0)); }

// The colour work an item needs; false when it paints nothing at all.
bool chooseMode(const RenderItem& item, Job& j, Mode& mode) {
    const ColorTransform& c = item.color;
    // Offsets, like a matrix, cannot be expressed as multipliers and need the exact path. This
    // comes before the test on am because an alpha offset can still show an item whose multiplier
    // is 0.
    if (item.matrix || c.ra != 0 || c.ga != 0 || c.ba != 0 || c.aa != 0) {
        j.shader = ColorShader(item.matrix ? &*item.matrix : nullptr, c);
        mode = Mode::General;
        return true;
    }
    if (c.am <= 0) return false;
    if (c.rm == 1 && c.gm == 1 && c.bm == 1) {
        if (c.am >= 1) {
            mode = Mode::Identity;
            return true;
        }
        mode = Mode::Uniform;
        // 0.5 becomes 128; anything below 1/512 rounds to 0 and the item is dropped.
        j.k = static_cast<u32>(std::lround(c.am * 256));
        return j.k > 0;
    }
    // Premultiplied colour scales by its own multiplier times the alpha multiplier.
    auto fix = [](double f) { return static_cast<int>(std::lround(std::clamp(f, 0.0, 255.0) * 256)); };
    // rm = 0.5 with am = 0.5 gives kr = 64 and ka = 128.
    j.kr = fix(c.rm * c.am), j.kg = fix(c.gm * c.am), j.kb = fix(c.bm * c.am), j.ka = fix(c.am);
    mode = Mode::PerChannel;
    return true;
}

// The dissolve mask when it hides some but not all cells; `hidesAll` when nothing shows.
const DissolveMask* usableDissolve(const DissolveMask* m, bool& hidesAll) {
    // Null means drawing without a mask: there is none, its sizes do not fit together, or it shows
    // every cell. A mask that hides everything is still returned, so the caller must check the
    // flag.
    hidesAll = false;
    if (!m || m->across <= 0 || m->down <= 0 || m->area.empty()) return nullptr;
    std::size_t cells = static_cast<std::size_t>(m->across) * m->down;
    if (m->shown.size() < cells) return nullptr;
    std::size_t on = 0;
    for (std::size_t i = 0; i < cells; ++i) on += m->shown[i] != 0;
    if (on == cells) return nullptr;
    hidesAll = on == 0;
    return m;
}

bool sheetRectValid(const DrawingDef& d, const Image* s) {
    // pixelsFor computes a raw pointer from these numbers, so the rectangle must lie in the image
    // and the buffer must hold width * height pixels.
    return s && d.sw > 0 && d.sh > 0 && d.sx >= 0 && d.sy >= 0 && d.sx + d.sw <= s->width && d.sy + d.sh <= s->height &&
           s->rgba.size() >= static_cast<std::size_t>(s->width) * s->height * 4 && !d.local.empty();
}

// One item made ready to paint: all but its rows, which bands paint on their own.
struct Prepared {
    const RenderItem* item;
    Job j;
    SpanFn fn;
    Affine ti;
    Rect box;
    double cellsX, cellsY;
};

// False when the item paints nothing.
bool prepare(const RenderItem& item, const std::uint8_t* first, int stride, bool vectorised, const Image& target,
             const Affine& view, Prepared& out) {
    const DrawingDef& d = *item.drawing;
    Job j{};
    j.vector = vectorised;
    Mode mode{};
    if (!chooseMode(item, j, mode)) return false;
    bool hidesAll = false;
    j.dissolve = usableDissolve(item.dissolve, hidesAll);
    if (hidesAll) return false;

    // Sheet-rectangle pixels -> drawing-local stage units -> stage -> output pixels.
    Affine toLocal{d.local.w / d.sw, 0, 0, d.local.h / d.sh, d.local.x, d.local.y};
    Affine t = view * item.transform * toLocal;
    // A pose that went to infinity or NaN (a tween dividing by zero) draws nothing.
    if (!std::isfinite(t.a + t.b + t.c + t.d + t.tx + t.ty) || std::abs(t.det()) < 1e-12) return false;
    if (item.clip && !std::isfinite(item.clip->x + item.clip->y + item.clip->w + item.clip->h)) return false;
    Affine ti = t.inverted();
    for (Point c : {Point{0, 0}, Point{double(d.sw), 0}, Point{0, double(d.sh)}, Point{double(d.sw), double(d.sh)}}) {
        Point p = t.apply(c);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false; // corners overflow: cannot be placed
    }
    Rect box = t.mapRect({0, 0, static_cast<double>(d.sw), static_cast<double>(d.sh)})
                   .intersected({0, 0, static_cast<double>(target.width), static_cast<double>(target.height)});
    if (item.clip) box = box.intersected(view.mapRect(*item.clip));
    if (box.empty()) return false;

    j.sheet = first;
    j.stride = stride;
    j.sw = d.sw;
    j.sh = d.sh;
    out.fn = pickSpan(mode, j.dissolve != nullptr);
    out.cellsX = out.cellsY = 0;
    if (j.dissolve && !std::isfinite(j.dissolve->area.x + j.dissolve->area.y + j.dissolve->area.w + j.dissolve->area.h))
        j.dissolve = nullptr;
    if (j.dissolve) {
        out.cellsX = j.dissolve->across / j.dissolve->area.w;
        out.cellsY = j.dissolve->down / j.dissolve->area.h;
    }
    out.item = &item;
    out.j = j;
    out.ti = ti;
    out.box = box;
    return true;
}

// Rows [from, to) of a prepared item, inside `within`. Each row depends on its own number
// alone, so painting the rows in bands gives the very pixels of painting them in one go.
void paintRows(const Prepared& p, const PixelArea& within, Image& target, const Affine& viewInv, int from, int to) {
    const Job& j = p.j;
    const RenderItem& item = *p.item;
    const Affine& ti = p.ti;
    const Rect& box = p.box;
    int y0 = static_cast<int>(std::ceil(box.y - 0.5)), y1 = static_cast<int>(std::ceil(box.bottom() - 0.5));
    y0 = std::max({y0, 0, within.y0, from});
    y1 = std::min({y1, target.height, within.y1, to});
    for (int y = y0; y < y1; ++y) {
        double py = y + 0.5;
        double lo = box.x, hi = box.right();
        narrowTo(ti, {0, 0, static_cast<double>(j.sw), static_cast<double>(j.sh)}, py, lo, hi);
        if (item.clip) narrowTo(viewInv, *item.clip, py, lo, hi);
        int xs = std::max(0, static_cast<int>(std::ceil(lo - 0.5)));
        int xe = std::min({target.width, static_cast<int>(std::ceil(hi - 0.5)), within.x1});
        // The row starts where it would for the whole item and steps to `within`, so every
        // pixel samples exactly where it would have.
        int skip = std::max(0, within.x0 - xs);
        if (xe <= xs + skip) continue;
        double px = xs + 0.5;
        Row r{};
        r.dst = target.pixel(xs + skip, y);
        r.count = xe - xs - skip;
        r.du = fixed(ti.a);
        r.dv = fixed(ti.b);
        r.u = fixed(ti.a * px + ti.c * py + ti.tx - 0.5) + r.du * skip;
        r.v = fixed(ti.b * px + ti.d * py + ti.ty - 0.5) + r.dv * skip;
        if (j.dissolve) {
            Point s = viewInv.apply({px, py});
            r.dcu = fixed(viewInv.a * p.cellsX);
            r.dcv = fixed(viewInv.b * p.cellsY);
            r.cu = fixed((s.x - j.dissolve->area.x) * p.cellsX) + r.dcu * skip;
            r.cv = fixed((s.y - j.dissolve->area.y) * p.cellsY) + r.dcv * skip;
        }
        p.fn(j, r);
    }
}

} // namespace

void SoftwareRenderer::render(const RenderList& list, Image& target, Rgba clear, const Affine& extra) {
    if (target.empty()) return;
    ++m_renders;
    std::size_t n = static_cast<std::size_t>(target.width) * target.height;
    target.rgba.resize(n * 4);
    u32 c = premultiply(clear.r | (clear.g << 8) | (clear.b << 16) | (static_cast<u32>(clear.a) << 24));

    // Everything that touches the caches (the plan's opaque areas, the cuts) happens here, on
    // the calling thread; the bands below only read what it made, each writing its own rows.
    Affine view = Affine{target.width / kStageWidth, 0, 0, target.height / kStageHeight, 0, 0} * extra;
    Affine viewInv;
    std::vector<Prepared> ready;
    std::vector<std::pair<std::size_t, PixelArea>> pieces; // a prepared item and where it paints
    m_painted = 0;
    if (std::abs(view.det()) > 1e-12) {
        viewInv = view.inverted();
        FramePlan plan = planFrame(
            list, view, {0, 0, target.width, target.height},
            [this](const RenderItem& item) { return opaqueOf(*item.drawing); }, m_hiding);
        ready.reserve(plan.items.size());
        for (const PlannedItem& p : plan.items) {
            if (!p.draw) continue;
            const RenderItem& item = list.items[p.index];
            const std::uint8_t* first = nullptr;
            int stride = 0;
            Prepared prepared{};
            if (!item.drawing || !pixelsFor(*item.drawing, first, stride) ||
                !prepare(item, first, stride, m_vectorised, target, view, prepared))
                continue;
            ready.push_back(prepared);
            if (p.pieceCount == 0) pieces.emplace_back(ready.size() - 1, p.cover);
            for (int i = 0; i < p.pieceCount; ++i)
                pieces.emplace_back(ready.size() - 1, p.pieces[static_cast<std::size_t>(i)]);
        }
        m_painted = plan.painted();
    }
    auto paintBand = [&](int from, int to) {
        const std::size_t first = static_cast<std::size_t>(from) * target.width,
                          last = static_cast<std::size_t>(to) * target.width;
        fill(target.rgba.data() + first * 4, last - first, c);
        for (const auto& [index, within] : pieces) paintRows(ready[index], within, target, viewInv, from, to);
        if (clear.a == 255) return; // painting over opaque stays opaque
        for (std::size_t i = first; i < last; ++i) {
            std::uint8_t* q = &target.rgba[i * 4];
            if (q[3] == 0 || q[3] == 255) continue;
            for (int k = 0; k < 3; ++k) q[k] = static_cast<std::uint8_t>(std::min(255, (q[k] * 255 + q[3] / 2) / q[3]));
        }
    };
    // Several bands a thread: a screen's busy rows are seldom spread evenly, and a thread done
    // with a light band takes the next one instead of waiting for the heaviest.
    const bool worthBands = m_runBands && n >= 2 * std::max<std::size_t>(1, m_pixelsPerBand);
    const int bands = worthBands ? std::clamp(target.height / 32, 1, m_bands * kBandsPerThread) : 1;
    if (bands <= 1) {
        paintBand(0, target.height);
    } else {
        m_runBands(bands, [&](int k) { paintBand(target.height * k / bands, target.height * (k + 1) / bands); });
    }
    m_held.clear(); // sheets whose pixels were let go drop them again
    dropCuts();
}

void SoftwareRenderer::setBands(int count, BandRunner run, std::size_t pixelsPerBand) {
    m_bands = std::max(1, count);
    m_runBands = std::move(run);
    m_pixelsPerBand = pixelsPerBand;
}

Image SoftwareRenderer::renderToImage(const RenderList& list, const Affine& view) {
    Image img(static_cast<int>(kStageWidth), static_cast<int>(kStageHeight));
    render(list, img, {255, 255, 255, 255}, view);
    return img;
}

// Asks a sheet for its pixels once per render and finds them in m_held after that. The pointer
// must not outlive the render, which clears m_held at its end.
const Image* SoftwareRenderer::pixelsOf(const Sheet* sheet) {
    if (!sheet) return nullptr;
    for (const auto& [s, px] : m_held)
        if (s == sheet) return px.get();
    m_held.emplace_back(sheet, sheet->pixels());
    return m_held.back().second.get();
}

// Finds the drawing's first pixel in one of two places: the sheet's full image, where a row is as
// long as the sheet, or a cut holding just the rectangle, where a row is sw * 4 bytes.
bool SoftwareRenderer::pixelsFor(const DrawingDef& d, const std::uint8_t*& first, int& stride) {
    if (!d.sheet || d.sw <= 0 || d.sh <= 0 || d.local.empty()) return false;
    std::shared_ptr<const SheetCopy> copy = d.sheet->keepsPixels() ? nullptr : d.sheet->copy();
    if (!copy) {
        const Image* sheet = pixelsOf(d.sheet);
        if (!sheetRectValid(d, sheet)) return false;
        first = sheet->rgba.data() + (static_cast<std::size_t>(d.sy) * sheet->width + d.sx) * 4;
        stride = sheet->width * 4;
        return true;
    }
    // The key is the sheet's id and the rectangle, so drawings that share both share one cut.
    auto [it, fresh] = m_cuts.try_emplace({d.sheet->id(), d.sx, d.sy, d.sw, d.sh});
    Cut& cut = it->second;
    if (fresh) {
        cut.life = d.sheet->lifetime();
        // A failed unpack is kept as an empty cut, so it is not tried again while the entry lives;
        // the size test below then returns false.
        if (!copy->unpack(d.sx, d.sy, d.sw, d.sh, cut.px)) cut.px.clear();
        m_cutBytes += cut.px.size();
    }
    // Stamped on each use, for failed cuts too, because dropCuts judges age by this number.
    cut.used = m_renders;
    if (cut.px.size() != static_cast<std::size_t>(d.sw) * d.sh * 4) return false;
    first = cut.px.data();
    stride = d.sw * 4;
    return true;
}

PixelArea SoftwareRenderer::opaqueOf(const DrawingDef& d) {
    auto [it, fresh] = m_opaque.try_emplace({d.sheet->id(), d.sx, d.sy, d.sw, d.sh});
    Opaque& o = it->second;
    if (fresh) {
        o.life = d.sheet->lifetime();
        const std::uint8_t* first = nullptr;
        int stride = 0;
        if (pixelsFor(d, first, stride)) o.texels = opaqueTexels(first, d.sw, d.sh, static_cast<std::size_t>(stride));
    }
    o.used = m_renders;
    return o.texels;
}

void SoftwareRenderer::dropCuts() {
    std::erase_if(m_opaque, [this](const auto& e) {
        return e.second.life.expired() || m_renders - e.second.used > kKeepRenders;
    });
    auto drop = [this](auto it) {
        m_cutBytes -= it->second.px.size();
        return m_cuts.erase(it);
    };
    for (auto it = m_cuts.begin(); it != m_cuts.end();)
        it = it->second.life.expired() || m_renders - it->second.used > kKeepRenders ? drop(it) : std::next(it);
    if (m_cutBytes <= kMaxCutBytes) return;
    // Over the cap: the least recently used go first, never those of this render.
    std::vector<std::pair<std::uint64_t, std::map<std::tuple<std::uint64_t, int, int, int, int>, Cut>::iterator>> byAge;
    for (auto it = m_cuts.begin(); it != m_cuts.end(); ++it)
        if (it->second.used != m_renders) byAge.emplace_back(it->second.used, it);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, it] : byAge) {
        if (m_cutBytes <= kMaxCutBytes) break;
        drop(it);
    }
}

} // namespace dulcora
