// The one game every target runs: what differs between the window, the driver and the browser
// comes from the target (Target.hpp), never from a copy of this file.
#include "app/Game.hpp"

#include <chrono>
#include <cstdio>

#include "app/Target.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "recipes/Modules.hpp"
#include "shell/Shell.hpp"

namespace dulcora {

using nlohmann::json;

namespace {

// stateJson() looks these keys up one by one for "store". A key without a value is left out, and a
// value under a key missing from this list does not appear there.
const char* kStoreKeys[] = {"jucat1", "jucat2", "jucat3", "jucat4", "jucat5", "agree_privacy"};

} // namespace

// Members are destroyed in reverse order, so the sound backend, which the stage is given as a raw
// pointer, has to stay declared before the stage. The callbacks made in create() hold this
// object's address, so it must stay in one place on the heap.
struct Game::Impl {
    GameOptions options;
    std::unique_ptr<Target> target;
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
        // Sampled before the pump, so loaded() runs once, on the step where loading turns from
        // true to false. A load that both starts and finishes within one step is not reported.
        bool wasLoading = shell->loading();
        pollServices();
        shell->pump();
        if (wasLoading && !shell->loading()) target->loaded();
    }
    void writeStore() {
        if (services.store->flush()) return;
        // Not every target has to set storeError, and calling an empty std::function throws, hence
        // the check.
        const std::string why = services.storeError ? services.storeError() : std::string();
        platform.log("the local store could not be written" + (why.empty() ? "" : ": " + why));
    }
    // Quit, or the game's end: the store is written at once, as every target needs.
    void end() {
        // The shell's quit callback, Game::quit() and the destructor all arrive here. The flag is
        // set before the work, so a repeated or nested call returns at once and the target hears
        // of the end a single time.
        if (ended) return;
        ended = true;
        quit = true;
        writeStore();
        stage->sound().stopAll();
        target->quit();
    }
};

Expected<std::unique_ptr<Game>> Game::create(const GameOptions& o) { return create(o, targetFor(o)); }

// The steps depend on one another: the assets folder gives the default settings path, the stage
// needs the sound backend, and the services need the settings and the stage. The shell comes last
// because it uses all of them through the platform.
Expected<std::unique_ptr<Game>> Game::create(const GameOptions& o, std::unique_ptr<Target> target) {
    using Result = Expected<std::unique_ptr<Game>>;
    auto m = std::make_unique<Impl>();
    m->options = o;
    m->target = std::move(target);
    const bool verbose = o.verbose;
    auto assets = m->target->assetsFolder(o);
    if (!assets) return Result::failure(assets.error());

    // With assets in /g/data and no settings file named, this gives /g/data/settings.json.
    const std::string settingsPath = o.settingsFile.empty() ? assets.value() + "/settings.json" : o.settingsFile;
    auto settings = m->target->readSettings(settingsPath);
    if (auto* err = std::get_if<SettingsError>(&settings)) return Result::failure(err->message);
    m->platform.settings = std::get<Settings>(settings);
    m->platform.dataDir = assets.value();

    m->sound = m->target->makeSound();
    std::uint64_t seed = o.seed;
    // Setting the lowest bit keeps the clock seed from being 0: a count of 1000 becomes 1001,
    // while 1001 stays as it is. Any nonzero seed from the options is used unchanged.
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    m->stage = std::make_unique<Stage>(m->sound.get(), seed);
    // The setup holds references, so it is given the copies inside Impl rather than the caller's
    // options, which may be gone while the services are still in use.
    m->services = m->target->makeServices({m->platform.settings, m->options, *m->stage, seed});

    Impl* impl = m.get();
    Platform& p = m->platform;
    TargetServices& sv = m->services;
    // The platform only borrows these pointers and m->services owns the objects. Replacing a
    // service later would leave the old pointer here.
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
    p.quit = [impl] { impl->end(); };
    if (verbose) p.log = [](const std::string& s) { std::fprintf(stderr, "dulcora: %s\n", s.c_str()); };

    registerRecipeModules(m->modules);
    m->shell = std::make_unique<Shell>(*m->stage, m->platform, m->modules);
    // Set before start(), so loads begun there already have their completion step. Game::pump()
    // calls the same completions() directly.
    m->stage->setCompletionPump([impl] { impl->completions(); });
    auto started = m->shell->start();
    // On this path no Game exists yet, so Impl is simply destroyed and end() does not run.
    if (!started) return Result::failure(started.error());
    // The constructor is private, so std::make_unique could not call it. Moving the pointer leaves
    // Impl at the address the callbacks captured.
    return std::unique_ptr<Game>(new Game(std::move(m)));
}

