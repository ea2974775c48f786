/*
 * Builds the world a Shell is tested in and drives it: scratch data folder, recording services and
 * a fixture module behind it, pointer events and a hand-advanced stage clock in front. Two kinds
 * of time meet here: the stage moves when a test advances it, while module art loads on the task
 * runner in real time, so toRecipe first steps the stage and then polls in settleLoads. Reads of
 * recipe art stop at the gate until it is open. The constructor fills the folder and the Platform
 * before it creates the Shell, and the destructor opens the gate before anything is torn down.
 * Modules report through one shared ModuleLog, which outlives them.
 */
#include "ShellHarness.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "platform/desktop/FileStore.hpp"
#include "platform/services/ImageCodec.hpp"
#include "platform/services/MemoryStore.hpp"
#include "platform/services/Settings.hpp"

namespace dulcora::test {

namespace fs = std::filesystem;

// --- the fixture module -------------------------------------------------------------------

void FixtureModule::start(ModuleContext& ctx, const ClipPtr& holder) {
    ++m_log->starts;
    m_stage = &ctx.stage;
    m_host = &ctx.host;
    m_owner = ctx.owner;
    m_library = ctx.library;
    (void)m_library->instantiate(*m_stage, m_library->rootName(), m_owner, weak_from_this(), [&](Clip& c) {
        m_main = c.shared_from_this();
        holder->addChild(m_main);
        c.addFrameScript(1, [this] { titleScreen(); });
    });
}

void FixtureModule::titleScreen() {
    m_host->showBanner(1);
    m_host->setbtns(true, 34, -100, 767, -100);
    ClipPtr menu = m_main->child("newmenu");
    menu->setButtonMode(true);
    menu->on(
        PointerEventType::Down, "openExit", [this](const PointerEvent&) { m_host->openExit(); }, m_owner);
    ClipPtr play = m_main->child("playBtn");
    play->setButtonMode(true);
    play->on(
        PointerEventType::Up, "play",
        [this](const PointerEvent&) {
            // The local shared pointer keeps the log, and the function running inside it, alive if
            // the call destroys the module. Nothing after the call may touch `this`.
            auto log = m_log; // careful: onPlay may end this module
            if (log->onPlay) log->onPlay(*m_host);
        },
        m_owner);
    play->on(
        PointerEventType::Click, "clicked", [log = m_log](const PointerEvent&) { ++log->clicks; }, m_owner);
    // The counting handlers below capture the log and not `this`, so they never reach into the
    // module to count.
    auto log = m_log;
    m_stage->on(
        PointerEventType::Down, "count", [log](const PointerEvent&) { ++log->presses; }, m_owner);
    m_stage->on(
        PointerEventType::Move, "moves", [log](const PointerEvent&) { ++log->moves; }, m_owner);
    m_stage->timers().setInterval(m_owner, m_stage->now(), 100, [log] { ++log->ticks; });
    m_stage->sound().play(m_owner, "tune", 100);
}

// --- gate ----------------------------------------------------------------------------------

void Gate::close() {
    std::lock_guard lock(m_mutex);
    m_open = false;
}

void Gate::open() {
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    // Notified after the lock is released, so a woken reader can take the mutex at once; all are
    // woken because several reads may be waiting.
    m_cv.notify_all();
}

void Gate::pass() {
    std::unique_lock lock(m_mutex);
    // The predicate lets an open gate pass without waiting and sends a spurious wake-up back to
    // sleep.
    m_cv.wait(lock, [this] { return m_open; });
}

// --- harness -------------------------------------------------------------------------------

namespace {

std::optional<Image> decodeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decodePng(bytes, ImageLimits{64u << 20, 4096});
}

// The shell's sheets are the same in every test; decoding them once keeps the suite quick.
std::optional<Image> readPng(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, Image> decoded;
    std::error_code ec;
    // Resolving links gives each shell sheet one key: every harness reaches it through its own
    // scratch folder's `shell` link, yet the real path is the same. A missing file sets `ec` and
    // falls through to decodeFile, which returns nullopt.
    const std::string real = fs::canonical(path, ec).string();
    const bool shared = !ec && real.rfind(fs::canonical(DULCORA_DATA_DIR).string(), 0) == 0;
    if (!shared) return decodeFile(path);
    // Held through the decoding too, so two threads asking for one sheet cannot both decode it.
    // Callers get a copy of the stored image.
    std::lock_guard lock(mutex);
    auto it = decoded.find(real);
    if (it == decoded.end()) {
        auto image = decodeFile(path);
        // A failure is not stored, so the next request tries the file again.
        if (!image) return std::nullopt;
        it = decoded.emplace(real, std::move(*image)).first;
    }
    return it->second;
}

Settings testSettings(const std::string& promoServer, bool parentalGate) {
    Settings s;
    s.bannerCode = "banner-unit";
    s.interCode = "inter-unit";
    s.gameId = "com.dulcora.cakes";
    s.trackingId = "UA-TEST-1";
    s.promoServer = promoServer;
    if (!promoServer.empty()) s.link = launchPingAddress(promoServer, s.gameId);
    s.parentalGate = parentalGate;
    s.adsEnabled = true;
    s.analyticsEnabled = true;
    return s;
}

} // namespace

