#include "platform/sdl/GeometryRenderer.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/render/ColorOps.hpp"

namespace dulcora {

namespace {

constexpr std::uint64_t kKeepFrames = 90;  // unused drawings live on this many frames
constexpr double kPrepareNowMs = 8;        // drawings made in the frame, at most this long
constexpr int kPrepareNowCount = 2;        // and at most this many: more is a new screen, for the tasks
constexpr std::uint64_t kHoldFrames = 30;  // longest a frame waits for pixels being read
constexpr std::size_t kMaxProcessed = 192; // cap on cached pre-processed drawings
// and on their bytes: a flash or a tint tween makes a new one every frame, and on a big
// picture a second of them ran to 24 MB.
constexpr std::size_t kMaxProcessedBytes = std::size_t{6} << 20;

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

void premultiply(std::vector<std::uint8_t>& px) {
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        std::uint32_t a = px[i + 3];
        for (int c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((px[i + c] * a + 127) / 255);
    }
}

void unpremultiply(std::vector<std::uint8_t>& px) {
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        std::uint32_t a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            px[i + c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (px[i + c] * 255 + a / 2) / a));
    }
}

// Half the size each way, every texel the mean of the (up to four) premultiplied texels it
// covers; an odd last row or column is averaged on its own.
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& pre, int w, int h) {
    int hw = (w + 1) / 2, hh = (h + 1) / 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(hw) * hh * 4);
    for (int y = 0; y < hh; ++y) {
        int y0 = 2 * y, y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < hw; ++x) {
            int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            const std::uint8_t* a = &pre[(static_cast<std::size_t>(y0) * w + x0) * 4];
            const std::uint8_t* b = &pre[(static_cast<std::size_t>(y0) * w + x1) * 4];
            const std::uint8_t* c = &pre[(static_cast<std::size_t>(y1) * w + x0) * 4];
            const std::uint8_t* d = &pre[(static_cast<std::size_t>(y1) * w + x1) * 4];
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * hw + x) * 4];
            for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

std::uint8_t unit255(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

} // namespace

GeometryRenderer::GeometryRenderer(SDL_Renderer* renderer, TaskRunner* tasks) : m_renderer(renderer), m_tasks(tasks) {
    m_premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (probe) {
        m_supported = SDL_SetTextureBlendMode(probe, m_premultiplied) == 0;
        SDL_DestroyTexture(probe);
    }
}

GeometryRenderer::~GeometryRenderer() { release(); }

void GeometryRenderer::release() {
    m_drawings.clear([](DrawingTexture& t) { SDL_DestroyTexture(t.texture); });
    m_processed.clear([](ProcessedTexture& t) { SDL_DestroyTexture(t.texture); });
    // Reads under way still land; a sheet that could not be read gets another try.
    for (auto& [id, src] : m_sources) src.failed = false;
    m_prepared.clear();
}

SDL_Texture* GeometryRenderer::upload(const std::vector<std::uint8_t>& px, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, m_premultiplied);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The sheet's source if its pixels, packed or not, are at hand. Else a read is under way
// (or, without a task runner, was tried at once) and the frame is marked incomplete while
// it lasts.
GeometryRenderer::SheetSource* GeometryRenderer::source(const Sheet& sheet) {
    SheetSource& src = m_sources[sheet.id()];
    if (!src.sheet) src.sheet = &sheet, src.life = sheet.lifetime();
    if (src.packed) return &src;
    if (auto copy = sheet.copy()) {
        src.packed = std::move(copy);
        src.pixels.reset();
        return &src;
    }
    if (!src.pixels && !src.failed) {
        if (!m_tasks || sheet.keepsPixels() || !sheet.canReread()) {
            src.pixels = sheet.pixels();
            src.failed = !src.pixels;
        } else {
            hold(src.readSince, src.reading);
            if (!src.reading) {
                src.reading = true;
                std::weak_ptr<int> alive = m_alive;
                m_tasks->post([this, alive, id = sheet.id(), reread = sheet.reread()]() -> TaskRunner::Completion {
                    std::shared_ptr<const Image> px;
                    if (auto img = reread()) px = std::make_shared<const Image>(std::move(*img));
                    return [this, alive, id, px] {
                        if (!alive.lock()) return;
                        auto it = m_sources.find(id);
                        if (it == m_sources.end()) return;
                        it->second.reading = false;
                        it->second.pixels = px;
                        it->second.failed = !px;
                    };
                });
            }
            return nullptr;
        }
    }
    const Image* px = src.pixels.get();
    if (!px || px->width != sheet.width || px->height != sheet.height ||
        px->rgba.size() < static_cast<std::size_t>(px->width) * px->height * 4)
        return nullptr;
    pack(src);
    return &src;
}

