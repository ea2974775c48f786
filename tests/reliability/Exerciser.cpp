/*
 * Plays the headless game with random input and throws an ExerciseFault when it breaks one of the
 * rules checked here. A Session owns the game and its driver, sends them JSON commands, times each
 * one and keeps the latest as a trail for the fault text. A RandomPlayer draws one event at a time
 * and after each looks for a quit, a damaged store file or a game in which nothing moves or can be
 * pressed. exerciseRoute() ties them together: it enters a screen by its scripted route, plays
 * from there and adds route, seed and trail to whatever is thrown.
 */
#include <time.h>

#include "Exerciser.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/display/Stage.hpp"
#include "shell/Shell.hpp"

namespace dulcora::reliability {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Limit for an ordinary command, in processor time and not in wall-clock time.
constexpr double kSlowMs = 2000;
// Used twice: as real time a settle may run over its own timeout, and as game time that may pass
// without a sign of life.
constexpr double kStuckMs = 60000;
constexpr std::size_t kTrail = 40;
// Store keys that must be numbers whenever present and that must still be 1 after a restart if
// they were 1 on disk.
const char* const kFlags[] = {"jucat1", "jucat2", "jucat3", "jucat4", "jucat5", "agree_privacy"};

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The processor time this thread has used: what a command costs the game itself, however
// loaded the machine is (wall-clock limits failed whenever other builds ran beside).
double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds become milliseconds: 2 s and 500000000 ns give 2500. Only
    // differences between two readings on the same thread mean anything, and work done on other
    // threads is not in them.
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

// The store and settings paths are built from m_work, so m_work has to be declared before them in
// the class.
Session::Session(fs::path work, std::uint64_t seed, std::string assetsDir)
    : m_work(std::move(work)), m_storeDir(m_work / "store"), m_settings(m_work / "settings.json"), m_seed(seed),
      m_assets(std::move(assetsDir)) {
    // The folders must exist before the settings are written, because an output stream does not
    // create them.
    fs::create_directories(m_storeDir);
    fs::create_directories(m_work / "saved");
    // A promotion server that refuses at once: the splash runs its full length, no waiting.
    std::ofstream(m_settings) << R"({"bannerCode":"b","interCode":"i","gameId":"com.dulcora.cakes",
        "trackingId":"t","promoServer":"http://127.0.0.1:9/"})";
    // The temporary stream above closes at the end of its statement, so the settings are complete
    // on disk before the game is given their path.
    start();
}

Session::~Session() {
    // The driver refers to the game, so it goes first.
    m_driver.reset();
    m_game.reset();
}

void Session::start() {
    GameOptions o;
    o.headless = true;
    o.assetsDir = m_assets;
    o.storeDir = m_storeDir.string();
    o.settingsFile = m_settings.string();
    // Each restart plays on with another seed: 4, then 5, then 6. The choices below use m_seed
    // itself and so stay the same over restarts: seed 4 has no adverts (4 % 3 is 1) and can save
    // and print (4 is even).
    o.seed = m_seed + static_cast<std::uint64_t>(m_restarts);
    // Vary the outside world with the seed: adverts ready or not there, saving and printing
    // going somewhere or cancelled.
    o.ads = m_seed % 3 == 0   ? GameOptions::Ads::Ready
            : m_seed % 3 == 1 ? GameOptions::Ads::None
                              : GameOptions::Ads::Unavailable;
    if (m_seed % 2 == 0) {
        o.saveDir = (m_work / "saved").string();
        o.printPage = std::make_pair(576, 756);
    }
    auto g = Game::create(o);
    if (!g) throw ExerciseFault("the game does not start: " + g.error());
    m_game = std::move(g.value());
    // The driver is bound to the game object, so it can only be made once m_game holds the new
    // one.
    m_driver = std::make_unique<Driver>(*m_game);
}

