#include "platform/web/WebGLRenderer.hpp"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/web/PageFiles.hpp"

namespace dulcora {

namespace {

constexpr std::uint64_t kKeepFrames = 300;         // an unused sheet's texture lives on this many frames
constexpr int kFloatsPerVertex = 12;               // x y u v, multipliers rgba, offsets rgba
constexpr GLenum kUnpackPremultiplyAlpha = 0x9241; // WebGL's UNPACK_PREMULTIPLY_ALPHA_WEBGL

// Positions arrive in canvas pixels from the top left, while clip space runs from -1 to 1 with y
// upwards. On an 800 x 600 canvas, x = 200 becomes -0.5, y = 0 becomes 1 and y = 600 becomes -1.
const char* kVertex = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aMul;
attribute vec4 aOff;
uniform vec2 uView;
varying vec2 vUv;
varying vec4 vMul;
varying vec4 vOff;
void main() {
    vUv = aUv;
    vMul = aMul;
    vOff = aOff;
    gl_Position = vec4(aPos.x / uView.x * 2.0 - 1.0, 1.0 - aPos.y / uView.y * 2.0, 0.0, 1.0);
}
)";

// Straight colour from the premultiplied texel, the matrix, then the colour transform; a
// texel with no paint stays empty whatever the offsets say.
const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTex;
uniform mat4 uMatrix;
uniform vec4 uMatrixOff;
uniform float uHasMatrix;
varying vec2 vUv;
varying vec4 vMul;
varying vec4 vOff;
void main() {
    vec4 t = texture2D(uTex, vUv);
    if (t.a <= 0.0) { gl_FragColor = vec4(0.0); return; }
    vec4 c = vec4(t.rgb / t.a, t.a);
    if (uHasMatrix > 0.5) c = clamp(uMatrix * c + uMatrixOff, 0.0, 1.0);
    c = clamp(c * vMul + vOff, 0.0, 1.0);
    gl_FragColor = vec4(c.rgb * c.a, c.a);
}
)";

// Most drawings only fade or darken: the premultiplied texel times the multipliers (alpha's
// included) is then the same colour, for a fraction of the work per pixel.
const char* kFastVertex = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aMul;
uniform vec2 uView;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aMul.rgb * aMul.a, aMul.a);
    gl_Position = vec4(aPos.x / uView.x * 2.0 - 1.0, 1.0 - aPos.y / uView.y * 2.0, 0.0, 1.0);
}
)";

// No clamp is done here, so emit() picks this shader only for multipliers within 0..1. A
// premultiplied texel (0.5, 0, 0, 0.5) faded by alpha 0.5 gives (0.25, 0, 0, 0.25), still
// premultiplied.
const char* kFastFragment = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTex, vUv) * vColor;
}
)";

// Only queued: the GPU compiles while the page does other work, and the first question about a
// shader's state would wait for it (a third of a second under a software renderer), so the
// state is asked for once, when the renderer is first needed (linked()).
unsigned compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// Two absent matrices count as equal. Coefficients are compared exactly, so even a tiny difference
// starts a new batch.
bool sameMatrix(const std::optional<ColorMatrix>& a, const std::optional<ColorMatrix>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || a->m == b->m;
}

unsigned link(const char* vertex, const char* fragment) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "aPos");
    glBindAttribLocation(p, 1, "aUv");
    glBindAttribLocation(p, 2, "aMul");
    glBindAttribLocation(p, 3, "aOff");
    glLinkProgram(p);
    glDeleteShader(vs); // they go with the program
    glDeleteShader(fs);
    return p;
}

