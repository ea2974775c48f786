#pragma once
// The window's hardware path: each drawing becomes a textured quad for SDL_RenderGeometry,
// batched while the texture and the clip stay the same. Sheets are uploaded once,
// premultiplied, and blended as premultiplied colour, so soft edges filter cleanly.
// The colour transform's multipliers ride on the vertex colour; items that need more
// (offsets, a colour matrix, brightening multipliers) draw from a small texture of their
// drawing with the colour work done on the CPU, cached while it stays the same. Dissolve
// cells cut axis-aligned quads into the shown cells, and clip rotated ones cell by cell.
#include <SDL_render.h>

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
    struct SheetTexture {
        SDL_Texture* texture = nullptr;
        const std::uint8_t* data = nullptr;
        int w = 0, h = 0;
        std::uint64_t fingerprint = 0;
        std::uint64_t lastFrame = 0;
    };
    struct Processed {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
    };
    struct Quad {
        float x[4], y[4], u[4], v[4];
    };

    SDL_Texture* sheetTexture(const Image& sheet);
    SDL_Texture* processedTexture(const RenderItem& item, std::uint64_t sheetPrint);
    SDL_Texture* upload(const std::vector<std::uint8_t>& premultiplied, int w, int h);
    void drawItem(const RenderItem& item);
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
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    std::optional<SDL_Rect> m_batchClip;
};

} // namespace dulcora
