#pragma once
// The window's hardware path: each drawing becomes a textured quad for SDL_RenderGeometry,
// batched while the texture and the clip stay the same. Sheets are uploaded once,
// premultiplied, and blended as premultiplied colour, so soft edges filter cleanly.
// The colour transform's multipliers ride on the vertex colour; items that need more
// (offsets, a colour matrix, brightening multipliers) draw from a small texture of their
// drawing with the colour work done on the CPU, cached while it stays the same. Dissolve
// cells cut axis-aligned quads into the shown cells, and clip rotated ones cell by cell.
//
// On a software GL (Mesa's llvmpipe) every covered pixel costs a filtered texture read, so the
// frame is planned before anything is drawn: items wholly off the output or clipped away are
// dropped, and so is any item that a later opaque, unrotated drawing covers completely; one
// it covers mostly (a level's full-stage backdrop over the title screen's) is drawn only in
// the strips left around it. Only drawings whose every sampled texel is opaque hide what lies
// below, so the picture is the same to the last bit.
#include <SDL_render.h>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.hpp"

namespace dulcora {

class GeometryRenderer {
public:
    explicit GeometryRenderer(SDL_Renderer* renderer);
    ~GeometryRenderer();
    GeometryRenderer(const GeometryRenderer&) = delete;
    GeometryRenderer& operator=(const GeometryRenderer&) = delete;

    // False when the renderer cannot blend premultiplied colour (SDL's software renderer).
    [[nodiscard]] bool supported() const { return m_supported; }
    // Clears to white and draws `list` stretched to outW x outH output pixels.
    void draw(const RenderList& list, int outW, int outH);
    void release();

private:
    // Output pixels [x0, x1) x [y0, y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
        [[nodiscard]] bool contains(const Box& o) const {
            return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
        }
        [[nodiscard]] long long area() const { return empty() ? 0 : 1ll * (x1 - x0) * (y1 - y0); }
    };
    // The largest block of a drawing whose texels are all opaque, in texels from its corner,
    // for the sheet rectangle it was found for.
    struct OpaqueArea {
        int sx = 0, sy = 0, sw = 0, sh = 0;
        Box texels;
    };
    struct SheetTexture {
        SDL_Texture* texture = nullptr;
        const std::uint8_t* data = nullptr;
        int w = 0, h = 0;
        std::uint64_t fingerprint = 0;
        std::uint64_t lastFrame = 0;
        std::unordered_map<const DrawingDef*, OpaqueArea> opaque;
    };
    struct Processed {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
    };
    struct Quad {
        float x[4], y[4], u[4], v[4];
    };
    // One item as planned: where it lands, what it may cover and what it surely hides.
    struct Planned {
        const RenderItem* item = nullptr;
        SheetTexture* sheet = nullptr;
        Affine transform;
        Quad quad{};
        std::optional<SDL_Rect> clip;
        const DissolveMask* dissolve = nullptr;
        Box cover, opaque;
        // When a later drawing hides most of it: the parts still seen (at most four).
        std::array<Box, 4> pieces{};
        int pieceCount = 0;
        bool vertexOnly = false; // the colour rides on the vertices; else a processed texture
        bool draw = false;
    };

    static Box meet(const Box& a, const Box& b);
    static Box pixelsInside(const Affine& t, const DrawingDef& d, const Box& texels);
    SheetTexture* sheetTexture(const Image& sheet);
    const Box& opaqueTexels(SheetTexture& sheet, const DrawingDef& d);
    bool plan(const RenderItem& item, Planned& out);
    void hideCovered();
    static void cutAround(Planned& p, const Box& hidden);
    SDL_Texture* processedTexture(const RenderItem& item, std::uint64_t sheetPrint);
    SDL_Texture* upload(const std::vector<std::uint8_t>& premultiplied, int w, int h);
    void drawItem(const Planned& p);
    void drawDissolved(const Planned& p, SDL_Texture* tex, const Quad& q, SDL_Color col,
                       const std::optional<SDL_Rect>& clip);
    void emit(SDL_Texture* tex, const std::optional<SDL_Rect>& clip, const Quad& q, SDL_Color c);
    void flush();
    void evict();

    SDL_Renderer* m_renderer;
    SDL_BlendMode m_premultiplied{};
    bool m_supported = false;
    std::uint64_t m_frame = 0;
    double m_sx = 1, m_sy = 1; // stage -> output
    int m_outW = 0, m_outH = 0;
    std::unordered_map<const Image*, SheetTexture> m_sheets;
    std::unordered_map<std::uint64_t, Processed> m_processed;
    std::vector<Planned> m_plan;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    std::optional<SDL_Rect> m_batchClip;
};

} // namespace dulcora
