#include "engine/motion/TransitionMath.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace dulcora {
namespace {

constexpr int kMaxComposedSections = 1024;

// Cell order of a dissolve: a Fisher–Yates shuffle driven by splitmix32, spelled out here
// rather than taken from <random> so one seed gives the same order on every standard library.
class CellShuffle {
public:
    explicit CellShuffle(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t next() {
        std::uint32_t z = (m_state += 0x9E3779B9u);
        z = (z ^ (z >> 16)) * 0x21F0AAADu;
        z = (z ^ (z >> 15)) * 0x735A2D97u;
        return z ^ (z >> 15);
    }
    // Uniform in [0, n) by the multiply-shift reduction; bias is far below anything visible.
    std::size_t below(std::size_t n) {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(next()) * n) >> 32);
    }

private:
    std::uint32_t m_state;
};

std::vector<std::size_t> cellOrder(std::size_t cells, std::uint32_t seed) {
    std::vector<std::size_t> order(cells);
    std::iota(order.begin(), order.end(), std::size_t{0});
    CellShuffle rng(seed);
    for (std::size_t i = cells; i > 1; --i) std::swap(order[i - 1], order[rng.below(i)]);
    return order;
}

// Offset that takes the clip from rest to the fly's start: off the stage past the side of
// the start position, or with its registration point on the stage's middle line for a
// centre row or column (both, for the centre itself).
Point flyOffset(int startPoint, const Rect& b, double stageW, double stageH, Point reg) {
    if (startPoint < 1 || startPoint > 9) startPoint = 5;
    int column = (startPoint - 1) % 3, row = (startPoint - 1) / 3;
    auto along = [](int side, double lo, double hi, double stageSize, double regAt) {
        if (side == 0) return -hi;            // far edge just left of / above the stage
        if (side == 2) return stageSize - lo; // near edge just right of / below it
        return stageSize / 2 - regAt;
    };
    return {along(column, b.x, b.right(), stageW, reg.x), along(row, b.y, b.bottom(), stageH, reg.y)};
}

void dissolveAt(const TransitionParams& p, double q, TransitionOverlay& o) {
    o.across = std::clamp(p.xSections, 1, kMaxDissolveSections);
    o.down = std::clamp(p.ySections, 1, kMaxDissolveSections);
    std::size_t cells = static_cast<std::size_t>(o.across) * static_cast<std::size_t>(o.down);
    auto shown = static_cast<std::size_t>(std::lround(std::clamp(q, 0.0, 1.0) * static_cast<double>(cells)));
    o.shownCells.assign(cells, 0);
    // In and out walk the same order, so a cell never flickers back while the count moves one way.
    std::vector<std::size_t> order = cellOrder(cells, p.seed);
    for (std::size_t i = 0; i < shown; ++i) o.shownCells[order[i]] = 1;
}

bool cellShown(const TransitionOverlay& o, int column, int row) {
    auto i = static_cast<std::size_t>(row) * static_cast<std::size_t>(o.across) + static_cast<std::size_t>(column);
    // A mask shorter than its grid hides the cells it lacks rather than reading past its end.
    return i < o.shownCells.size() && o.shownCells[i] != 0;
}

int commonSections(int a, int b) {
    long long l = std::lcm(static_cast<long long>(a), static_cast<long long>(b));
    if (l <= kMaxComposedSections) return static_cast<int>(l);
    return std::min(std::max(a, b), kMaxComposedSections);
}

// Cell c of n along an axis maps to the cell of an m-cell grid holding its centre.
int sampleCell(int c, int n, int m) {
    auto s = static_cast<int>(std::floor((c + 0.5) * m / n));
    return std::clamp(s, 0, m - 1);
}

void composeCells(const TransitionOverlay& a, const TransitionOverlay& b, TransitionOverlay& out) {
    bool hasA = a.across > 0 && a.down > 0, hasB = b.across > 0 && b.down > 0;
    if (!hasA || !hasB) {
        if (hasA || hasB) {
            const TransitionOverlay& only = hasA ? a : b;
            out.across = only.across;
            out.down = only.down;
            out.shownCells = only.shownCells;
        }
        return;
    }
    out.across = commonSections(a.across, b.across);
    out.down = commonSections(a.down, b.down);
    out.shownCells.assign(static_cast<std::size_t>(out.across) * static_cast<std::size_t>(out.down), 0);
    for (int r = 0; r < out.down; ++r)
        for (int c = 0; c < out.across; ++c) {
            bool inA = cellShown(a, sampleCell(c, out.across, a.across), sampleCell(r, out.down, a.down));
            bool inB = cellShown(b, sampleCell(c, out.across, b.across), sampleCell(r, out.down, b.down));
            const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(out.across) + c;
            out.shownCells[cell] = inA && inB ? 1 : 0;
        }
}

} // namespace

TransitionOverlay transitionAt(const TransitionParams& params, double t01, const Rect& clipStageBounds, double stageW,
                               double stageH, std::optional<Point> registration) {
    double t = t01 > 0 ? std::min(t01, 1.0) : 0.0; // NaN counts as not started
    double e = ease(params.easing, t);
    // q is the progress towards rest: 0 = full effect, 1 = resting pose.
    bool in = params.dir == TransitionDirection::In;
    double q = in ? e : 1 - e;

    TransitionOverlay o;
    switch (params.type) {
    case TransitionType::PixelDissolve: dissolveAt(params, q, o); break;
    case TransitionType::Zoom: o.scaleX = o.scaleY = std::max(q, 0.0); break;
    case TransitionType::Fly: {
        Rect b = clipStageBounds;
        Point reg = registration.value_or(Point{b.x + b.w / 2, b.y + b.h / 2});
        Point off = flyOffset(params.startPoint, b, stageW, stageH, reg);
        o.dx = (1 - q) * off.x;
        o.dy = (1 - q) * off.y;
        break;
    }
    case TransitionType::PhotoFlash:
        o.alpha = std::clamp(2 * q, 0.0, 1.0);
        o.brighten = std::clamp(255 * (1 - q), 0.0, 255.0);
        break;
    case TransitionType::Fade: o.alpha = std::clamp(q, 0.0, 1.0); break;
    }
    o.hidden = !in && t >= 1;
    return o;
}

TransitionOverlay compose(const TransitionOverlay& a, const TransitionOverlay& b) {
    TransitionOverlay o;
    o.dx = a.dx + b.dx;
    o.dy = a.dy + b.dy;
    o.scaleX = a.scaleX * b.scaleX;
    o.scaleY = a.scaleY * b.scaleY;
    o.alpha = a.alpha * b.alpha;
    o.brighten = std::min(a.brighten + b.brighten, 255.0);
    o.hidden = a.hidden || b.hidden;
    composeCells(a, b, o);
    return o;
}

} // namespace dulcora