json Session::cmd(const json& c) {
    std::string line = c.dump();
    // Noted before it is run, so that a command which throws is the last one in the trail.
    m_trail.push_back(line);
    if (m_trail.size() > kTrail) m_trail.pop_front();
    ++m_commands;
    auto t0 = Clock::now();
    const double cpu0 = threadCpuMs();
    json a = m_driver->handle(c);
    double ms = msSince(t0);
    const double cpuMs = threadCpuMs() - cpu0;
    // A settle with a timeout of 120000 may take 180000 ms of real time, and one without a timeout
    // 65000. It is left out of the slowest figure, which records wall-clock time although the
    // limit for other commands is on processor time.
    const bool settle = c.value("cmd", "") == "settle";
    if (!settle && ms > m_slowestMs) {
        m_slowestMs = ms;
        m_slowest = line;
    }
    // A settle waits for other threads, in real time, up to its timeout; every other command
    // is the game's own work.
    if (settle ? ms > c.value("timeout_ms", 5000.0) + kStuckMs : cpuMs > kSlowMs)
        throw ExerciseFault("a command took " + std::to_string(static_cast<long>(settle ? ms : cpuMs)) +
                            (settle ? " ms: " : " ms of processor time: ") + line);
    if (a.value("ok", false) != true) {
        std::string error = a.value("error", "");
        // The driver answers bad input with an error; only a caught exception is the game's fault.
        if (error.rfind("bad command", 0) == 0) throw ExerciseFault("internal fault: " + error + " after " + line);
    }
    return a;
}

// Stricter than cmd(), which lets an error answer to bad input through: here any answer that is
// not ok ends the run.
json Session::must(const json& c) {
    json a = cmd(c);
    if (a.value("ok", false) != true) throw ExerciseFault("error answer " + a.dump() + " to " + c.dump());
    return a;
}

// Gives an empty string when there is no module or when its label is not a string, so callers can
// compare the result directly.
std::string Session::moduleLabel() {
    json q = query("@module");
    return q.value("exists", false) && q["label"].is_string() ? q["label"].get<std::string>() : std::string();
}

void Session::tap(const std::string& path) { must({{"cmd", "tap"}, {"path", path}}); }

// Tests first and advances afterwards, so a condition that already holds costs no game time. With
// 20000 and 100 the loop advances 201 times, 20100 ms in all. `stepMs` must be above 0 or the loop
// does not end.
bool Session::waitFor(const std::function<bool()>& done, double maxMs, double stepMs) {
    for (double t = 0; t <= maxMs; t += stepMs) {
        if (done()) return true;
        advance(stepMs);
        settleIfBusy();
    }
    // One more look, for the effect of the last advance.
    return done();
}

void Session::settleIfBusy() {
    // A settle ends as soon as the load does; the long cap is for a loaded machine.
    if (m_game->shell().loading()) must({{"cmd", "settle"}, {"timeout_ms", 120000}});
}

double Session::now() const { return m_game->stage().now(); }

void Session::restart() {
    m_trail.push_back("# the game quit; started again on the same store");
    // The old game is gone before its file is examined, and the file is read before the new game
    // starts; otherwise the comparison below could see what the new game wrote.
    m_driver.reset();
    m_game.reset();
    checkStoreFile();
    json before = json::object();
    // A missing file leaves an empty object and unreadable text gives a discarded value instead of
    // an exception, so neither reports a lost flag.
    if (std::ifstream in(m_storeDir / "dulcora.json"); in) before = json::parse(in, nullptr, false);
    ++m_restarts;
    start();
    json store = must({{"cmd", "state"}})["store"];
    // value(key, 0) throws on a value of another type; checkStoreFile() has already made sure that
    // the flags present are numbers. A flag absent from the new store counts as 0 and so as lost.
    for (const char* key : kFlags)
        if (before.is_object() && before.value(key, 0) == 1 && store.value(key, 0) != 1)
            throw ExerciseFault(std::string("flag '") + key + "' was on disk but is lost after a restart");
}

void Session::checkStoreFile() const {
    for (const auto& entry : fs::directory_iterator(m_storeDir))
        if (entry.path().filename().string().rfind(".dulcora.json.tmp", 0) == 0)
            throw ExerciseFault("a temporary store file is left behind: " + entry.path().string());
    std::ifstream in(m_storeDir / "dulcora.json", std::ios::binary);
    if (!in) return; // not written yet
    // The whole text is read first so that the faults below can quote it.
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken or empty text gives a discarded value, which fails the object
    // test below.
    json j = json::parse(text.str(), nullptr, false);
    if (!j.is_object()) throw ExerciseFault("the store file does not parse as an object: " + text.str());
    for (const char* key : kFlags)
        if (j.contains(key) && !j[key].is_number())
            throw ExerciseFault(std::string("the store's '") + key + "' is not a number: " + text.str());
}

