// Dulcora's program: the game in a window, or headless under the automation driver.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Driver.hpp"
#include "app/Game.hpp"
#include "app/WindowLoop.hpp"
#include "platform/desktop/SessionBus.hpp"
#include "platform/sdl/GlCheck.hpp"

using namespace dulcora;

namespace {

// Printed whole by main in two cases: on standard output with exit code 0 for help, and on
// standard error after the error text with exit code 2. parse does not read it, so an option added
// there needs its line here too. parse also takes --headless as another name for --drive.
const char* kUsage =
    "usage: dulcora [--fullscreen] [--keep-aspect] [--renderer auto|gl|software] [--verbose] [--settings FILE]\n"
    "               [--data-dir DIR] [--assets DIR]\n"
    "       dulcora --drive [--data-dir DIR] [--save-dir DIR] [--seed N] [--settings FILE]\n"
    "               [--ads unavailable|none|ready] [--print cancel|WxH] [--assets DIR] [--verbose]\n"
    "\n"
    "  --drive       run headless on the virtual clock, reading JSON commands from standard input\n"
    "                (see docs/driver.md)\n"
    "  --fullscreen  start in full screen (F11 switches)\n"
    "  --keep-aspect show the stage in its own shape with a border, not stretched to the window\n"
    "                (the settings' \"stageScale\": \"showAll\")\n"
    "  --renderer    how the window draws: auto (the default; the game's own renderer where the\n"
    "                only OpenGL is a software one), gl, or software (the settings' \"renderer\")\n"
    "  --data-dir    where the local store \"dulcora\" lives (default $XDG_DATA_HOME/dulcora)\n"
    "  --assets      where the built art and sounds are (default: next to the program)\n"
    "  --settings    a settings file to use instead of the defaults\n"
    "  --verbose     report failures of outside services on standard error\n";

// What parse read from the command line. `game` goes to Game::create as a whole, after main has
// set its headless flag and perhaps its seed; the other fields choose between driver and window
// and shape the window.
struct Args {
    bool drive = false;
    bool fullscreen = false;
    bool keepAspect = false;
    std::optional<Settings::Renderer> renderer; // as the settings say unless given
    GameOptions game;
};

// Reads the --print value into o.printPage: "cancel" empties it, WxH sets it. On false the options
// are left as they were.
bool parsePrint(const std::string& v, GameOptions& o) {
    if (v == "cancel") {
        o.printPage.reset();
        return true;
    }
    auto x = v.find('x');
    if (x == std::string::npos) return false;
    // stoi throws when a side has no number, as in "x792", or one too large for an int; both end
    // as a plain false.
    try {
        std::size_t a = 0, b = 0;
        int w = std::stoi(v.substr(0, x), &a), h = std::stoi(v.substr(x + 1), &b);
        // stoi stops at the first character that is not a digit, so a and b must cover their whole
        // side. "576x792" has x = 3, a = 3 and b = 3 = 7 - 3 - 1 and passes; "576x792pt" has b = 3
        // against 5 and is refused.
        if (a != x || b != v.size() - x - 1 || w < 72 || h < 72 || w > 14400 || h > 14400) return false;
        o.printPage = std::make_pair(w, h);
        return true;
    } catch (...) { return false; }
}

// Returns an error text, or empty when the arguments are good.
std::string parse(int argc, char** argv, Args& a) {
    std::vector<std::string> v(argv + 1, argv + argc);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string& s = v[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it as an option. `s` still names the option afterwards, which the error texts rely
        // on.
        auto value = [&](std::string& out) {
            if (i + 1 >= v.size()) return false;
            out = v[++i];
            return true;
        };
        std::string val;
        if (s == "--drive" || s == "--headless") a.drive = true;
        else if (s == "--fullscreen") a.fullscreen = true;
        else if (s == "--keep-aspect") a.keepAspect = true;
        else if (s == "--verbose") a.game.verbose = true;
        else if (s == "--renderer") {
            if (!value(val)) return s + " needs auto, gl or software";
            if (val == "auto") a.renderer = Settings::Renderer::Auto;
            else if (val == "gl") a.renderer = Settings::Renderer::Gl;
            else if (val == "software") a.renderer = Settings::Renderer::Software;
            else return "--renderer needs auto, gl or software, not '" + val + "'";
        } else if (s == "--data-dir") {
            if (!value(a.game.storeDir)) return s + " needs a folder";
        } else if (s == "--save-dir") {
            if (!value(a.game.saveDir)) return s + " needs a folder";
        } else if (s == "--assets") {
            if (!value(a.game.assetsDir)) return s + " needs a folder";
        } else if (s == "--settings") {
            if (!value(a.game.settingsFile)) return s + " needs a file";
        } else if (s == "--seed") {
            if (!value(val)) return s + " needs a number";
            try {
                a.game.seed = std::stoull(val);
            } catch (...) { return "--seed needs a whole number, not '" + val + "'"; }
        } else if (s == "--ads") {
            if (!value(val)) return s + " needs unavailable, none or ready";
            if (val == "unavailable") a.game.ads = GameOptions::Ads::Unavailable;
            else if (val == "none") a.game.ads = GameOptions::Ads::None;
            else if (val == "ready") a.game.ads = GameOptions::Ads::Ready;
            else return "--ads needs unavailable, none or ready, not '" + val + "'";
        } else if (s == "--print") {
            if (!value(val) || !parsePrint(val, a.game)) return "--print needs cancel or WxH in points (like 576x792)";
        } else if (s == "--help" || s == "-h") {
            // Not an error, but sent back the same way: main must compare with this exact word
            // before it treats a text as a failure. Arguments after it are not looked at, while a
            // mistake before it is reported instead.
            return "help";
        } else {
            return "unknown option '" + s + "'";
        }
    }
    return {};
}

} // namespace

