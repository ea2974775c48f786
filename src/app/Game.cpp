#include "app/Game.hpp"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/Target.hpp"
#include "platform/desktop/PngFile.hpp"
#include "platform/headless/HeadlessPrinter.hpp"
#include "platform/headless/HeadlessSaveDialog.hpp"
#include "platform/render/SoftwareRenderer.hpp"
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
    std::unique_ptr<Stage> stage;
    TargetServices services; // after the stage: the analytics adapter reads its clock
    Platform platform;
    ModuleRegistry modules;
    std::unique_ptr<Shell> shell;
    SoftwareRenderer renderer;
    RenderList renderList;
    bool quit = false;
    bool ended = false;

    void pollServices() {
        services.web->poll();
        services.analytics->poll();
        services.save->poll();
        services.printer->poll();
        services.links->poll();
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
    // The one place the target is chosen; each builds its own services.
    return create(o, o.headless ? *headlessTarget() : *desktopTarget());
}

Expected<std::unique_ptr<Game>> Game::create(const GameOptions& o, Target& target) {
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

    m->sound = target.makeSound();
    std::uint64_t seed = o.seed;
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    m->stage = std::make_unique<Stage>(m->sound.get(), seed);
    m->services = target.makeServices({m->platform.settings, m->options, *m->stage, seed});

    Impl* impl = m.get();
    Platform& p = m->platform;
    TargetServices& sv = m->services;
    p.store = sv.store.get();
    p.web = sv.web.get();
    p.ads = sv.ads.get();
    p.analytics = sv.analytics.get();
    p.saveDialog = sv.save.get();
    p.printer = sv.printer.get();
    p.links = sv.links.get();
    p.assets = sv.assets.get();
    p.tasks = sv.tasks.get();
    p.renderClip = [impl](const Clip& clip) {
        RenderList list;
        impl->stage->buildRenderListOf(clip, list);
        // A renderer of its own: a one-off picture keeps none of its drawings afterwards.
        return SoftwareRenderer().renderToImage(list);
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
const Settings& Game::settings() const { return m->platform.settings; }
Shell& Game::shell() { return *m->shell; }
TaskRunner& Game::tasks() { return *m->services.tasks; }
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
        int open = static_cast<int>(m->services.web->pending()) + (m->shell->loading() ? 1 : 0);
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
    RecordingAdService* ads = m->services.recordingAds;
    if (!ads || !ads->interstitialShowing()) return false;
    ads->fireDismissed();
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
    if (!m->services.store->flush()) {
        const std::string why = m->services.storeError ? m->services.storeError() : std::string();
        m->platform.log("the local store could not be written" + (why.empty() ? "" : ": " + why));
    }
}

bool Game::quitRequested() const { return m->quit; }

void Game::setParentWindow(const std::string& handle) { m->services.setParentWindow(handle); }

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
        if (auto v = m->services.store->get(k)) store[k] = v->toJson();
    out["store"] = store;
    json disk = m->services.store->onDisk();
    out["storeFile"] = disk;
    json sounds = json::array();
    for (const auto& s : st.sound().playing())
        sounds.push_back({{"owner", s.owner == 0 ? std::string("shell") : m->shell->moduleId()},
                          {"asset", s.asset},
                          {"channel", s.channel},
                          {"volume", s.volume},
                          {"loopsLeft", s.loopsLeft}});
    out["sounds"] = sounds;
    out["analytics"] =
        m->services.recordingAnalytics ? json(m->services.recordingAnalytics->screenViews()) : json::array();
    out["ads"] = m->services.recordingAds ? json(m->services.recordingAds->calls()) : json::array();
    out["interstitialShowing"] = m->services.recordingAds && m->services.recordingAds->interstitialShowing();
    json web = json::array();
    for (const auto& r : m->services.web->records())
        web.push_back({{"method", r.method}, {"url", r.url}, {"status", r.done ? json(r.status) : json(nullptr)}});
    out["web"] = web;
    out["links"] = m->services.recordingLinks ? json(m->services.recordingLinks->opened()) : json::array();
    json saved = json::array();
    if (m->services.headlessSave)
        for (const auto& p : m->services.headlessSave->written()) saved.push_back(p.string());
    out["saved"] = saved;
    json prints = json::array();
    if (m->services.headlessPrinter)
        for (const auto& j : m->services.headlessPrinter->jobs())
            prints.push_back({{"pages", j.pageCount}, {"pageWidth", j.pageWidth}, {"pageHeight", j.pageHeight}});
    out["prints"] = prints;
    out["pointerVisible"] = st.pointerVisible();
    return out;
}

} // namespace dulcora