std::string Session::trail() const {
    std::string out;
    for (const auto& l : m_trail) out += "  " + l + "\n";
    return out;
}

// ---------------------------------------------------------------------------------------------

void toMenu(Session& s) {
    s.advance(200);
    // The terms are agreed to only while their clip is on frame 2; an answer without a frame
    // counts as 1 and nothing is tapped.
    if (s.query("mv_terms").value("frame", 1) == 2) s.tap("mv_terms.btnAgree");
    bool menu = s.waitFor([&] { return s.must({{"cmd", "state"}})["shell"]["firstTimePlay"] == false; }, 20000, 100);
    if (!menu) throw ExerciseFault("the splash never handed over to the menu");
    s.advance(500);
}

void openRecipe(Session& s, const std::string& button, const std::string& firstLabel) {
    toMenu(s);
    s.tap(button);
    s.advance(1100);
    s.settleIfBusy();
    // The label is compared only after the load has settled, with up to about 3000 ms of game time
    // for the first screen to appear.
    if (!s.waitFor([&] { return s.moduleLabel() == firstLabel; }, 3000))
        throw ExerciseFault("the recipe behind '" + button + "' did not open on '" + firstLabel + "'");
}

// ---------------------------------------------------------------------------------------------

RandomPlayer::RandomPlayer(Session& session, std::uint64_t seed) : m_s(session), m_rng(seed) {
    // Starts from the session's current time, so that what the way in has used counts neither as
    // play nor as time without life.
    m_lastAlive = m_lastCheck = m_lastNow = m_s.now();
    m_started = Clock::now();
}

void RandomPlayer::play(long events) {
    for (long i = 0; i < events; ++i) {
        event();
        afterEvent();
    }
    m_figures.realMs = msSince(m_started);
}

void RandomPlayer::playFor(double gameMs, double sampleEveryMs, const std::function<void(double)>& sample) {
    double elapsed = 0, nextSample = 0;
    double last = m_s.now();
    while (elapsed < gameMs) {
        // The first sample comes at 0 and another follows the loop. An event longer than the
        // interval brings one sample per turn, not several at once.
        if (elapsed >= nextSample) {
            sample(elapsed);
            nextSample += sampleEveryMs;
        }
        event();
        afterEvent();
        // Game time restarts at 0 when the game quits and comes back.
        double now = m_s.now();
        // From 5000 to 5300 adds 300; from 5000 back to 200, after a restart, adds 200.
        elapsed += now >= last ? now - last : now;
        last = now;
    }
    sample(elapsed);
    m_figures.realMs = msSince(m_started);
}

void RandomPlayer::event() {
    ++m_figures.events;
    // One draw against rising limits: 28% presses, 17% drags, 10% loose pointer events, 0.5% keys,
    // 1% lifecycle changes, 43.45% waits and 0.05% screenshots.
    double r = uniform(0, 1);
    if (r < 0.28) press();
    else if (r < 0.45) drag();
    else if (r < 0.55) loosePointer();
    else if (r < 0.555) key();
    else if (r < 0.565) lifecycle();
    else if (r < 0.9995) wait();
    else screenshot();
}

std::vector<RandomPlayer::Target> RandomPlayer::targets() {
    std::vector<Target> out;
    // Hidden clips and their children can take no press; named ones are what handlers know.
    std::vector<const ClipPtr*> todo{&m_s.game().stage().root()};
    // A walk with its own stack. It holds addresses of the pointers inside the tree, so nothing
    // may add or remove clips until it ends; the result holds real references and may outlive such
    // changes.
    while (!todo.empty()) {
        const ClipPtr& c = *todo.back();
        todo.pop_back();
        if (!c || !c->visible()) continue;
        // A clip counts as pressable when it is in button mode or has a listener; the others are
        // still returned, as drop places and for stray presses.
        if (!c->name().empty()) out.push_back({c, c->buttonMode() || !c->listeners().empty()});
        for (const auto& ch : c->children()) todo.push_back(&ch);
    }
    return out;
}

