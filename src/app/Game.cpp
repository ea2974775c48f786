#include "app/Game.hpp"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/sdl/SdlMixerBackend.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/CurlWeb.hpp"
#include "platform/services/DesktopPrinter.hpp"
#include "platform/services/DesktopSaveDialog.hpp"
#include "platform/services/DesktopStoreLinks.hpp"
#include "platform/services/FileAssetSource.hpp"
#include "platform/services/FileStore.hpp"
#include "platform/services/HeadlessPrinter.hpp"
#include "platform/services/HeadlessSaveDialog.hpp"
#include "platform/services/ImageCodec.hpp"
#include "platform/services/StoreLinks.hpp"
#include "platform/services/ThreadTaskRunner.hpp"
#include "recipes/Modules.hpp"
#include "shell/Shell.hpp"

namespace dulcora {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The folder the program lives in, so a build runs from anywhere.
fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// The build puts the art in data/ beside bin/; an installed game keeps it in share/dulcora.
fs::path defaultAssets() {
    fs::path prefix = programFolder().parent_path();
    fs::path built = prefix / "data";
    if (fs::exists(built / "shell" / "shell.json")) return built;
    return prefix / "share" / "dulcora";
}

const char* kStoreKeys[] = {"jucat1", "jucat2", "jucat3", "jucat4", "jucat5", "agree_privacy"};

} // namespace

struct Game::Impl {
    GameOptions options;
    std::unique_ptr<SoundBackend> sound;
    RecordingSoundBackend* recorder = nullptr;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<FileStore> store;
    std::unique_ptr<CurlWeb> web;
    std::unique_ptr<AdService> ads;
    RecordingAdService* recordingAds = nullptr;
    std::unique_ptr<Analytics> analytics;
    RecordingAnalytics* recordingAnalytics = nullptr;
    std::unique_ptr<SaveDialog> save;
    HeadlessSaveDialog* headlessSave = nullptr;
    DesktopSaveDialog* desktopSave = nullptr;
    std::unique_ptr<Printer> printer;
    HeadlessPrinter* headlessPrinter = nullptr;
    DesktopPrinter* desktopPrinter = nullptr;
    std::unique_ptr<StoreLinks> links;
    RecordingStoreLinks* recordingLinks = nullptr;
    FileAssetSource assets;
    ThreadTaskRunner tasks; // after the assets its tasks read
    Platform platform;
    ModuleRegistry modules;
    std::unique_ptr<Shell> shell;
    SoftwareRenderer renderer;
    RenderList renderList;
    bool quit = false;
    bool ended = false;

    void pollServices() {
        web->poll();
        save->poll();
        printer->poll();
        links->poll();
    }
    // The loop's completion step: services, then the shell's loader.
    void completions() {
        bool wasLoading = shell->loading();
        pollServices();
        shell->pump();
        // Loading a module leaves megabytes of freed decode buffers behind; hand them back.
        if (wasLoading && !shell->loading()) malloc_trim(0);
    }
};