bool linked(unsigned program) {
    GLint ok = 0;
    if (program) glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// A lost context is taken back (the handlers say so, which lets the browser restore it); while
// it is gone nothing draws, and once back everything the GPU held is made again.
EM_BOOL onContextLost(int, const void*, void* self) {
    static_cast<WebGLRenderer*>(self)->contextLost();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* self) {
    static_cast<WebGLRenderer*>(self)->contextRestored();
    return EM_TRUE;
}

// The page's decoder of art sheets (page.js, decode.js). The JavaScript is not C++: the
// formatter must leave it as written.
// clang-format off
// 1: the decoded picture is there; 0: still decoding; -1: the program decodes it itself.
EM_JS(int, dulcora_sheet_state, (const char* path), {
    const s = Module.dulcoraSheets;
    if (!s) return -1;
    const state = s.ask(UTF8ToString(path)).state;
    return state === 'ready' ? 1 : state === 'pending' ? 0 : -1;
});
// Uploads the decoded picture into the bound texture; 0 when it is not the sheet's size.
EM_JS(int, dulcora_sheet_put, (const char* path, int w, int h), {
    const bitmap = Module.dulcoraSheets.take(UTF8ToString(path));
    if (!bitmap) return 0;
    const fits = bitmap.width === w && bitmap.height === h;
    if (fits) GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, bitmap);
    bitmap.close();
    return fits ? 1 : 0;
});
// Copies the sheet's opaque blocks to `out` (`n` bytes): 1 done, 0 not there yet, -1 never.
EM_JS(int, dulcora_sheet_solid, (const char* path, unsigned char* out, int n), {
    const solid = Module.dulcoraSheets ? Module.dulcoraSheets.takeSolid(UTF8ToString(path)) : 'none';
    if (!solid) return 0;
    if (solid === 'none' || solid.length !== n) return -1;
    HEAPU8.set(solid, out);
    return 1;
});
EM_JS(void, dulcora_sheets_forget, (), { if (Module.dulcoraSheets) Module.dulcoraSheets.forget(); });
// clang-format on

} // namespace