std::optional<Point> RandomPlayer::pointOf(const ClipPtr& clip) {
    // The driver's own search tries over a thousand points on a covered clip; a coarser probe
    // finds nearly every pressable point for a fraction of that.
    if (!clip || !clip->onStage()) return std::nullopt;
    Stage& stage = m_s.game().stage();
    Rect b = clip->stageBounds().intersected({0, 0, Stage::kWidth, Stage::kHeight});
    if (b.empty()) return std::nullopt;
    // Tries the centre, then 25 and then 81 cells, 107 probes at most. Starting at a random cell
    // and wrapping round varies the point found on a partly covered clip.
    for (int n : {1, 5, 9}) {
        int start = below(n * n);
        for (int k = 0; k < n * n; ++k) {
            int i = (start + k) % (n * n);
            // The centre of cell i: with n = 5 and i = 7 it is column 2, row 1, which is 0.5 of
            // the width and 0.3 of the height.
            double x = b.x + b.w * (i % n + 0.5) / n, y = b.y + b.h * (i / n + 0.5) / n;
            if (stage.targetAt(x, y) == clip) return Point{x, y};
        }
    }
    return std::nullopt;
}

ClipPtr RandomPlayer::choosePressable(const std::vector<Target>& all) {
    // Mostly the recipe's own buttons: the shell's menu button and its pause dialog lead away
    // from the screen under test (and its exit ends the game), so they get a smaller share.
    std::vector<ClipPtr> mine, shell, avoided = avoidedClips();
    for (const auto& t : all)
        if (t.pressable && std::find(avoided.begin(), avoided.end(), t.clip) == avoided.end())
            (t.clip->owner() == 0 ? shell : mine).push_back(t.clip);
    // The draw matters only when both lists have entries; otherwise the one that is not empty is
    // used, and null is returned when both are empty.
    std::vector<ClipPtr>& from = !mine.empty() && (shell.empty() || chance(0.9)) ? mine : shell;
    if (from.empty()) return nullptr;
    return from[below(static_cast<int>(from.size()))];
}

Point RandomPlayer::randomPoint() {
    // Mostly on the stage, now and then a little outside it, as a window edge allows.
    if (chance(0.05)) return {uniform(-40, 840), uniform(-40, 640)};
    return {uniform(0, 800), uniform(0, 600)};
}

std::vector<ClipPtr> RandomPlayer::avoidedClips() const {
    std::vector<ClipPtr> out;
    // Paths are resolved anew at each call because clips come and go; one that leads nowhere at
    // the moment is skipped.
    for (const auto& path : m_avoid) {
        std::string error;
        if (ClipPtr c = m_s.driver().resolve(path, error)) out.push_back(c);
    }
    return out;
}

void RandomPlayer::pointer(const char* type, double x, double y) {
    if (!m_avoid.empty() && std::string(type) == "up") {
        // A release on an avoided button would press it: it goes down beside it instead.
        auto avoided = avoidedClips();
        auto onAvoided = [&](double px, double py) {
            // Goes up through the parents, since the clip hit may be a child of an avoided button.
            for (ClipPtr c = m_s.game().stage().targetAt(px, py); c;
                 c = c->parent() ? c->parent()->shared_from_this() : nullptr)
                if (std::find(avoided.begin(), avoided.end(), c) != avoided.end()) return true;
            return false;
        };
        // Limited to 20 draws so that a stage largely covered by avoided clips cannot hold the
        // loop; the last point drawn is then used as it is.
        for (int tries = 0; tries < 20 && onAvoided(x, y); ++tries) {
            Point p = randomPoint();
            x = p.x;
            y = p.y;
        }
    }
    // Coordinates are sent in tenths: 123.456 goes as 123.5.
    m_pointer = {std::round(x * 10) / 10, std::round(y * 10) / 10};
    m_s.must({{"cmd", "pointer"}, {"type", type}, {"x", m_pointer.x}, {"y", m_pointer.y}});
}

void RandomPlayer::press() {
    auto all = targets();
    std::optional<Point> p;
    // With no pressable clip, or in 15% of the cases with one, any named visible clip is aimed at
    // instead. If no point of the chosen clip can be hit, the press lands at random.
    if (ClipPtr c = choosePressable(all); c && chance(0.85)) p = pointOf(c);
    else if (!all.empty()) p = pointOf(all[below(static_cast<int>(all.size()))].clip);
    Point at = p ? *p : randomPoint();
    pointer("down", at.x, at.y);
    if (chance(0.4)) m_s.advance(std::round(uniform(0, 300)));
    if (chance(0.2)) pointer("move", at.x + uniform(-4, 4), at.y + uniform(-4, 4));
    // One release in ten happens elsewhere, for presses that end off the button.
    if (chance(0.9)) pointer("up", at.x, at.y);
    else pointer("up", uniform(0, 800), uniform(0, 600));
}

