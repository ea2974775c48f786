// What the desktop window and the headless driver share on Linux.
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/Game.hpp"
#include "app/Target.hpp"
#include "platform/desktop/CurlWeb.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/desktop/FileStore.hpp"
#include "platform/desktop/ThreadTaskRunner.hpp"
#include "platform/services/MatomoAnalytics.hpp"

namespace dulcora {

namespace fs = std::filesystem;

// Fills `s` with the store, web client, art source and task runner, and hands the Matomo adapter
// back instead of placing it, so that a target can wrap it: the headless one keeps it in `keep`
// and gives its recorder a bare pointer. Returns null when the settings turn analytics off; the
// other services are in place by then. The adapter is built on the web client `s` owns, so that
// one has to be made first.
std::unique_ptr<Analytics> addLinuxServices(TargetServices& s, const TargetSetup& setup) {
    const GameOptions& o = setup.options;
    const bool verbose = o.verbose;
    fs::path storeDir =
        o.storeDir.empty() ? FileStore::defaultFolder().value_or(fs::current_path() / "dulcora") : fs::path(o.storeDir);
    FileStore::Log storeLog;
    if (verbose) storeLog = [](const std::string& m) { std::fprintf(stderr, "dulcora: local store: %s\n", m.c_str()); };
    auto store = std::make_unique<FileStore>(storeDir, storeLog);
    FileStore* file = store.get();
    // The bare pointer survives the move below, since only ownership changes hands; it is good as
    // long as that store lives.
    s.storeError = [file] { return file->lastError(); };
    s.store = std::move(store);

    CurlWeb::Options webOptions;
    webOptions.verbose = verbose;
    s.web = std::make_unique<CurlWeb>(webOptions);
    s.assets = std::make_unique<FileAssetSource>();
    s.tasks = std::make_unique<ThreadTaskRunner>();

    const Settings& settings = setup.settings;
    if (!settings.analyticsEnabled) return nullptr;
    MatomoAnalytics::Options ao;
    ao.server = settings.analyticsServer;
    ao.gameId = settings.gameId;
    Stage* stage = &setup.stage;
    // Reads the stage's clock at each call, so reports carry game time.
    ao.now = [stage] { return stage->now(); };
    // Its own generator: the game's random numbers must not depend on what is reported.
    auto rng = std::make_shared<std::minstd_rand>(static_cast<std::uint32_t>(setup.seed));
    // Shared, so copies of this function draw from one sequence rather than each repeating it.
    ao.random = [rng] { return static_cast<std::uint32_t>((*rng)()); };
    if (verbose) ao.log = [](const std::string& m) { std::fprintf(stderr, "dulcora: %s\n", m.c_str()); };
    return std::make_unique<MatomoAnalytics>(*s.web, ao);
}

} // namespace dulcora
