// The real program's window loop, measured from inside: resident memory on the menu and with
// each recipe module loaded, the spacing of presents over an animated screen, and the longest
// frame while a recipe module loads, and the time from starting the program to its first
// presented frame beside a raw SDL program's (sdl_baseline). Each scenario runs in a fresh
// process of its own, started as the program is, so one scenario's peak or freed memory does
// not colour the next and every library page it touches counts.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/window_probe [memory|rhythm|load|start|all]
//            [--recipe N] [--seconds N] [--runs N] [--size WxH] [--no-vsync] [--maps]
//
// The game runs as the program runs it (desktop services, real clock, SDL's mixer on its
// dummy driver unless SDL_AUDIODRIVER names one), steered by driver commands from the loop's
// turn hook, in a window of the program's own size (800 x 600) unless --size says otherwise.
// Figures are printed one per line as "name value".
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchGame.hpp"
#include "app/WindowLoop.hpp"
#include "platform/sdl/GlCheck.hpp"

using namespace dulcora;
using Clock = std::chrono::steady_clock;

namespace {

struct Memory {
    double rssMb = 0, peakMb = 0, anonMb = 0, fileMb = 0;
};

Memory memory() {
    std::ifstream in("/proc/self/status");
    std::string line;
    Memory m;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.rssMb = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) m.peakMb = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("RssAnon:", 0) == 0) m.anonMb = std::stod(line.substr(8)) / 1024.0;
        if (line.rfind("RssFile:", 0) == 0) m.fileMb = std::stod(line.substr(8)) / 1024.0;
    }
    return m;
}

bool g_maps = false; // --maps: where the resident memory lies, by mapping

// The largest resident mappings, summed by file ("[anon]" for anonymous memory), as comments.
void printMaps(const std::string& name) {
    std::ifstream in("/proc/self/smaps");
    std::string line, current = "[anon]";
    std::vector<std::pair<std::string, double>> sums;
    auto add = [&](const std::string& n, double kb) {
        for (auto& [k, v] : sums)
            if (k == n) return void(v += kb);
        sums.emplace_back(n, kb);
    };
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::size_t colon = line.find(':');
        bool header = colon == std::string::npos || line.find('-') < colon;
        if (header) {
            std::size_t slash = line.find_first_of("/[");
            current = slash == std::string::npos ? "[anon]" : line.substr(slash);
        } else if (line.rfind("Rss:", 0) == 0) {
            add(current, std::stod(line.substr(4)));
        }
    }
    std::sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t i = 0; i < sums.size() && i < 12; ++i)
        std::printf("#   %s %7.2f MB %s\n", name.c_str(), sums[i].second / 1024.0, sums[i].first.c_str());
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void figure(const std::string& name, double value) { std::printf("%s %.2f\n", name.c_str(), value); }

// A list of steps run one after another from the loop's turn hook; each returns true when it
// is done. The run fails when a step takes longer than its allowance.
class Script {
public:
    using Step = std::function<bool()>;
    void then(Step s, double allowMs = 20000) { m_steps.push_back({std::move(s), allowMs}); }
    void wait(double forMs) {
        auto until = std::make_shared<Clock::time_point>();
        then(
            [this, until, forMs] {
                if (*until == Clock::time_point{})
                    *until = Clock::now() + std::chrono::microseconds(long(forMs * 1000));
                return Clock::now() >= *until;
            },
            forMs + 1000);
    }
    std::function<std::string()> describe;
    // False when the script gave up.
    bool turn(Game& game) {
        if (m_next >= m_steps.size()) {
            game.quit();
            return true;
        }
        auto now = Clock::now();
        if (m_stepStart == Clock::time_point{}) m_stepStart = now;
        if (m_steps[m_next].step()) {
            ++m_next;
            m_stepStart = {};
        } else if (ms(m_stepStart, now) > m_steps[m_next].allowMs) {
            std::fprintf(stderr, "window_probe: step %zu did not finish in time; %s\n", m_next + 1,
                         describe ? describe().c_str() : "");
            m_failed = true;
            game.quit();
        }
        return !m_failed;
    }
    [[nodiscard]] bool failed() const { return m_failed; }

private:
    struct Entry {
        Step step;
        double allowMs;
    };
    std::vector<Entry> m_steps;
    std::size_t m_next = 0;
    Clock::time_point m_stepStart{};
    bool m_failed = false;
};

int g_width = 800, g_height = 600;              // the window, in points
SdlWindow::Path g_path = SdlWindow::Path::Auto; // --renderer
bool g_vsync = true;

