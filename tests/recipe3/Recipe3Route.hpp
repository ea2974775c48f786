#pragma once
// Recipe 3 played as a child who follows the hints: the hub, the shopping, the nine cooking
// steps and the decorating, spoken to the driver. The one route of the end-to-end play
// (tests/game/Recipe3Play), the look pictures (tests/game/Recipe3Look) and the exerciser's
// routes (tests/reliability/Recipe3Routes); each gives it the driver, its way of waiting, its
// way of failing (an assertion or a fault, which must not return) and, for the pictures, the
// moments it wants to see.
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

    // What a caller wants to see along the way; every hook is optional. Moments are named
    // screen first, then the thing and what happens to it: `l8-layer3-bake-hint` is the oven
    // step's third layer with the bake hint on show, `l8-layer3-bake` just after it is
    // pressed, `l3-entry` the third screen come in, `shop-food2-offered` the second food
    // ready to take. A hook may let time pass and act itself; the route waits again for what
    // it needs next.
    struct Moments {
        std::function<void(Route&, const std::string& moment)> at;
        // A thing taken is held (`moment` ends in `-held`): the hook carries it towards
        // `target` and the route lets go over the target. With this hook a thing is taken by
        // a press and carried by the pointer; without it the driver drags it.
        std::function<void(Route&, const std::string& target, const std::string& moment)> held;
        // Move `k` (from 0) of a stroke has been made: cream spread (`l9-layer3-spreading`)
        // or a cut (`l10-cut1-cutting`).
        std::function<void(Route&, const std::string& moment, int k)> stroke;
    };

    Route(Cmd cmd, Wait wait, Fail fail, Moments moments = {})
        : m_cmd(std::move(cmd)), m_wait(std::move(wait)), m_fail(std::move(fail)), m_moments(std::move(moments)) {}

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
    // Calls the caller's hook for `moment`, if it has one.
    void see(const std::string& moment) {
        if (m_moments.at && !moment.empty()) m_moments.at(*this, moment);
    }
    // `moment` with `suffix`; no moment stays none.
    static std::string also(const std::string& moment, const char* suffix) {
        return moment.empty() ? moment : moment + suffix;
    }
    // Lets go of the thing held over `target`, carried there by the caller's hook first.
    void carry(const std::string& target, const std::string& moment) {
        if (m_moments.held) m_moments.held(*this, target, moment);
        releaseOver(target);
    }
    // Takes `p`, which can be pressed now, onto `target`: moments `<moment>-held` and
    // `<moment>`, once it is there.
    void take(const std::string& p, const std::string& target, const std::string& moment) {
        if (m_moments.held) {
            pressOn(p);
            carry(target, also(moment, "-held"));
        } else {
            need(drag(p, target), "cannot drag " + p);
        }
        see(moment);
    }
    // Takes `p` onto `target` once it is offered (`offeredFrame`) and pressable; the moments
    // `<moment>-offered` and those of take.
    void put(const std::string& p, const std::string& target, int offeredFrame = 4, const std::string& moment = "") {
        need(wait([&] { return frame(p) == offeredFrame && pressable(p); }), p + " is never offered");
        see(also(moment, "-offered"));
        take(p, target, moment);
    }
    // Presses the hint once it shows `hintFrame`: moments `<moment>-hint` and `<moment>`.
    void pressHint(int hintFrame, const std::string& moment = "") {
        auto shown = [&] { return frame("arrowMc1") == hintFrame && pressable("arrowMc1.hitMc1"); };
        need(wait(shown), "no hint on frame " + std::to_string(hintFrame));
        see(also(moment, "-hint"));
        need(wait(shown), "the hint on frame " + std::to_string(hintFrame) + " went");
        need(tap("arrowMc1.hitMc1"), "cannot press the hint");
        see(moment);
    }
    // The hub's stage `n`: moments `hub-first` (second, third) once the hub is there,
    // `hub-first-tap` once the icon takes a press again, just before it is pressed, and
    // `hub-first-cover` after.
    void hubStage(int n) {
        static const char* const kVisits[] = {"first", "second", "third"};
        need(n >= 1 && n <= 3, "no stage " + std::to_string(n));
        const std::string icon = "iconMc" + std::to_string(n), visit = std::string("hub-") + kVisits[n - 1];
        need(wait([&] { return label() == "selectPage" && pressable(icon); }), icon + " never pressable");
        see(visit);
        need(wait([&] { return pressable(icon); }), icon + " no longer pressable");
        see(visit + "-tap");
        need(wait([&] { return pressable(icon); }), icon + " no longer pressable");
        need(tap(icon), icon);
        see(visit + "-cover");
    }
    // Waits for screen `l`, with the cover open again; then the moment `moment`.
    void next(const std::string& l, const std::string& moment = "") {
        need(wait([&] { return label() == l && frame("screenClip") == 1; }, 20000), l + " never shows, at " + label());
        see(moment);
    }

    // From the title, once the recipe has loaded, to its hub: moments `title-ready` and
    // `title-leaving`.
    void titleToHub() {
        next("startPage");
        need(wait([&] { return pressable("playBut"); }, 3000), "no play button");
        see("title-ready");
        need(wait([&] { return pressable("playBut"); }, 3000), "the play button went");
        need(tap("playBut"), "play button");
        see("title-leaving");
        need(wait([&] { return label() == "selectPage"; }, 5000), "no select hub");
    }

    // Stage 1: the nine foods into the trolley, then on. Moments `shop-food3-wish` (the
    // third food asked for) and `shop-food3-pan` (the shelf slid to it), and the end's
    // `shop-done`, `shop-panel` and `shop-leaving`.
    void shopping() {
        next("level1", "shop-entry");
        for (int i = 1; i <= 9; ++i) {
            const std::string food = "purchaseBg.foodMc_" + std::to_string(i), s = "shop-food" + std::to_string(i);
            auto wished = [&] { return fields()["purchaseCount"] == i - 1 && frame(food) == 3; };
            need(wait(wished), food);
            see(s + "-wish");
            need(wait(wished), food + " no longer wished for");
            if (!pressable(food)) {
                need(tap("bgArrow"), "shelf arrow");
                see(s + "-pan");
                need(wait([&] { return pressable(food); }, 2000), food);
            }
            take(food, "tralleyMc", s);
        }
        see("shop-done");
        need(wait([&] { return pressable("pannelClip1.nextBut2"); }, 4000), "no next button after shopping");
        see("shop-panel");
        need(tap("pannelClip1.nextBut2"), "next button");
        see("shop-leaving");
    }

    // Stage 2, steps 2 to 10 (levels 2 to 10), each played through before the next; stops on
    // arrival at level `until` (11: all of it, back on the hub). Each level's moments start
    // with `l<level>-`.
    void cookUntil(int until) {
        auto at = [&](int level) {
            next("level" + std::to_string(level), "l" + std::to_string(level) + "-entry");
            return level >= until;
        };
        if (at(2)) return;
        for (int i = 1; i <= 4; ++i) put("itemMc" + std::to_string(i), "mainItem1", 4, "l2-item" + std::to_string(i));
        pressHint(27, "l2-blend1");
        pressHint(27, "l2-blend2");
        if (at(3)) return;
        for (int e = 1; e <= 3; ++e) {
            need(wait([&] { return q("foodMc1")["mouseEnabled"] == true && pressable("foodMc1"); }), "egg");
            const std::string s = "l3-egg" + std::to_string(e);
            see(s + "-offered");
            take("foodMc1", "mainItem2", s);
        }
        for (int i = 2; i <= 4; ++i) put("foodMc" + std::to_string(i), "mainItem2", 4, "l3-food" + std::to_string(i));
        if (at(4)) return;
        for (int i = 1; i <= 3; ++i) put("itemMc" + std::to_string(i), "mainItem3", 4, "l4-item" + std::to_string(i));
        pressHint(28, "l4-mix1");
        pressHint(28, "l4-mix2");
        if (at(5)) return;
        put("spoonMc", "bowlMc1", 4, "l5-spoon");
        need(wait([&] { return frame("dragMc") == 46; }), "spoon");
        see("l5-spoon-full");
        carry("bowlMc2", "l5-spoon-carried");
        see("l5-share");
        if (at(6)) return;
        for (int n = 1; n <= 7; ++n) put("paintMc" + std::to_string(n), "bowlMc", 4, "l6-paint" + std::to_string(n));
        if (at(7)) return;
        for (int n = 1; n <= 7; ++n) put("colorCake" + std::to_string(n), "panMc", 4, "l7-batter" + std::to_string(n));
        if (at(8)) return;
        for (int n = 1; n <= 7; ++n) {
            const std::string s = "l8-layer" + std::to_string(n);
            pressHint(n == 1 ? 12 : 20, s + "-open");
            const std::string pan = "cakePan" + std::to_string(n);
            need(wait([&] { return frame("arrowMc1") == 13 && pressable(pan); }), pan);
            see(s + "-pan-offered");
            pressOn(pan);
            carry("arrowMc1.hitMc1", s + "-pan-held");
            see(s + "-in");
            pressHint(15, s + "-close");
            pressHint(21, s + "-bake");
            need(wait([&] { return frame("arrowMc1") == 19 && pressable("ovenMc.panbake"); }), "oven");
            see(s + "-baked");
            pressOn("ovenMc.panbake");
            need(wait([&] { return !q("bakeMc")["bounds"].is_null() && q("bakeMc")["visible"] == true; }, 2000),
                 "bake");
            carry("bakeMc", s + "-out-held");
            need(fields()["cakeCount"] == n, "layer " + std::to_string(n) + " not baked");
            see(s + "-out");
        }
        if (at(9)) return;
        for (int n = 1; n <= 7; ++n) {
            const std::string layer = "cake_" + std::to_string(n), place = "mainCakeMc.creamClip" + std::to_string(n);
            const std::string s = "l9-layer" + std::to_string(n);
            put(layer, place, 3, s);
            pressHint(23, s + "-cream");
            need(wait([&] { return frame("dragMc") == 84; }), "cream");
            see(s + "-spread-start");
            auto [x, y] = centre(place);
            for (int k = 0; k < 80 && frame("dragMc") == 84; ++k) {
                pointer("move", x + (k % 2) * 8, y);
                stroked(s + "-spreading", k);
            }
            need(fields()["creamCount"] == n + 1, "layer " + std::to_string(n) + " not creamed");
            see(s + "-spread");
        }
        if (at(10)) return;
        need(wait([&] { return frame("knifeMc1") == 3 && pressable("knifeMc1"); }), "knife");
        see("l10-knife-offered");
        need(wait([&] { return pressable("knifeMc1"); }), "the knife went");
        need(tap("knifeMc1"), "knife");
        for (int line : {1, 21}) {
            need(wait([&] { return frame("dragMc") == 85 && frame("lineMc") == line; }), "cut");
            const std::string s = "l10-cut" + std::to_string(line);
            see(s + "-line");
            auto [sx, sy] = centre("lineMc.arrowhit1");
            auto [ex, ey] = centre("lineMc.arrowhit4");
            pointer("down", sx, sy);
            for (int k = 0; k <= 8; ++k) {
                pointer("move", sx + (ex - sx) * k / 8, sy + (ey - sy) * k / 8);
                stroked(s + "-cutting", k);
            }
            pointer("move", ex, ey + 2);
            pointer("up", ex, ey + 2);
            see(s);
        }
        need(wait([&] { return frame("dragMc") == 86; }), "after the cut");
        see("l10-slice-lift");
        carry("arrowMc1.hitMc1", "l10-slice-held");
        see("l10-slice");
        need(wait([&] { return pressable("pannelClip1.nextBut1"); }, 4000), "no next button after cutting");
        see("l10-panel");
        need(tap("pannelClip1.nextBut1"), "next button");
        see("l10-leaving");
        next("selectPage");
    }

    // Stage 3: the first `count` decorations of the panel onto the cake (moments `deco-ready`,
    // `deco-set2-open` once its panel button is pressed, `deco-set2` once it is on the cake).
    void decorate(int count) {
        next("decoPage", "deco-entry");
        auto ready = [&] { return pressable("clickObj5") && pressable("panneldecoMc.decoslideMc.decoMc1"); };
        need(wait(ready, 3000), "no decorating panel");
        see("deco-ready");
        need(wait(ready, 3000), "the decorating panel went");
        take("panneldecoMc.decoslideMc.decoMc1", "bgMc.mainCake", "deco-set1");
        for (int s = 2; s <= count; ++s) {
            const std::string set = "deco-set" + std::to_string(s);
            need(tap("clickObj" + std::to_string(s)), "panel button " + std::to_string(s));
            see(set + "-open");
            need(
                wait([&] { return frame("panneldecoMc") == s && pressable("panneldecoMc.decoMc" + std::to_string(s)); },
                     2000),
                "panel " + std::to_string(s));
            take("panneldecoMc.decoMc" + std::to_string(s), "bgMc.mainCake", set);
        }
    }

private:
    // A stroke's move `k` (from 0) is made: the moment with its move.
    void stroked(const std::string& moment, int k) {
        if (m_moments.stroke) m_moments.stroke(*this, moment, k);
    }

    Cmd m_cmd;
    Wait m_wait;
    Fail m_fail;
    Moments m_moments;
};

} // namespace dulcora::test::recipe3