WebGLRenderer::WebGLRenderer(const char* canvas) : m_canvas(canvas) {
    setUp();
    emscripten_set_webglcontextlost_callback(m_canvas.c_str(), this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(m_canvas.c_str(), this, EM_FALSE, onContextRestored);
}

void WebGLRenderer::setUp() {
    m_program = link(kVertex, kFragment);
    m_fast = link(kFastVertex, kFastFragment);
    m_checked = false;
    glGenBuffers(1, &m_buffer);
}

bool WebGLRenderer::ready() {
    if (m_checked) return m_program != 0;
    m_checked = true;
    if (!linked(m_program) || !linked(m_fast)) {
        if (m_program) glDeleteProgram(m_program);
        if (m_fast) glDeleteProgram(m_fast);
        m_program = m_fast = 0;
        return false;
    }
    m_uFastTex = glGetUniformLocation(m_fast, "uTex");
    m_uFastView = glGetUniformLocation(m_fast, "uView");
    m_uMatrix = glGetUniformLocation(m_program, "uMatrix");
    m_uMatrixOff = glGetUniformLocation(m_program, "uMatrixOff");
    m_uHasMatrix = glGetUniformLocation(m_program, "uHasMatrix");
    m_uTex = glGetUniformLocation(m_program, "uTex");
    m_uView = glGetUniformLocation(m_program, "uView");
    return true;
}

WebGLRenderer::~WebGLRenderer() {
    emscripten_set_webglcontextlost_callback(m_canvas.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(m_canvas.c_str(), nullptr, EM_FALSE, nullptr);
    release();
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
    if (m_program) glDeleteProgram(m_program);
    if (m_fast) glDeleteProgram(m_fast);
}

void WebGLRenderer::contextLost() {
    // The names are dead with the context: forgotten, not deleted.
    m_sheets.clear();
    m_program = m_fast = m_buffer = 0;
    m_batchTexture = 0;
    m_vertices.clear();
}

void WebGLRenderer::contextRestored() {
    // Textures come back as each sheet is drawn again; a sheet that let its pixels go reads
    // them from its file once more.
    setUp();
    m_restored = true;
}

bool WebGLRenderer::takeRestored() {
    bool r = m_restored;
    m_restored = false;
    return r;
}

void WebGLRenderer::release() {
    for (auto& [img, s] : m_sheets) glDeleteTextures(1, &s.texture);
    m_sheets.clear();
    dulcora_sheets_forget();
}

unsigned WebGLRenderer::newTexture() {
    flush(); // the batch so far draws from the texture bound before this upload
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

std::optional<bool> WebGLRenderer::uploadDecoded(const Sheet& sheet, const std::string& file) {
    const int state = dulcora_sheet_state(file.c_str());
    if (state < 0) return std::nullopt;
    if (state == 0) {
        m_waiting = true;
        return false;
    }
    GLuint t = newTexture();
    if (!dulcora_sheet_put(file.c_str(), sheet.width, sheet.height)) {
        glDeleteTextures(1, &t);
        return std::nullopt;
    }
    SheetTexture& s = m_sheets[sheet.id()];
    s = SheetTexture{};
    s.texture = t, s.life = sheet.lifetime(), s.released = true, s.lastFrame = m_frame;
    s.solidFrom = file, s.width = sheet.width, s.height = sheet.height;
    // Until the page has read its opaque blocks the sheet hides nothing: the same picture.
    takeSolid(s);
    return true;
}

void WebGLRenderer::takeSolid(SheetTexture& s) {
    if (s.solidFrom.empty()) return;
    OpaqueBlocks b;
    b.w = s.width, b.h = s.height;
    b.across = (b.w + OpaqueBlocks::kBlock - 1) / OpaqueBlocks::kBlock;
    b.down = (b.h + OpaqueBlocks::kBlock - 1) / OpaqueBlocks::kBlock;
    b.solid.resize(static_cast<std::size_t>(b.across) * b.down);
    const int got = dulcora_sheet_solid(s.solidFrom.c_str(), b.solid.data(), static_cast<int>(b.solid.size()));
    if (got == 0) return;
    s.solidFrom.clear();
    if (got < 0) return;
    s.opaque = std::move(b);
    s.drawings.clear(); // found without the blocks
}

WebGLRenderer::SheetTexture* WebGLRenderer::texture(const Sheet& sheet) {
    auto it = m_sheets.find(sheet.id());
    if (it != m_sheets.end()) {
        it->second.lastFrame = m_frame;
        return &it->second;
    }
    // A sheet kept as its PNG file: the page decodes it off this thread.
    if (auto copy = sheet.copy(); copy && !sheet.keepsPixels()) {
        if (const std::string* file = pageFileOf(*copy)) {
            if (auto uploaded = uploadDecoded(sheet, *file)) return *uploaded ? &m_sheets[sheet.id()] : nullptr;
        }
    }
    std::shared_ptr<const Image> pixels = sheet.pixels();
    if (!pixels) return nullptr;
    const Image& image = *pixels;
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return nullptr;
    GLuint t = newTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The browser premultiplies while it uploads, in its own code: no pass over the sheet here
    // and no second copy of it in the heap.
    glPixelStorei(kUnpackPremultiplyAlpha, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glPixelStorei(kUnpackPremultiplyAlpha, GL_FALSE);
    SheetTexture& s = m_sheets[sheet.id()];
    s = SheetTexture{};
    s.texture = t, s.life = sheet.lifetime(), s.released = !sheet.keepsPixels(), s.lastFrame = m_frame;
    s.width = image.width, s.height = image.height;
    s.opaque = opaqueBlocks(image.rgba.data(), image.width, image.height, static_cast<std::size_t>(image.width) * 4);
    pixels.reset();
    // The texture holds the picture now; the heap copy comes back from the sheet's file when
    // the software renderer (the saved or printed picture) asks for it.
    sheet.releasePixels();
    return &s;
}

PixelArea WebGLRenderer::opaqueOf(const DrawingDef& d) {
    SheetTexture* s = texture(*d.sheet);
    if (!s) return {};
    auto [it, fresh] = s->drawings.try_emplace(&d);
    if (fresh) it->second = opaqueTexelsIn(s->opaque, {d.sx, d.sy, d.sx + d.sw, d.sy + d.sh});
    return it->second;
}

void WebGLRenderer::flush() {
    if (m_vertices.empty()) return;
    const Box& b = m_batchScissor;
    // GL measures the scissor from the bottom edge. On a canvas 600 high, a box from y = 100 to
    // 250 starts at 600 - 250 = 350 and is 150 high.
    glScissor(b.x0, m_canvasH - b.y1, b.x1 - b.x0, b.y1 - b.y0);
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);
    if (m_batchFast != m_usingFast) {
        glUseProgram(m_batchFast ? m_fast : m_program);
        m_usingFast = m_batchFast;
    }
    if (!m_batchFast && m_batchMatrix) {
        // Rows of the 4x5 matrix on 0..255 channels, as a column-major mat4 on 0..1.
        float m[16], off[4];
        for (int r = 0; r < 4; ++r) {
            // The indices swap because the source is stored by rows: the green row's red
            // coefficient, entry 5, lands in m[1]. The fifth column is an offset, so 51 becomes
            // 0.2.
            for (int c = 0; c < 4; ++c) m[c * 4 + r] = static_cast<float>(m_batchMatrix->m[r * 5 + c]);
            off[r] = static_cast<float>(m_batchMatrix->m[r * 5 + 4] / 255.0);
        }
        glUniformMatrix4fv(m_uMatrix, 1, GL_FALSE, m);
        glUniform4fv(m_uMatrixOff, 1, off);
    }
    // Uniforms keep their values between draws, so the flag is set for every full-shader batch;
    // otherwise an earlier matrix would still apply.
    if (!m_batchFast) glUniform1f(m_uHasMatrix, m_batchMatrix ? 1.f : 0.f);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)), m_vertices.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / kFloatsPerVertex));
    m_vertices.clear();
}

