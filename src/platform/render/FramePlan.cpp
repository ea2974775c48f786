#include "platform/render/FramePlan.hpp"

#include <algorithm>
#include <cmath>

namespace dulcora {

namespace {

int clampInt(double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); }

bool sheetRectValid(const DrawingDef& d) {
    const Sheet* s = d.sheet;
    return s && d.sw > 0 && d.sh > 0 && d.sx >= 0 && d.sy >= 0 && d.sx + d.sw <= s->width && d.sy + d.sh <= s->height &&
           !d.local.empty();
}

// Output pixels whose centres fall inside the texels `tx` of `d` drawn through the
// unrotated `t`.
PixelArea pixelsInside(const Affine& t, const DrawingDef& d, const PixelArea& tx) {
    const Rect& l = d.local;
    double x0 = t.a * (l.x + tx.x0 * l.w / d.sw) + t.tx, x1 = t.a * (l.x + tx.x1 * l.w / d.sw) + t.tx;
    double y0 = t.d * (l.y + tx.y0 * l.h / d.sh) + t.ty, y1 = t.d * (l.y + tx.y1 * l.h / d.sh) + t.ty;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return pixelsOf(x0, y0, x1, y1);
}

// The item's cover less `hidden` (which lies inside it): the bands above and below, and the
// sides between them.
void cutAround(PlannedItem& p, const PixelArea& hidden) {
    const PixelArea& c = p.cover;
    PixelArea parts[4] = {{c.x0, c.y0, c.x1, hidden.y0},
                          {c.x0, hidden.y1, c.x1, c.y1},
                          {c.x0, hidden.y0, hidden.x0, hidden.y1},
                          {hidden.x1, hidden.y0, c.x1, hidden.y1}};
    p.pieceCount = 0;
    for (const PixelArea& b : parts)
        if (!b.empty()) p.pieces[static_cast<std::size_t>(p.pieceCount++)] = b;
    if (p.pieceCount == 0) p.draw = false;
}

// Back to front would need to look ahead; front to back, each item meets the few largest
// opaque areas drawn after it.
void hideCovered(std::vector<PlannedItem>& plan) {
    std::array<PixelArea, 4> hiders{};
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        const PixelArea* best = nullptr;
        long long bestOverlap = 0;
        for (const PixelArea& h : hiders) {
            long long overlap = meet(h, it->cover).area();
            if (overlap > bestOverlap) best = &h, bestOverlap = overlap;
        }
        if (best && best->contains(it->cover)) {
            it->draw = false;
            continue;
        }
        // Cutting costs a clip change per piece: only worth it when most of it is hidden.
        if (best && bestOverlap * 2 > it->cover.area()) cutAround(*it, meet(*best, it->cover));
        if (it->opaque.empty()) continue;
        PixelArea* smallest = &*std::min_element(
            hiders.begin(), hiders.end(), [](const PixelArea& a, const PixelArea& b) { return a.area() < b.area(); });
        if (smallest->area() < it->opaque.area()) *smallest = it->opaque;
    }
}

