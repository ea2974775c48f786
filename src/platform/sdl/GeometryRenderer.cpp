#include "platform/sdl/GeometryRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/render/ColorOps.hpp"

namespace dulcora {

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::uint64_t kKeepFrames = 300;  // unused textures live on this many frames
constexpr std::size_t kMaxProcessed = 192;  // cap on cached pre-processed drawings

void mix(std::uint64_t& h, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * kFnvPrime;
}

// A cheap identity for a sheet's pixels: its size and 1,024 pixels spread over it. Combined
// with the buffer's address it tells a sheet from a new one that reuses the same memory.
std::uint64_t fingerprint(const Image& img) {
    std::uint64_t h = kFnvOffset;
    mix(h, &img.width, sizeof img.width);
    mix(h, &img.height, sizeof img.height);
    std::size_t pixels = img.rgba.size() / 4;
    if (pixels == 0) return h;
    std::size_t step = std::max<std::size_t>(1, pixels / 1024);
    for (std::size_t i = 0; i < pixels; i += step) mix(h, &img.rgba[i * 4], 4);
    mix(h, &img.rgba[(pixels - 1) * 4], 4);
    return h;
}

bool sheetRectValid(const DrawingDef& d) {
    const Image* s = d.sheet;
    return s && d.sw > 0 && d.sh > 0 && d.sx >= 0 && d.sy >= 0 && d.sx + d.sw <= s->width &&
           d.sy + d.sh <= s->height && s->rgba.size() >= static_cast<std::size_t>(s->width) * s->height * 4 &&
           !d.local.empty();
}

// Output pixels whose centres lie in [x0, x1) x [y0, y1), as the software path counts them.
std::optional<SDL_Rect> pixelRect(double x0, double y0, double x1, double y1) {
    int ix0 = static_cast<int>(std::ceil(x0 - 0.5)), iy0 = static_cast<int>(std::ceil(y0 - 0.5));
    int ix1 = static_cast<int>(std::ceil(x1 - 0.5)), iy1 = static_cast<int>(std::ceil(y1 - 0.5));
    if (ix1 <= ix0 || iy1 <= iy0) return std::nullopt;
    return SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
}

std::optional<SDL_Rect> intersect(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (!a) return b;
    if (!b) return a;
    SDL_Rect r;
    if (!SDL_IntersectRect(&*a, &*b, &r)) return SDL_Rect{0, 0, 0, 0};
    return r;
}

bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

std::uint8_t unit255(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

} // namespace

GeometryRenderer::Box GeometryRenderer::meet(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Output pixels whose centres fall inside the texels `tx` of `d` drawn through the
// unrotated `t`.
GeometryRenderer::Box GeometryRenderer::pixelsInside(const Affine& t, const DrawingDef& d, const Box& tx) {
    const Rect& l = d.local;
    double x0 = t.a * (l.x + tx.x0 * l.w / d.sw) + t.tx, x1 = t.a * (l.x + tx.x1 * l.w / d.sw) + t.tx;
    double y0 = t.d * (l.y + tx.y0 * l.h / d.sh) + t.ty, y1 = t.d * (l.y + tx.y1 * l.h / d.sh) + t.ty;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    auto lo = [](double v) { return static_cast<int>(std::clamp(std::ceil(v - 0.5), -1e8, 1e8)); };
    auto hi = [](double v) { return static_cast<int>(std::clamp(std::floor(v - 0.5), -1e8, 1e8)) + 1; };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

GeometryRenderer::GeometryRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {
    m_premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                 SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                 SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (probe) {
        m_supported = SDL_SetTextureBlendMode(probe, m_premultiplied) == 0;
        SDL_DestroyTexture(probe);
    }
}

GeometryRenderer::~GeometryRenderer() { release(); }

void GeometryRenderer::release() {
    for (auto& [img, s] : m_sheets) SDL_DestroyTexture(s.texture);
    for (auto& [key, p] : m_processed) SDL_DestroyTexture(p.texture);
    m_sheets.clear();
    m_processed.clear();
}

SDL_Texture* GeometryRenderer::upload(const std::vector<std::uint8_t>& px, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, m_premultiplied);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

GeometryRenderer::SheetTexture* GeometryRenderer::sheetTexture(const Image& sheet) {
    auto it = m_sheets.find(&sheet);
    if (it != m_sheets.end()) {
        SheetTexture& s = it->second;
        if (s.lastFrame == m_frame) return &s; // already checked this frame
        if (s.data == sheet.rgba.data() && s.w == sheet.width && s.h == sheet.height &&
            s.fingerprint == fingerprint(sheet)) {
            s.lastFrame = m_frame;
            return &s;
        }
        SDL_DestroyTexture(s.texture);
        m_sheets.erase(it);
    }
    std::vector<std::uint8_t> px(sheet.rgba.size());
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        std::uint32_t a = sheet.rgba[i + 3];
        for (int c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((sheet.rgba[i + c] * a + 127) / 255);
        px[i + 3] = static_cast<std::uint8_t>(a);
    }
    SDL_Texture* t = upload(px, sheet.width, sheet.height);
    if (!t) return nullptr;
    SheetTexture& s = m_sheets[&sheet];
    s = {t, sheet.rgba.data(), sheet.width, sheet.height, fingerprint(sheet), m_frame, {}};
    return &s;
}

// Found once per drawing: blocks of 8 x 8 texels that are wholly opaque, the largest
// rectangle of them (the histogram method, row by row), then one texel less on every side,
// since a filtered read at the border also takes in the texels just outside.
const GeometryRenderer::Box& GeometryRenderer::opaqueTexels(SheetTexture& sheet, const DrawingDef& d) {
    auto [it, fresh] = sheet.opaque.try_emplace(&d);
    OpaqueArea& a = it->second;
    if (!fresh && a.sx == d.sx && a.sy == d.sy && a.sw == d.sw && a.sh == d.sh) return a.texels;
    a = {d.sx, d.sy, d.sw, d.sh, {}};
    constexpr int kBlock = 8;
    if (d.sw < 4 * kBlock || d.sh < 4 * kBlock) return a.texels; // too small to hide much
    int bw = (d.sw + kBlock - 1) / kBlock, bh = (d.sh + kBlock - 1) / kBlock;
    std::vector<int> height(static_cast<std::size_t>(bw) + 1, 0), stack;
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(bw));
    long long bestArea = 0;
    for (int by = 0; by < bh; ++by) {
        std::fill(solid.begin(), solid.end(), 1);
        for (int y = by * kBlock; y < std::min(d.sh, (by + 1) * kBlock); ++y) {
            const std::uint8_t* row = d.sheet->pixel(d.sx, d.sy + y);
            for (int x = 0; x < d.sw; ++x)
                if (row[x * 4 + 3] != 255) solid[static_cast<std::size_t>(x / kBlock)] = 0;
        }
        for (int bx = 0; bx < bw; ++bx) height[bx] = solid[bx] ? height[bx] + 1 : 0;
        stack.clear();
        for (int bx = 0; bx <= bw; ++bx) { // height[bw] stays 0 and empties the stack
            while (!stack.empty() && height[stack.back()] >= height[bx]) {
                int h = height[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long long area = 1ll * h * (bx - left);
                if (area > bestArea) {
                    bestArea = area;
                    a.texels = {left * kBlock, (by - h + 1) * kBlock, bx * kBlock, (by + 1) * kBlock};
                }
            }
            stack.push_back(bx);
        }
    }
    Box& t = a.texels;
    if (bestArea == 0) return t;
    t = {t.x0 + 1, t.y0 + 1, std::min(t.x1, d.sw) - 1, std::min(t.y1, d.sh) - 1};
    if (t.empty()) t = {};
    return t;
}

// The drawing with its colour work baked in (all but an alpha multiplier, which the vertex
// colour carries, so a fading filtered button is not redone every frame).
SDL_Texture* GeometryRenderer::processedTexture(const RenderItem& item, std::uint64_t sheetPrint) {
    const DrawingDef& d = *item.drawing;
    ColorTransform ct = item.color;
    if (ct.aa == 0 && ct.am <= 1) ct.am = 1;
    std::uint64_t key = kFnvOffset;
    const DrawingDef* dp = &d;
    mix(key, &dp, sizeof dp);
    mix(key, &sheetPrint, sizeof sheetPrint);
    mix(key, &ct, sizeof ct);
    if (item.matrix) mix(key, item.matrix->m.data(), sizeof(double) * item.matrix->m.size());
    auto it = m_processed.find(key);
    if (it != m_processed.end()) {
        it->second.lastFrame = m_frame;
        return it->second.texture;
    }
    std::vector<std::uint8_t> px(static_cast<std::size_t>(d.sw) * d.sh * 4);
    ColorShader shader(item.matrix ? &*item.matrix : nullptr, ct);
    for (int y = 0; y < d.sh; ++y)
        for (int x = 0; x < d.sw; ++x) {
            const std::uint8_t* s = d.sheet->pixel(d.sx + x, d.sy + y);
            std::uint32_t v = shader.shade(s[0], s[1], s[2], s[3]);
            std::memcpy(&px[(static_cast<std::size_t>(y) * d.sw + x) * 4], &v, 4);
        }
    SDL_Texture* t = upload(px, d.sw, d.sh);
    if (t) m_processed[key] = {t, m_frame};
    return t;
}

void GeometryRenderer::emit(SDL_Texture* tex, const std::optional<SDL_Rect>& clip, const Quad& q, SDL_Color c) {
    if (tex != m_batchTexture || !sameClip(clip, m_batchClip)) {
        flush();
        m_batchTexture = tex;
        m_batchClip = clip;
    }
    int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < 4; ++i) m_vertices.push_back({{q.x[i], q.y[i]}, c, {q.u[i], q.v[i]}});
    for (int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
}

void GeometryRenderer::flush() {
    if (m_indices.empty()) return;
    SDL_RenderSetClipRect(m_renderer, m_batchClip ? &*m_batchClip : nullptr);
    SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    m_vertices.clear();
    m_indices.clear();
}

// Everything about an item that does not need its texture: false when it draws nothing.
bool GeometryRenderer::plan(const RenderItem& item, Planned& out) {
    if (!item.drawing || !sheetRectValid(*item.drawing)) return false;
    const DrawingDef& d = *item.drawing;
    const ColorTransform& c = item.color;
    bool offsets = c.ra != 0 || c.ga != 0 || c.ba != 0 || c.aa != 0;
    if (!offsets && c.am <= 0) return false;
    const DissolveMask* dm = item.dissolve;
    std::size_t cells = dm ? static_cast<std::size_t>(std::max(0, dm->across)) * std::max(0, dm->down) : 0;
    if (dm && (cells == 0 || dm->shown.size() < cells || dm->area.empty())) dm = nullptr;
    auto shown = [](std::uint8_t f) { return f != 0; };
    if (dm && std::none_of(dm->shown.begin(), dm->shown.begin() + static_cast<std::ptrdiff_t>(cells), shown))
        return false;
    if (dm && std::all_of(dm->shown.begin(), dm->shown.begin() + static_cast<std::ptrdiff_t>(cells), shown))
        dm = nullptr;

    Affine t = Affine{m_sx, 0, 0, m_sy, 0, 0} * item.transform;
    // A pose that went to infinity or NaN (a tween dividing by zero) draws nothing.
    if (!std::isfinite(t.a + t.b + t.c + t.d + t.tx + t.ty)) return false;
    if (item.clip && !std::isfinite(item.clip->x + item.clip->y + item.clip->w + item.clip->h)) return false;
    if (dm && !std::isfinite(dm->area.x + dm->area.y + dm->area.w + dm->area.h)) return false;
    const Rect& l = d.local;
    Point p[4] = {t.apply({l.x, l.y}), t.apply({l.right(), l.y}), t.apply({l.right(), l.bottom()}),
                  t.apply({l.x, l.bottom()})};
    float u0 = static_cast<float>(d.sx) / d.sheet->width, v0 = static_cast<float>(d.sy) / d.sheet->height;
    float u1 = static_cast<float>(d.sx + d.sw) / d.sheet->width, v1 = static_cast<float>(d.sy + d.sh) / d.sheet->height;
    Quad q{{float(p[0].x), float(p[1].x), float(p[2].x), float(p[3].x)},
           {float(p[0].y), float(p[1].y), float(p[2].y), float(p[3].y)},
           {u0, u1, u1, u0},
           {v0, v0, v1, v1}};
    if (!std::isfinite(q.x[0] + q.x[1] + q.x[2] + q.x[3] + q.y[0] + q.y[1] + q.y[2] + q.y[3])) return false;

    // What it may touch: its box with a pixel to spare for filtering, inside the output and
    // its mask. Nothing there, nothing to draw.
    Box cover{static_cast<int>(std::floor(*std::min_element(q.x, q.x + 4))) - 1,
              static_cast<int>(std::floor(*std::min_element(q.y, q.y + 4))) - 1,
              static_cast<int>(std::ceil(*std::max_element(q.x, q.x + 4))) + 1,
              static_cast<int>(std::ceil(*std::max_element(q.y, q.y + 4))) + 1};
    Box bounds{0, 0, m_outW, m_outH};
    std::optional<SDL_Rect> clip;
    if (item.clip) {
        clip = pixelRect(item.clip->x * m_sx, item.clip->y * m_sy, item.clip->right() * m_sx, item.clip->bottom() * m_sy);
        if (!clip) return false;
        bounds = meet(bounds, {clip->x, clip->y, clip->x + clip->w, clip->y + clip->h});
    }
    cover = meet(cover, bounds);
    if (cover.empty()) return false;
    out.sheet = sheetTexture(*d.sheet);
    if (!out.sheet) return false;

    out.item = &item;
    out.transform = t;
    out.quad = q;
    out.clip = clip;
    out.dissolve = dm;
    out.cover = cover;
    out.vertexOnly = !item.matrix && !offsets && c.rm <= 1 && c.gm <= 1 && c.bm <= 1 && c.am <= 1;
    out.opaque = {};
    out.pieceCount = 0;
    // It hides what lies below only where it replaces the pixel outright: full alpha on the
    // vertex, all four texels of every filtered read opaque, no rotation or skew.
    if (out.vertexOnly && !dm && unit255(c.am) == 255 && t.b == 0 && t.c == 0) {
        const Box& tx = opaqueTexels(*out.sheet, d);
        if (!tx.empty()) out.opaque = meet(pixelsInside(t, d, tx), bounds);
    }
    out.draw = true;
    return true;
}

// Back to front would need to look ahead; front to back, each item meets the few largest
// opaque areas drawn after it.
void GeometryRenderer::hideCovered() {
    std::array<Box, 4> hiders{};
    for (auto it = m_plan.rbegin(); it != m_plan.rend(); ++it) {
        const Box* best = nullptr;
        long long bestOverlap = 0;
        for (const Box& h : hiders) {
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
        Box* smallest = &*std::min_element(hiders.begin(), hiders.end(),
                                           [](const Box& a, const Box& b) { return a.area() < b.area(); });
        if (smallest->area() < it->opaque.area()) *smallest = it->opaque;
    }
}

// The item's cover less `hidden` (which lies inside it): the bands above and below, and the
// sides between them.
void GeometryRenderer::cutAround(Planned& p, const Box& hidden) {
    const Box& c = p.cover;
    Box parts[4] = {{c.x0, c.y0, c.x1, hidden.y0},
                    {c.x0, hidden.y1, c.x1, c.y1},
                    {c.x0, hidden.y0, hidden.x0, hidden.y1},
                    {hidden.x1, hidden.y0, c.x1, hidden.y1}};
    p.pieceCount = 0;
    for (const Box& b : parts)
        if (!b.empty()) p.pieces[p.pieceCount++] = b;
    if (p.pieceCount == 0) p.draw = false;
}

void GeometryRenderer::drawItem(const Planned& p) {
    const RenderItem& item = *p.item;
    const ColorTransform& c = item.color;
    SDL_Texture* tex = p.sheet->texture;
    Quad q = p.quad;
    SDL_Color col{255, 255, 255, 255};
    double am = std::clamp(c.am, 0.0, 1.0);
    if (p.vertexOnly) {
        col = {unit255(c.rm * am), unit255(c.gm * am), unit255(c.bm * am), unit255(am)};
    } else {
        tex = processedTexture(item, p.sheet->fingerprint);
        if (!tex) return;
        for (int i = 0; i < 4; ++i) q.u[i] = (i == 1 || i == 2) ? 1.f : 0.f, q.v[i] = i >= 2 ? 1.f : 0.f;
        if (c.aa == 0 && c.am <= 1) col = {unit255(am), unit255(am), unit255(am), unit255(am)};
    }
    auto drawIn = [&](const std::optional<SDL_Rect>& clip) {
        if (!p.dissolve) emit(tex, clip, q, col);
        else drawDissolved(p, tex, q, col, clip);
    };
    if (p.pieceCount == 0) drawIn(p.clip);
    // The pieces lie inside the item's mask already.
    for (int i = 0; i < p.pieceCount; ++i) {
        const Box& b = p.pieces[i];
        drawIn(SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    }
}

void GeometryRenderer::drawDissolved(const Planned& p, SDL_Texture* tex, const Quad& q, SDL_Color col,
                                     const std::optional<SDL_Rect>& clip) {
    const DissolveMask* dm = p.dissolve;
    const Affine& t = p.transform;
    double cw = dm->area.w / dm->across * m_sx, ch = dm->area.h / dm->down * m_sy;
    double ax = dm->area.x * m_sx, ay = dm->area.y * m_sy;
    bool axisAligned = std::abs(t.b) < 1e-9 && std::abs(t.c) < 1e-9;
    for (int row = 0; row < dm->down; ++row) {
        for (int col0 = 0; col0 < dm->across;) {
            if (!dm->shown[static_cast<std::size_t>(row) * dm->across + col0]) {
                ++col0;
                continue;
            }
            int col1 = col0;
            while (col1 < dm->across && dm->shown[static_cast<std::size_t>(row) * dm->across + col1]) ++col1;
            double x0 = ax + col0 * cw, x1 = ax + col1 * cw, y0 = ay + row * ch, y1 = ay + (row + 1) * ch;
            // Cells at the mask's border reach outward, so nothing drawn there is lost.
            if (col0 == 0) x0 = -1e9;
            if (col1 == dm->across) x1 = 1e9;
            if (row == 0) y0 = -1e9;
            if (row == dm->down - 1) y1 = 1e9;
            if (axisAligned) {
                // Cut the quad itself to the run: one batch, no clip changes.
                float qx0 = std::min(q.x[0], q.x[2]), qx1 = std::max(q.x[0], q.x[2]);
                float qy0 = std::min(q.y[0], q.y[2]), qy1 = std::max(q.y[0], q.y[2]);
                float sx0 = std::max(qx0, float(x0)), sx1 = std::min(qx1, float(x1));
                float sy0 = std::max(qy0, float(y0)), sy1 = std::min(qy1, float(y1));
                if (sx1 > sx0 && sy1 > sy0) {
                    auto uAt = [&](float x) { return q.u[0] + (x - q.x[0]) / (q.x[2] - q.x[0]) * (q.u[2] - q.u[0]); };
                    auto vAt = [&](float y) { return q.v[0] + (y - q.y[0]) / (q.y[2] - q.y[0]) * (q.v[2] - q.v[0]); };
                    Quad s{{sx0, sx1, sx1, sx0}, {sy0, sy0, sy1, sy1}, {uAt(sx0), uAt(sx1), uAt(sx1), uAt(sx0)},
                           {vAt(sy0), vAt(sy0), vAt(sy1), vAt(sy1)}};
                    emit(tex, clip, s, col);
                }
            } else if (auto run = intersect(clip, pixelRect(std::max(x0, -1e6), std::max(y0, -1e6),
                                                             std::min(x1, 1e6), std::min(y1, 1e6)));
                       run && run->w > 0 && run->h > 0) {
                emit(tex, run, q, col);
            }
            col0 = col1;
        }
    }
}

void GeometryRenderer::evict() {
    std::erase_if(m_sheets, [&](auto& e) {
        bool old = m_frame - e.second.lastFrame > kKeepFrames;
        if (old) SDL_DestroyTexture(e.second.texture);
        return old;
    });
    // Pre-processed drawings change often (a flash, a tint tween): keep only recent ones.
    std::erase_if(m_processed, [&](auto& e) {
        bool old = m_frame - e.second.lastFrame > (m_processed.size() > kMaxProcessed ? 0 : kKeepFrames);
        if (old) SDL_DestroyTexture(e.second.texture);
        return old;
    });
}

void GeometryRenderer::draw(const RenderList& list, int outW, int outH) {
    ++m_frame;
    m_outW = outW, m_outH = outH;
    m_sx = outW / 800.0, m_sy = outH / 600.0;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 255, 255, 255, 255);
    SDL_RenderClear(m_renderer);
    m_batchTexture = nullptr;
    m_batchClip.reset();
    m_plan.clear();
    for (const RenderItem& item : list.items) {
        m_plan.emplace_back();
        if (!plan(item, m_plan.back())) m_plan.pop_back();
    }
    hideCovered();
    for (const Planned& p : m_plan)
        if (p.draw) drawItem(p);
    flush();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    evict();
}

} // namespace dulcora