// The way through a recipe: the menu button that opens it, then its screens from the title to
// its shopping screen (the first busy one), each with the button that leads on from it.
struct Hop {
    const char* label;  // the module's screen
    const char* button; // under @module; null on the last screen
};
struct Recipe {
    int number;
    const char* menuButton;
    std::vector<Hop> route;
    [[nodiscard]] std::string id() const { return "recipe" + std::to_string(number); }
};
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        {1, "mv1", {{"startpage", "playBtn"}, {"Levelselect", "lev1"}, {"Level1", nullptr}}},
        {2, "mv2", {{"startpage", "playbut"}, {"purchasePage", nullptr}}},
        {3, "mv3", {{"startPage", "playBut"}, {"selectPage", "iconMc1"}, {"level1", nullptr}}},
    };
    return all;
}

struct Run {
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    Script script;
    WindowLoopOptions loop;
    std::function<void()> everyTurn;
    std::function<void()> created; // the game is made, the window not yet open
    SdlWindow* window = nullptr;

    bool pressable(const std::string& path) {
        return driver->handle(nlohmann::json{{"cmd", "point"}, {"path", path}})["ok"] == true;
    }
    std::string moduleLabel() { return driver->handle(R"({"cmd":"query","path":"@module"})").value("label", ""); }
    void tap(const std::string& path) { driver->handle(nlohmann::json{{"cmd", "tap"}, {"path", path}}); }

    void toMenu() {
        script.then([this] { return pressable("mv_terms.btnAgree"); });
        script.then([this] {
            tap("mv_terms.btnAgree");
            return true;
        });
        script.then([this] { return pressable("mv1"); }, 30000);
        script.wait(2000);
    }
    // Stands on `hop`'s screen once its button (if any) takes a press.
    void reach(const Hop& hop, double allowMs = 20000) {
        script.then(
            [this, hop] {
                return moduleLabel() == hop.label && (!hop.button || pressable(std::string("@module.") + hop.button));
            },
            allowMs);
    }
    // From the menu to the recipe's title screen with its play button live.
    void toTitle(const Recipe& recipe) {
        script.then([this, &recipe] {
            tap(recipe.menuButton);
            return true;
        });
        reach(recipe.route.front(), 30000);
    }
    // From the title screen to the recipe's shopping screen.
    void toShopping(const Recipe& recipe) {
        for (std::size_t i = 0; i + 1 < recipe.route.size(); ++i) {
            script.then([this, button = std::string("@module.") + recipe.route[i].button] {
                tap(button);
                return true;
            });
            reach(recipe.route[i + 1]);
        }
    }
    void home() {
        script.then([this] {
            game->key("back");
            return true;
        });
        script.then([this] { return pressable("mv_exit.btn4"); });
        script.wait(1000); // the dialog's buttons listen once it has opened
        script.then([this] {
            tap("mv_exit.btn4");
            return true;
        });
        script.then([this] { return !game->moduleMain() && pressable("mv1"); });
    }
    void measureMemory(const std::string& name) {
        script.then([this, name] {
            if (window) std::printf("# %s: %s\n", name.c_str(), window->describeHeld().c_str());
            Memory m = memory();
            figure(name + "_rss_mb", m.rssMb);
            figure(name + "_peak_mb", m.peakMb);
            // Program and library code (file) against data (anonymous): the GL driver's code
            // alone is some 57 MB of the first.
            figure(name + "_anon_mb", m.anonMb);
            figure(name + "_file_mb", m.fileMb);
            if (g_maps) printMaps(name);
            return true;
        });
    }

    int go() {
        std::string dir = bench::scratch("window-probe");
        GameOptions o = bench::options(dir);
        o.headless = false;
        prepareWindowProcess();
        if (g_path == SdlWindow::Path::Auto) glcheck::begin(); // as the program does, while the game loads
        auto g = Game::create(o);
        if (!g) {
            std::fprintf(stderr, "window_probe: %s\n", g.error().c_str());
            return 1;
        }
        game = std::move(g.value());
        if (created) created();
        loop.window.width = g_width;
        loop.window.height = g_height;
        loop.window.vsync = g_vsync;
        loop.window.path = g_path;
        driver = std::make_unique<Driver>(*game);
        script.describe = [this] { return driver->handle(R"({"cmd":"state"})").dump(); };
        loop.turn = [this](SdlWindow& w) {
            window = &w;
            if (everyTurn) everyTurn();
            script.turn(*game);
        };
        int rc = runWindow(*game, loop);
        return rc != 0 || script.failed() ? 1 : 0;
    }
};

