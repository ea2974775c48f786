// What the desktop window and the headless driver share on Linux.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/Game.hpp"
#include "app/LinuxTarget.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/desktop/FileStore.hpp"
#include "platform/desktop/HelperWeb.hpp"
#include "platform/desktop/PngFile.hpp"
#include "platform/desktop/ThreadTaskRunner.hpp"

namespace dulcora {

namespace fs = std::filesystem;

// Follows the link to the running program: /opt/g/bin/dulcora gives /opt/g/bin. If the link cannot
// be read, the current folder is used instead.
fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

namespace {

// The build puts the art in data/ beside bin/; an installed game keeps it in share/dulcora.
fs::path defaultAssets() {
    // From /opt/g/bin the prefix is /opt/g, so /opt/g/data is tried first and /opt/g/share/dulcora
    // is the fallback. The fallback is returned unchecked; assetsFolder() does the check.
    fs::path prefix = programFolder().parent_path();
    fs::path built = prefix / "data";
    if (fs::exists(built / "shell" / "shell.json")) return built;
    return prefix / "share" / "dulcora";
}

} // namespace

std::unique_ptr<Target> targetFor(const GameOptions& o) { return o.headless ? headlessTarget() : desktopTarget(); }

Expected<std::string> LinuxTarget::assetsFolder(const GameOptions& o) {
    fs::path assets = o.assetsDir.empty() ? defaultAssets() : fs::path(o.assetsDir);
    // One file stands for the whole folder here, and a folder given in the options has to pass the
    // same test as the default one.
    if (!fs::exists(assets / "shell" / "shell.json"))
        return Expected<std::string>::failure(assets.string() +
                                              ": the game's art is not there (build it, or pass --assets)");
    return assets.string();
}

SettingsResult LinuxTarget::readSettings(const std::string& path) { return loadSettings(path); }

bool LinuxTarget::wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // True tells Game::settle() to go on pumping until nothing is open or its time is up.
    return true;
}

// Loading a module leaves megabytes of freed decode buffers behind; hand them back.
void LinuxTarget::loaded() { malloc_trim(0); }

bool LinuxTarget::writePicture(const Image& image, const std::string& path) { return writePngFile(image, path); }

std::unique_ptr<Analytics> addLinuxServices(TargetServices& s, const TargetSetup& setup) {
    const GameOptions& o = setup.options;
    const bool verbose = o.verbose;
    // An explicit folder wins, then the store's default folder, then dulcora under the current
    // folder when there is no default.
    fs::path storeDir =
        o.storeDir.empty() ? FileStore::defaultFolder().value_or(fs::current_path() / "dulcora") : fs::path(o.storeDir);
    FileStore::Log storeLog;
    if (verbose) storeLog = [](const std::string& m) { std::fprintf(stderr, "dulcora: local store: %s\n", m.c_str()); };
    auto store = std::make_unique<FileStore>(storeDir, storeLog);
    // Taken before the move below, which changes the owner but not the object's address. The
    // callback is valid only as long as s.store keeps this same store.
    FileStore* file = store.get();
    s.storeError = [file] { return file->lastError(); };
    s.store = std::move(store);

    HelperWeb::Options webOptions;
    webOptions.verbose = verbose;
    s.web = std::make_unique<HelperWeb>(webOptions);
    s.assets = std::make_unique<FileAssetSource>();
    s.tasks = std::make_unique<ThreadTaskRunner>();

    // The web client has to exist by now because the adapter takes a reference to it. Returning
    // the services by value later moves only the pointer, so that reference holds. The result is
    // null when analytics is off.
    return matomoAnalytics(setup, *s.web);
}

} // namespace dulcora