Expected<std::unique_ptr<Game>> Game::create(const GameOptions& o) {
    using Result = Expected<std::unique_ptr<Game>>;
    auto m = std::make_unique<Impl>();
    m->options = o;
    const bool verbose = o.verbose;
    fs::path assets = o.assetsDir.empty() ? defaultAssets() : fs::path(o.assetsDir);
    if (!fs::exists(assets / "shell" / "shell.json"))
        return Result::failure(assets.string() + ": the game's art is not there (build it, or pass --assets)");

    fs::path settingsPath = o.settingsFile.empty() ? assets / "settings.json" : fs::path(o.settingsFile);
    auto settings = loadSettings(settingsPath);
    if (auto* err = std::get_if<SettingsError>(&settings)) return Result::failure(err->message);
    m->platform.settings = std::get<Settings>(settings);
    m->platform.dataDir = assets.string();

    if (o.headless) {
        auto rec = std::make_unique<RecordingSoundBackend>();
        m->recorder = rec.get();
        m->sound = std::move(rec);
    } else {
        m->sound = std::make_unique<SdlMixerBackend>();
    }
    std::uint64_t seed = o.seed;
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    m->stage = std::make_unique<Stage>(m->sound.get(), seed);

    fs::path storeDir = o.storeDir.empty() ? FileStore::defaultFolder().value_or(fs::current_path() / "dulcora")
                                           : fs::path(o.storeDir);
    FileStore::Log storeLog;
    if (verbose) storeLog = [](const std::string& s) { std::fprintf(stderr, "dulcora: local store: %s\n", s.c_str()); };
    m->store = std::make_unique<FileStore>(storeDir, storeLog);
    CurlWeb::Options webOptions;
    webOptions.verbose = verbose;
    m->web = std::make_unique<CurlWeb>(webOptions);

    if (o.headless) {
        auto ads = std::make_unique<RecordingAdService>(o.ads != GameOptions::Ads::Unavailable);
        ads->setInterstitialReady(o.ads == GameOptions::Ads::Ready);
        ads->setLoadsSucceed(o.ads == GameOptions::Ads::Ready);
        m->recordingAds = ads.get();
        m->ads = std::move(ads);
        auto an = std::make_unique<RecordingAnalytics>(true);
        m->recordingAnalytics = an.get();
        m->analytics = std::move(an);
        auto sv = std::make_unique<HeadlessSaveDialog>(o.saveDir.empty() ? std::nullopt
                                                                         : std::optional<fs::path>(o.saveDir));
        m->headlessSave = sv.get();
        m->save = std::move(sv);
        auto pr = o.printPage ? std::make_unique<HeadlessPrinter>(o.printPage->first, o.printPage->second)
                              : std::make_unique<HeadlessPrinter>(HeadlessPrinter::cancelling());
        m->headlessPrinter = pr.get();
        m->printer = std::move(pr);
        auto ln = std::make_unique<RecordingStoreLinks>();
        m->recordingLinks = ln.get();
        m->links = std::move(ln);
    } else {
        m->ads = std::make_unique<DesktopAdService>(m->platform.settings.adsEnabled, verbose);
        m->analytics = std::make_unique<DesktopAnalytics>(m->platform.settings.analyticsEnabled, verbose);
        // The desktop file is named after the app's own package id.
        const std::string appId = m->platform.settings.gameId;
        DesktopSaveDialog::Options so;
        so.verbose = verbose;
        so.appId = appId;
        auto sv = std::make_unique<DesktopSaveDialog>(so);
        m->desktopSave = sv.get();
        m->save = std::move(sv);
        DesktopPrinter::Options po;
        po.verbose = verbose;
        po.appId = appId;
        po.printDialog = (programFolder() / "dulcora-print-dialog").string();
        auto pr = std::make_unique<DesktopPrinter>(po);
        m->desktopPrinter = pr.get();
        m->printer = std::move(pr);
        DesktopStoreLinks::Options lo;
        lo.verbose = verbose;
        m->links = std::make_unique<DesktopStoreLinks>(lo);
    }

    Impl* impl = m.get();
    Platform& p = m->platform;
    p.store = m->store.get();
    p.web = m->web.get();
    p.ads = m->ads.get();
    p.analytics = m->analytics.get();
    p.saveDialog = m->save.get();
    p.printer = m->printer.get();
    p.links = m->links.get();
    p.assets = &m->assets;
    p.tasks = &m->tasks;
    p.renderClip = [impl](const Clip& clip) {
        RenderList list;
        impl->stage->buildRenderListOf(clip, list);
        return impl->renderer.renderToImage(list);
    };
    p.quit = [impl] { impl->quit = true; };
    if (verbose) p.log = [](const std::string& s) { std::fprintf(stderr, "dulcora: %s\n", s.c_str()); };

    registerRecipeModules(m->modules);
    m->shell = std::make_unique<Shell>(*m->stage, m->platform, m->modules);
    m->stage->setCompletionPump([impl] { impl->completions(); });
    auto started = m->shell->start();
    if (!started) return Result::failure(started.error());
    return std::unique_ptr<Game>(new Game(std::move(m)));
}

Game::Game(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}

Game::~Game() {
    quit();
    // The shell and its modules go before the stage whose clips they hold.
    m->shell.reset();
    m->stage.reset();
}

Stage& Game::stage() { return *m->stage; }
Shell& Game::shell() { return *m->shell; }
ClipPtr Game::shellMain() const { return m->shell->mainClip(); }
ClipPtr Game::moduleMain() const {
    auto mod = m->shell->module();
    return mod ? mod->mainClip() : nullptr;
}

void Game::advance(double ms) { m->stage->advance(ms); }

void Game::pump() {
    m->completions();
    m->stage->runSafePoint();
}