// Exit codes: 2 for bad arguments, 1 when the game or its window cannot be made, otherwise what
// the driver or the window loop returns.
int main(int argc, char** argv) {
    // Before SDL or GLib start: without a session bus, nothing may launch one.
    dulcora::forbidSessionBusAutolaunch();
    Args args;
    std::string err = parse(argc, argv, args);
    if (err == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!err.empty()) {
        std::fprintf(stderr, "dulcora: %s\n%s", err.c_str(), kUsage);
        return 2;
    }
    args.game.headless = args.drive;
    // Seed 0 counts as none given, so a driven run with --seed 0 plays as seed 1, like the driven
    // web page.
    if (args.drive && args.game.seed == 0) args.game.seed = 1;
    if (!args.drive) prepareWindowProcess();
    // The machine's OpenGL is asked about while the game loads.
    if (!args.drive && (!args.renderer || *args.renderer == Settings::Renderer::Auto)) glcheck::begin();
    // The settings are known only after this call, so the OpenGL check above also begins when no
    // --renderer was given, even if the settings then name gl or software.
    auto game = Game::create(args.game);
    if (!game) {
        std::fprintf(stderr, "dulcora: %s\n", game.error().c_str());
        return 1;
    }
    if (args.drive) {
        Driver driver(*game.value());
        return driver.run(std::cin, std::cout);
    }
    const Settings& settings = game.value()->settings();
    WindowLoopOptions window;
    window.window.fullscreen = args.fullscreen;
    // Either source can turn the border on; the command line has no option to turn off a "showAll"
    // from the settings.
    window.window.keepAspect = args.keepAspect || settings.stageScale == Settings::StageScale::ShowAll;
    // An explicit auto is a choice, not an absence: with "gl" in the settings, --renderer auto
    // gives Path::Auto, while leaving the option out gives Path::Geometry.
    window.window.path = windowPath(args.renderer.value_or(settings.renderer));
    return runWindow(*game.value(), window);
}
