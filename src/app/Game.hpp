#pragma once
// The game as every target runs it: one stage, the services its target's composition root
// built (Target.hpp), the shell and the linked recipe modules. The window loop, the automation
// driver and the end-to-end tests all drive the game through this one object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/art/Expected.hpp"
#include "engine/display/Stage.hpp"
#include "engine/render/Image.hpp"
#include "platform/services/Settings.hpp"

namespace dulcora {

class Shell;
class TaskRunner;
class Target;

struct GameOptions {
    bool headless = false;    // virtual clock, recording services, no window or audio device
    std::string storeDir;     // where the local store lives; empty: $XDG_DATA_HOME/dulcora
    std::string saveDir;      // headless save dialog target; empty: the dialog is cancelled
    std::string assetsDir;    // built art and sounds; empty: next to the program
    std::string settingsFile; // empty: the defaults kept with the program
    std::uint64_t seed = 0;   // 0: from the clock in the window, 1 headless
    enum class Ads { Unavailable, None, Ready } ads = Ads::Unavailable;
    std::optional<std::pair<int, int>> printPage; // headless printer page in points; none: cancelled
    bool verbose = false;
};

class Game {
public:
    // Builds everything for `target`, which the game keeps, and starts the shell; a bad
    // settings or art file is an error naming it.
    static Expected<std::unique_ptr<Game>> create(const GameOptions& options, std::unique_ptr<Target> target);
    // The same for the target the options choose (targetFor in Target.hpp).
    static Expected<std::unique_ptr<Game>> create(const GameOptions& options);
    ~Game();

    Stage& stage();
    Shell& shell();
    // Where background work runs; its completions are delivered by advance() and pump().
    TaskRunner& tasks();
    [[nodiscard]] const Settings& settings() const;
    [[nodiscard]] ClipPtr shellMain() const;
    [[nodiscard]] ClipPtr moduleMain() const;

    // Moves game time on; in headless mode also the recording sound backend.
    void advance(double ms);
    // Delivers finished loads and web requests (the loop's completion step).
    void pump();
    // Waits in real time, at most `timeoutMs`, for pending loads and requests; returns how
    // many are still open. Game time does not move.
    int settle(long timeoutMs);

    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    void pointerMove(double x, double y);
    // Returns whether the platform's default action is suppressed.
    bool key(const std::string& which);
    // The game goes to the background (the window hidden, the page hidden) or comes back. Going
    // away writes the store: a phone's browser or a desktop session may end the process
    // without a normal quit.
    void lifecycle(bool foreground);
    // Headless: the player closes the interstitial on show. False when none is showing.
    bool dismissInterstitial();

    // What the stage shows now, 800 x 600.
    [[nodiscard]] Image renderStage();
    bool screenshot(const std::string& pngPath);

    // The end of play, once: writes the store, stops every sound and tells the target (which
    // ends the browser's page; elsewhere the loop sees quitRequested() and returns).
    void quit();
    [[nodiscard]] bool quitRequested() const;
    // The game's window ("x11:<hex id>"): the desktop's dialogs are put above it.
    void setParentWindow(const std::string& handle);

    [[nodiscard]] nlohmann::json stateJson() const;
    [[nodiscard]] nlohmann::json shellFields() const;
    [[nodiscard]] nlohmann::json moduleFields() const;

    struct Impl;

private:
    explicit Game(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m;
};

} // namespace dulcora
