#pragma once
// The desktop window: opens at 800x600, resizable, sharp on high-DPI screens, F11 (or the
// `fullscreen` option) for desktop full screen. The stage is stretched to the window
// exactly, each direction on its own, no border; or, with `keepAspect`, shown whole in its own
// shape with a cocoa border around it. Input comes out as plain InputEvents in stage units.
//
// Two ways to draw: the geometry path hands every drawing to SDL's renderer (hardware when
// there is one) as textured quads; the software path paints the frame with the
// SoftwareRenderer at the drawable size and shows it as one streaming texture. With `Auto`
// the window opens on the software path at once and moves to the geometry path, once, when
// dulcora-gl-check names a hardware OpenGL (see GlCheck.hpp); the software path is also used
// when the renderer cannot blend premultiplied colour. The caller redraws only when something
// changed (or on Exposed).
//
// SDL types never leave src/platform/sdl; this header has none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.hpp"
#include "engine/render/RenderList.hpp"
#include "platform/sdl/ArtHeld.hpp"
#include "platform/sdl/InputEvent.hpp"

namespace dulcora {
class TaskRunner;
}

namespace dulcora {

class SdlWindow {
public:
    enum class Path { Auto, Geometry, Software };
    struct Options {
        std::string title = "Dulcora";
        int width = 800, height = 600; // window size in points
        bool fullscreen = false;
        Path path = Path::Auto;
        bool vsync = false; // presents wait for the display's refresh, where the driver can
        // Show-all: the stage keeps its 4:3 shape inside a border instead of being stretched.
        bool keepAspect = false;
        // Where sheet pixels that were let go are read again; null: read in the frame.
        TaskRunner* tasks = nullptr;
    };

    // Opens the window; nullptr when it cannot, with the reason in `error`.
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const Options& options, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Reads what SDL has queued, waiting up to `timeoutMs` for the first event (0: no wait),
    // and adds it to the queue. F11 toggles full screen here and is not passed on.
    void pollEvents(int timeoutMs = 0);
    // Takes the queued events, oldest first.
    [[nodiscard]] std::vector<InputEvent> takeEvents();

    // Draws `list` and shows it. With `readBack`, the frame's pixels are copied out first.
    // False when the frame could not be drawn whole yet (art still being read): the last
    // frame stays on screen and the caller should try again next frame.
    bool present(const RenderList& list, Image* readBack = nullptr);
    // Forgets every texture; they are made again from the sheets as they are drawn.
    void releaseTextures();
    // True once after sheets the window drew from were destroyed (a module was unloaded).
    bool takeArtFreed();

    void setFullscreen(bool on);
    [[nodiscard]] bool fullscreen() const;
    void setPointerVisible(bool visible);
    // The pointing hand while over a button, the arrow otherwise.
    void setHandCursor(bool hand);

    // Size of the picture in pixels (larger than the window on high-DPI screens).
    [[nodiscard]] int drawableWidth() const;
    [[nodiscard]] int drawableHeight() const;
    [[nodiscard]] Path path() const;
    // Bytes of art the window holds now: "textures=N texture_mb=.. packed_mb=.. pixels_mb=..",
    // empty on the software path.
    [[nodiscard]] std::string describeHeld() const;
    // The same as figures; nothing on the software path.
    [[nodiscard]] std::optional<ArtHeld> held() const;
    // The window as the desktop's portal dialogs name their parent ("x11:<hex id>"); empty
    // where it cannot be named (Wayland, which would need an exported handle).
    [[nodiscard]] std::string portalHandle() const;
    // The path and SDL's renderer name, e.g. "geometry/opengl vsync".
    [[nodiscard]] std::string describe() const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    bool draw(const RenderList& list, Image* readBack);
    std::unique_ptr<Impl> m;
};

} // namespace dulcora