void WebGLRenderer::emit(unsigned texture, const std::optional<ColorMatrix>& matrix, const Box& scissor,
                         const float* quad, const float* mul, const float* off) {
    // The fast shader neither clamps nor adds, so any matrix, offset or multiplier outside 0..1
    // needs the full one.
    bool fast = !matrix && off[0] == 0 && off[1] == 0 && off[2] == 0 && off[3] == 0 && mul[0] >= 0 && mul[0] <= 1 &&
                mul[1] >= 0 && mul[1] <= 1 && mul[2] >= 0 && mul[2] <= 1 && mul[3] >= 0 && mul[3] <= 1;
    if (texture != m_batchTexture || fast != m_batchFast || (!fast && !sameMatrix(matrix, m_batchMatrix)) ||
        !(scissor == m_batchScissor)) {
        // The waiting quads must be drawn with the old state before the fields below are replaced.
        flush();
        m_batchTexture = texture;
        m_batchMatrix = matrix;
        m_batchScissor = scissor;
        m_batchFast = fast;
    }
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from top left to bottom right. Every
    // vertex repeats the same colour values, so quads with different tints can share a batch.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        m_vertices.insert(m_vertices.end(), quad + i * 4, quad + i * 4 + 4);
        m_vertices.insert(m_vertices.end(), mul, mul + 4);
        m_vertices.insert(m_vertices.end(), off, off + 4);
    }
}

void WebGLRenderer::item(const RenderItem& it, const Box& within) {
    if (!it.drawing) return;
    const DrawingDef& d = *it.drawing;
    const Sheet* img = d.sheet;
    if (!img || d.sw <= 0 || d.sh <= 0 || d.sx < 0 || d.sy < 0 || d.sx + d.sw > img->width ||
        d.sy + d.sh > img->height || d.local.empty())
        return;
    const ColorTransform& c = it.color;
    bool offsets = c.ra != 0 || c.ga != 0 || c.ba != 0 || c.aa != 0;
    if (!offsets && c.am <= 0) return;
    Affine t = Affine{m_sx, 0, 0, m_sy, m_ox, m_oy} * it.transform;
    if (!std::isfinite(t.a + t.b + t.c + t.d + t.tx + t.ty)) return;

    // The stage's box (or the part of it the plan left), narrowed by the mask: pixels whose
    // centres lie inside.
    Box box = meet(m_stageBox, within);
    auto pixels = [&](double x0, double y0, double x1, double y1) {
        return Box{
            static_cast<int>(std::ceil(m_ox + x0 * m_sx - 0.5)), static_cast<int>(std::ceil(m_oy + y0 * m_sy - 0.5)),
            static_cast<int>(std::ceil(m_ox + x1 * m_sx - 0.5)), static_cast<int>(std::ceil(m_oy + y1 * m_sy - 0.5))};
    };
    if (it.clip) {
        const Rect& r = *it.clip;
        if (!std::isfinite(r.x + r.y + r.w + r.h)) return;
        box = meet(box, pixels(r.x, r.y, r.right(), r.bottom()));
    }
    if (box.empty()) return;

    SheetTexture* s = texture(*img);
    if (!s) return;
    const Rect& l = d.local;
    Point p[4] = {t.apply({l.x, l.y}), t.apply({l.right(), l.y}), t.apply({l.right(), l.bottom()}),
                  t.apply({l.x, l.bottom()})};
    float u0 = static_cast<float>(d.sx) / img->width, v0 = static_cast<float>(d.sy) / img->height;
    float u1 = static_cast<float>(d.sx + d.sw) / img->width, v1 = static_cast<float>(d.sy + d.sh) / img->height;
    float quad[16] = {float(p[0].x), float(p[0].y), u0, v0, float(p[1].x), float(p[1].y), u1, v0,
                      float(p[2].x), float(p[2].y), u1, v1, float(p[3].x), float(p[3].y), u0, v1};
    float mul[4] = {float(c.rm), float(c.gm), float(c.bm), float(c.am)};
    float off[4] = {float(c.ra / 255), float(c.ga / 255), float(c.ba / 255), float(c.aa / 255)};

    const DissolveMask* dm = it.dissolve;
    std::size_t cells = dm ? static_cast<std::size_t>(std::max(0, dm->across)) * std::max(0, dm->down) : 0;
    if (!dm || cells == 0 || dm->shown.size() < cells || dm->area.empty() ||
        !std::isfinite(dm->area.x + dm->area.y + dm->area.w + dm->area.h)) {
        emit(s->texture, it.matrix, box, quad, mul, off);
        return;
    }
    // Runs of shown cells, row by row; cells at the border reach outward so nothing is lost.
    double cw = dm->area.w / dm->across, ch = dm->area.h / dm->down;
    for (int row = 0; row < dm->down; ++row) {
        for (int col0 = 0; col0 < dm->across;) {
            if (!dm->shown[static_cast<std::size_t>(row) * dm->across + col0]) {
                ++col0;
                continue;
            }
            int col1 = col0;
            while (col1 < dm->across && dm->shown[static_cast<std::size_t>(row) * dm->across + col1]) ++col1;
            double x0 = col0 == 0 ? -1e6 : dm->area.x + col0 * cw;
            double x1 = col1 == dm->across ? 1e6 : dm->area.x + col1 * cw;
            double y0 = row == 0 ? -1e6 : dm->area.y + row * ch;
            double y1 = row == dm->down - 1 ? 1e6 : dm->area.y + (row + 1) * ch;
            Box run = meet(box, pixels(x0, y0, x1, y1));
            if (!run.empty()) emit(s->texture, it.matrix, run, quad, mul, off);
            col0 = col1;
        }
    }
}