int Game::settle(long timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pump();
        int open = static_cast<int>(m->web->pending()) + (m->shell->loading() ? 1 : 0);
        if (open == 0 || std::chrono::steady_clock::now() >= until) return open;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Game::pointerDown(double x, double y) { m->stage->pointerDown(x, y); }
void Game::pointerUp(double x, double y) { m->stage->pointerUp(x, y); }
void Game::pointerMove(double x, double y) { m->stage->pointerMove(x, y); }

bool Game::key(const std::string& which) {
    Shell::Key k = which == "back" ? Shell::Key::Back : which == "menu" ? Shell::Key::Menu : Shell::Key::Other;
    bool suppressed = m->shell->checkKeypress(k);
    m->stage->runSafePoint();
    return suppressed;
}

void Game::lifecycle(bool foreground) {
    if (foreground) m->shell->handleActivate();
    else m->shell->handleDeactivate();
    m->stage->runSafePoint();
}

bool Game::dismissInterstitial() {
    if (!m->recordingAds || !m->recordingAds->interstitialShowing()) return false;
    m->recordingAds->fireDismissed();
    m->stage->runSafePoint();
    return true;
}

Image Game::renderStage() {
    m->stage->buildRenderList(m->renderList);
    Image img(800, 600);
    m->renderer.render(m->renderList, img, {255, 255, 255, 255});
    return img;
}

bool Game::screenshot(const std::string& pngPath) { return writePngFile(renderStage(), pngPath); }

void Game::quit() {
    if (m->ended) return;
    m->ended = true;
    m->quit = true;
    // A normal end writes the store.
    if (!m->store->flush()) m->platform.log("the local store could not be written: " + m->store->lastError());
}

bool Game::quitRequested() const { return m->quit; }

void Game::setParentWindow(const std::string& handle) {
    if (m->desktopSave) m->desktopSave->setParentWindow(handle);
    if (m->desktopPrinter) m->desktopPrinter->setParentWindow(handle);
}

json Game::shellFields() const { return m->shell->fields(); }

json Game::moduleFields() const {
    auto mod = m->shell->module();
    return mod ? mod->fields() : json(nullptr);
}

json Game::stateJson() const {
    json out;
    Stage& st = *m->stage;
    out["time_ms"] = st.now();
    out["frameRate"] = st.frameRate();
    json f = m->shell->fields();
    out["shell"] = {{"screen", f.value("screen", "")},
                    {"nosound", f.value("nosound", false)},
                    {"firstTimePlay", f.value("firstTimePlay", false)},
                    {"showInter", f.value("showInter", false)}};
    std::string mod = m->shell->moduleId();
    out["module"] = mod.empty() ? json(nullptr) : json(mod);
    json store = json::object();
    for (const char* k : kStoreKeys)
        if (auto v = m->store->get(k)) store[k] = v->toJson();
    out["store"] = store;
    json disk = m->store->onDisk();
    out["storeFile"] = disk;
    json sounds = json::array();
    for (const auto& s : st.sound().playing())
        sounds.push_back({{"owner", s.owner == 0 ? std::string("shell") : m->shell->moduleId()},
                          {"asset", s.asset},
                          {"channel", s.channel},
                          {"volume", s.volume},
                          {"loopsLeft", s.loopsLeft}});
    out["sounds"] = sounds;
    out["analytics"] = m->recordingAnalytics ? json(m->recordingAnalytics->screenViews()) : json::array();
    out["ads"] = m->recordingAds ? json(m->recordingAds->calls()) : json::array();
    out["interstitialShowing"] = m->recordingAds && m->recordingAds->interstitialShowing();
    json web = json::array();
    for (const auto& r : m->web->records())
        web.push_back({{"method", r.method}, {"url", r.url}, {"status", r.done ? json(r.status) : json(nullptr)}});
    out["web"] = web;
    out["links"] = m->recordingLinks ? json(m->recordingLinks->opened()) : json::array();
    json saved = json::array();
    if (m->headlessSave)
        for (const auto& p : m->headlessSave->written()) saved.push_back(p.string());
    out["saved"] = saved;
    json prints = json::array();
    if (m->headlessPrinter)
        for (const auto& j : m->headlessPrinter->jobs())
            prints.push_back({{"pages", j.pages.size()}, {"pageWidth", j.pageWidth}, {"pageHeight", j.pageHeight}});
    out["prints"] = prints;
    out["pointerVisible"] = st.pointerVisible();
    return out;
}

} // namespace dulcora
