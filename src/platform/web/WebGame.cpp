// The game's composition root in the browser: the same Game the desktop program and the
// driver use, with the browser's services. Art, sounds and settings sit in the page's file
// system under the data folder (unpacked there by the page before the program starts).
#include "app/Game.hpp"

#include <emscripten.h>

#include <cstdio>
#include <random>

#include "platform/render/SoftwareRenderer.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/ImageCodec.hpp"
#include "platform/services/MatomoAnalytics.hpp"
#include "platform/services/TaskRunner.hpp"
#include "platform/web/FetchWeb.hpp"
#include "platform/web/PageFiles.hpp"
#include "platform/web/WebAudioBackend.hpp"
#include "platform/web/WebServices.hpp"
#include "platform/web/WebStore.hpp"
#include "recipes/Modules.hpp"
#include "shell/Shell.hpp"

namespace dulcora {

using nlohmann::json;

namespace {

const char* kStoreKeys[] = {"jucat1", "jucat2", "jucat3", "jucat4", "jucat5", "agree_privacy"};

// The JavaScript in EM_JS and EM_ASM blocks is not C++: the formatter must leave it as written.
// clang-format off
// Data packages the page is still downloading (a recipe's art comes after the first screen).
EM_JS(int, dulcora_packages_pending, (), { return Module.dulcoraPending | 0; });

// The loop's own tasks, one per frame, held back while the page is still downloading data:
// a recipe chosen in the first seconds then starts once its art is there.
class PageTaskRunner final : public TaskRunner {
public:
    void post(Task task) override { m_inline.post(std::move(task)); }
    void poll() override {
        if (dulcora_packages_pending() == 0) m_inline.poll();
    }
    [[nodiscard]] std::size_t pending() const override { return m_inline.pending(); }
    bool runUntil(const std::function<bool()>& done) override { return m_inline.runUntil(done); }

private:
    InlineTaskRunner m_inline{1};
};

} // namespace

struct Game::Impl {
    GameOptions options;
    std::unique_ptr<SoundBackend> sound;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<WebStore> store;
    std::unique_ptr<FetchWeb> web;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<WebSaveDialog> save;
    std::unique_ptr<WebPrinter> printer;
    std::unique_ptr<WebStoreLinks> links;
    // The page's file system holds the data; a module's sheets decode one per frame.
    PageFiles assets;
    PageTaskRunner tasks;
    Platform platform;
    ModuleRegistry modules;
    std::unique_ptr<Shell> shell;
    SoftwareRenderer renderer;
    RenderList renderList;
    bool quit = false;
    bool ended = false;