// The floors: an SDL window on the same path, no game at all.
std::unique_ptr<SdlWindow> floorWindow() {
    SdlWindow::Options o;
    o.width = g_width;
    o.height = g_height;
    o.path = g_path == SdlWindow::Path::Software ? SdlWindow::Path::Software : SdlWindow::Path::Geometry;
    o.vsync = true;
    std::string error;
    auto window = SdlWindow::open(o, &error);
    if (!window) std::fprintf(stderr, "window_probe: %s\n", error.c_str());
    return window;
}

void floorFigures(const std::string& name, const SdlWindow& window) {
    Memory m = memory();
    std::printf("# %s; %s\n", window.describe().c_str(), window.describeHeld().c_str());
    figure(name + "_rss_mb", m.rssMb);
    figure(name + "_anon_mb", m.anonMb);
    figure(name + "_file_mb", m.fileMb);
    if (g_maps) printMaps(name);
}

// With nothing drawn in it.
int bareWindowScenario() {
    auto window = floorWindow();
    if (!window) return 1;
    for (int i = 0; i < 10; ++i) {
        window->pollEvents(0);
        (void)window->takeEvents();
        (void)window->present(RenderList{});
    }
    floorFigures("bare_window", *window);
    return 0;
}

// Drawing a few kinds of item from one small hand-made sheet (plain, see-through, clipped,
// turned, colour-worked) for a second, so the driver has compiled the shaders the game's
// drawing needs. What the game holds beyond this is its own.
int drawnWindowScenario() {
    auto window = floorWindow();
    if (!window) return 1;
    Image px(512, 512);
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x / 2), p[1] = static_cast<std::uint8_t>(y / 2), p[2] = 200;
            p[3] = x < 256 ? 255 : static_cast<std::uint8_t>(y / 2);
        }
    Sheet sheet(std::move(px));
    DrawingDef d;
    d.sheet = &sheet;
    d.sw = d.sh = 512;
    d.local = {0, 0, 256, 256};
    RenderList list;
    for (int i = 0; i < 5; ++i) {
        RenderItem it;
        it.drawing = &d;
        it.transform = Affine::fromPose(40.0 + 140 * i, 100, 1, 1, i == 3 ? 20 : 0);
        if (i == 1) it.color.am = 0.5;
        if (i == 2) it.clip = Rect{320, 120, 100, 100};
        if (i == 4) it.color.ra = 60;
        list.items.push_back(it);
    }
    for (int i = 0; i < 30; ++i) {
        window->pollEvents(0);
        (void)window->takeEvents();
        (void)window->present(list);
        SDL_Delay(33);
    }
    floorFigures("drawn_window", *window);
    return 0;
}

// The menu, the recipe's title and shopping screens, and the menu again after leaving it.
// Recipe 1's first menu figure is plain "menu", the program's menu on its own.
int memoryScenario(const Recipe& recipe) {
    Run r;
    r.toMenu();
    r.script.wait(3000);
    r.measureMemory(recipe.number == 1 ? "menu" : "menu_before_" + recipe.id());
    r.toTitle(recipe);
    r.script.wait(3000);
    r.measureMemory(recipe.id() + "_title");
    r.toShopping(recipe);
    r.script.wait(3000);
    r.measureMemory(recipe.id() + "_shopping");
    r.home();
    r.script.wait(3000);
    r.measureMemory("menu_after_" + recipe.id());
    return r.go();
}

void intervals(const std::string& name, const std::vector<Clock::time_point>& at, double frameMs, int held) {
    figure(name + "_frames_held", held);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < at.size(); ++i) gaps.push_back(ms(at[i - 1], at[i]));
    figure(name + "_presents", static_cast<double>(at.size()));
    figure(name + "_median_ms", quantile(gaps, 0.5));
    figure(name + "_p99_ms", quantile(gaps, 0.99));
    figure(name + "_max_ms", gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()));
    figure(name + "_over_1.5_frames",
           static_cast<double>(std::count_if(gaps.begin(), gaps.end(), [&](double g) { return g > 1.5 * frameMs; })));
}

int rhythmScenario(double seconds) {
    Run r;
    std::vector<Clock::time_point> presents;
    bool recording = false;
    int held = 0;
    r.toMenu();
    double cpuFrom = 0;
    Clock::time_point from;
    r.script.then([&] {
        std::printf("# %s\n", r.window ? r.window->describe().c_str() : "?");
        recording = true;
        cpuFrom = cpuSeconds();
        from = Clock::now();
        return true;
    });
    r.script.wait(seconds * 1000);
    r.script.then([&] {
        recording = false;
        // The program's CPU (all its threads) over the wall time: cores it keeps busy.
        figure("menu_cpu_cores", (cpuSeconds() - cpuFrom) / (ms(from, Clock::now()) / 1000));
        intervals("menu", presents, 1000.0 / 30, held);
        return true;
    });
    r.loop.presented = [&](Clock::time_point t) {
        if (recording) presents.push_back(t);
    };
    r.loop.held = [&] { held += recording; };
    return r.go();
}