std::optional<Image> GatedAssets::readImage(const std::string& path) {
    // Only recipe art waits, and it waits before the file is opened; the shell's own sheets pass
    // even while the gate is closed.
    if (path.find("/recipes/") != std::string::npos) m_gate.pass();
    return readPng(path);
}

std::shared_ptr<const SheetCopy> GatedAssets::readCompact(const std::string& path) {
    if (path.find("/recipes/") != std::string::npos) m_gate.pass();
    return FileAssetSource::readCompact(path);
}

ShellHarness::ShellHarness(HarnessOptions options) : ads(options.adsAvailable) {
    if (options.fileStore) {
        // The file must be in place before the FileStore is created on the folder. A null `store`
        // writes no file at all.
        if (!options.store.is_null()) writeText(storeFolder / FileStore::fileName, options.store.dump());
        store = std::make_unique<FileStore>(storeFolder.path());
    } else {
        store = std::make_unique<MemoryStore>(options.store);
    }
    makeDataFolder();
    platform.settings = testSettings(options.promoServer, options.parentalGate);
    platform.dataDir = dataDir();
    platform.store = store.get();
    platform.web = options.web ? options.web : &fakeWeb;
    platform.ads = &ads;
    platform.analytics = &analytics;
    platform.links = &links;
    platform.assets = &assets;
    platform.tasks = &tasks;
    platform.quit = [this] { ++quits; };
    platform.log = [this](const std::string& line) { logLines.push_back(line); };
    // Each start of a recipe makes a new module, but all three ids share this log, so its counts
    // add up across modules.
    for (const char* id : {"recipe1", "recipe2", "recipe3"})
        modules.add(id, [id, log = log] { return std::make_shared<FixtureModule>(id, log); });
    shell = std::make_unique<Shell>(stage, platform, modules);
    stage.setCompletionPump([this] { shell->pump(); });
}

ShellHarness::~ShellHarness() {
    gate.open(); // a held read must finish before the runner's threads are joined
    // The pump calls through `shell`, so it is removed before the Shell is destroyed.
    stage.setCompletionPump({});
    shell.reset();
}