// Everything about an item but what hides it: false when it draws nothing.
bool place(const RenderItem& item, const Affine& view, const PixelArea& output, const OpaqueTexelsOf& opaqueOf,
           PlannedItem& out) {
    if (!item.drawing || !sheetRectValid(*item.drawing)) return false;
    const DrawingDef& d = *item.drawing;
    const ColorTransform& c = item.color;
    bool offsets = c.ra != 0 || c.ga != 0 || c.ba != 0 || c.aa != 0;
    if (!item.matrix && !offsets && c.am <= 0) return false;
    const DissolveMask* dm = item.dissolve;
    std::size_t cells = dm ? static_cast<std::size_t>(std::max(0, dm->across)) * std::max(0, dm->down) : 0;
    if (dm && (cells == 0 || dm->shown.size() < cells || dm->area.empty())) dm = nullptr;
    auto shown = [](std::uint8_t f) { return f != 0; };
    auto end =
        dm ? dm->shown.begin() + static_cast<std::ptrdiff_t>(cells) : std::vector<std::uint8_t>::const_iterator();
    if (dm && std::none_of(dm->shown.begin(), end, shown)) return false;
    if (dm && std::all_of(dm->shown.begin(), end, shown)) dm = nullptr;

    Affine t = view * item.transform;
    // A pose that went to infinity or NaN (a tween dividing by zero) draws nothing.
    if (!std::isfinite(t.a + t.b + t.c + t.d + t.tx + t.ty) || std::abs(t.det()) < 1e-12) return false;
    if (item.clip && !std::isfinite(item.clip->x + item.clip->y + item.clip->w + item.clip->h)) return false;
    if (dm && !std::isfinite(dm->area.x + dm->area.y + dm->area.w + dm->area.h)) dm = nullptr;
    const Rect& l = d.local;
    Point p[4] = {t.apply({l.x, l.y}), t.apply({l.right(), l.y}), t.apply({l.right(), l.bottom()}),
                  t.apply({l.x, l.bottom()})};
    double xs[4] = {p[0].x, p[1].x, p[2].x, p[3].x}, ys[4] = {p[0].y, p[1].y, p[2].y, p[3].y};
    if (!std::isfinite(xs[0] + xs[1] + xs[2] + xs[3] + ys[0] + ys[1] + ys[2] + ys[3])) return false;

    // What it may touch: its box with a pixel to spare for filtering, inside the output and
    // its mask. Nothing there, nothing to draw.
    PixelArea cover{clampInt(std::floor(*std::min_element(xs, xs + 4))) - 1,
                    clampInt(std::floor(*std::min_element(ys, ys + 4))) - 1,
                    clampInt(std::ceil(*std::max_element(xs, xs + 4))) + 1,
                    clampInt(std::ceil(*std::max_element(ys, ys + 4))) + 1};
    PixelArea bounds = output, inside = output;
    if (item.clip) {
        Rect m = view.mapRect(*item.clip);
        PixelArea mask = pixelsOf(m.x, m.y, m.right(), m.bottom());
        if (mask.empty()) return false;
        bounds = meet(bounds, mask);
        // A pixel on the mask's very edge may be decided either way by a renderer's own test.
        inside = meet(inside, {mask.x0 + 1, mask.y0 + 1, mask.x1 - 1, mask.y1 - 1});
    }
    cover = meet(cover, bounds);
    if (cover.empty()) return false;

    out.transform = t;
    out.cover = cover;
    out.dissolve = dm;
    out.opaque = {};
    out.pieceCount = 0;
    out.draw = true;
    // It hides what lies below only where it replaces the pixel outright: its own colours at
    // full alpha, all four texels of every filtered read opaque, no rotation or skew.
    bool replaces = !item.matrix && !offsets && c.rm <= 1 && c.gm <= 1 && c.bm <= 1 && c.am >= 1 && !dm && t.b == 0 &&
                    t.c == 0 && (!item.clip || (view.b == 0 && view.c == 0));
    if (replaces && opaqueOf) {
        PixelArea tx = opaqueOf(item);
        if (!tx.empty()) out.opaque = meet(pixelsInside(t, d, tx), inside);
    }
    return true;
}

} // namespace

PixelArea meet(const PixelArea& a, const PixelArea& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelArea pixelsOf(double x0, double y0, double x1, double y1) {
    auto lo = [](double v) { return clampInt(std::ceil(v - 0.5)); };
    PixelArea b{lo(x0), lo(y0), lo(x1), lo(y1)};
    return b.empty() ? PixelArea{} : b;
}

OpaqueBlocks opaqueBlocks(const std::uint8_t* px, int w, int h, std::size_t stride) {
    constexpr int kBlock = OpaqueBlocks::kBlock;
    OpaqueBlocks b;
    if (!px || w <= 0 || h <= 0) return b;
    b.w = w, b.h = h;
    b.across = (w + kBlock - 1) / kBlock, b.down = (h + kBlock - 1) / kBlock;
    b.solid.assign(static_cast<std::size_t>(b.across) * b.down, 1);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = px + static_cast<std::size_t>(y) * stride;
        std::uint8_t* solid = &b.solid[static_cast<std::size_t>(y / kBlock) * b.across];
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 255) solid[x / kBlock] = 0;
    }
    return b;
}

