// The main clip as a whole, start-up, settings, the store, lifecycle and keys, and
// the op table through which the art reaches the Shell.
#include "shell/Shell.hpp"

#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/LocalStore.hpp"
#include "shell/ShellQueue.hpp"

namespace dulcora {

namespace {

const char* const kSoundIds[] = {"snd_home", "snd_recipe1", "snd_recipe2", "snd_recipe3", "s_bounce"};

} // namespace

Shell::Shell(Stage& stage, Platform& platform, const ModuleRegistry& modules)
    : m_stage(stage), m_platform(platform), m_modules(modules) {
    // Never deletes: the handle only tells the art and late web answers whether we still exist.
    m_self = std::shared_ptr<ActionHost>(static_cast<ActionHost*>(this), [](ActionHost*) {});
    buildOps();
}

// The stage may outlive the Shell: nothing it still holds may call back into this object.
Shell::~Shell() {
    unloadModule();
    m_stage.discardOwner(0);
    m_self.reset();
    if (m_main) m_main->removeFromParent();
    m_retired.clear();
}

void Shell::buildOps() {
    m_ops = {
        {"muteReady", [this](Clip& c) { muteReady(c); }},
        {"menuReady", [this](Clip& c) { menuReady(c); }},
        {"showPromoBut", [this](Clip& c) { showPromoBut(c); }},
        {"showPromoMenu", [this](Clip& c) { showPromoMenu(c); }},
        {"privacyCheck", [this](Clip& c) { privacyCheck(c); }},
        {"noticeReady", [this](Clip& c) { noticeReady(c); }},
        {"termsPage1Ready", [this](Clip& c) { termsPageReady(c, 1); }},
        {"termsPage2Ready", [this](Clip& c) { termsPageReady(c, 2); }},
        {"termsPage3Ready", [this](Clip& c) { termsPageReady(c, 3); }},
        {"termsPage4Ready", [this](Clip& c) { termsPageReady(c, 4); }},
    };
}

LibraryRegistry Shell::registry() const {
    LibraryRegistry r;
    for (const auto& [name, op] : m_ops) r.operations.insert(name);
    for (const char* id : kSoundIds) r.soundPlayers.insert(id);
    return r;
}

void Shell::callOperation(const std::string& op, Clip& caller) {
    auto it = m_ops.find(op);
    if (it != m_ops.end()) it->second(caller);
}

void Shell::playSoundPlayer(const std::string& player, Clip&) { playsound(player); }

Expected<bool> Shell::start() {
    using Result = Expected<bool>;
    if (m_main) return Result::failure("the shell has already started");
    if (!m_platform.store) return Result::failure("the shell was given no local store");
    const std::string dir = m_platform.dataDir + "/shell";
    if (!m_platform.assets || !m_platform.tasks) return Result::failure("the shell was given no asset source");
    auto lib = Library::loadNow(*m_platform.assets, *m_platform.tasks, dir, "shell", registry());
    if (!lib) return Result::failure(lib.error());
    m_library = lib.value();
    if (auto checked = checkMainClip(); !checked) return checked;
    for (const auto& [id, file] : m_library->sounds()) m_stage.sound().addAsset(0, id, dir + "/" + file);
    m_frm = m_stage.frameRate();
    auto built = m_library->instantiate(m_stage, m_library->rootName(), 0, m_self, [this](Clip& main) {
        m_main = main.shared_from_this();
        attachFrameScripts(main);
        m_stage.root()->addChild(m_main);
    });
    return built != nullptr;
}

// The frames the Shell's code hangs its screens on must be there, or nothing would run.
Expected<bool> Shell::checkMainClip() {
    const std::string file = m_platform.dataDir + "/shell/shell.json";
    const Symbol* main = m_library->symbol(m_library->rootName());
    if (!main) return Expected<bool>::failure(file + ": no root clip");
    auto fail = [&](const std::string& what) {
        return Expected<bool>::failure(file + ": clip '" + main->name + "': " + what);
    };
    const SceneDef* menu = nullptr;
    for (const auto& s : main->scenes)
        if (s.name == "menu") menu = &s;
    if (!menu) return fail("no scene \"menu\"");
    auto host = main->frameOfLabel("loadRecipe");
    auto tail = main->frameOfLabel("startGame");
    if (!host) return fail("no label \"loadRecipe\"");
    if (!tail || *tail <= 16 || *tail > 20) return fail("label \"startGame\" must lie on a frame from 17 to 20");
    if (menu->first <= 20 || *host <= menu->first)
        return fail("scene \"menu\" must start after frame 20, before \"loadRecipe\"");
    m_menuFrame = menu->first;
    m_hostFrame = *host;
    return true;
}

void Shell::attachFrameScripts(Clip& main) {
    main.addFrameScript(1, [this] { startUp(); });
    main.addFrameScript(16, [this] { enterSplash(); });
    main.addFrameScript(20, [this] { handOver(); });
    main.addFrameScript(m_menuFrame, [this] { enterMenu(); });
    main.addFrameScript(m_hostFrame, [this] { enterRecipeHost(); });
}

// Frame 1. Scaling the stage to the screen exactly, the medium rendering quality and the
// wiring of the lifecycle and key events are the window's: it stretches the 800 x 600 stage
// to the screen (or shows it whole inside a border when the settings ask for show-all) and
// hands those events to handleDeactivate, handleActivate and checkKeypress.
void Shell::startUp() {
    const Settings& s = m_platform.settings;
    m_bannerCode = s.bannerCode;
    m_interCode = s.interCode;
    m_gameId = s.gameId;
    m_link = s.link;
    m_frm = m_stage.frameRate();
    m_screen = "home";
    m_nosound = false;
    m_firstTimePlay = true;
    LocalStore& local = store();
    for (const char* key : {"jucat1", "jucat2", "jucat3", "jucat4", "jucat5"})
        if (!local.has(key)) local.set(key, 0);
    startServices();
}

void Shell::startServices() {
    if (Analytics* a = m_platform.analytics; a && a->available()) {
        a->createTracker(m_platform.settings.trackingId);
        m_tracker = true;
    }
    AdService* ads = m_platform.ads;
    if (!ads || !ads->available()) return;
    ads->start(m_bannerCode);
    ads->setChildDirected(true);
    ads->loadInterstitial(m_interCode);
    std::weak_ptr<ActionHost> alive = m_self;
    ads->onDismissed([this, alive] {
        if (!alive.expired() && m_platform.ads) m_platform.ads->loadInterstitial(m_interCode);
    });
}

// Frame 20: the start-up sequence hands over to the menu screen.
void Shell::handOver() {
    m_main->gotoScene("menu", 1, true);
    m_firstTimePlay = false;
}

void Shell::pump() {
    // Modules ended since the last pump go now: none of their code can be running here.
    auto retired = std::move(m_retired);
    m_retired.clear();
    retired.clear();
    if (m_platform.tasks) m_platform.tasks->poll();
    if (m_platform.web) m_platform.web->poll();
}

void Shell::handleDeactivate() {
    m_stage.setFrameRate(0);
    m_stage.sound().stopAll();
}

void Shell::handleActivate() {
    if (!m_nosound && !m_firstTimePlay) playSceneSound();
    m_stage.setFrameRate(m_frm);
}

bool Shell::checkKeypress(Key key) {
    // With the grown-up check up, back and menu only cancel it.
    if (m_gateOpen && key != Key::Other) {
        cancelGate();
        return key == Key::Back;
    }
    switch (key) {
    case Key::Back: loadMenu(); return true; // the back key would leave the app
    case Key::Menu: loadMenu(); return false;
    case Key::Other: return false;
    }
    return false;
}

void Shell::analytics(const std::string& name) {
    if (m_tracker && m_platform.analytics && m_platform.analytics->available()) m_platform.analytics->screenView(name);
}

void Shell::exitGame() {
    if (m_platform.quit) m_platform.quit();
}

ClipPtr Shell::named(const std::string& name) const { return m_main ? m_main->child(name) : nullptr; }

void Shell::tweenTo(const ClipPtr& clip, const std::vector<std::pair<TweenProp, double>>& targets, double seconds,
                    Easing easing, std::function<void()> done) {
    if (!clip) return;
    m_stage.tweens().stopOn(clip.get());
    m_stage.tweens().to(0, clip, targets, seconds, easing, std::move(done));
}

nlohmann::json Shell::fields() const {
    nlohmann::json queue = nullptr;
    if (m_queue)
        queue = {{"name", m_queue->name},
                 {"item", m_queue->item},
                 {"module", m_queue->moduleId},
                 {"state", m_queue->stateName()}};
    return {{"frm", m_frm},
            {"screen", m_screen},
            {"nosound", m_nosound},
            {"firstTimePlay", m_firstTimePlay},
            {"showInter", m_showInter},
            {"bannerCode", m_bannerCode},
            {"interCode", m_interCode},
            {"gameId", m_gameId},
            {"link", m_link},
            {"gTitle", m_gTitle},
            {"gId", m_gId},
            {"gImgLoaded", m_gImgLoaded},
            {"mvImgLoaded", m_mvImgLoaded},
            {"waitSec", m_waitSec},
            {"gate", m_gateOpen ? nlohmann::json{{"link", m_gateLink}, {"segments", m_gateSegments}} : nullptr},
            {"queue", queue}};
}

} // namespace dulcora
