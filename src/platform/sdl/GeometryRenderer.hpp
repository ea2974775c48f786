#pragma once
// The window's hardware path: each drawing becomes a textured quad for SDL_RenderGeometry,
// batched while the texture and the clip stay the same. Each drawing is uploaded on its own,
// premultiplied, the first time it is drawn, and blended as premultiplied colour, so soft
// edges filter cleanly; drawings unused for a few seconds are dropped, so the window holds
// what is on screen, not whole sheets. Sheets mostly arrive packed small (Sheet::copy); one that
// does not is packed as a task the first time a drawing of it is made (PackedSheet), and then
// keeps that instead of its pixels (Sheet::keepCopy); drawings come from the packed copy. Where neither is at hand the pixels are read
// again as a task, and until they are the frame is not shown (draw returns false) rather
// than shown with a hole.
// The colour transform's multipliers ride on the vertex colour; items that need more
// (offsets, a colour matrix, brightening multipliers) draw from a small texture of their
// drawing with the colour work done on the CPU, cached while it stays the same. Dissolve
// cells cut axis-aligned quads into the shown cells, and clip rotated ones cell by cell.
//
// On a software GL (Mesa's llvmpipe) every covered pixel costs a filtered texture read, so the
// frame is planned before anything is drawn (FramePlan.hpp): what is hidden is not drawn, what
// is mostly hidden is drawn in the strips around the cover.
#include <SDL_render.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/io/TaskRunner.hpp"
#include "engine/render/RenderList.hpp"
#include "platform/render/FramePlan.hpp"
#include "platform/render/PackedSheet.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/sdl/ArtHeld.hpp"

namespace dulcora {

class GeometryRenderer {
public:
    // Pixels a sheet let go are read again on `tasks` (their completions must run on this
    // thread); without one they are read at once, in the frame.
    explicit GeometryRenderer(SDL_Renderer* renderer, TaskRunner* tasks = nullptr);
    ~GeometryRenderer();
    GeometryRenderer(const GeometryRenderer&) = delete;
    GeometryRenderer& operator=(const GeometryRenderer&) = delete;

    // False when the renderer cannot blend premultiplied colour (SDL's software renderer).
    [[nodiscard]] bool supported() const { return m_supported; }
    // Clears to white and draws `list` stretched to outW x outH output pixels. False, with
    // nothing drawn, while pixels of a drawing in the list are still being read.
    bool draw(const RenderList& list, int outW, int outH);
    // Drops every texture (a lost device); drawings are made again from their sheets.
    void release();
    // What is held now.
    using Held = ArtHeld;
    [[nodiscard]] Held held() const;
    // True once after the renderer saw sheets it drew from go away (a module was unloaded).
    bool takeArtFreed() { return std::exchange(m_artFreed, false); }

private:
    using Box = PixelArea;
    struct DrawingTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0; // texels
        int level = 0;
        float u1 = 1, v1 = 1; // where the drawing's far edges lie in the texture
        std::weak_ptr<const void> sheetLife;
        Box opaque; // texels of the sheet's resolution, from the drawing's corner, all opaque
        // Its straight pixels at w x h, kept once its colour work has had to be done here.
        std::vector<std::uint8_t> straight;
    };
    struct ProcessedTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::weak_ptr<const void> sheetLife;
    };
    // Where a sheet's drawings are made from: the sheet's smaller copy where it keeps one, its
    // own pixels until they are packed (then the sheet keeps the packed copy instead), or read
    // again when neither is at hand.
    struct SheetSource {
        const Sheet* sheet = nullptr; // only touched while `life` holds
        std::weak_ptr<const void> life;
        std::shared_ptr<const Image> pixels;
        std::shared_ptr<const SheetCopy> packed;
        bool reading = false, packing = false, failed = false;
        std::uint64_t readSince = 0;
    };
    struct Quad {
        float x[4], y[4], u[4], v[4];
    };
    // One item as the frame plan placed it, with its texture.
    struct Planned {
        PlannedItem plan;
        const RenderItem* item = nullptr;
        DrawingTexture* texture = nullptr;
        int level = 0;
        Quad quad{};
        std::optional<SDL_Rect> clip;
        bool vertexOnly = false; // the colour rides on the vertices; else a processed texture
        bool ready = false;      // texture looked for
    };
    struct Prepared {
        bool ok = false;
        std::uint64_t at = 0; // the frame it was ready in
        int w = 0, h = 0;
        Box opaque;
        std::vector<std::uint8_t> premultiplied, straight;
    };
    SheetSource* source(const Sheet& sheet);
    void hold(std::uint64_t& since, bool already);
    void pack(SheetSource& source);
    static Prepared prepare(const SheetCopy* packed, const Image* pixels, DrawingKey key, bool texture, bool straight);
    DrawingTexture* adopt(const DrawingDef& d, int level, Prepared p, DrawingTexture* have);
    DrawingTexture* drawingTexture(const DrawingDef& d, int level, bool straight);
    // Its texture, level and quad through the output transform `t`; false without a texture.
    bool ready(const RenderItem& item, const Affine& t, Planned& out);
    SDL_Texture* processedTexture(const RenderItem& item, const DrawingTexture& drawing, int level);
    SDL_Texture* upload(const std::vector<std::uint8_t>& premultiplied, int w, int h);
    void drawItem(const Planned& p);
    void drawDissolved(const Planned& p, SDL_Texture* tex, const Quad& q, SDL_Color col,
                       const std::optional<SDL_Rect>& clip);
    void emit(SDL_Texture* tex, const std::optional<SDL_Rect>& clip, const Quad& q, SDL_Color c);
    void flush();
    void evict();

    SDL_Renderer* m_renderer;
    TaskRunner* m_tasks;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // reads finishing after us see it gone
    bool m_incomplete = false;
    bool m_artFreed = false;
    double m_preparedNowMs = 0; // spent this frame making drawings in the frame
    int m_preparedNow = 0;      // drawings made in the frame this frame
    SDL_BlendMode m_premultiplied{};
    bool m_supported = false;
    std::uint64_t m_frame = 0;
    double m_sx = 1, m_sy = 1; // stage -> output
    int m_outW = 0, m_outH = 0;
    std::unordered_map<std::uint64_t, SheetSource> m_sources; // by Sheet::id()
    TextureCache<DrawingKey, DrawingTexture, DrawingKeyHash> m_drawings;
    std::unordered_map<DrawingKey, std::uint64_t, DrawingKeyHash> m_preparing; // since which frame
    std::unordered_map<DrawingKey, Prepared, DrawingKeyHash> m_prepared;
    TextureCache<ProcessedKey, ProcessedTexture, ProcessedKeyHash> m_processed;
    std::vector<Planned> m_plan;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    std::optional<SDL_Rect> m_batchClip;
};

} // namespace dulcora
