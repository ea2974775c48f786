#pragma once
// Recipe 1 played as a child who follows the guide: from the title through the level select,
// the shopping, the cooking level (by pointer only, as CookingPlayThrough lists it) and the
// decorating to the finished cake, spoken to the driver. The one route of the end-to-end play
// (tests/game/Recipe1Play), the look pictures (tests/game/Recipe1Look) and the exerciser's
// routes (tests/reliability/Recipe1Routes); each gives it the driver, its way of waiting, its
// way of failing (an assertion or a fault, which must not return) and, for the pictures, the
// moments it wants to see.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CookingPlayThrough.hpp"
#include "recipes/recipe1/CookingSteps.hpp"
#include "recipes/recipe1/Shopping.hpp"

namespace dulcora::test::recipe1 {

struct At {
    double x = 0, y = 0;
};

class Route {
public:
    using Cmd = std::function<nlohmann::json(const nlohmann::json&)>;
    // Advances game time in steps of `stepMs` until `done` holds; false after `maxMs`.
    using Wait = std::function<bool(const std::function<bool()>& done, double maxMs, double stepMs)>;
    using Fail = std::function<void(const std::string&)>;

    // What a caller wants to see along the way; every hook is optional.
    struct Moments {
        std::function<void(int request)> bought;               // a purchase's drag has ended
        std::function<void(const Act&, int nth)> beforeAct;    // the guide asks for the act
        std::function<void(Route&, const Act&, int nth)> held; // a dragged thing is held
        std::function<void(int step, int moves)> rubbing;      // moves -1: the rub starts
        std::function<void(const Act&, int nth)> afterAct;
        std::function<void()> lastActDone; // before the level's end
        std::function<void()> decorEntry;  // the panel has come in
    };

    Route(Cmd cmd, Wait wait, Fail fail, Moments moments = {})
        : m_cmd(std::move(cmd)), m_wait(std::move(wait)), m_fail(std::move(fail)), m_moments(std::move(moments)) {}

    void need(bool ok, const std::string& what) {
        if (ok) return;
        m_fail(what);
        throw std::logic_error(what); // a failure that returned
    }
    bool wait(const std::function<bool()>& done, double maxMs, double stepMs = 100) {
        return m_wait(done, maxMs, stepMs);
    }
    void advance(double ms) { m_cmd({{"cmd", "advance"}, {"ms", ms}}); }
    nlohmann::json query(const std::string& path) { return m_cmd({{"cmd", "query"}, {"path", path}}); }
    nlohmann::json fields() { return m_cmd({{"cmd", "fields"}})["module"]; }
    std::string label() {
        const nlohmann::json l = query("@module")["label"];
        return l.is_string() ? l.get<std::string>() : std::string();
    }
    bool pressable(const std::string& path) { return m_cmd({{"cmd", "point"}, {"path", path}})["ok"] == true; }
    void tap(const std::string& path) {
        need(m_cmd({{"cmd", "tap"}, {"path", path}})["ok"] == true, "cannot tap " + path);
    }
    void toLabel(const std::string& l, double maxMs) {
        need(wait([&] { return label() == l; }, maxMs), "never reached " + l + ", at " + label());
    }

    // From the title's play button to the level select.
    void toLevelSelect() {
        need(wait([&] { return pressable("@module.playBtn"); }, 6000), "no play button on the title");
        tap("@module.playBtn");
        toLabel("Levelselect", 2000);
    }
    void chooseLevel(int n) {
        const std::string lev = "@module.lev" + std::to_string(n);
        need(wait([&] { return query(lev)["mouseEnabled"] == true && pressable(lev); }, 8000), lev + " never opens");
        tap(lev);
        toLabel("Level" + std::to_string(n), 2000);
    }
    void nextToLevelSelect() {
        need(wait([&] { return pressable("@module.nextBtn"); }, 8000), "no next button");
        tap("@module.nextBtn");
        toLabel("Levelselect", 3000);
    }

    // Buys the nine kinds the cook asks for, in the order asked, by dragging a matching shelf
    // item into the tray.
    void shop() {
        std::vector<bool> bought(dulcora::kShopItems + 1, false);
        for (int request = 1; request <= dulcora::kShopKinds; ++request) {
            need(wait([&] { return fields()["checkNum1"] == request; }, 10000),
                 "shopping request " + std::to_string(request));
            advance(200);
            const int kind = fields()["result"][request - 1].get<int>();
            int item = 0;
            for (int n = 1; n <= dulcora::kShopItems && !item; ++n)
                if (!bought[n] && dulcora::shopGoodsKind(n) == kind) item = n;
            need(item != 0, "no shelf item of the kind asked for");
            const nlohmann::json d = m_cmd({{"cmd", "drag"},
                                            {"from", "@module.a" + std::to_string(item)},
                                            {"to", "@module.trayMc"},
                                            {"steps", 8}});
            need(d["ok"] == true, "the drag of a" + std::to_string(item) + ": " + d.dump());
            bought[item] = true;
            if (m_moments.bought) m_moments.bought(request);
            need(wait([&] { return fields()["checkNum2"] == request; }, 1000), "purchase " + std::to_string(request));
        }
    }

