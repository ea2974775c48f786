#include "platform/render/SoftwareRenderer.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace dulcora {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian RGBA words");

namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;

constexpr u32 kRB = 0x00FF00FFu;

u32 load(const std::uint8_t* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}
void store(std::uint8_t* p, u32 v) { std::memcpy(p, &v, 4); }

// Straight to premultiplied, two channels per multiply.
u32 premultiply(u32 p) {
    u32 a = p >> 24;
    if (a == 255) return p;
    u32 rb = (p & kRB) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    u32 g = ((p >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8) | (a << 24);
}

// a + (b - a) * f / 256 per channel, f in 0..256; never carries between channels.
u32 lerp(u32 a, u32 b, u32 f) {
    u32 nf = 256 - f;
    u32 rb = (((a & kRB) * nf + (b & kRB) * f) >> 8) & kRB;
    u32 ag = (((a >> 8) & kRB) * nf + ((b >> 8) & kRB) * f) & ~kRB;
    return rb | ag;
}

// Each channel times k/256, k in 0..256.
u32 scale(u32 p, u32 k) {
    u32 rb = (((p & kRB) * k) >> 8) & kRB;
    u32 ag = (((p >> 8) & kRB) * k) & ~kRB;
    return rb | ag;
}

// Premultiplied source over premultiplied destination.
void blendOver(std::uint8_t* dst, u32 s) {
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

enum class Mode { Identity, Uniform, PerChannel, General };

// Everything one item's span loop needs, fixed for the item.
struct Job {
    const std::uint8_t* sheet; // first pixel of the drawing's rectangle
    int stride;                // sheet row length in bytes
    int sw, sh;
    u32 k;                          // Uniform: alpha factor, 0..256
    int kr, kg, kb, ka;             // PerChannel: factors in 1/256, may exceed 256
    const ColorMatrix* matrix;      // General
    ColorTransform ct;              // General
    const DissolveMask* dissolve;
};

// Per row: where the span starts in sheet and dissolve-cell space (16.16), and its step.
struct Row {
    std::uint8_t* dst;
    int count;
    i64 u, v, du, dv;
    i64 cu, cv, dcu, dcv;
};

u32 sample(const Job& j, i64 u, i64 v) {
    i64 ui = u >> 16, vi = v >> 16;
    int x0 = static_cast<int>(std::clamp<i64>(ui, 0, j.sw - 1));
    int x1 = static_cast<int>(std::clamp<i64>(ui + 1, 0, j.sw - 1));
    int y0 = static_cast<int>(std::clamp<i64>(vi, 0, j.sh - 1));
    int y1 = static_cast<int>(std::clamp<i64>(vi + 1, 0, j.sh - 1));
    const std::uint8_t* r0 = j.sheet + static_cast<std::ptrdiff_t>(y0) * j.stride;
    const std::uint8_t* r1 = j.sheet + static_cast<std::ptrdiff_t>(y1) * j.stride;
    u32 p00 = load(r0 + x0 * 4), p01 = load(r0 + x1 * 4);
    u32 p10 = load(r1 + x0 * 4), p11 = load(r1 + x1 * 4);
    if (((p00 | p01 | p10 | p11) >> 24) == 0) return 0;
    if ((p00 & p01 & p10 & p11) >> 24 != 0xFF) {
        p00 = premultiply(p00);
        p01 = premultiply(p01);
        p10 = premultiply(p10);
        p11 = premultiply(p11);
    }
    u32 fx = static_cast<u32>((u >> 8) & 0xFF), fy = static_cast<u32>((v >> 8) & 0xFF);
    return lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy);
}

u32 perChannel(const Job& j, u32 p) {
    int a = std::min(255, static_cast<int>((p >> 24) * j.ka >> 8));
    int r = std::min(a, static_cast<int>((p & 0xFF) * j.kr >> 8));
    int g = std::min(a, static_cast<int>(((p >> 8) & 0xFF) * j.kg >> 8));
    int b = std::min(a, static_cast<int>(((p >> 16) & 0xFF) * j.kb >> 8));
    return static_cast<u32>(r | (g << 8) | (b << 16) | (a << 24));
}

float clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

// The colour matrix on the straight colour, then the colour transform, each clamped.
u32 general(const Job& j, u32 p) {
    u32 a8 = p >> 24;
    if (a8 == 0) return 0;
    float inv = 255.0f / static_cast<float>(a8);
    float r = static_cast<float>(p & 0xFF) * inv, g = static_cast<float>((p >> 8) & 0xFF) * inv;
    float b = static_cast<float>((p >> 16) & 0xFF) * inv, a = static_cast<float>(a8);
    if (j.matrix) {
        const auto& m = j.matrix->m;
        auto row = [&](int i) {
            return clamp255(static_cast<float>(m[i] * r + m[i + 1] * g + m[i + 2] * b + m[i + 3] * a + m[i + 4]));
        };
        float r2 = row(0), g2 = row(5), b2 = row(10), a2 = row(15);
        r = r2, g = g2, b = b2, a = a2;
    }
    const ColorTransform& c = j.ct;
    a = clamp255(static_cast<float>(a * c.am + c.aa));
    if (a <= 0) return 0;
    float k = a / 255.0f;
    auto ch = [&](float v, double m, double o) {
        return static_cast<u32>(clamp255(static_cast<float>(v * m + o)) * k + 0.5f);
    };
    return ch(r, c.rm, c.ra) | (ch(g, c.gm, c.ga) << 8) | (ch(b, c.bm, c.ba) << 16) |
           (static_cast<u32>(a + 0.5f) << 24);
}

bool cellShown(const Job& j, i64 cu, i64 cv) {
    const DissolveMask& m = *j.dissolve;
    i64 col = std::clamp<i64>(cu >> 16, 0, m.across - 1);
    i64 row = std::clamp<i64>(cv >> 16, 0, m.down - 1);
    return m.shown[static_cast<std::size_t>(row * m.across + col)] != 0;
}

template <Mode M, bool Dissolve>
void spanLoop(const Job& j, Row r) {
    std::uint8_t* dst = r.dst;
    for (int i = 0; i < r.count; ++i, dst += 4, r.u += r.du, r.v += r.dv) {
        if constexpr (Dissolve) {
            bool shown = cellShown(j, r.cu, r.cv);
            r.cu += r.dcu;
            r.cv += r.dcv;
            if (!shown) continue;
        }
        u32 p = sample(j, r.u, r.v);
        if (p == 0) continue;
        if constexpr (M == Mode::Uniform) p = scale(p, j.k);
        else if constexpr (M == Mode::PerChannel) p = perChannel(j, p);
        else if constexpr (M == Mode::General) p = general(j, p);
        blendOver(dst, p);
    }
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
    if (std::abs(k) < 1e-12) {
        if (c < mn || c >= mx) hi = lo;
        return;
    }
    double t1 = (mn - c) / k, t2 = (mx - c) / k;
    if (k < 0) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
}

// Narrows [lo, hi) (pixel-centre x on row centre py) to the centres `inv` maps into `r`.
void narrowTo(const Affine& inv, const Rect& r, double py, double& lo, double& hi) {
    slab(inv.a, inv.c * py + inv.tx, r.x, r.right(), lo, hi);
    slab(inv.b, inv.d * py + inv.ty, r.y, r.bottom(), lo, hi);
}

i64 fixed(double v) { return static_cast<i64>(std::llround(v * 65536.0)); }

// The colour work an item needs; false when it paints nothing at all.
bool chooseMode(const RenderItem& item, Job& j, Mode& mode) {
    const ColorTransform& c = item.color;
    j.matrix = item.matrix ? &*item.matrix : nullptr;
    j.ct = c;
    if (j.matrix || c.ra != 0 || c.ga != 0 || c.ba != 0 || c.aa != 0) {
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
        j.k = static_cast<u32>(std::lround(c.am * 256));
        return j.k > 0;
    }
    // Premultiplied colour scales by its own multiplier times the alpha multiplier.
    auto fix = [](double f) { return static_cast<int>(std::lround(std::clamp(f, 0.0, 255.0) * 256)); };
    j.kr = fix(c.rm * c.am), j.kg = fix(c.gm * c.am), j.kb = fix(c.bm * c.am), j.ka = fix(c.am);
    mode = Mode::PerChannel;
    return true;
}

// The dissolve mask when it hides some but not all cells; `hidesAll` when nothing shows.
const DissolveMask* usableDissolve(const DissolveMask* m, bool& hidesAll) {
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

bool sheetRectValid(const DrawingDef& d) {
    const Image* s = d.sheet;
    return s && d.sw > 0 && d.sh > 0 && d.sx >= 0 && d.sy >= 0 && d.sx + d.sw <= s->width &&
           d.sy + d.sh <= s->height && s->rgba.size() >= static_cast<std::size_t>(s->width) * s->height * 4 &&
           !d.local.empty();
}

} // namespace

void SoftwareRenderer::render(const RenderList& list, Image& target, Rgba clear, const Affine& extra) {
    if (target.empty()) return;
    std::size_t n = static_cast<std::size_t>(target.width) * target.height;
    target.rgba.resize(n * 4);
    u32 c = premultiply(clear.r | (clear.g << 8) | (clear.b << 16) | (static_cast<u32>(clear.a) << 24));
    for (std::size_t i = 0; i < n; ++i) store(&target.rgba[i * 4], c);

    Affine view = Affine{target.width / kStageWidth, 0, 0, target.height / kStageHeight, 0, 0} * extra;
    if (std::abs(view.det()) > 1e-12) {
        Affine viewInv = view.inverted();
        for (const RenderItem& item : list.items) paintItem(item, target, view, viewInv);
    }
    if (clear.a == 255) return; // painting over opaque stays opaque
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* p = &target.rgba[i * 4];
        if (p[3] == 0 || p[3] == 255) continue;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::min(255, (p[k] * 255 + p[3] / 2) / p[3]));
    }
}

