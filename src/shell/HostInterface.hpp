#pragma once
// What a recipe module may ask of the shell. A module gets this when its first screen
// starts and reaches the shell through nothing else; the shell never calls into a module.
#include <string>

#include "shell/CornerSlots.hpp"

namespace dulcora {

class LocalStore;

class HostInterface {
public:
    virtual ~HostInterface() = default;
    // 1 shows the top banner and its backdrop, 0 hides them; other values change nothing.
    virtual void showBanner(int on) = 0;
    virtual void setbtns(bool show = true, double menuX = corner::kMenu.x, double menuY = corner::kMenu.y,
                         double muteX = corner::kSound.x, double muteY = corner::kSound.y) = 0;
    // The press handler for a module's own menu button: opens the pause dialog.
    virtual void openExit() = 0;
    virtual void analytics(const std::string& name) = 0;
    // The next advert break may show an interstitial.
    virtual void setShowInter(bool v) = 0;
    virtual void goAds() = 0;
    virtual void showG(bool show = false, double x = -172, double y = 425) = 0;
    virtual LocalStore& store() = 0;
    // The module is finished: the shell unloads it (at the next safe point) and shows the menu.
    virtual void gameCompleted() = 0;
    // The module starts a tune of its own: the shell's scene music (which coming back from the
    // background restarts) stops, so two tunes never play over each other.
    virtual void stopSceneMusic() {}
};

} // namespace dulcora