// Holds the frame back for something that is on its way, unless it has been on its way for
// too long (a stalled disk): then the picture goes on without it.
void GeometryRenderer::hold(std::uint64_t& since, bool already) {
    if (!already) since = m_frame;
    if (m_frame - since < kHoldFrames) m_incomplete = true;
}

// Packs the sheet's pixels as a task; once packed, the sheet keeps that in their place. Only
// sheets that can read their pixels again do: a hand-made picture keeps its own.
void GeometryRenderer::pack(SheetSource& src) {
    if (src.packing || src.packed || !m_tasks || !src.pixels || !src.sheet->canReread()) return;
    src.packing = true;
    std::weak_ptr<int> alive = m_alive;
    m_tasks->post([this, alive, id = src.sheet->id(), px = src.pixels]() -> TaskRunner::Completion {
        auto packed = std::make_shared<const PackedSheet>(*px);
        return [this, alive, id, packed] {
            if (!alive.lock()) return;
            auto it = m_sources.find(id);
            if (it == m_sources.end()) return;
            SheetSource& s = it->second;
            s.packing = false;
            if (!s.pixels || packed->width() != s.pixels->width || packed->height() != s.pixels->height) return;
            s.packed = packed;
            s.pixels.reset();
            if (!s.life.expired()) s.sheet->keepCopy(packed);
        };
    });
}

// Everything a drawing's texture needs that does not touch the renderer, so it can run as a
// task: its pixels cut out (or inflated), the opaque block found, premultiplied, halved for
// level 1; and its straight pixels at that level when its colour work is done here.
GeometryRenderer::Prepared GeometryRenderer::prepare(const SheetCopy* packed, const Image* pixels, DrawingKey k,
                                                     bool texture, bool straight) {
    Prepared p;
    std::vector<std::uint8_t> px;
    if (packed) {
        if (!packed->unpack(k.sx, k.sy, k.sw, k.sh, px)) return p;
    } else {
        px.resize(static_cast<std::size_t>(k.sw) * k.sh * 4);
        for (int y = 0; y < k.sh; ++y)
            std::memcpy(&px[static_cast<std::size_t>(y) * k.sw * 4], pixels->pixel(k.sx, k.sy + y),
                        static_cast<std::size_t>(k.sw) * 4);
    }
    p.w = k.sw, p.h = k.sh;
    if (texture) p.opaque = opaqueTexels(px.data(), k.sw, k.sh, static_cast<std::size_t>(k.sw) * 4);
    if (k.level == 0 && straight) p.straight = px;
    premultiply(px);
    if (k.level == 1) {
        px = halved(px, k.sw, k.sh);
        p.w = (k.sw + 1) / 2, p.h = (k.sh + 1) / 2;
        // A filtered read of the half-size texture takes in two sheet texels on every side.
        p.opaque = {p.opaque.x0 + 2, p.opaque.y0 + 2, p.opaque.x1 - 2, p.opaque.y1 - 2};
        if (p.opaque.empty()) p.opaque = {};
        if (straight) {
            p.straight = px;
            unpremultiply(p.straight);
        }
    }
    if (texture) p.premultiplied = std::move(px);
    p.ok = true;
    return p;
}