Image SoftwareRenderer::renderToImage(const RenderList& list, const Affine& view) {
    Image img(static_cast<int>(kStageWidth), static_cast<int>(kStageHeight));
    render(list, img, {255, 255, 255, 255}, view);
    return img;
}

void SoftwareRenderer::paintItem(const RenderItem& item, Image& target, const Affine& view, const Affine& viewInv) {
    if (!item.drawing || !sheetRectValid(*item.drawing)) return;
    const DrawingDef& d = *item.drawing;
    Job j{};
    Mode mode{};
    if (!chooseMode(item, j, mode)) return;
    bool hidesAll = false;
    j.dissolve = usableDissolve(item.dissolve, hidesAll);
    if (hidesAll) return;

    // Sheet-rectangle pixels -> drawing-local stage units -> stage -> output pixels.
    Affine toLocal{d.local.w / d.sw, 0, 0, d.local.h / d.sh, d.local.x, d.local.y};
    Affine t = view * item.transform * toLocal;
    if (std::abs(t.det()) < 1e-12) return;
    Affine ti = t.inverted();
    Rect box = t.mapRect({0, 0, static_cast<double>(d.sw), static_cast<double>(d.sh)})
                   .intersected({0, 0, static_cast<double>(target.width), static_cast<double>(target.height)});
    if (item.clip) box = box.intersected(view.mapRect(*item.clip));
    if (box.empty()) return;

    j.sheet = d.sheet->rgba.data() + (static_cast<std::size_t>(d.sy) * d.sheet->width + d.sx) * 4;
    j.stride = d.sheet->width * 4;
    j.sw = d.sw;
    j.sh = d.sh;
    SpanFn fn = pickSpan(mode, j.dissolve != nullptr);
    double cellsX = 0, cellsY = 0;
    if (j.dissolve) {
        cellsX = j.dissolve->across / j.dissolve->area.w;
        cellsY = j.dissolve->down / j.dissolve->area.h;
    }

    int y0 = static_cast<int>(std::ceil(box.y - 0.5)), y1 = static_cast<int>(std::ceil(box.bottom() - 0.5));
    y0 = std::max(y0, 0);
    y1 = std::min(y1, target.height);
    for (int y = y0; y < y1; ++y) {
        double py = y + 0.5;
        double lo = box.x, hi = box.right();
        narrowTo(ti, {0, 0, static_cast<double>(d.sw), static_cast<double>(d.sh)}, py, lo, hi);
        if (item.clip) narrowTo(viewInv, *item.clip, py, lo, hi);
        int xs = std::max(0, static_cast<int>(std::ceil(lo - 0.5)));
        int xe = std::min(target.width, static_cast<int>(std::ceil(hi - 0.5)));
        if (xe <= xs) continue;
        double px = xs + 0.5;
        Row r{};
        r.dst = target.pixel(xs, y);
        r.count = xe - xs;
        r.u = fixed(ti.a * px + ti.c * py + ti.tx - 0.5);
        r.v = fixed(ti.b * px + ti.d * py + ti.ty - 0.5);
        r.du = fixed(ti.a);
        r.dv = fixed(ti.b);
        if (j.dissolve) {
            Point s = viewInv.apply({px, py});
            r.cu = fixed((s.x - j.dissolve->area.x) * cellsX);
            r.cv = fixed((s.y - j.dissolve->area.y) * cellsY);
            r.dcu = fixed(viewInv.a * cellsX);
            r.dcv = fixed(viewInv.b * cellsY);
        }
        fn(j, r);
    }
}

} // namespace dulcora
