#pragma once
// The world the Shell's scenario tests run in: a stage with the recording sound backend, the
// real shell art from the build's data folder, the recording services, a local store, and a
// small fixture recipe module registered as recipe1, recipe2 and recipe3. Tests drive it with
// pointer events aimed at named clips and read the Shell's fields, the stage and the doubles.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ServicesTestSupport.hpp"
#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/desktop/ThreadTaskRunner.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/FakeWeb.hpp"
#include "platform/services/LocalStore.hpp"
#include "platform/services/StoreLinks.hpp"
#include "shell/Shell.hpp"

namespace dulcora::test {

// What the fixture module saw; the test keeps it, so it outlives the module.
struct ModuleLog {
    int starts = 0;
    int destroyed = 0;
    int presses = 0; // stage presses seen by the module's stage handler
    int moves = 0;
    int clicks = 0; // on `playBtn`
    int ticks = 0;  // of the module's 100 ms interval
    // Run by a release on the module's `playBtn`, with the host interface the module was given.
    std::function<void(HostInterface&)> onPlay;
};

// A recipe module of the tests' own: its title screen does what every recipe's first screen
// does with the host (banner on, Shell buttons parked, its own `newmenu` opening the dialog),
// adds a stage handler, an interval and a looping tune, and runs `onPlay` from `playBtn`.
class FixtureModule final : public RecipeModule {
public:
    FixtureModule(std::string id, std::shared_ptr<ModuleLog> log) : m_id(std::move(id)), m_log(std::move(log)) {}
    ~FixtureModule() override { ++m_log->destroyed; }

    [[nodiscard]] std::string id() const override { return m_id; }
    [[nodiscard]] LibraryRegistry registry() const override { return {{"entered"}, {}}; }
    void start(ModuleContext& ctx, const ClipPtr& holder) override;
    [[nodiscard]] ClipPtr mainClip() const override { return m_main; }
    [[nodiscard]] nlohmann::json fields() const override { return {{"presses", m_log->presses}}; }
    void callOperation(const std::string&, Clip&) override {}
    void playSoundPlayer(const std::string&, Clip&) override {}

private:
    void titleScreen();

    std::string m_id;
    std::shared_ptr<ModuleLog> m_log;
    Stage* m_stage = nullptr;
    HostInterface* m_host = nullptr;
    OwnerId m_owner = 0;
    std::shared_ptr<Library> m_library;
    ClipPtr m_main;
};

// Holds the reading of a module's art halfway, so a test can act while a module loads.
class Gate {
public:
    void close();
    void open();
    void pass(); // waits while closed

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = true;
};

// The data folder as the game reads it, with the module sheets held at the gate and the
// shell's sheets decoded once for the whole suite.
class GatedAssets : public FileAssetSource {
public:
    explicit GatedAssets(Gate& gate) : m_gate(gate) {}
    std::optional<Image> readImage(const std::string& path) override;
    // The loader asks for a packed copy first: it waits at the gate too, or a closed gate would
    // hold nothing and a test would pass or fail by how fast the machine decodes.
    std::shared_ptr<const SheetCopy> readCompact(const std::string& path) override;

private:
    Gate& m_gate;
};

struct HarnessOptions {
    // What the store holds at start; by default the player agreed on an earlier launch.
    nlohmann::json store = {{"agree_privacy", 1}};
    bool fileStore = false; // a FileStore in a scratch folder instead of a MemoryStore
    Web* web = nullptr;     // null: the harness's FakeWeb (nothing answers unless scripted)
    bool adsAvailable = true;
    std::string promoServer = "http://promo.test/"; // empty: no promotion server
    bool parentalGate = false;
};

class ShellHarness {
public:
    explicit ShellHarness(HarnessOptions options = {});
    ~ShellHarness();

    void start();
    [[nodiscard]] ClipPtr main() const { return shell->mainClip(); }
    // A clip by dotted path from the Shell's main clip, or from the module's with "@".
    [[nodiscard]] ClipPtr clip(const std::string& path) const;
    [[nodiscard]] int frame() const { return main()->currentFrame(); }
    [[nodiscard]] nlohmann::json field(const std::string& name) const { return shell->fields().at(name); }

    void run(double ms) { stage.advance(ms); }
    // Advances a frame at a time until `done`; false when `maxMs` passed first.
    bool runUntil(const std::function<bool()>& done, double maxMs);
    // From the start to the menu screen (the splash runs its full 10.5 s without a picture).
    void toMenu();
    // From the start into recipe n, its art read and the module started.
    void toRecipe(int n);
    // Waits in real time for the module loader, delivering its results.
    void settleLoads();

    void press(const ClipPtr& c);
    void release(const ClipPtr& c);
    void tap(const ClipPtr& c);
    void tap(const std::string& path) { tap(clip(path)); }

    // Asset ids sounding now, oldest first.
    [[nodiscard]] std::vector<std::string> sounding();
    // How many times an asset of the Shell was started since the last clearHistory.
    [[nodiscard]] int starts(const std::string& asset) const;
    [[nodiscard]] std::string dataDir() const { return dataFolder.path().string(); }

    ScratchFolder dataFolder; // shell -> the built shell art; recipes/<id> -> the fixture module
    RecordingSoundBackend sound{soundFileDurationMs};
    Stage stage{&sound};
    ScratchFolder storeFolder;
    std::unique_ptr<LocalStore> store;
    FakeWeb fakeWeb;
    RecordingAdService ads;
    RecordingAnalytics analytics;
    RecordingStoreLinks links;
    Platform platform;
    ModuleRegistry modules;
    std::shared_ptr<ModuleLog> log = std::make_shared<ModuleLog>();
    Gate gate;
    GatedAssets assets{gate};
    ThreadTaskRunner tasks; // after what its tasks use, so it stops before they go
    std::vector<std::string> logLines;
    int quits = 0;
    std::unique_ptr<Shell> shell; // last: goes before everything it uses

private:
    void makeDataFolder();
};

[[nodiscard]] Point centreOf(const Clip& c);

} // namespace dulcora::test