// A prepared drawing becomes its texture (or gives one its straight pixels).
GeometryRenderer::DrawingTexture* GeometryRenderer::adopt(const DrawingDef& d, int level, Prepared p,
                                                          DrawingTexture* have) {
    if (!p.ok) return have;
    DrawingKey key = DrawingKey::of(d, level);
    if (!have && !p.premultiplied.empty()) {
        SDL_Texture* t = upload(p.premultiplied, p.w, p.h);
        if (!t) return nullptr;
        float u1 = static_cast<float>(d.sw) / static_cast<float>(p.w << level);
        float v1 = static_cast<float>(d.sh) / static_cast<float>(p.h << level);
        have = &m_drawings.insert(key, {t, p.w, p.h, level, u1, v1, d.sheet->lifetime(), p.opaque, {}}, m_frame);
    }
    if (have && !p.straight.empty()) have->straight = std::move(p.straight);
    return have;
}

// The drawing's texture at `level`, with its straight pixels when `straight` is asked for;
// null while they are being made (the frame is then held).
GeometryRenderer::DrawingTexture* GeometryRenderer::drawingTexture(const DrawingDef& d, int level, bool straight) {
    DrawingKey key = DrawingKey::of(d, level);
    DrawingTexture* have = m_drawings.find(key, m_frame);
    auto done = [&] { return have && (!straight || !have->straight.empty()); };
    if (done()) return have;
    if (auto ready = m_prepared.find(key); ready != m_prepared.end()) {
        Prepared p = std::move(ready->second);
        m_prepared.erase(ready);
        have = adopt(d, level, std::move(p), have);
        if (done()) return have;
    }
    SheetSource* src = source(*d.sheet);
    if (!src) return nullptr;
    bool texture = !have;
    // A few drawings at a time (a new frame of an animation) are made at once; a new screen's
    // worth goes to the tasks, side by side, and the frame waits for them.
    if (!m_tasks || (m_preparedNowMs < kPrepareNowMs && m_preparedNow < kPrepareNowCount)) {
        ++m_preparedNow;
        auto t0 = std::chrono::steady_clock::now();
        have = adopt(d, level, prepare(src->packed.get(), src->pixels.get(), key, texture, straight), have);
        m_preparedNowMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return done() ? have : nullptr;
    }
    auto [pending, fresh] = m_preparing.try_emplace(key, m_frame);
    hold(pending->second, !fresh);
    if (!fresh) return nullptr;
    std::weak_ptr<int> alive = m_alive;
    m_tasks->post([this, alive, key, texture, straight, packed = src->packed,
                   pixels = src->packed ? nullptr : src->pixels]() -> TaskRunner::Completion {
        auto p = std::make_shared<Prepared>(prepare(packed.get(), pixels.get(), key, texture, straight));
        return [this, alive, key, p] {
            if (!alive.lock()) return;
            m_preparing.erase(key);
            p->at = m_frame;
            m_prepared[key] = std::move(*p);
        };
    });
    return nullptr;
}

// The drawing with its colour work baked in (all but an alpha multiplier, which the vertex
// colour carries, so a fading filtered button is not redone every frame).
SDL_Texture* GeometryRenderer::processedTexture(const RenderItem& item, const DrawingTexture& drawing, int level) {
    const DrawingDef& d = *item.drawing;
    ProcessedKey key{DrawingKey::of(d, level), item.color, item.matrix};
    if (key.color.aa == 0 && key.color.am <= 1) key.color.am = 1;
    if (ProcessedTexture* p = m_processed.find(key, m_frame)) return p->texture;
    if (drawing.straight.size() != static_cast<std::size_t>(drawing.w) * drawing.h * 4) return nullptr;
    std::vector<std::uint8_t> px(drawing.straight.size());
    ColorShader shader(item.matrix ? &*item.matrix : nullptr, key.color);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        const std::uint8_t* s = &drawing.straight[i];
        std::uint32_t v = shader.shade(s[0], s[1], s[2], s[3]);
        std::memcpy(&px[i], &v, 4);
    }
    SDL_Texture* t = upload(px, drawing.w, drawing.h);
    if (t) m_processed.insert(key, {t, drawing.w, drawing.h, d.sheet->lifetime()}, m_frame);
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