    int step() { return fields()["checkNum2"].get<int>(); }
    int guide() { return query("@module.lineMc")["frame"].get<int>(); }
    int tool() { return query("@module.dragMc")["frame"].get<int>(); }
    At centre(const std::string& path) {
        const nlohmann::json b = query("@module." + path)["bounds"];
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    At pointer() const { return m_pointer; }
    void pointerTo(const char* type, At p) {
        m_pointer = p;
        m_cmd({{"cmd", "pointer"}, {"type", type}, {"x", p.x}, {"y", p.y}});
    }

    // Plays the cooking level until the guide asks for step `untilStep`, or all of it (0).
    void cook(int untilStep = 0) {
        std::map<int, int> acts;
        for (const Act& a : playThrough()) {
            const bool stop = untilStep && a.step >= untilStep;
            need(wait(
                     [&] {
                         return step() == a.step && guide() == a.guide &&
                                (stop || a.kind != Act::DropHeld || tool() == dulcora::cook::kToolMmContent);
                     },
                     30000, kFrameMs),
                 "cooking step " + std::to_string(a.step) + " guide " + std::to_string(a.guide) + ", at step " +
                     std::to_string(step()));
            if (stop) return;
            const int nth = acts[a.step]++;
            if (m_moments.beforeAct) m_moments.beforeAct(a, nth);
            act(a, nth);
            if (m_moments.afterAct) m_moments.afterAct(a, nth);
        }
        if (m_moments.lastActDone) m_moments.lastActDone();
        need(wait([&] { return step() == dulcora::cook::kSteps && fields()["levelNum3"] == 1; }, 30000),
             "the end of the cooking level");
    }

    // One decoration of each of the five categories onto the cake.
    void decorate() {
        need(wait([&] { return pressable("@module.btn1"); }, 6000), "no decorating panel");
        advance(1200);
        if (m_moments.decorEntry) m_moments.decorEntry();
        for (int category = 1; category <= 5; ++category) {
            tap("@module.btn" + std::to_string(category));
            advance(1100);
            const std::string item = "@module.panMc.mc.b" + std::to_string(category == 5 ? 2 : 1);
            const nlohmann::json d = m_cmd({{"cmd", "drag"}, {"from", item}, {"to", "@module.cakeMc"}, {"steps", 6}});
            need(d["ok"] == true, "the drag of " + item + ": " + d.dump());
            advance(1100);
        }
    }

    // From the decorated cake to the finished screen, ready to save.
    void finish() {
        tap("@module.nextBtn");
        toLabel("final", 2000);
        need(wait([&] { return pressable("@module.saveBut"); }, 4000), "no save button");
    }

private:
    static constexpr double kFrameMs = 1000.0 / 30;

    void swipe() {
        const At a = centre("lineMc.h01"), b = centre("lineMc.h02"), c = centre("lineMc.h03");
        pointerTo("down", {a.x - (b.x - a.x) * 0.5, a.y - (b.y - a.y) * 0.5});
        for (At p : {a, b, c}) pointerTo("move", p);
        pointerTo("up", c);
    }
    void pick(const std::string& path) {
        const nlohmann::json p = m_cmd({{"cmd", "point"}, {"path", "@module." + path}});
        need(p["ok"] == true, path + " cannot be picked at step " + std::to_string(step()));
        pointerTo("down", {p["x"].get<double>(), p["y"].get<double>()});
    }
    void dropOn(const std::string& path) {
        const At to = centre(path);
        pointerTo("move", {(m_pointer.x + to.x) / 2, (m_pointer.y + to.y) / 2});
        pointerTo("move", to);
        pointerTo("up", to);
    }
    void rub(int atStep) {
        const At c = centre("plateMc01");
        if (m_moments.rubbing) m_moments.rubbing(atStep, -1);
        pointerTo("down", m_pointer);
        for (int moves = 0; tool() == dulcora::cook::kToolCream && moves < 500; ++moves) {
            pointerTo("move", {c.x + (moves % 2 ? 20 : -20), c.y});
            if (m_moments.rubbing) m_moments.rubbing(atStep, moves);
        }
        pointerTo("up", m_pointer);
    }
    void act(const Act& a, int nth) {
        switch (a.kind) {
        case Act::Swipe: swipe(); break;
        case Act::Press: tap("@module." + a.from); break;
        case Act::Drag:
            pick(a.from);
            if (m_moments.held) m_moments.held(*this, a, nth);
            dropOn(a.to);
            break;
        case Act::DropHeld:
            pointerTo("down", m_pointer);
            dropOn(a.to);
            break;
        case Act::Rub: rub(a.step); break;
        }
    }

    Cmd m_cmd;
    Wait m_wait;
    Fail m_fail;
    Moments m_moments;
    At m_pointer{400, 300};
};

} // namespace dulcora::test::recipe1
