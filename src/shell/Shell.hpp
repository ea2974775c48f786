#pragma once
// The Shell is the program that starts first and owns the stage: its main clip runs the
// start-up sequence, the splash with the promotion feed and the consent panel, then the menu
// screen and the recipe host frame, with the pause dialog, the banner, the curtain and the
// promotion button around whichever recipe module is loaded. Its state lives in plain fields
// named as the game's documents name them (`screen`, `nosound`, `showInter`...); the art calls
// its operations by name through the ActionHost side, a module reaches it only through the
// HostInterface side. Everything runs on the loop's thread; only the reading of a module's art
// happens on the platform's task runner, and its result comes back through pump().
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/Expected.hpp"
#include "engine/art/Library.hpp"
#include "engine/display/Stage.hpp"
#include "platform/services/Web.hpp"
#include "shell/CornerSlots.hpp"
#include "shell/HostInterface.hpp"
#include "shell/Platform.hpp"
#include "shell/RecipeModule.hpp"

namespace dulcora {

class Shell : public HostInterface, public ActionHost {
public:
    enum class Key { Back, Menu, Other };
    // How long the card saying a recipe cannot be opened stays before the menu comes back.
    static constexpr double kLoadFailedMs = 4000;
    // The grown-up check: how long the lock is held to pass it, and how long the panel waits
    // with no hold going on before it cancels itself.
    static constexpr double kGateHoldMs = 3000;
    static constexpr double kGateTimeoutMs = 10000;

    Shell(Stage& stage, Platform& platform, const ModuleRegistry& modules);
    Shell(Stage&, Platform&, ModuleRegistry&&) = delete; // the registry is kept by reference
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Loads the shell's library from <dataDir>/shell and builds its main clip on the stage's
    // root; frame 1 (the start-up steps) runs inside. A bad library, or one whose main clip
    // lacks the frames and labels the Shell relies on, fails naming the file.
    [[nodiscard]] Expected<bool> start();
    // The loop's completion step (the app hands it to stage.setCompletionPump): finishes
    // module loads and delivers web answers. Never call it from inside a handler.
    void pump();

    // --- lifecycle and keys --------------------------------------------------------------
    // The app lost the foreground: frame rate 0 and every sound stopped; timers go on.
    void handleDeactivate();
    // Back in the foreground: the scene music for `screen` (unless muted or still starting
    // up), then the frame rate `frm` again.
    void handleActivate();
    // Back and menu keys open the pause dialog. Returns whether the platform's default action
    // (leaving the app, for the back key) is suppressed.
    bool checkKeypress(Key key);
    // Asks the platform to end the app at once.
    void exitGame();

    // --- the host interface --------------------------------------------------------------
    // All of these may be called from a module's handlers, timers and frame actions.
    void showBanner(int on) override;
    void setbtns(bool show = true, double menuX = corner::kMenu.x, double menuY = corner::kMenu.y,
                 double muteX = corner::kSound.x, double muteY = corner::kSound.y) override;
    void openExit() override;
    void analytics(const std::string& name) override;
    void setShowInter(bool v) override { m_showInter = v; }
    void goAds() override;
    void showG(bool show = false, double x = -172, double y = 425) override;
    LocalStore& store() override { return *m_platform.store; }
    void stopSceneMusic() override;
    // Unloads the module at once (nothing of it reacts afterwards) and shows the menu afresh;
    // the module object itself is released at the next pump, when none of its code runs.
    void gameCompleted() override;

    // --- the art's side ----------------------------------------------------------------
    void callOperation(const std::string& op, Clip& caller) override;
    void playSoundPlayer(const std::string& player, Clip& caller) override;
    // The operation and sound player names the Shell's art may call.
    [[nodiscard]] LibraryRegistry registry() const;

    // --- sounds and buttons --------------------------------------------------------------
    // Plays a Shell sound once and `loops` more times, unless muted; its channel, or 0.
    int playsound(const std::string& id, int loops = 0);
    // Stops every sound (a module's too), then starts the scene music for `screen`.
    void playSceneSound();
    // The mute toggle's press: mutes (stopping everything) or unmutes (restarting the music).
    void mutef();
    // --- pause dialog --------------------------------------------------------------------
    // Opens the dialog from scale 0 (again, if it is open); its buttons work once it is open.
    void loadMenu();
    void goCancel();
    void closeExit();
    // The dialog's home button: closes it on the menu, ends the recipe otherwise.
    void goHomeGame();

    // --- links out of the game -----------------------------------------------------------
    // Opens a store link, behind the grown-up check when the settings ask for it.
    void openLink(const std::string& link);

