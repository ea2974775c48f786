/*
 * Turns JSON commands into calls on a running game and answers each with a JSON object whose "ok"
 * says whether it worked. run reads one command per line and passes it to handle, which parses it,
 * checks its arguments and picks the action by "cmd". Commands that press a clip go through
 * resolve, which turns a path into a clip, and then pointFor, which finds a stage point where the
 * clip really takes the hit. Bad input and exceptions derived from std::exception become error
 * answers, so the session carries on after them.
 */
#include "app/Driver.hpp"

#include <cmath>

#include "app/Game.hpp"

namespace dulcora {

using nlohmann::json;

namespace {

json fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

json rectJson(const Rect& r) { return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}; }

// Only ever clears ok, so a command can read several arguments with one flag and test it once at
// the end. The 0 returned for a missing or non-numeric value is a filler, to be used only after
// that test.
double numberArg(const json& cmd, const char* key, bool& ok) {
    if (!cmd.contains(key) || !cmd[key].is_number()) {
        ok = false;
        return 0;
    }
    double v = cmd[key].get<double>();
    // NaN compares false both ways, so it would slip through a caller's test such as "ms < 0 || ms
    // > 86400000"; it is caught here instead.
    if (!std::isfinite(v)) ok = false;
    return v;
}

std::string stringArg(const json& cmd, const char* key, bool& ok) {
    if (!cmd.contains(key) || !cmd[key].is_string()) {
        ok = false;
        return {};
    }
    return cmd[key].get<std::string>();
}

} // namespace

// A path starting with "@module" is looked up from the loaded module's main clip, any other from
// the shell's. An empty remainder means the base clip itself. On failure the result is null and
// error holds the reason.
ClipPtr Driver::resolve(const std::string& path, std::string& error) const {
    ClipPtr base = m_game.shellMain();
    std::string rest = path;
    if (path.rfind("@module", 0) == 0) {
        base = m_game.moduleMain();
        if (!base) {
            error = "no module is loaded";
            return nullptr;
        }
        // "@module" is 7 characters long: "@module.playBtn" leaves ".playBtn", and then "playBtn"
        // once the dot is dropped. "@modulex" has no dot there and is refused.
        rest = path.size() > 7 ? path.substr(7) : "";
        if (!rest.empty()) {
            if (rest[0] != '.') {
                error = "unknown path '" + path + "'";
                return nullptr;
            }
            rest = rest.substr(1);
        }
    }
    if (!base) {
        error = "the shell has not started";
        return nullptr;
    }
    if (rest.empty()) return base;
    ClipPtr c = base->find(rest);
    if (!c) error = "unknown path '" + path + "'";
    return c;
}

// Gives a point only where the stage's own hit test names this very clip, so one that is covered,
// or whose hits go to another clip, yields nothing.
std::optional<Point> Driver::pointFor(const ClipPtr& clip) const {
    if (!clip || !clip->onStage()) return std::nullopt;
    Stage& stage = m_game.stage();
    // Cutting the bounds to the stage keeps every point tried on it; for a clip partly off the
    // edge, the centre is that of the part still showing.
    Rect b = clip->stageBounds().intersected({0, 0, Stage::kWidth, Stage::kHeight});
    if (b.empty()) return std::nullopt;
    auto hits = [&](double x, double y) { return stage.targetAt(x, y) == clip; };
    Point centre{b.x + b.w / 2, b.y + b.h / 2};
    if (hits(centre.x, centre.y)) return centre;
    // Search outwards from the centre on ever finer grids, so the point found is as central
    // as the shape allows (a ring, an L-shaped shelf).
    for (int n : {5, 11, 33}) {
        std::optional<Point> best;
        double bestD = 1e18;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Samples the middle of each cell: with n = 5 and a width of 100, the offsets are
                // 10, 30, 50, 70 and 90.
                double x = b.x + b.w * (i + 0.5) / n, y = b.y + b.h * (j + 0.5) / n;
                double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
                // The distance is compared first, so the hit test runs only for points that would
                // beat the best so far.
                if (d < bestD && hits(x, y)) {
                    best = Point{x, y};
                    bestD = d;
                }
            }
        // A coarse grid that finds a point ends the search, so the finer ones cost nothing for
        // ordinary shapes.
        if (best) return best;
    }
    return std::nullopt;
}