// What the item's drawing needs from this renderer once the frame plan placed it.
bool GeometryRenderer::ready(const RenderItem& item, const Affine& t, Planned& out) {
    if (out.ready) return out.texture != nullptr;
    out.ready = true;
    const DrawingDef& d = *item.drawing;
    const ColorTransform& c = item.color;
    bool offsets = c.ra != 0 || c.ga != 0 || c.ba != 0 || c.aa != 0;
    const Rect& l = d.local;
    Point p[4] = {t.apply({l.x, l.y}), t.apply({l.right(), l.y}), t.apply({l.right(), l.bottom()}),
                  t.apply({l.x, l.bottom()})};
    Quad q{{float(p[0].x), float(p[1].x), float(p[2].x), float(p[3].x)},
           {float(p[0].y), float(p[1].y), float(p[2].y), float(p[3].y)},
           {0, 1, 1, 0},
           {0, 0, 1, 1}};
    if (!std::isfinite(q.x[0] + q.x[1] + q.x[2] + q.x[3] + q.y[0] + q.y[1] + q.y[2] + q.y[3])) return false;
    if (item.clip) {
        out.clip =
            pixelRect(item.clip->x * m_sx, item.clip->y * m_sy, item.clip->right() * m_sx, item.clip->bottom() * m_sy);
        if (!out.clip) return false;
    }
    // Drawn at half its texels or fewer (the usual case in an 800 x 600 window, art being
    // packed at two texels per unit), a drawing is uploaded at half size each way: a quarter
    // of the memory, and a cleaner picture than sampling every other texel. Grown a little
    // by a tween it stays so; grown more, the full size is used.
    double texelsPerPixel = std::sqrt((static_cast<double>(d.sw) * d.sh) / (l.w * l.h) / std::abs(t.det()));
    out.level = texelsPerPixel >= 1.6 ? 1 : 0;
    out.vertexOnly = !item.matrix && !offsets && c.rm <= 1 && c.gm <= 1 && c.bm <= 1 && c.am <= 1;
    // Where the colour work is done here, it is done on the drawing's own pixels, kept from
    // then on.
    out.texture = drawingTexture(d, out.level, !out.vertexOnly);
    if (!out.texture) return false;
    for (int i : {1, 2}) q.u[i] = out.texture->u1;
    for (int i : {2, 3}) q.v[i] = out.texture->v1;
    out.item = &item;
    out.quad = q;
    return true;
}

void GeometryRenderer::drawItem(const Planned& p) {
    const RenderItem& item = *p.item;
    const ColorTransform& c = item.color;
    SDL_Texture* tex = p.texture->texture;
    Quad q = p.quad;
    SDL_Color col{255, 255, 255, 255};
    double am = std::clamp(c.am, 0.0, 1.0);
    if (p.vertexOnly) {
        col = {unit255(c.rm * am), unit255(c.gm * am), unit255(c.bm * am), unit255(am)};
    } else {
        tex = processedTexture(item, *p.texture, p.level);
        if (!tex) return;
        if (c.aa == 0 && c.am <= 1) col = {unit255(am), unit255(am), unit255(am), unit255(am)};
    }
    auto drawIn = [&](const std::optional<SDL_Rect>& clip) {
        if (!p.plan.dissolve) emit(tex, clip, q, col);
        else drawDissolved(p, tex, q, col, clip);
    };
    if (p.plan.pieceCount == 0) drawIn(p.clip);
    // The pieces lie inside the item's mask already.
    for (int i = 0; i < p.plan.pieceCount; ++i) {
        const Box& b = p.plan.pieces[static_cast<std::size_t>(i)];
        drawIn(SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    }
}

void GeometryRenderer::drawDissolved(const Planned& p, SDL_Texture* tex, const Quad& q, SDL_Color col,
                                     const std::optional<SDL_Rect>& clip) {
    const DissolveMask* dm = p.plan.dissolve;
    const Affine& t = p.plan.transform;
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
                    Quad s{{sx0, sx1, sx1, sx0},
                           {sy0, sy0, sy1, sy1},
                           {uAt(sx0), uAt(sx1), uAt(sx1), uAt(sx0)},
                           {vAt(sy0), vAt(sy0), vAt(sy1), vAt(sy1)}};
                    emit(tex, clip, s, col);
                }
            } else if (auto run = intersect(clip, pixelRect(std::max(x0, -1e6), std::max(y0, -1e6), std::min(x1, 1e6),
                                                            std::min(y1, 1e6)));
                       run && run->w > 0 && run->h > 0) {
                emit(tex, run, q, col);
            }
            col0 = col1;
        }
    }
}

