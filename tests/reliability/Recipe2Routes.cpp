// Recipe 2's screens reached by the shared play-through, spoken to the driver: title, shop,
// the eight cooking steps, decorating and the finished cake.
#include "Routes.hpp"

#include <gtest/gtest.h>

#include "../recipe2/Recipe2PlayThrough.hpp"

namespace dulcora::reliability {

using nlohmann::json;

namespace {

// The play-through's verbs over a Session.
class Player {
public:
    // At 30 frames a second one frame lasts about 33.3 ms, so runFrames(3) advances the session by
    // 100 ms. runUntil hands the same value over as its step.
    static constexpr double kFrameMs = 1000.0 / 30;
    explicit Player(Session& s) : m_s(s) {}

    json q(const std::string& path) const { return m_s.query(at(path)); }
    [[nodiscard]] int frameOf(const std::string& path) const { return q(path).value("frame", 0); }
    [[nodiscard]] std::string label() const { return m_s.moduleLabel(); }
    [[nodiscard]] bool pressable(const std::string& path) const { return m_s.pressable(at(path)); }
    [[nodiscard]] Point centre(const std::string& path) const {
        json b = q(path)["bounds"];
        // The bounds give a corner and a size, so half the size is added: x 100 with w 40 gives
        // 120. Null bounds make get<double> throw instead of yielding a made-up point.
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    bool tap(const std::string& path) { return m_s.cmd({{"cmd", "tap"}, {"path", at(path)}})["ok"] == true; }
    bool drag(const std::string& from, const std::string& to, int steps) {
        json r = m_s.cmd({{"cmd", "drag"}, {"from", at(from)}, {"to", at(to)}, {"steps", steps}});
        // The end point comes from the driver's reply, since the target was given as a path, and a
        // refused drag leaves the remembered position as it was.
        if (r["ok"] == true) m_pointer = {r["to"]["x"].get<double>(), r["to"]["y"].get<double>()};
        return r["ok"] == true;
    }
    void down(Point p) { pointer("down", p); }
    void move(Point p) { pointer("move", p); }
    void up(Point p) { pointer("up", p); }
    [[nodiscard]] Point pointer() const { return m_pointer; }
    void runFrames(int n) { m_s.advance(n * kFrameMs); }
    void run(double ms) { m_s.advance(ms); }
    bool runUntil(const std::function<bool()>& done, double maxMs, const std::string&) {
        return m_s.waitFor(done, maxMs, kFrameMs);
    }
    void say(const std::string&) {}

private:
    static std::string at(const std::string& path) { return "@module." + path; }
    // Down, move and up all pass through here, which keeps m_pointer in step with the last event
    // sent.
    void pointer(const char* type, Point p) {
        m_s.must({{"cmd", "pointer"}, {"type", type}, {"x", p.x}, {"y", p.y}});
        m_pointer = p;
    }
    Session& m_s;
    Point m_pointer{400, 300};
};

bool buttonModeOf(Player& t, const std::string& path) { return t.q(path).value("buttonMode", false); }
double xOf(Player& t, const std::string& path) { return t.q(path).value("x", 0.0); }

// The play-through reports with the test framework's assertions; here a failed one is thrown,
// so it stops the route at once, in a test or in the long-run program alike.
template <class F>
void play(Session& s, F&& steps) {
    // The flag is global to the test framework. Left on, it would turn failed expectations in
    // later tests into exceptions, so both the normal and the throwing way out put the old value
    // back.
    const bool before = GTEST_FLAG_GET(throw_on_failure);
    GTEST_FLAG_SET(throw_on_failure, true);
    try {
        // Each call gets a new Player: the game goes on where the last call left it, but the
        // remembered pointer is back at 400, 300.
        Player t(s);
        steps(t);
    } catch (...) {
        GTEST_FLAG_SET(throw_on_failure, before);
        throw;
    }
    GTEST_FLAG_SET(throw_on_failure, before);
}

namespace r2 = dulcora::test::recipe2;

void title(Session& s) { openRecipe(s, "mv2", "startpage"); }

void shopping(Session& s) {
    title(s);
    play(s, [](Player& t) { r2::titleToShop(t); });
}

// Up to the start of step `n` (1 to 8), or of decorating for 9.
void upToStep(Session& s, int n) {
    shopping(s);
    play(s, [n](Player& t) {
        r2::shop(t);
        r2::steps(t, 1, n - 1);
    });
}

} // namespace

RouteGroup recipe2Routes() {
    RouteGroup g{"recipe2", {}};
    g.routes.push_back({"title", title});
    g.routes.push_back({"shop", shopping});
    // The lambda copies n, as the loop variable is gone by the time a route runs. Nothing is
    // played while the list is being built.
    for (int n = 1; n <= 8; ++n) g.routes.push_back({"step" + std::to_string(n), [n](Session& s) { upToStep(s, n); }});
    g.routes.push_back({"decorating", [](Session& s) { upToStep(s, 9); }});
    g.routes.push_back({"final", [](Session& s) {
                            upToStep(s, 9);
                            play(s, [](Player& t) { r2::decorate(t); });
                        }});
    return g;
}

} // namespace dulcora::reliability
