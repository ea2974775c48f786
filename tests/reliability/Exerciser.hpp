#pragma once
// Random play through the automation driver, in process: presses, drags, moves, keys and
// lifecycle events at whatever can be pressed and at random points, with random advances of
// game time, from a seed. The game is brought to a screen by a scripted route first, then the
// random player takes over. Every command is checked as it goes: an internal fault reported by
// the driver, a command slower than 2 s, a game with nothing to press and nothing moving for
// 60 s of game time, or a store file that does not parse stops the run with the seed and the
// last commands, so the fault can be replayed through `dulcora --drive`.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Driver.hpp"
#include "app/Game.hpp"

namespace dulcora::reliability {

// A check that failed: what, and the commands that led there.
struct ExerciseFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One game under test with its own store folder, restarted on the same store when it quits.
class Session {
public:
    // `work` is a folder of its own (created, left for the caller to remove); `seed` seeds the
    // game's random numbers.
    Session(std::filesystem::path work, std::uint64_t seed, std::string assetsDir);
    ~Session();

    // One driver command; throws ExerciseFault on an internal fault or a slow answer.
    nlohmann::json cmd(const nlohmann::json& c);
    // Like cmd, for commands the caller made valid: any error answer is a fault.
    nlohmann::json must(const nlohmann::json& c);

    nlohmann::json advance(double ms) { return must({{"cmd", "advance"}, {"ms", ms}}); }
    nlohmann::json query(const std::string& path) { return must({{"cmd", "query"}, {"path", path}}); }
    nlohmann::json moduleFields() { return must({{"cmd", "fields"}})["module"]; }
    std::string moduleLabel();
    bool pressable(const std::string& path) { return cmd({{"cmd", "point"}, {"path", path}})["ok"] == true; }
    // Taps `path`; a fault when it cannot be pressed.
    void tap(const std::string& path);
    // Advances in steps of `stepMs` until `done` holds; false once `maxMs` has passed.
    bool waitFor(const std::function<bool()>& done, double maxMs, double stepMs = 100);
    // Waits out loads and web requests in real time when any is open.
    void settleIfBusy();

    // The game quit (the pause dialog's exit): ends it and starts a new one on the same store.
    void restart();
    // Checks the store file: absent, or a JSON object whose flags are numbers.
    void checkStoreFile() const;

    [[nodiscard]] Game& game() { return *m_game; }
    [[nodiscard]] Driver& driver() { return *m_driver; }
    [[nodiscard]] const std::filesystem::path& storeDir() const { return m_storeDir; }
    [[nodiscard]] double now() const;
    [[nodiscard]] std::string trail() const;
    [[nodiscard]] double slowestMs() const { return m_slowestMs; }
    [[nodiscard]] const std::string& slowestCommand() const { return m_slowest; }
    [[nodiscard]] int restarts() const { return m_restarts; }
    [[nodiscard]] long commands() const { return m_commands; }

private:
    void start();

    std::filesystem::path m_work, m_storeDir, m_settings;
    std::uint64_t m_seed;
    std::string m_assets;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<Driver> m_driver;
    std::deque<std::string> m_trail;
    double m_slowestMs = 0;
    std::string m_slowest;
    int m_restarts = 0;
    long m_commands = 0;
};

// A scripted way from a fresh start to one screen.
struct Route {
    std::string name;
    std::function<void(Session&)> enter;
};

// Every screen of one recipe (or of the shell), each with its route.
struct RouteGroup {
    std::string name;
    std::vector<Route> routes;
};

// The shell's screens and every recipe's; a recipe joins by adding its group here.
std::vector<RouteGroup> allRouteGroups();

// Shared by the routes: agrees to the consent notice and waits out the splash.
void toMenu(Session& s);
// From the menu into a recipe module's first screen.
void openRecipe(Session& s, const std::string& button, const std::string& firstLabel);

struct Figures {
    long events = 0;
    long commands = 0;
    int restarts = 0;
    int returns = 0; // fresh games sent back along the route
    int screenshots = 0;
    double slowestMs = 0;
    std::string slowestCommand;
    double gameMs = 0;
    double realMs = 0;
};

// The random player: one event at a time, on whatever the game shows.
class RandomPlayer {
public:
    RandomPlayer(Session& session, std::uint64_t seed);
    // When `away` holds, at most once per `everyEvents` events: a fresh game on the same store,
    // then `back` (the route to the screen under test). A game that quits starts again anyway.
    void returnTo(std::function<void()> back, std::function<bool()> away, long everyEvents) {
        m_back = std::move(back);
        m_away = std::move(away);
        m_backEvery = everyEvents;
    }
    // Never aims at the clip at `path`, nor releases the pointer on it.
    void avoid(std::string path) { m_avoid.push_back(std::move(path)); }
    // Plays `events` events, checking as it goes; throws ExerciseFault.
    void play(long events);
    // Plays until `gameMs` of game time have passed, calling `sample` about every
    // `sampleEveryMs` of game time.
    void playFor(double gameMs, double sampleEveryMs, const std::function<void(double)>& sample);
    [[nodiscard]] const Figures& figures() const { return m_figures; }

private:
    void event();
    void press();
    void drag();
    void loosePointer();
    void key();
    void lifecycle();
    void wait();
    void screenshot();
    void afterEvent();
    void checkAlive();
    void pointer(const char* type, double x, double y);
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    struct Target {
        ClipPtr clip;
        bool pressable;
    };
    std::vector<Target> targets();
    std::optional<Point> pointOf(const ClipPtr& clip);
    ClipPtr choosePressable(const std::vector<Target>& all);
    std::vector<ClipPtr> avoidedClips() const;
    Point randomPoint();

    Session& m_s;
    std::mt19937_64 m_rng;
    std::function<void()> m_back;
    std::function<bool()> m_away;
    long m_backEvery = 0, m_sinceBack = 0;
    double m_lastNow = 0;
    std::vector<std::string> m_avoid;
    Figures m_figures;
    bool m_background = false;
    int m_backgroundEvents = 0;
    double m_lastAlive = 0;
    double m_lastCheck = 0;
    Point m_pointer{400, 300};
    std::weak_ptr<Clip> m_lastPressable;
    std::chrono::steady_clock::time_point m_started;
};

// Plays one route: enters it from a fresh start, then `events` random events, never aiming
// at the clips in `avoid`. Returns the figures; throws ExerciseFault with the seed, route and
// trail on any failed check.
Figures exerciseRoute(const Route& route, const std::string& group, std::uint64_t seed, long events,
                      const std::filesystem::path& work, const std::string& assetsDir,
                      const std::vector<std::string>& avoid = {});

// The pause dialog's exit and home buttons: a short run on a recipe's screen avoids them, as
// each costs a new game or a new load of the recipe (the shell's screens keep them).
inline const std::vector<std::string> kLeavingButtons = {"mv_exit.btn3", "mv_exit.btn4"};

} // namespace dulcora::reliability
