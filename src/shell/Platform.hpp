#pragma once
// The outside world as the shell and the modules see it: every service behind its
// interface, so the window, the headless driver and the tests can each plug in their own.
#include <functional>
#include <optional>
#include <string>

#include "engine/render/Image.hpp"
#include "platform/services/Settings.hpp"

namespace dulcora {

class Clip;
class LocalStore;
class Web;
class AdService;
class Analytics;
class SaveDialog;
class Printer;
class StoreLinks;
class AssetSource;
class TaskRunner;

struct Platform {
    Settings settings;
    std::string dataDir; // art and sounds: <dataDir>/shell, <dataDir>/recipes/<id>
    LocalStore* store = nullptr;
    Web* web = nullptr;
    AdService* ads = nullptr;
    Analytics* analytics = nullptr;
    SaveDialog* saveDialog = nullptr;
    Printer* printer = nullptr;
    StoreLinks* links = nullptr;
    // The game's own files (art, timeline libraries), and where the work of reading and
    // decoding them runs. Both outlive the Shell; the loop polls the runner.
    AssetSource* assets = nullptr;
    TaskRunner* tasks = nullptr;
    // Renders a clip in its own coordinates into an 800 x 600 picture over opaque white.
    std::function<Image(const Clip& clip)> renderClip;
    // Ends the app at once (the store is written on the way out).
    std::function<void()> quit;
    // Failures of outside services go here when the program runs with --verbose.
    std::function<void(const std::string&)> log = [](const std::string&) {};
};

} // namespace dulcora