// The clip must not be null. Children are listed by name only, "label" is null when the clip has
// no current label, and the bounds are not cut to the stage.
json Driver::query(const ClipPtr& c) const {
    json children = json::array();
    for (const auto& ch : c->children()) children.push_back(ch->name());
    auto label = c->currentLabel();
    return {{"ok", true},
            {"exists", true},
            {"visible", c->visible()},
            {"onStage", c->onStage()},
            {"frame", c->currentFrame()},
            {"totalFrames", c->totalFrames()},
            {"label", label ? json(*label) : json(nullptr)},
            {"playing", c->playing()},
            {"x", c->x()},
            {"y", c->y()},
            {"scaleX", c->scaleX()},
            {"scaleY", c->scaleY()},
            {"rotation", c->rotation()},
            {"alpha", c->alpha()},
            {"buttonMode", c->buttonMode()},
            {"mouseEnabled", c->mouseEnabled()},
            {"mouseChildren", c->mouseChildren()},
            {"filtered", c->filter().has_value()},
            {"bounds", rectJson(c->stageBounds())},
            {"children", children}};
}

json Driver::state() const {
    json out = m_game.stateJson();
    out["ok"] = true;
    return out;
}

json Driver::fields() const {
    return {{"ok", true}, {"shell", m_game.shellFields()}, {"module", m_game.moduleFields()}};
}

json Driver::handle(const std::string& line) {
    // The false argument turns off parse exceptions; bad text comes back as a discarded value
    // instead.
    json cmd = json::parse(line, nullptr, false);
    if (cmd.is_discarded()) return fail("malformed JSON");
    return handle(cmd);
}

