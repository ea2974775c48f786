#pragma once
// A target is one way of running the game: the desktop window, or headless under the automation
// driver and the tests. Each has its own composition root (DesktopTarget.cpp,
// HeadlessTarget.cpp) that builds its sound backend and its services; the game takes them by
// their interfaces and never asks which target it is on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Stage.hpp"
#include "engine/sound/SoundBackend.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/AssetSource.hpp"
#include "platform/services/LocalStore.hpp"
#include "platform/services/Printer.hpp"
#include "platform/services/SaveDialog.hpp"
#include "platform/services/Settings.hpp"
#include "platform/services/StoreLinks.hpp"
#include "platform/services/TaskRunner.hpp"
#include "platform/services/Web.hpp"

namespace dulcora {

struct GameOptions;
class HeadlessPrinter;
class HeadlessSaveDialog;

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
    HeadlessSaveDialog* headlessSave = nullptr;
    HeadlessPrinter* headlessPrinter = nullptr;
    RecordingStoreLinks* recordingLinks = nullptr;
};

class Target {
public:
    virtual ~Target() = default;
    [[nodiscard]] virtual std::unique_ptr<SoundBackend> makeSound() = 0;
    [[nodiscard]] virtual TargetServices makeServices(const TargetSetup& setup) = 0;
};

// The two targets this program is built for.
[[nodiscard]] std::unique_ptr<Target> desktopTarget();
[[nodiscard]] std::unique_ptr<Target> headlessTarget();

// What both Linux targets share: the store file, curl, the art files with worker threads, and
// the Matomo analytics adapter when the settings turn analytics on (returned, not yet wired).
[[nodiscard]] std::unique_ptr<Analytics> addLinuxServices(TargetServices& services, const TargetSetup& setup);

} // namespace dulcora