void GeometryRenderer::evict() {
    auto gone = [](const std::weak_ptr<const void>& life) { return life.expired(); };
    m_drawings.evict(
        m_frame,
        [&](const DrawingTexture& t, std::uint64_t unused) { return gone(t.sheetLife) || unused > kKeepFrames; },
        [](DrawingTexture& t) { SDL_DestroyTexture(t.texture); });
    // Pre-processed drawings change often (a flash, a tint tween): keep only recent ones.
    std::size_t processedBytes = 0;
    m_processed.forEach([&](const ProcessedTexture& t) { processedBytes += static_cast<std::size_t>(t.w) * t.h * 4; });
    std::uint64_t keep = m_processed.size() > kMaxProcessed || processedBytes > kMaxProcessedBytes ? 0 : kKeepFrames;
    m_processed.evict(
        m_frame, [&](const ProcessedTexture& t, std::uint64_t unused) { return gone(t.sheetLife) || unused > keep; },
        [](ProcessedTexture& t) { SDL_DestroyTexture(t.texture); });
    // Prepared for an item that went away before it was drawn.
    std::erase_if(m_prepared, [&](const auto& e) { return m_frame - e.second.at > kKeepFrames; });
    // Sources of sheets that are gone, once nothing is still being done for them.
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        const SheetSource& src = it->second;
        if (src.life.expired() && !src.reading && !src.packing) {
            it = m_sources.erase(it);
            m_artFreed = true;
        } else {
            ++it;
        }
    }
}

GeometryRenderer::Held GeometryRenderer::held() const {
    Held h;
    m_drawings.forEach([&](const DrawingTexture& t) {
        ++h.textures;
        h.textureBytes += static_cast<std::size_t>(t.w) * t.h * 4;
        if (t.level == 0) h.fullSizeBytes += static_cast<std::size_t>(t.w) * t.h * 4;
        h.pixelBytes += t.straight.size();
    });
    m_processed.forEach([&](const ProcessedTexture& t) {
        ++h.textures;
        h.textureBytes += static_cast<std::size_t>(t.w) * t.h * 4;
        h.processedBytes += static_cast<std::size_t>(t.w) * t.h * 4;
    });
    for (const auto& [id, src] : m_sources) {
        if (src.packed) h.packedBytes += src.packed->bytes();
        if (src.pixels) h.pixelBytes += src.pixels->rgba.size();
    }
    return h;
}

bool GeometryRenderer::draw(const RenderList& list, int outW, int outH) {
    ++m_frame;
    m_outW = outW, m_outH = outH;
    m_sx = outW / 800.0, m_sy = outH / 600.0;
    m_incomplete = false;
    m_preparedNowMs = 0;
    m_preparedNow = 0;
    // Every drawing the plan placed is made ready, hidden ones too: their textures are at hand
    // the moment they show again.
    m_plan.assign(list.items.size(), Planned{});
    const Affine view{m_sx, 0, 0, m_sy, 0, 0};
    auto opaqueOf = [&](const RenderItem& item) {
        Planned& p = m_plan[static_cast<std::size_t>(&item - list.items.data())];
        return ready(item, view * item.transform, p) ? p.texture->opaque : Box{};
    };
    FramePlan frame = planFrame(list, view, {0, 0, outW, outH}, opaqueOf);
    for (const PlannedItem& placed : frame.items) {
        Planned& p = m_plan[placed.index];
        p.plan = placed;
        if (!ready(list.items[placed.index], placed.transform, p)) p.plan.draw = false;
    }
    if (m_incomplete) return false;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 255, 255, 255, 255);
    SDL_RenderClear(m_renderer);
    m_batchTexture = nullptr;
    m_batchClip.reset();
    for (const PlannedItem& placed : frame.items) {
        const Planned& p = m_plan[placed.index];
        if (p.plan.draw) drawItem(p);
    }
    flush();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    evict();
    return true;
}

} // namespace dulcora