json Driver::handle(const json& cmd) {
    try {
        if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) return fail("missing \"cmd\"");
        const std::string name = cmd["cmd"].get<std::string>();
        bool ok = true;
        Stage& stage = m_game.stage();
        if (name == "advance") {
            double ms = numberArg(cmd, "ms", ok);
            if (!ok || ms < 0 || ms > 86400000) return fail("\"ms\" must be a number from 0 to 86400000");
            m_game.advance(ms);
            return {{"ok", true}, {"time_ms", stage.now()}};
        }
        if (name == "settle") {
            // The default of 5000 applies only when the key is absent; a value of the wrong type
            // is an error.
            double t = cmd.contains("timeout_ms") ? numberArg(cmd, "timeout_ms", ok) : 5000;
            if (!ok || t < 0 || t > 600000) return fail("\"timeout_ms\" must be a number from 0 to 600000");
            return {{"ok", true}, {"pending", m_game.settle(static_cast<long>(t))}};
        }
        if (name == "pointer") {
            std::string type = stringArg(cmd, "type", ok);
            double x = numberArg(cmd, "x", ok), y = numberArg(cmd, "y", ok);
            if (!ok) return fail("\"pointer\" needs \"type\", \"x\" and \"y\"");
            if (type == "down") m_game.pointerDown(x, y);
            else if (type == "up") m_game.pointerUp(x, y);
            else if (type == "move") m_game.pointerMove(x, y);
            else return fail("\"type\" must be down, up or move");
            return {{"ok", true}};
        }
        if (name == "point" || name == "tap" || name == "query") {
            std::string path = stringArg(cmd, "path", ok);
            if (!ok) return fail("\"" + name + "\" needs a \"path\"");
            std::string err;
            ClipPtr c = resolve(path, err);
            if (!c) {
                // A path that leads nowhere is a valid answer to a query, so a client can poll for
                // a clip that does not exist yet. This covers a module that is not loaded too.
                if (name == "query") return {{"ok", true}, {"exists", false}};
                return fail(err);
            }
            if (name == "query") return query(c);
            auto p = pointFor(c);
            if (!p)
                return fail("'" + path + "' cannot be pressed: hidden, off the stage, covered or not pointer-enabled");
            // "point" runs the same checks without pressing, which lets a caller wait until a
            // button is live before it sends "tap".
            if (name == "tap") {
                m_game.pointerDown(p->x, p->y);
                m_game.pointerUp(p->x, p->y);
            }
            return {{"ok", true}, {"x", p->x}, {"y", p->y}};
        }
        if (name == "drag") {
            std::string from = stringArg(cmd, "from", ok), to = stringArg(cmd, "to", ok);
            // A fraction is cut off, so 2.9 steps become 2.
            int steps = cmd.contains("steps") ? static_cast<int>(numberArg(cmd, "steps", ok)) : 10;
            if (!ok || steps < 1 || steps > 10000)
                return fail("\"drag\" needs \"from\", \"to\" and 1 to 10000 \"steps\"");
            std::string err;
            ClipPtr a = resolve(from, err);
            if (!a) return fail(err);
            ClipPtr b = resolve(to, err);
            if (!b) return fail(err);
            auto p = pointFor(a);
            if (!p)
                return fail("'" + from + "' cannot be pressed: hidden, off the stage, covered or not pointer-enabled");
            // Only the start has to be pressable. The drop point is the plain centre of the
            // target's bounds, with no hit test, so the target may be covered.
            Rect r = b->stageBounds();
            Point q{r.x + r.w / 2, r.y + r.h / 2};
            m_game.pointerDown(p->x, p->y);
            // Starts at 1 because the press already stands at the start point. From x = 100 to 200
            // in 4 steps the moves go to 125, 150, 175 and 200, so the last one reaches the
            // release point.
            for (int i = 1; i <= steps; ++i)
                m_game.pointerMove(p->x + (q.x - p->x) * i / steps, p->y + (q.y - p->y) * i / steps);
            m_game.pointerUp(q.x, q.y);
            return {{"ok", true}, {"from", {{"x", p->x}, {"y", p->y}}}, {"to", {{"x", q.x}, {"y", q.y}}}};
        }
        if (name == "state") return state();
        if (name == "fields") return fields();
        if (name == "key") {
            std::string k = stringArg(cmd, "key", ok);
            if (!ok || (k != "back" && k != "menu" && k != "other")) return fail("\"key\" must be back, menu or other");
            bool suppressed = m_game.key(k);
            return {{"ok", true}, {"suppressed", suppressed}};
        }
        if (name == "lifecycle") {
            std::string e = stringArg(cmd, "event", ok);
            if (!ok || (e != "background" && e != "foreground"))
                return fail("\"event\" must be background or foreground");
            m_game.lifecycle(e == "foreground");
            return {{"ok", true}};
        }
        if (name == "ad") {
            std::string e = stringArg(cmd, "event", ok);
            if (!ok || e != "dismiss") return fail("\"event\" must be dismiss");
            if (!m_game.dismissInterstitial()) return fail("no interstitial is showing");
            return {{"ok", true}};
        }
        if (name == "show") {
            // Straight to a screen of the loaded recipe, as the benchmarks reach one: its
            // label shown on the module's main clip runs the screen's entry action.
            std::string label = stringArg(cmd, "label", ok);
            if (!ok || label.empty()) return fail("\"show\" needs a \"label\"");
            ClipPtr main = m_game.moduleMain();
            if (!main) return fail("no recipe is loaded");
            // Checked before the jump, so an unknown label leaves the recipe on its present
            // screen.
            if (!main->frameOfLabel(label)) return fail("the recipe has no label '" + label + "'");
            main->gotoAndStop(label);
            m_game.stage().runSafePoint();
            return {{"ok", true}};
        }
        if (name == "screenshot") {
            std::string path = stringArg(cmd, "path", ok);
            if (!ok || path.empty()) return fail("\"screenshot\" needs a \"path\"");
            if (!m_game.screenshot(path)) return fail("cannot write '" + path + "'");
            return {{"ok", true}, {"path", path}};
        }
        if (name == "quit") {
            m_game.quit();
            // Ends the loop in run, and tells it that the game has already been asked to quit.
            m_quit = true;
            return {{"ok", true}};
        }
        return fail("unknown command '" + name + "'");
    } catch (const std::exception& e) { return fail(std::string("bad command: ") + e.what()); }
}

// Ends on a "quit" command, at the end of the input, or once the game itself has asked to quit.
// The result is 0 in each case; failed commands show only in their answers.
int Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // m_quit is tested before the read, so after "quit" the loop does not block waiting for
    // another line.
    while (!m_quit && std::getline(in, line)) {
        // Every line gets its answer, a blank one too: a client waits for one per line sent.
        if (line.find_first_not_of(" \t\r") == std::string::npos) out << fail("empty line").dump() << '\n';
        else out << handle(line).dump() << '\n';
        // Without the flush an answer could sit in the buffer while the client waits for it before
        // sending its next line.
        out.flush();
        // Tested after the answer is written, so the command that made the game quit still gets
        // its reply.
        if (m_game.quitRequested()) break;
    }
    // Input that ends without a "quit" command must still stop the game.
    if (!m_quit) m_game.quit();
    return 0;
}

} // namespace dulcora
