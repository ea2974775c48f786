#include "app/WindowLoop.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/Game.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace dulcora {

int runWindow(Game& game, bool fullscreen, bool keepAspect) {
    SdlWindow::Options options;
    options.fullscreen = fullscreen;
    options.keepAspect = keepAspect;
    std::string error;
    auto window = SdlWindow::open(options, &error);
    if (!window) {
        std::fprintf(stderr, "dulcora: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    game.setParentWindow(window->portalHandle());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    RenderList list;
    bool redraw = true;
    std::weak_ptr<Clip> shownModule;
    const Clip* shownModuleAt = nullptr;
    const double frameMs = 1000.0 / 30;
    while (!game.quitRequested()) {
        // Sleep until the next stage frame unless input arrives first.
        double sinceLast = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
        window->pollEvents(static_cast<int>(std::max(1.0, frameMs - sinceLast)));
        for (const auto& ev : window->takeEvents()) {
            switch (ev.type) {
            case InputEventType::PointerDown: game.pointerDown(ev.x, ev.y); break;
            case InputEventType::PointerUp: game.pointerUp(ev.x, ev.y); break;
            case InputEventType::PointerMove: game.pointerMove(ev.x, ev.y); break;
            case InputEventType::KeyBack: game.key("back"); break;
            case InputEventType::KeyMenu: game.key("menu"); break;
            case InputEventType::Key: game.key("other"); break;
            case InputEventType::Background: game.lifecycle(false); break;
            case InputEventType::Foreground: game.lifecycle(true); break;
            case InputEventType::Exposed: redraw = true; break;
            case InputEventType::Quit: game.quit(); break;
            }
        }
        auto now = Clock::now();
        // A machine that slept should not replay minutes of game time in one go.
        double dt = std::min(250.0, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        game.advance(dt);
        Stage& stage = game.stage();
        // A module's sheets die with it; a later sheet at the same address must not be
        // mistaken for one the window already holds as a texture.
        ClipPtr module = game.moduleMain();
        bool gone = shownModuleAt && shownModule.expired();
        if (module.get() != shownModuleAt || gone) {
            window->releaseTextures();
            shownModule = module;
            shownModuleAt = module.get();
        }
        window->setPointerVisible(stage.pointerVisible());
        window->setHandCursor(stage.handCursor());
        if (stage.takeDirty() || redraw) {
            stage.buildRenderList(list);
            window->present(list);
            redraw = false;
        }
    }
    return 0;
}

} // namespace dulcora