    void completions() {
        web->poll();
        analytics->poll();
        save->poll();
        printer->poll();
        links->poll();
        shell->pump();
    }
};

Expected<std::unique_ptr<Game>> Game::create(const GameOptions& o) {
    using Result = Expected<std::unique_ptr<Game>>;
    auto m = std::make_unique<Impl>();
    m->options = o;
    const std::string assets = o.assetsDir.empty() ? std::string("/data") : o.assetsDir;
    if (std::FILE* f = std::fopen((assets + "/shell/shell.json").c_str(), "rb")) std::fclose(f);
    else return Result::failure(assets + ": the game's art is not there");

    // Read like every other file of the page (no file streams in the browser build).
    const std::string settingsPath = o.settingsFile.empty() ? assets + "/settings.json" : o.settingsFile;
    auto settingsText = m->assets.read(settingsPath);
    if (!settingsText) return Result::failure(settingsPath + ": cannot be read");
    auto settings = parseSettings(*settingsText, settingsPath);
    if (auto* err = std::get_if<SettingsError>(&settings)) return Result::failure(err->message);
    m->platform.settings = std::get<Settings>(settings);
    m->platform.dataDir = assets;

    m->sound = std::make_unique<WebAudioBackend>();
    m->stage = std::make_unique<Stage>(m->sound.get(), o.seed == 0 ? 1 : o.seed);
    m->store = std::make_unique<WebStore>();
    m->web = std::make_unique<FetchWeb>();
    // No adverts in a page (as on the desktop); analytics as the settings say, over fetch.
    m->ads = std::make_unique<NoAdService>();
    const Settings& chosen = m->platform.settings;
    if (chosen.analyticsEnabled) {
        MatomoAnalytics::Options ao;
        ao.server = chosen.analyticsServer;
        ao.gameId = chosen.gameId;
        Stage* stage = m->stage.get();
        ao.now = [stage] { return stage->now(); };
        // Its own generator: the game's random numbers must not depend on what is reported.
        auto rng = std::make_shared<std::minstd_rand>(static_cast<std::uint32_t>(o.seed | 1));
        ao.random = [rng] { return static_cast<std::uint32_t>((*rng)()); };
        if (o.verbose) ao.log = [](const std::string& s) { std::fprintf(stderr, "dulcora: %s\n", s.c_str()); };
        m->analytics = std::make_unique<MatomoAnalytics>(*m->web, ao);
    } else {
        m->analytics = std::make_unique<NullAnalytics>();
    }
    m->save = std::make_unique<WebSaveDialog>();
    m->printer = std::make_unique<WebPrinter>();
    m->links = std::make_unique<WebStoreLinks>();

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
    if (o.verbose) p.log = [](const std::string& s) { std::fprintf(stderr, "dulcora: %s\n", s.c_str()); };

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
    m->shell.reset();
    m->stage.reset();
}

Stage& Game::stage() { return *m->stage; }
const Settings& Game::settings() const { return m->platform.settings; }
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

// The page cannot wait: answers arrive between frames. This delivers what has arrived and
// says what is still open; the caller asks again on a later turn.
int Game::settle(long) {
    pump();
    return static_cast<int>(m->web->pending()) + (m->shell->loading() ? 1 : 0);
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
    // A page in the background may be closed without notice: keep the store safe now.
    if (!foreground && !m->store->flush()) m->platform.log("the local store could not be written");
}

Image Game::renderStage() {
    m->stage->buildRenderList(m->renderList);
    Image img(800, 600);
    m->renderer.render(m->renderList, img, {255, 255, 255, 255});
    return img;
}

bool Game::screenshot(const std::string& pngPath) {
    auto png = encodePng(renderStage());
    return png && writePageFile(pngPath, *png);
}

void Game::quit() {
    if (m->ended) return;
    m->ended = true;
    m->quit = true;
    if (!m->store->flush()) m->platform.log("the local store could not be written");
}

bool Game::quitRequested() const { return m->quit; }

// The browser shows no interstitial and has no window handle to give dialogs.
bool Game::dismissInterstitial() { return false; }
void Game::setParentWindow(const std::string&) {}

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
    out["storeFile"] = m->store->onDisk();
    json sounds = json::array();
    for (const auto& s : st.sound().playing())
        sounds.push_back({{"owner", s.owner == 0 ? std::string("shell") : m->shell->moduleId()},
                          {"asset", s.asset},
                          {"channel", s.channel},
                          {"volume", s.volume},
                          {"loopsLeft", s.loopsLeft}});
    out["sounds"] = sounds;
    out["analytics"] = json::array();
    out["ads"] = json::array();
    out["interstitialShowing"] = false;
    json web = json::array();
    for (const auto& r : m->web->records())
        web.push_back({{"method", r.method}, {"url", r.url}, {"status", r.done ? json(r.status) : json(nullptr)}});
    out["web"] = web;
    out["links"] = m->links->opened();
    out["saved"] = m->save->downloads();
    out["prints"] = json::array();
    for (int i = 0; i < m->printer->printed(); ++i) out["prints"].push_back(json::object());
    out["pointerVisible"] = st.pointerVisible();
    return out;
}

} // namespace dulcora
// clang-format on