void RandomPlayer::drag() {
    auto all = targets();
    std::optional<Point> from;
    if (ClipPtr c = choosePressable(all)) from = pointOf(c);
    Point a = from ? *from : randomPoint();
    Point b = randomPoint();
    if (!all.empty() && chance(0.7)) {
        Rect r = all[below(static_cast<int>(all.size()))].clip->stageBounds();
        // Bounds that are empty or not finite have no usable centre, so the random end point
        // stays.
        if (std::isfinite(r.x) && std::isfinite(r.y) && !r.empty()) b = {r.x + r.w / 2, r.y + r.h / 2};
    }
    int steps = 1 + below(12);
    pointer("down", a.x, a.y);
    for (int i = 1; i <= steps; ++i) {
        // Even steps that end exactly on b: from 100 to 200 in 4 steps the moves go to 125, 150,
        // 175 and 200.
        pointer("move", a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
        if (chance(0.3)) m_s.advance(std::round(uniform(15, 100)));
    }
    // One drag in twenty ends without a release, so the following events meet a pointer that is
    // still down.
    if (chance(0.95)) pointer("up", b.x, b.y);
}

void RandomPlayer::loosePointer() {
    // Drawn without regard to order, so an "up" may come without a "down"; "move" is listed twice
    // to double its share.
    static const char* const kinds[] = {"down", "up", "move", "move"};
    for (int n = 1 + below(5); n > 0; --n) {
        Point p = randomPoint();
        pointer(kinds[below(4)], p.x, p.y);
    }
}

void RandomPlayer::key() {
    double r = uniform(0, 1);
    m_s.must({{"cmd", "key"}, {"key", r < 0.45 ? "back" : r < 0.8 ? "menu" : "other"}});
}

void RandomPlayer::lifecycle() {
    if (m_background) {
        m_s.must({{"cmd", "lifecycle"}, {"event", "foreground"}});
        m_background = false;
        return;
    }
    m_s.must({{"cmd", "lifecycle"}, {"event", "background"}});
    m_background = true;
    m_backgroundEvents = 0;
    // In 60% of the cases the game is back within 3000 ms. Otherwise it stays in the background
    // while other events go on, until afterEvent() or the next lifecycle event brings it forward.
    if (chance(0.6)) {
        m_s.advance(std::round(uniform(0, 3000)));
        m_s.must({{"cmd", "lifecycle"}, {"event", "foreground"}});
        m_background = false;
    }
}

void RandomPlayer::wait() {
    double r = uniform(0, 1);
    // 65% short waits up to 100 ms, 27% up to 1500 and 8% up to 5000.
    double ms = r < 0.65 ? uniform(1, 100) : r < 0.92 ? uniform(100, 1500) : uniform(1500, 5000);
    m_s.advance(std::round(ms));
}

void RandomPlayer::screenshot() {
    ++m_figures.screenshots;
    // The same path each time, so a long run keeps a single picture.
    fs::path shot = m_s.storeDir().parent_path() / "shot.png";
    m_s.must({{"cmd", "screenshot"}, {"path", shot.string()}});
}

void RandomPlayer::afterEvent() {
    const bool quit = m_s.game().quitRequested();
    // The counter moves only when a way back is set, and stays due once it has reached
    // m_backEvery, until a return clears it.
    const bool due = m_back && ++m_sinceBack >= m_backEvery;
    if (quit || (due && m_away && m_away())) {
        m_s.restart();
        // A game that quits before a return is due is only restarted; play goes on from its start
        // until the counter allows the route again.
        if (due) {
            m_back();
            m_sinceBack = 0;
            ++m_figures.returns;
        }
        m_lastNow = 0;
        m_background = false;
        // Set after the way back in, so that the time it took does not count towards being stuck.
        m_lastAlive = m_lastCheck = m_s.now();
        fs::path saved = m_s.storeDir().parent_path() / "saved";
        // Emptied at each restart so that saved pictures do not pile up over a long run.
        fs::remove_all(saved);
        fs::create_directories(saved);
    }
    m_s.settleIfBusy();
    // The event that went to the background counts as the first, so the third event after it
    // brings the game forward again.
    if (m_background && ++m_backgroundEvents > 3) {
        m_s.must({{"cmd", "lifecycle"}, {"event", "foreground"}});
        m_background = false;
    }
    if (m_figures.events % 10 == 0) m_s.checkStoreFile();
    // At most one look per 1000 ms of game time, and one at once when the time has jumped back.
    if (m_s.now() - m_lastCheck >= 1000 || m_s.now() < m_lastCheck) checkAlive();
    // Game time restarts at 0 with each new game.
    const double now = m_s.now();
    m_figures.gameMs += now >= m_lastNow ? now - m_lastNow : now;
    m_lastNow = now;
    m_figures.commands = m_s.commands();
    m_figures.restarts = m_s.restarts();
    m_figures.slowestMs = m_s.slowestMs();
    m_figures.slowestCommand = m_s.slowestCommand();
}

void RandomPlayer::checkAlive() {
    double now = m_s.now();
    m_lastCheck = now;
    // In the background nothing is expected to react, and after a jump back the old mark means
    // nothing, so the count starts again from now.
    if (m_background || now < m_lastAlive) {
        m_lastAlive = now;
        return;
    }
    Stage& stage = m_s.game().stage();
    // The cheap signs of life come first; the search over all clips runs only when these and the
    // remembered clip fail.
    bool alive = stage.tweens().count() > 0 || stage.transitions().count() > 0;
    for (const ClipPtr& main : {m_s.game().shellMain(), m_s.game().moduleMain()})
        if (main && main->playing() && stage.frameRate() > 0) alive = true;
    if (!alive)
        if (ClipPtr last = m_lastPressable.lock(); last && pointOf(last)) alive = true;
    if (!alive)
        for (const auto& t : targets())
            if (t.pressable && pointOf(t.clip)) {
                m_lastPressable = t.clip;
                alive = true;
                break;
            }
    // With the last sign of life at 5000 ms, the fault comes at the first look after 65000 ms.
    if (alive) m_lastAlive = now;
    else if (now - m_lastAlive > kStuckMs)
        throw ExerciseFault("stuck: nothing could be pressed and nothing moved for " +
                            std::to_string(static_cast<long>(now - m_lastAlive)) + " ms of game time, on '" +
                            m_s.moduleLabel() + "'");
}

// ---------------------------------------------------------------------------------------------

Figures exerciseRoute(const Route& route, const std::string& group, std::uint64_t seed, long events,
                      const fs::path& work, const std::string& assetsDir, const std::vector<std::string>& avoid) {
    const std::string where = group + "/" + route.name + " seed " + std::to_string(seed);
    std::unique_ptr<Session> s;
    long played = 0;
    try {
        // Built inside the try so that a game which fails to start is also reported with its route
        // and seed; `s` is still null then and the trail stays empty.
        s = std::make_unique<Session>(work, seed, assetsDir);
        route.enter(*s);
    } catch (const std::exception& e) {
        throw ExerciseFault(where + ": the scripted way in failed: " + e.what() + "\nlast commands:\n" +
                            (s ? s->trail() : std::string()));
    }
    // The player's numbers come from a seed of their own, derived from the run's, so the same
    // arguments draw the same sequence. The product wraps as unsigned arithmetic does, and seed 0
    // gives 1.
    RandomPlayer player(*s, seed * 0x9E3779B97F4A7C15ull + 1);
    for (const auto& path : avoid) player.avoid(path);
    // A game that has left the recipe under test (home from the pause dialog, the exit, the
    // end of the recipe) goes back to the screen along its route, at most once per 1000
    // events, so the events stay mostly on it without a long way in eating the run's time.
    const bool inModule = s->game().moduleMain() != nullptr;
    // A route that ends in the shell has no module to leave, so it never counts as away. The
    // lambdas refer to locals of this function and may only be used while it runs.
    player.returnTo([&] { route.enter(*s); }, [&] { return inModule && !s->game().moduleMain(); }, 1000);
    try {
        player.play(events);
        played = player.figures().events;
        s->checkStoreFile();
    } catch (const std::exception& e) {
        // event() counts before it acts, so this number names the very event that failed.
        played = player.figures().events;
        throw ExerciseFault(where + ", random event " + std::to_string(played) + ": " + e.what() +
                            "\nlast commands:\n" + s->trail());
    }
    return player.figures();
}

} // namespace dulcora::reliability