    // --- inspection ----------------------------------------------------------------------
    // The Shell's plain fields by their names (for the automation driver and the tests).
    [[nodiscard]] nlohmann::json fields() const;
    [[nodiscard]] ClipPtr mainClip() const { return m_main; }
    // The display holder of the current module (`gameLoader` once loaded), or null.
    [[nodiscard]] ClipPtr gameLoader() const;
    // The module started in the host frame (not one whose art is still being read), or null.
    [[nodiscard]] std::shared_ptr<RecipeModule> module() const;
    // Id of the module loading or loaded; empty when none.
    [[nodiscard]] std::string moduleId() const;
    // Owner id of the current module's clips, timers and handlers; 0 when none.
    [[nodiscard]] OwnerId moduleOwner() const;
    // A module's art is being read and the module has not started yet.
    [[nodiscard]] bool loading() const;
    // Module reads not finished yet, cancelled ones included.
    [[nodiscard]] std::size_t pendingLoads() const { return *m_pendingLoads; }

private:
    struct Queue;
    using Op = std::function<void(Clip&)>;

    // start-up
    void buildOps();
    [[nodiscard]] Expected<bool> checkMainClip();
    void attachFrameScripts(Clip& main);
    void startUp();
    void startServices();
    void handOver();
    [[nodiscard]] ClipPtr named(const std::string& name) const;
    // menu screen
    void enterMenu();
    void addEvents();
    void wireRecipeButton(const std::string& name, PointerEventType type, const std::string& id);
    void muteReady(Clip& mute);
    void menuReady(Clip& menu);
    void showMuteFrame();
    // recipe host
    void enterRecipeHost();
    void requestModule();
    void finishLoad(const std::shared_ptr<Queue>& queue, Expected<std::shared_ptr<Library>> result);
    void startModule(Queue& queue);
    void moduleFailed(Queue& queue);
    void completeHandler();
    void rc();
    void endRecipe();
    void unloadModule();
    void cancelPendingRecipe();
    // pause dialog
    void addEventsMenu();
    void removeEventsMenu();
    void mic();
    // adverts
    void adsWait();
    void goAdsTime();
    void gotoGame();
    void showAd();
    // splash and promotion
    void enterSplash();
    void loadPage(const std::string& address);
    void xmlLoaded(const XmlAnswer& answer);
    void loadPromoPicture(const std::string& url, bool forButton);
    void goSplash();
    void functiongo();
    void functiongo1();
    void showPromoBut(Clip& slot);
    void showPromoMenu(Clip& slot);
    void goG();
    // the grown-up check
    void openGate(const std::string& link);
    void armGateTimeout();
    void startGateHold();
    void stopGateHold();
    void showGateRing(int segments);
    void passGate();
    void cancelGate();
    void closeGate();
    // consent panel
    void privacyCheck(Clip& panel);
    void noticeReady(Clip& panel);
    void termsPageReady(Clip& panel, int page);
    void wireConsentButton(Clip& panel, const std::string& button, std::function<void()> action);
    void agree(Clip& panel, const std::vector<std::string>& buttons);

    // Starts a tween on `clip`, first stopping any other tween on it: a new tween of a clip
    // takes over from an older one, as a reopened dialog must start over from scale 0.
    void tweenTo(const ClipPtr& clip, const std::vector<std::pair<TweenProp, double>>& targets, double seconds,
                 Easing easing, std::function<void()> done = {});

    Stage& m_stage;
    Platform& m_platform;
    const ModuleRegistry& m_modules;
    std::shared_ptr<Library> m_library;
    ClipPtr m_main;
    std::map<std::string, Op> m_ops;
    // Weak handles to this object given to the art; expire when the Shell goes.
    std::shared_ptr<ActionHost> m_self;
    int m_menuFrame = 30;
    int m_hostFrame = 31;

    // Settings
    std::string m_bannerCode, m_interCode, m_gameId, m_link;
    // State
    double m_frm = 30;
    std::string m_screen = "home";
    bool m_nosound = false;
    bool m_firstTimePlay = true;
    bool m_showInter = false;
    bool m_tracker = false;
    int m_sceneChannel = 0; // the scene music's channel; 0 when none was started
    // Splash and promotion
    std::string m_gTitle, m_gId;
    std::shared_ptr<Clip> m_gImg, m_mvImg; // the pictures, each shown in one place at a time
    bool m_gImgLoaded = false, m_mvImgLoaded = false;
    double m_waitSec = 0;
    Timers::Id m_myInterval = 0;
    // The grown-up check: the link waiting on it, its hold and time-out timers, the ring.
    bool m_gateOpen = false;
    std::string m_gateLink;
    Timers::Id m_gateHold = 0, m_gateTimeout = 0;
    int m_gateSegments = 0;
    // Recipe host
    std::shared_ptr<Queue> m_queue;
    std::vector<std::shared_ptr<Queue>> m_retired; // unloaded, released at the next pump
    OwnerId m_nextOwner = 1;
    // Shared with the reads' completions, which may run after the Shell has gone.
    std::shared_ptr<std::size_t> m_pendingLoads = std::make_shared<std::size_t>(0);
};

} // namespace dulcora