// From the tap on a recipe's button until its title screen is live and a second more: the
// longest frame (from its start to its present, or to the decision to keep the last picture
// up), the longest wait between two frame starts, and the spacing of presents. Figures start
// "load" for recipe 1, "load2" and "load3" for the others.
int loadScenario(const Recipe& recipe) {
    const std::string name = recipe.number == 1 ? "load" : "load" + std::to_string(recipe.number);
    Run r;
    std::vector<Clock::time_point> presents, turns;
    bool recording = false;
    int held = 0;
    double longestWork = 0;
    Clock::time_point tapped, started;
    r.toMenu();
    r.script.then([&] {
        recording = true;
        tapped = Clock::now();
        return true;
    });
    r.toTitle(recipe);
    r.script.then([&] {
        figure(name + "_tap_to_title_ms", ms(tapped, Clock::now()));
        return true;
    });
    r.script.wait(1000);
    r.script.then([&] {
        recording = false;
        std::vector<double> turnGaps;
        for (std::size_t i = 1; i < turns.size(); ++i) turnGaps.push_back(ms(turns[i - 1], turns[i]));
        figure(name + "_longest_frame_ms", longestWork);
        figure(name + "_longest_turn_gap_ms",
               turnGaps.empty() ? 0 : *std::max_element(turnGaps.begin(), turnGaps.end()));
        intervals(name, presents, 1000.0 / 30, held);
        return true;
    });
    r.everyTurn = [&] {
        started = Clock::now();
        if (recording) turns.push_back(started);
    };
    r.loop.presented = [&](Clock::time_point t) {
        if (!recording) return;
        presents.push_back(t);
        longestWork = std::max(longestWork, ms(started, t));
    };
    r.loop.held = [&] {
        if (!recording) return;
        ++held;
        longestWork = std::max(longestWork, ms(started, Clock::now()));
    };
    return r.go();
}

// The first presented frame of a fresh program, from just before it was started (`since`, on
// the steady clock, which every process on the machine shares): the program's libraries,
// the shell's art, the window and the splash's first picture.
int startScenario(long long since) {
    Run r;
    bool shown = false;
    r.script.then([] { return false; }, 60000); // until the first present ends it
    r.created = [since] { figure("start_game_made_ms", (Clock::now().time_since_epoch().count() - since) / 1e6); };
    r.loop.presented = [&](Clock::time_point t) {
        if (shown) return;
        shown = true;
        figure("start_first_present_ms", (t.time_since_epoch().count() - since) / 1e6);
        r.game->quit();
    };
    return r.go();
}