Game::Game(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}

Game::~Game() {
    // Must come before the resets, since end() stops the sounds through the stage. It does nothing
    // if the game has already ended.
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
    // Follows the completions, as it follows the input in key() and lifecycle(), so that anything
    // they leave for the safe point is not held until the next advance().
    m->stage->runSafePoint();
}

// Pumps at least once, even with a timeout of 0. The shell's loading counts as one however much it
// loads: two pending requests during a load return 3. Where the target's wait() returns false, the
// count comes back after the first pump.
int Game::settle(long timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pump();
        int open = static_cast<int>(m->services.web->pending()) + (m->shell->loading() ? 1 : 0);
        if (open == 0 || std::chrono::steady_clock::now() >= until || !m->target->wait(2)) return open;
    }
}

void Game::pointerDown(double x, double y) { m->stage->pointerDown(x, y); }
void Game::pointerUp(double x, double y) { m->stage->pointerUp(x, y); }
void Game::pointerMove(double x, double y) { m->stage->pointerMove(x, y); }

bool Game::key(const std::string& which) {
    // Any name other than "back" or "menu" is passed on as Other, not refused.
    Shell::Key k = which == "back" ? Shell::Key::Back : which == "menu" ? Shell::Key::Menu : Shell::Key::Other;
    bool suppressed = m->shell->checkKeypress(k);
    m->stage->runSafePoint();
    return suppressed;
}

void Game::lifecycle(bool foreground) {
    if (foreground) m->shell->handleActivate();
    else m->shell->handleDeactivate();
    m->stage->runSafePoint();
    // Written after the shell's handler and the safe point, so that values they store are part of
    // this write.
    if (!foreground) m->writeStore();
}

bool Game::dismissInterstitial() {
    RecordingAdService* ads = m->services.recordingAds;
    // A target without a recording advert service leaves the pointer null, and the answer is then
    // false.
    if (!ads || !ads->interstitialShowing()) return false;
    ads->fireDismissed();
    m->stage->runSafePoint();
    return true;
}

Image Game::renderStage() {
    // The list and the renderer are kept between calls, unlike in renderClip, which makes new ones
    // for each picture.
    m->stage->buildRenderList(m->renderList);
    Image img(800, 600);
    m->renderer.render(m->renderList, img, {255, 255, 255, 255});
    return img;
}

bool Game::screenshot(const std::string& pngPath) { return m->target->writePicture(renderStage(), pngPath); }

void Game::quit() { m->end(); }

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
    // value() falls back to the given default when the shell does not report a field, but it
    // throws if f is not a JSON object.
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
    // Owner 0 is the shell. Any other owner is reported under the id of the module open now,
    // whatever its number.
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
    // The status stays null until the request is done, so a pending request can be told from a
    // finished one.
    for (const auto& r : m->services.web->records())
        web.push_back({{"method", r.method}, {"url", r.url}, {"status", r.done ? json(r.status) : json(nullptr)}});
    out["web"] = web;
    // These three are set before report() runs, so the keys are present as empty arrays even when
    // the target records nothing or has no report function.
    out["links"] = json::array();
    out["saved"] = json::array();
    out["prints"] = json::array();
    if (m->services.report) m->services.report(out);
    out["pointerVisible"] = st.pointerVisible();
    return out;
}

} // namespace dulcora