// shell/ is the art the build made; each recipe folder holds the fixture module's library.
void ShellHarness::makeDataFolder() {
    fs::create_directory_symlink(fs::path(DULCORA_DATA_DIR) / "shell", dataFolder / "shell");
    Image sheet(8, 8);
    // Four bytes per pixel: byte 1 is green and byte 3 alpha, so all 64 pixels become opaque
    // green.
    for (int i = 0; i < 64; ++i) {
        sheet.rgba[i * 4 + 1] = 160;
        sheet.rgba[i * 4 + 3] = 255;
    }
    const auto png = encodePng(sheet);
    for (const std::string id : {"recipe1", "recipe2", "recipe3"}) {
        const fs::path dir = dataFolder / ("recipes/" + id);
        fs::create_directories(dir);
        fs::copy_file(fs::path(DULCORA_SHELL_FIXTURES) / "recipe/fixture.json", dir / (id + ".json"));
        fs::copy_file(fs::path(DULCORA_SHELL_FIXTURES) / "recipe/fixture.atlas.json", dir / (id + ".atlas.json"));
        std::ofstream(dir / "fixture.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        // No WAV is put in the folder, so the backend is told the length of the tune under the
        // path it would have: 4000 ms.
        sound.setDuration((dir / "sounds/tune.wav").string(), 4000);
    }
}

void ShellHarness::start() {
    auto started = shell->start();
    // A failed ASSERT returns from this function only; toMenu would still go on to its own check.
    ASSERT_TRUE(started.ok()) << started.error();
}

ClipPtr ShellHarness::clip(const std::string& path) const {
    if (!path.empty() && path[0] == '@') {
        auto module = shell->module();
        if (!module || !module->mainClip()) return nullptr;
        // "@" alone is the module's main clip; "@.playBtn" drops two characters and looks up
        // "playBtn".
        return path.size() == 1 ? module->mainClip() : module->mainClip()->find(path.substr(2));
    }
    return main() ? main()->find(path) : nullptr;
}

bool ShellHarness::runUntil(const std::function<bool()>& done, double maxMs) {
    const double until = stage.now() + maxMs;
    // The condition is tested before the time, so one that already holds costs no stage time, and
    // the last step is still tested though it may pass `maxMs` by up to a frame.
    while (!done()) {
        if (stage.now() >= until) return false;
        stage.advance(1000.0 / 60);
    }
    return true;
}

void ShellHarness::toMenu() {
    start();
    ASSERT_TRUE(runUntil([this] { return frame() == 30; }, 20000)) << "frame " << frame();
}

void ShellHarness::toRecipe(int n) {
    toMenu();
    tap("mv" + std::to_string(n));
    ASSERT_TRUE(runUntil([this] { return frame() == 31; }, 3000));
    settleLoads();
    ASSERT_TRUE(shell->module()) << "module did not start";
}

void ShellHarness::settleLoads() {
    // Measured on the wall clock because the stage stands still here. The gate must be open, or
    // the loads it holds keep this waiting for the full 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (shell->pendingLoads() > 0 && std::chrono::steady_clock::now() < deadline) {
        shell->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(shell->pendingLoads(), 0u);
}

void ShellHarness::press(const ClipPtr& c) {
    ASSERT_TRUE(c);
    const Point p = centreOf(*c);
    stage.pointerDown(p.x, p.y);
}

void ShellHarness::release(const ClipPtr& c) {
    ASSERT_TRUE(c);
    const Point p = centreOf(*c);
    stage.pointerUp(p.x, p.y);
}

void ShellHarness::tap(const ClipPtr& c) {
    press(c);
    // The centre is worked out again, so a clip that moved on the press is released where it now
    // stands.
    release(c);
}

std::vector<std::string> ShellHarness::sounding() {
    std::vector<std::string> out;
    for (const auto& s : stage.sound().playing()) out.push_back(s.asset);
    return out;
}

int ShellHarness::starts(const std::string& asset) const {
    int n = 0;
    // The leading slash makes the whole file name count: "tune" matches "sounds/tune.wav" but not
    // "mytune.wav".
    for (const auto& s : sound.history())
        if (s.path.size() >= asset.size() + 4 && s.path.ends_with("/" + asset + ".wav")) ++n;
    return n;
}

Point centreOf(const Clip& c) {
    const Rect r = c.stageBounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

} // namespace dulcora::test