bool WebGLRenderer::draw(const RenderList& list, int canvasW, int canvasH, int x, int y, int w, int h) {
    if (!ready()) return true;
    ++m_frame;
    // Every sheet the frame shows first: a frame is drawn whole or not at all.
    m_waiting = false;
    for (const RenderItem& it : list.items)
        if (it.drawing && it.drawing->sheet) texture(*it.drawing->sheet);
    if (m_waiting) return false;
    for (auto& [id, s] : m_sheets) takeSolid(s);
    m_canvasW = canvasW, m_canvasH = canvasH;
    m_ox = x, m_oy = y, m_sx = w / 800.0, m_sy = h / 600.0;
    m_stageBox = {std::max(0, x), std::max(0, y), std::min(canvasW, x + w), std::min(canvasH, y + h)};
    glViewport(0, 0, canvasW, canvasH);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_stageBox.x0, canvasH - m_stageBox.y1, m_stageBox.x1 - m_stageBox.x0, m_stageBox.y1 - m_stageBox.y0);
    glClearColor(1.f, 1.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(m_fast);
    glUniform2f(m_uFastView, static_cast<float>(canvasW), static_cast<float>(canvasH));
    glUniform1i(m_uFastTex, 0);
    glUseProgram(m_program);
    glUniform2f(m_uView, static_cast<float>(canvasW), static_cast<float>(canvasH));
    glUniform1i(m_uTex, 0);
    m_usingFast = false;
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    for (int i = 0; i < 4; ++i) glEnableVertexAttribArray(static_cast<GLuint>(i));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_batchTexture = 0;
    m_batchMatrix.reset();
    m_vertices.clear();
    FramePlan plan = planFrame(
        list, {m_sx, 0, 0, m_sy, m_ox, m_oy}, m_stageBox,
        [this](const RenderItem& item) { return opaqueOf(*item.drawing); }, m_hiding);
    for (const PlannedItem& p : plan.items) {
        const RenderItem& it = list.items[p.index];
        if (!p.draw) {
            texture(*it.drawing->sheet); // kept for the moment it shows again
            continue;
        }
        if (p.pieceCount == 0) item(it, m_stageBox);
        for (int i = 0; i < p.pieceCount; ++i) item(it, p.pieces[static_cast<std::size_t>(i)]);
    }
    flush();
    m_painted = plan.painted();
    // A released sheet's texture stays while the sheet lives: making it again would mean
    // decoding the sheet's file in a frame.
    std::erase_if(m_sheets, [&](auto& e) {
        SheetTexture& s = e.second;
        bool drop = s.life.expired() || (!s.released && m_frame - s.lastFrame > kKeepFrames);
        if (drop) glDeleteTextures(1, &s.texture);
        return drop;
    });
    return true;
}

} // namespace dulcora
