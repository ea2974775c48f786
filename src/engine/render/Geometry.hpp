#pragma once
// Small value types shared by the display tree and the renderers.
#include <algorithm>
#include <array>
#include <cmath>

namespace dulcora {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] double right() const { return x + w; }
    [[nodiscard]] double bottom() const { return y + h; }
    [[nodiscard]] bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    [[nodiscard]] bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    [[nodiscard]] Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    [[nodiscard]] Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] static Affine fromPose(double x, double y, double sx, double sy, double rotationDeg) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this * o: apply o first, then this.
    [[nodiscard]] Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] double det() const { return a * d - b * c; }
    [[nodiscard]] Affine inverted() const {
        double k = det();
        if (k == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / k, ib = -b / k, ic = -c / k, id = a / k;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned box of a transformed rectangle.
    [[nodiscard]] Rect mapRect(const Rect& r) const {
        if (r.empty()) return {apply({r.x, r.y}).x, apply({r.x, r.y}).y, 0, 0};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

// Per-channel multiply then add; offsets in 0..255 like the art tools write them.
struct ColorTransform {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ra = 0, ga = 0, ba = 0, aa = 0;

    [[nodiscard]] bool identity() const {
        return rm == 1 && gm == 1 && bm == 1 && am == 1 && ra == 0 && ga == 0 && ba == 0 && aa == 0;
    }
    // Child transform `inner` applied first, then this one.
    [[nodiscard]] ColorTransform concat(const ColorTransform& inner) const {
        return {rm * inner.rm,      gm * inner.gm,      bm * inner.bm,      am * inner.am,
                rm * inner.ra + ra, gm * inner.ga + ga, bm * inner.ba + ba, am * inner.aa + aa};
    }
};

// A 4x5 colour matrix in the usual row layout: out = M * [r g b a 1], channels 0..255.
struct ColorMatrix {
    std::array<double, 20> m{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    [[nodiscard]] ColorMatrix operator*(const ColorMatrix& o) const; // apply o first, then this
    // The classic adjust-colour filter; each argument in -100..100 (hue in -180..180 degrees).
    [[nodiscard]] static ColorMatrix adjust(double brightness, double contrast, double saturation, double hue);
};

} // namespace dulcora