// Runs `args` as a program of its own and waits for it; its figures go to our output, and
// to `out` as well where given.
int spawn(const std::string& program, const std::vector<std::string>& args, std::string* out = nullptr) {
    std::fflush(stdout);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out && pipe(fds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    }
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (fds[1] >= 0) close(fds[1]);
    if (rc != 0) {
        if (fds[0] >= 0) close(fds[0]);
        std::fprintf(stderr, "window_probe: cannot start %s\n", program.c_str());
        return 1;
    }
    if (fds[0] >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) {
            out->append(buf, static_cast<std::size_t>(n));
            std::fwrite(buf, 1, static_cast<std::size_t>(n), stdout);
        }
        close(fds[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The value of the figure `name` in a scenario's output, or -1.
double figureIn(const std::string& out, const std::string& name) {
    std::size_t at = out.find(name + " ");
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + name.size() + 1);
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

std::string self() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "/proc/self/exe";
    path[n] = 0;
    return path;
}

long long steadyNs() { return static_cast<long long>(Clock::now().time_since_epoch().count()); }

// Start-up of the game against the raw SDL program beside it, taken in turn (ABAB), so both
// see the same machine; the medians and their ratio.
int startPairs(int runs, const std::vector<std::string>& common) {
    std::string probe = self();
    std::string baseline = probe.substr(0, probe.rfind('/') + 1) + "sdl_baseline";
    int failed = 0;
    std::vector<double> game, raw;
    for (int i = 0; i < runs; ++i) {
        std::string out;
        failed += spawn(baseline, {"--since", std::to_string(steadyNs())}, &out) != 0;
        raw.push_back(figureIn(out, "baseline_first_present_ms"));
        out.clear();
        std::vector<std::string> args{"--scenario", "start", "--since", std::to_string(steadyNs())};
        args.insert(args.end(), common.begin(), common.end());
        failed += spawn(probe, args, &out) != 0;
        game.push_back(figureIn(out, "start_first_present_ms"));
    }
    double g = quantile(game, 0.5), b = quantile(raw, 0.5);
    figure("start_median_ms", g);
    figure("baseline_median_ms", b);
    figure("start_ratio", b > 0 ? g / b : 0);
    std::printf("# %d pairs, load average %s\n", runs, loadAverage().c_str());
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    std::string what = "all", scenario;
    double seconds = 30;
    int runs = 1;
    int only = 0; // --recipe N: memory and load for that recipe alone
    long long since = 0;
    bool bad = false;
    // What every scenario's own process is given again.
    std::vector<std::string> common;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            common.insert(common.end(), {a, argv[i]});
        } else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--recipe" && i + 1 < argc)
            bad = bad || std::sscanf(argv[++i], "%d", &only) != 1 || only < 1 ||
                  only > static_cast<int>(recipes().size());
        else if (a == "--no-vsync") {
            g_vsync = false;
            common.push_back(a);
        } else if (a == "--maps") {
            g_maps = true;
            common.push_back(a);
        } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &g_width, &g_height) == 2) {
            common.insert(common.end(), {a, argv[++i]});
        } else if (a == "--renderer" && i + 1 < argc) {
            std::string r = argv[++i];
            if (r == "auto") g_path = SdlWindow::Path::Auto;
            else if (r == "gl") g_path = SdlWindow::Path::Geometry;
            else if (r == "software") g_path = SdlWindow::Path::Software;
            else bad = true;
            common.insert(common.end(), {a, r});
        } else if (a == "--scenario" && i + 1 < argc) scenario = argv[++i];
        else if (a == "--since" && i + 1 < argc) since = std::atoll(argv[++i]);
        else if (a == "memory" || a == "rhythm" || a == "load" || a == "start" || a == "all") what = a;
        else bad = true;
    }
    if (bad) {
        std::fprintf(stderr,
                     "usage: window_probe [memory|rhythm|load|start|all] [--recipe 1|2|3] [--seconds N] [--runs N] "
                     "[--size WxH] [--no-vsync] [--maps] [--renderer auto|gl|software]\n");
        return 2;
    }
    auto named = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "window_probe: no display (run under xvfb-run -a)\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // One scenario, in this process: the one a run below started afresh.
    if (!scenario.empty()) {
        const Recipe* recipe = only > 0 ? &recipes()[static_cast<std::size_t>(only - 1)] : nullptr;
        if (scenario == "bare") return bareWindowScenario();
        if (scenario == "drawn") return drawnWindowScenario();
        if (scenario == "rhythm") return rhythmScenario(seconds);
        if (scenario == "start") return startScenario(since);
        if (scenario == "memory" && recipe) return memoryScenario(*recipe);
        if (scenario == "load" && recipe) return loadScenario(*recipe);
        std::fprintf(stderr, "window_probe: no scenario '%s'\n", scenario.c_str());
        return 2;
    }
    // Each scenario in a process of its own, started as the program is (not forked from this
    // one, whose libraries would already be loaded and their pages touched).
    const std::string probe = self();
    auto run = [&](const std::string& name, int recipe = 0) {
        std::vector<std::string> args{"--scenario", name};
        if (recipe) args.insert(args.end(), {"--recipe", std::to_string(recipe)});
        args.insert(args.end(), common.begin(), common.end());
        return spawn(probe, args) != 0 ? 1 : 0;
    };
    const bool measureMemory = what == "all" || what == "memory", measureLoad = what == "all" || what == "load";
    int failed = 0;
    if (what == "start") return startPairs(runs, common) ? 1 : 0;
    for (int r = 0; r < runs; ++r) {
        if (measureMemory) failed += run("bare");
        if (measureMemory) failed += run("drawn");
        for (const Recipe& recipe : recipes())
            if (measureMemory && (only == 0 || only == recipe.number)) failed += run("memory", recipe.number);
        for (const Recipe& recipe : recipes())
            if (measureLoad && (only == 0 || only == recipe.number)) failed += run("load", recipe.number);
        if (what == "all" || what == "rhythm") failed += run("rhythm");
        if (what == "all") failed += startPairs(1, common);
    }
    return failed ? 1 : 0;
}