PixelArea opaqueTexelsIn(const OpaqueBlocks& blocks, const PixelArea& rect) {
    constexpr int kBlock = OpaqueBlocks::kBlock;
    PixelArea t;
    if (rect.x1 - rect.x0 < 4 * kBlock || rect.y1 - rect.y0 < 4 * kBlock) return t; // too small to hide much
    // The whole blocks inside the rectangle; at the picture's edge the cut blocks too.
    int bx0 = (rect.x0 + kBlock - 1) / kBlock, by0 = (rect.y0 + kBlock - 1) / kBlock;
    int bx1 = rect.x1 >= blocks.w ? blocks.across : rect.x1 / kBlock;
    int by1 = rect.y1 >= blocks.h ? blocks.down : rect.y1 / kBlock;
    if (bx1 <= bx0 || by1 <= by0 || rect.x0 < 0 || rect.y0 < 0) return t;
    int bw = bx1 - bx0;
    std::vector<int> height(static_cast<std::size_t>(bw) + 1, 0), stack;
    long long bestArea = 0;
    for (int by = by0; by < by1; ++by) {
        const std::uint8_t* solid = &blocks.solid[static_cast<std::size_t>(by) * blocks.across + bx0];
        for (int bx = 0; bx < bw; ++bx) height[bx] = solid[bx] ? height[bx] + 1 : 0;
        stack.clear();
        for (int bx = 0; bx <= bw; ++bx) { // height[bw] stays 0 and empties the stack
            while (!stack.empty() && height[stack.back()] >= height[bx]) {
                int bh2 = height[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long long area = 1ll * bh2 * (bx - left);
                if (area > bestArea) {
                    bestArea = area;
                    t = {(bx0 + left) * kBlock, (by - bh2 + 1) * kBlock, (bx0 + bx) * kBlock, (by + 1) * kBlock};
                }
            }
            stack.push_back(bx);
        }
    }
    if (bestArea == 0) return t;
    t = {t.x0 + 1 - rect.x0, t.y0 + 1 - rect.y0, std::min(t.x1, rect.x1) - 1 - rect.x0,
         std::min(t.y1, rect.y1) - 1 - rect.y0};
    if (t.empty()) t = {};
    return t;
}

PixelArea opaqueTexels(const std::uint8_t* px, int w, int h, std::size_t stride) {
    if (!px || w < 4 * OpaqueBlocks::kBlock || h < 4 * OpaqueBlocks::kBlock) return {};
    return opaqueTexelsIn(opaqueBlocks(px, w, h, stride), {0, 0, w, h});
}

long long PlannedItem::painted() const {
    if (!draw) return 0;
    if (pieceCount == 0) return cover.area();
    long long n = 0;
    for (int i = 0; i < pieceCount; ++i) n += pieces[static_cast<std::size_t>(i)].area();
    return n;
}

long long FramePlan::painted() const {
    long long n = 0;
    for (const PlannedItem& p : items) n += p.painted();
    return n;
}

FramePlan planFrame(const RenderList& list, const Affine& view, const PixelArea& output, const OpaqueTexelsOf& opaque,
                    bool hide) {
    FramePlan plan;
    plan.items.reserve(list.items.size());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        PlannedItem p;
        p.index = i;
        if (place(list.items[i], view, output, hide ? opaque : OpaqueTexelsOf(), p)) plan.items.push_back(p);
    }
    if (hide) hideCovered(plan.items);
    return plan;
}

} // namespace dulcora
