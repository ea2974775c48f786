#pragma once
// The browser's drawing path on WebGL (the GLES2 subset, so WebGL 1 does): each drawing is a
// textured quad, batched while the sheet, the mask and the colour matrix stay the same.
// Sheets are uploaded once, premultiplied, and blended as premultiplied colour as on the
// desktop; a sheet that can read its pixels again lets them go once uploaded; the colour work (matrix on the straight colour, then the colour transform, each
// clamped) runs in the fragment shader, so a tint or a flash costs no texture of its own.
// Masks and dissolve cells are scissor boxes. Each frame is planned first (FramePlan.hpp): on a
// phone's GPU fill is the cost, so what later opaque drawings hide is not drawn, and what they
// mostly hide is drawn in the strips around them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.hpp"
#include "platform/render/FramePlan.hpp"

namespace dulcora {

class WebGLRenderer {
public:
    // Draws on the current context, the one of `canvas` (a selector).
    explicit WebGLRenderer(const char* canvas = "#canvas");
    ~WebGLRenderer();
    WebGLRenderer(const WebGLRenderer&) = delete;
    WebGLRenderer& operator=(const WebGLRenderer&) = delete;

    // False when the shaders did not build (no usable WebGL). Asked first after the page's other
    // start-up work, since the answer waits for the GPU to finish them.
    [[nodiscard]] bool ready();
    // Clears the whole canvas to `border` and draws `list` into the stage's box: output pixels
    // [x, x + w) x [y, y + h) from the canvas's top left, over white. False, with nothing drawn,
    // while a sheet the list shows is still being decoded by the page: the last picture stays
    // and the caller draws again on a later frame.
    bool draw(const RenderList& list, int canvasW, int canvasH, int x, int y, int w, int h);
    // Drops every texture (a module's sheets went away).
    void release();
    // The canvas's context was lost (a phone switching tabs does this) and came back: the
    // programs are made again and every sheet uploaded again as it is drawn. Called by the
    // context's events; draw() does nothing while the context is gone.
    void contextLost();
    void contextRestored();
    // True once after the context came back: the whole stage must be drawn again.
    [[nodiscard]] bool takeRestored();
    // Without the plan's hiding every item is drawn whole: the same picture, for measuring what
    // the plan saves.
    void setHiding(bool on) { m_hiding = on; }
    // Canvas pixels the last frame filled with drawings (the items' covers as planned).
    [[nodiscard]] long long painted() const { return m_painted; }

private:
    struct SheetTexture {
        unsigned texture = 0;
        std::weak_ptr<const void> life; // the sheet's: expired once it is gone
        bool released = false;          // the sheet let its pixels go after the upload
        std::uint64_t lastFrame = 0;
        OpaqueBlocks opaque;   // found while the pixels were at hand
        std::string solidFrom; // the page file whose opaque blocks the page is still reading
        int width = 0, height = 0;
        std::unordered_map<const DrawingDef*, PixelArea> drawings; // each drawing's opaque texels
    };
    using Box = PixelArea;
    SheetTexture* texture(const Sheet& sheet);
    unsigned newTexture();
    // The page's decoded picture of the sheet's file: uploaded (true), or not yet there
    // (m_waiting set); nullopt when the program must decode it.
    std::optional<bool> uploadDecoded(const Sheet& sheet, const std::string& file);
    void takeSolid(SheetTexture& s);
    PixelArea opaqueOf(const DrawingDef& d);
    // Draws the item inside `within` only.
    void item(const RenderItem& item, const Box& within);
    void emit(unsigned texture, const std::optional<ColorMatrix>& matrix, const Box& scissor, const float* quad,
              const float* mul, const float* off);
    void flush();
    void setUp();

    std::string m_canvas;
    bool m_restored = false;
    bool m_checked = false; // the shaders' state was asked for
    bool m_waiting = false; // a sheet to draw is still being decoded by the page
    unsigned m_program = 0, m_fast = 0, m_buffer = 0;
    int m_uMatrix = -1, m_uMatrixOff = -1, m_uHasMatrix = -1, m_uTex = -1, m_uView = -1;
    int m_uFastTex = -1, m_uFastView = -1;
    bool m_usingFast = false;
    bool m_hiding = true;
    long long m_painted = 0;
    std::uint64_t m_frame = 0;
    std::unordered_map<std::uint64_t, SheetTexture> m_sheets; // by Sheet::id()
    // The stage's box on the canvas, and the canvas in pixels.
    int m_canvasW = 0, m_canvasH = 0;
    double m_ox = 0, m_oy = 0, m_sx = 1, m_sy = 1;
    Box m_stageBox;
    // The batch being filled.
    std::vector<float> m_vertices;
    unsigned m_batchTexture = 0;
    std::optional<ColorMatrix> m_batchMatrix;
    Box m_batchScissor;
    bool m_batchFast = false;
};

} // namespace dulcora
