#pragma once
// Recipe 3 played as a child who follows the hints: the hub, the shopping, the nine cooking
// steps and the decorating, spoken to the driver. The one route of the end-to-end play
// (tests/game/Recipe3Play) and of the exerciser's routes (tests/reliability/Recipe3Routes);
// each gives it the driver, its way of waiting, and its way of failing (an assertion or a
// fault), which must not return.
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace dulcora::test::recipe3 {

class Route {
public:
    using Cmd = std::function<nlohmann::json(const nlohmann::json&)>;
    using Wait = std::function<bool(const std::function<bool()>&, double)>;
    using Fail = std::function<void(const std::string&)>;
    Route(Cmd cmd, Wait wait, Fail fail) : m_cmd(std::move(cmd)), m_wait(std::move(wait)), m_fail(std::move(fail)) {}

    void need(bool ok, const std::string& what) {
        if (ok) return;
        m_fail(what);
        throw std::logic_error(what); // a failure that returned
    }
    bool wait(const std::function<bool()>& done, double maxMs = 10000) { return m_wait(done, maxMs); }
    nlohmann::json q(const std::string& p) { return m_cmd({{"cmd", "query"}, {"path", "@module." + p}}); }
    int frame(const std::string& p) { return q(p).value("frame", 0); }
    std::string label() {
        nlohmann::json m = m_cmd({{"cmd", "query"}, {"path", "@module"}});
        return m["label"].is_string() ? m["label"].get<std::string>() : std::string();
    }
    nlohmann::json fields() { return m_cmd({{"cmd", "fields"}})["module"]; }
    bool pressable(const std::string& p) { return m_cmd({{"cmd", "point"}, {"path", "@module." + p}})["ok"] == true; }
    bool tap(const std::string& p) { return m_cmd({{"cmd", "tap"}, {"path", "@module." + p}})["ok"] == true; }
    bool drag(const std::string& a, const std::string& b) {
        return m_cmd({{"cmd", "drag"}, {"from", "@module." + a}, {"to", "@module." + b}, {"steps", 6}})["ok"] == true;
    }
    void pointer(const char* type, double x, double y) {
        need(m_cmd({{"cmd", "pointer"}, {"type", type}, {"x", x}, {"y", y}})["ok"] == true, "pointer");
    }
    std::pair<double, double> centre(const std::string& p) {
        auto b = q(p)["bounds"];
        need(b.is_object(), p + " has no bounds");
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    void pressOn(const std::string& p) {
        auto pt = m_cmd({{"cmd", "point"}, {"path", "@module." + p}});
        need(pt["ok"] == true, p + " cannot be pressed");
        pointer("down", pt["x"], pt["y"]);
    }
    void releaseOver(const std::string& p) {
        auto [x, y] = centre(p);
        pointer("move", x, y);
        pointer("up", x, y);
    }
    // Drags `p` onto `target` once it is offered (`offeredFrame`) and pressable.
    void put(const std::string& p, const std::string& target, int offeredFrame = 4) {
        need(wait([&] { return frame(p) == offeredFrame && pressable(p); }), p + " is never offered");
        need(drag(p, target), "cannot drag " + p);
    }
    void pressHint(int hintFrame) {
        need(wait([&] { return frame("arrowMc1") == hintFrame && pressable("arrowMc1.hitMc1"); }),
             "no hint on frame " + std::to_string(hintFrame));
        need(tap("arrowMc1.hitMc1"), "cannot press the hint");
    }
    void hubStage(int n) {
        const std::string icon = "iconMc" + std::to_string(n);
        need(wait([&] { return label() == "selectPage" && pressable(icon); }), icon + " never pressable");
        need(tap(icon), icon);
    }
    // Waits for screen `l`, with the cover open again.
    void next(const std::string& l) {
        need(wait([&] { return label() == l && frame("screenClip") == 1; }, 20000), l + " never shows, at " + label());
    }

    // From the title, once the recipe has loaded, to its hub.
    void titleToHub() {
        next("startPage");
        need(wait([&] { return pressable("playBut"); }, 3000), "no play button");
        need(tap("playBut"), "play button");
        need(wait([&] { return label() == "selectPage"; }, 5000), "no select hub");
    }

    // Stage 1: the nine foods into the trolley, then on.
    void shopping() {
        next("level1");
        for (int i = 1; i <= 9; ++i) {
            const std::string food = "purchaseBg.foodMc_" + std::to_string(i);
            need(wait([&] { return fields()["purchaseCount"] == i - 1 && frame(food) == 3; }), food);
            if (!pressable(food)) {
                need(tap("bgArrow"), "shelf arrow");
                need(wait([&] { return pressable(food); }, 2000), food);
            }
            need(drag(food, "tralleyMc"), food);
        }
        need(wait([&] { return pressable("pannelClip1.nextBut2"); }, 4000), "no next button after shopping");
        need(tap("pannelClip1.nextBut2"), "next button");
    }

    // Stage 2, steps 2 to 10 (levels 2 to 10), each played through before the next; stops on
    // arrival at level `until` (11: all of it, back on the hub).
    void cookUntil(int until) {
        auto at = [&](int level) {
            next("level" + std::to_string(level));
            return level >= until;
        };
        if (at(2)) return;
        for (int i = 1; i <= 4; ++i) put("itemMc" + std::to_string(i), "mainItem1");
        pressHint(27);
        pressHint(27);
        if (at(3)) return;
        for (int e = 0; e < 3; ++e) {
            need(wait([&] { return q("foodMc1")["mouseEnabled"] == true && pressable("foodMc1"); }), "egg");
            need(drag("foodMc1", "mainItem2"), "egg");
        }
        for (int i = 2; i <= 4; ++i) put("foodMc" + std::to_string(i), "mainItem2");
        if (at(4)) return;
        for (int i = 1; i <= 3; ++i) put("itemMc" + std::to_string(i), "mainItem3");
        pressHint(28);
        pressHint(28);
        if (at(5)) return;
        put("spoonMc", "bowlMc1");
        need(wait([&] { return frame("dragMc") == 46; }), "spoon");
        releaseOver("bowlMc2");
        if (at(6)) return;
        for (int n = 1; n <= 7; ++n) put("paintMc" + std::to_string(n), "bowlMc");
        if (at(7)) return;
        for (int n = 1; n <= 7; ++n) put("colorCake" + std::to_string(n), "panMc");
        if (at(8)) return;
        for (int n = 1; n <= 7; ++n) {
            pressHint(n == 1 ? 12 : 20);
            const std::string pan = "cakePan" + std::to_string(n);
            need(wait([&] { return frame("arrowMc1") == 13 && pressable(pan); }), pan);
            pressOn(pan);
            releaseOver("arrowMc1.hitMc1");
            pressHint(15);
            pressHint(21);
            need(wait([&] { return frame("arrowMc1") == 19 && pressable("ovenMc.panbake"); }), "oven");
            pressOn("ovenMc.panbake");
            need(wait([&] { return !q("bakeMc")["bounds"].is_null() && q("bakeMc")["visible"] == true; }, 2000),
                 "bake");
            releaseOver("bakeMc");
            need(fields()["cakeCount"] == n, "layer " + std::to_string(n) + " not baked");
        }
        if (at(9)) return;
        for (int n = 1; n <= 7; ++n) {
            const std::string layer = "cake_" + std::to_string(n), place = "mainCakeMc.creamClip" + std::to_string(n);
            put(layer, place, 3);
            pressHint(23);
            need(wait([&] { return frame("dragMc") == 84; }), "cream");
            auto [x, y] = centre(place);
            for (int k = 0; k < 80 && frame("dragMc") == 84; ++k) pointer("move", x + (k % 2) * 8, y);
            need(fields()["creamCount"] == n + 1, "layer " + std::to_string(n) + " not creamed");
        }
        if (at(10)) return;
        need(wait([&] { return frame("knifeMc1") == 3 && pressable("knifeMc1"); }), "knife");
        need(tap("knifeMc1"), "knife");
        for (int line : {1, 21}) {
            need(wait([&] { return frame("dragMc") == 85 && frame("lineMc") == line; }), "cut");
            auto [sx, sy] = centre("lineMc.arrowhit1");
            auto [ex, ey] = centre("lineMc.arrowhit4");
            pointer("down", sx, sy);
            for (int k = 0; k <= 8; ++k) pointer("move", sx + (ex - sx) * k / 8, sy + (ey - sy) * k / 8);
            pointer("move", ex, ey + 2);
            pointer("up", ex, ey + 2);
        }
        need(wait([&] { return frame("dragMc") == 86; }), "after the cut");
        releaseOver("arrowMc1.hitMc1");
        need(wait([&] { return pressable("pannelClip1.nextBut1"); }, 4000), "no next button after cutting");
        need(tap("pannelClip1.nextBut1"), "next button");
        next("selectPage");
    }

    // Stage 3: the first `count` decorations of the panel onto the cake, then finished.
    void decorate(int count) {
        next("decoPage");
        need(wait([&] { return pressable("clickObj5") && pressable("panneldecoMc.decoslideMc.decoMc1"); }, 3000),
             "no decorating panel");
        need(drag("panneldecoMc.decoslideMc.decoMc1", "bgMc.mainCake"), "decoration 1");
        for (int s = 2; s <= count; ++s) {
            need(tap("clickObj" + std::to_string(s)), "panel button " + std::to_string(s));
            need(
                wait([&] { return frame("panneldecoMc") == s && pressable("panneldecoMc.decoMc" + std::to_string(s)); },
                     2000),
                "panel " + std::to_string(s));
            need(drag("panneldecoMc.decoMc" + std::to_string(s), "bgMc.mainCake"), "decoration " + std::to_string(s));
        }
    }

private:
    Cmd m_cmd;
    Wait m_wait;
    Fail m_fail;
};

} // namespace dulcora::test::recipe3
