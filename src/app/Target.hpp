#pragma once
// A target is one way of running the game: the desktop window, headless under the automation
// driver and the tests, or a browser page. Each has its own composition root (DesktopTarget.cpp,
// HeadlessTarget.cpp, WebTarget.cpp) that builds its sound backend and its services and answers
// the few questions where the targets really differ (the hooks below); the game takes them by
// their interfaces and never asks which target it is on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/Expected.hpp"
#include "engine/display/Stage.hpp"
#include "engine/io/AssetSource.hpp"
#include "engine/io/TaskRunner.hpp"
#include "engine/render/Image.hpp"
#include "engine/sound/SoundBackend.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/LocalStore.hpp"
#include "platform/services/Printer.hpp"
#include "platform/services/SaveDialog.hpp"
#include "platform/services/Settings.hpp"
#include "platform/services/StoreLinks.hpp"
#include "platform/services/Web.hpp"

namespace dulcora {

struct GameOptions;

// What a target's services are made from.
struct TargetSetup {
    const Settings& settings;
    const GameOptions& options;
    Stage& stage;
    std::uint64_t seed;
};

// The services, declared in the order they may depend on one another (later ones may use
// earlier ones, so they go first).
struct TargetServices {
    std::unique_ptr<LocalStore> store;
    std::function<std::string()> storeError; // why the store last failed, for --verbose
    std::unique_ptr<Web> web;
    std::vector<std::shared_ptr<void>> keep; // what the services below hand work on to
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<SaveDialog> save;
    std::unique_ptr<Printer> printer;
    std::unique_ptr<StoreLinks> links;
    std::unique_ptr<AssetSource> assets;
    std::unique_ptr<TaskRunner> tasks; // after the assets its tasks read
    // The game's window, once open ("x11:<hex id>"); dialogs go above it.
    std::function<void(const std::string&)> setParentWindow = [](const std::string&) {};

    // What the automation driver may look at and play; null where the target has no such thing.
    RecordingAdService* recordingAds = nullptr;
    RecordingAnalytics* recordingAnalytics = nullptr;
    // Adds what the target's save dialog, printer and store links did to the driver's state
    // ("saved", "prints", "links"); those stay empty where it records nothing.
    std::function<void(nlohmann::json&)> report;
};

class Target {
public:
    virtual ~Target() = default;
    // Where the built art is (`options.assetsDir` or the target's own place), checked: an
    // error names the folder when the art is not there.
    [[nodiscard]] virtual Expected<std::string> assetsFolder(const GameOptions& options) = 0;
    [[nodiscard]] virtual SettingsResult readSettings(const std::string& path) = 0;
    [[nodiscard]] virtual std::unique_ptr<SoundBackend> makeSound() = 0;
    [[nodiscard]] virtual TargetServices makeServices(const TargetSetup& setup) = 0;

    // How the game waits for background work: sleeps about `ms` and returns true, or returns
    // false at once where the loop must never block (a browser page gets its answers between
    // its frames, so a wait there is the caller asking again on a later frame).
    virtual bool wait(int ms) = 0;
    // A module has finished loading; its decoding left freed buffers behind.
    virtual void loaded() {}
    // Writes a driver screenshot; false when it could not be written.
    [[nodiscard]] virtual bool writePicture(const Image& image, const std::string& path) = 0;
    // The player chose Quit: the store is written and every sound stopped by then. Where the
    // process ends (the window, the driver) the loop sees Game::quitRequested() and returns,
    // so there is nothing more to do; a browser page cannot close itself, so it ends play here.
    virtual void quit() {}
};

// The Matomo analytics adapter over `web` when the settings turn analytics on, else null.
[[nodiscard]] std::unique_ptr<Analytics> matomoAnalytics(const TargetSetup& setup, Web& web);

// The target this program is built for, as the options choose it: on Linux the desktop window
// or, with `headless`, the driver's; in a browser the page.
[[nodiscard]] std::unique_ptr<Target> targetFor(const GameOptions& options);

} // namespace dulcora
