// Recipe 3's screens reached as a child who follows the hints reaches them: title, the select
// hub, shopping, each of the nine cooking steps, decorating and the finished cake.
#include "Routes.hpp"

namespace dulcora::reliability {

using nlohmann::json;

namespace {

// A false condition becomes an ExerciseFault, so a route ends at the first thing that goes wrong
// and the message says which.
void need(bool ok, const std::string& what) {
    if (!ok) throw ExerciseFault(what);
}

// Holds nothing but a reference to the session, so the routes below can make a new one at each
// stage without losing any progress.
class Play {
public:
    explicit Play(Session& s) : m_s(s) {}

    bool wait(const std::function<bool()>& done, double maxMs = 10000) { return m_s.waitFor(done, maxMs, 100); }
    json q(const std::string& p) { return m_s.query("@module." + p); }
    int frame(const std::string& p) { return q(p).value("frame", 0); }
    std::string label() { return m_s.moduleLabel(); }
    json fields() { return m_s.moduleFields(); }
    bool pressable(const std::string& p) { return m_s.pressable("@module." + p); }
    bool tap(const std::string& p) { return m_s.cmd({{"cmd", "tap"}, {"path", "@module." + p}})["ok"] == true; }
    bool drag(const std::string& a, const std::string& b) {
        return m_s.cmd({{"cmd", "drag"}, {"from", "@module." + a}, {"to", "@module." + b}, {"steps", 6}})["ok"] == true;
    }
    void pointer(const char* type, double x, double y) {
        m_s.must({{"cmd", "pointer"}, {"type", type}, {"x", x}, {"y", y}});
    }
    std::pair<double, double> centre(const std::string& p) {
        auto b = q(p)["bounds"];
        return {b["x"].get<double>() + b["w"].get<double>() / 2, b["y"].get<double>() + b["h"].get<double>() / 2};
    }
    // The place to press is asked of the driver and not worked out from the bounds, unlike the
    // release below, which aims at the centre.
    void pressOn(const std::string& p) {
        auto pt = m_s.must({{"cmd", "point"}, {"path", "@module." + p}});
        pointer("down", pt["x"], pt["y"]);
    }
    // Sends no press of its own: something must already be held, either from pressOn or because
    // the game itself has put it on the pointer. The move comes first so that the release happens
    // with the pointer already over the target.
    void releaseOver(const std::string& p) {
        auto [x, y] = centre(p);
        pointer("move", x, y);
        pointer("up", x, y);
    }
    // Waiting for the frame as well as for pressable keeps the drag from starting before the piece
    // is on offer. Most pieces are offered on frame 4; the cake layers pass 3.
    void put(const std::string& p, const std::string& target, int offeredFrame = 4) {
        need(wait([&] { return frame(p) == offeredFrame && pressable(p); }), p + " is never offered");
        need(drag(p, target), "cannot drag " + p);
    }
    void pressHint(int hintFrame) {
        // One clip serves for many hints, and its frame tells them apart, so a script with the
        // wrong frame number fails here and does not press some other hint.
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

private:
    Session& m_s;
};

void title(Session& s) {
    openRecipe(s, "mv3", "startPage");
    Play(s).next("startPage");
}

void hub(Session& s) {
    title(s);
    Play p(s);
    need(p.wait([&] { return p.pressable("playBut"); }, 3000), "no play button");
    need(p.tap("playBut"), "play button");
    need(p.wait([&] { return p.label() == "selectPage"; }, 5000), "no select hub");
}

void shopping(Play& p) {
    p.next("level1");
    for (int i = 1; i <= 9; ++i) {
        const std::string food = "purchaseBg.foodMc_" + std::to_string(i);
        // The count must have reached i - 1, so the second food waits until the first has been
        // counted (1) and the ninth until eight have. Without this a drag could start while the
        // last purchase is still being handled.
        need(p.wait([&] { return p.fields()["purchaseCount"] == i - 1 && p.frame(food) == 3; }), food);
        // A food that is on the right frame but cannot be pressed is taken to be off the visible
        // shelf: one press of the arrow must bring it up within 2 s.
        if (!p.pressable(food)) {
            need(p.tap("bgArrow"), "shelf arrow");
            need(p.wait([&] { return p.pressable(food); }, 2000), food);
        }
        need(p.drag(food, "tralleyMc"), food);
    }
    need(p.wait([&] { return p.pressable("pannelClip1.nextBut2"); }, 4000), "no next button after shopping");
    need(p.tap("pannelClip1.nextBut2"), "next button");
}

// Steps 2 to 10 (levels 2 to 10), each one played through before the next; stops on arrival
// at level `until`.
void cookUntil(Play& p, int until) {
    // Waits for the level to show, then tells whether to stop there. With until = 4, levels 2 and
    // 3 are played and the function returns as level 4 opens. With 11 no test is true and the
    // whole stage is played.
    auto at = [&](int level) {
        p.next("level" + std::to_string(level));
        return level >= until;
    };
    if (at(2)) return;
    for (int i = 1; i <= 4; ++i) p.put("itemMc" + std::to_string(i), "mainItem1");
    p.pressHint(27);
    p.pressHint(27);
    if (at(3)) return;
    for (int e = 0; e < 3; ++e) {
        // The same foodMc1 is dragged three times, so each round waits until it takes the mouse
        // again.
        need(p.wait([&] { return p.q("foodMc1")["mouseEnabled"] == true && p.pressable("foodMc1"); }), "egg");
        need(p.drag("foodMc1", "mainItem2"), "egg");
    }
    for (int i = 2; i <= 4; ++i) p.put("foodMc" + std::to_string(i), "mainItem2");
    if (at(4)) return;
    for (int i = 1; i <= 3; ++i) p.put("itemMc" + std::to_string(i), "mainItem3");
    p.pressHint(28);
    p.pressHint(28);
    if (at(5)) return;
    p.put("spoonMc", "bowlMc1");
    // The spoon needs two moves: the drag to the first bowl, then, once dragMc shows frame 46, a
    // release over the second. Releasing earlier would come before the game has changed what is
    // carried.
    need(p.wait([&] { return p.frame("dragMc") == 46; }), "spoon");
    p.releaseOver("bowlMc2");
    if (at(6)) return;
    for (int n = 1; n <= 7; ++n) p.put("paintMc" + std::to_string(n), "bowlMc");
    if (at(7)) return;
    for (int n = 1; n <= 7; ++n) p.put("colorCake" + std::to_string(n), "panMc");
    if (at(8)) return;
    for (int n = 1; n <= 7; ++n) {
        // The first cake opens with the hint on frame 12, the other six with the one on frame 20.
        p.pressHint(n == 1 ? 12 : 20);
        const std::string pan = "cakePan" + std::to_string(n);
        need(p.wait([&] { return p.frame("arrowMc1") == 13 && p.pressable(pan); }), pan);
        p.pressOn(pan);
        // Here the hint's hit area is the place to drop the pan, not a button to tap.
        p.releaseOver("arrowMc1.hitMc1");
        p.pressHint(15);
        p.pressHint(21);
        need(p.wait([&] { return p.frame("arrowMc1") == 19 && p.pressable("ovenMc.panbake"); }), "oven");
        p.pressOn("ovenMc.panbake");
        // The null test has to come first in effect: releaseOver takes the centre of these bounds,
        // and null bounds would make it throw.
        need(p.wait([&] { return !p.q("bakeMc")["bounds"].is_null() && p.q("bakeMc")["visible"] == true; }, 2000),
             "bake");
        p.releaseOver("bakeMc");
    }
    if (at(9)) return;
    for (int n = 1; n <= 7; ++n) {
        const std::string layer = "cake_" + std::to_string(n), place = "mainCakeMc.creamClip" + std::to_string(n);
        p.put(layer, place, 3);
        p.pressHint(23);
        need(p.wait([&] { return p.frame("dragMc") == 84; }), "cream");
        auto [x, y] = p.centre(place);
        // Rubs the cream on by moving between x and x + 8 until dragMc leaves frame 84. Eighty
        // moves are the limit, so a cream that never finishes cannot loop for ever; the next wait
        // is left to notice it.
        for (int k = 0; k < 80 && p.frame("dragMc") == 84; ++k) p.pointer("move", x + (k % 2) * 8, y);
    }
    if (at(10)) return;
    need(p.wait([&] { return p.frame("knifeMc1") == 3 && p.pressable("knifeMc1"); }), "knife");
    need(p.tap("knifeMc1"), "knife");
    // Two cuts, told apart by the frame of lineMc: 1 for the first, 21 for the second.
    for (int line : {1, 21}) {
        need(p.wait([&] { return p.frame("dragMc") == 85 && p.frame("lineMc") == line; }), "cut");
        auto [sx, sy] = p.centre("lineMc.arrowhit1");
        auto [ex, ey] = p.centre("lineMc.arrowhit4");
        p.pointer("down", sx, sy);
        // Nine moves divide the line into eighths, ends included: from x 100 to 180 they fall on
        // 100, 110 and so on to 180. A single jump would skip the points between. The last move
        // and the release lie 2 below the end.
        for (int k = 0; k <= 8; ++k) p.pointer("move", sx + (ex - sx) * k / 8, sy + (ey - sy) * k / 8);
        p.pointer("move", ex, ey + 2);
        p.pointer("up", ex, ey + 2);
    }
    need(p.wait([&] { return p.frame("dragMc") == 86; }), "after the cut");
    // No press comes before this, as dragMc on frame 86 shows that something is still carried
    // after the cut.
    p.releaseOver("arrowMc1.hitMc1");
    need(p.wait([&] { return p.pressable("pannelClip1.nextBut1"); }, 4000), "no next button after cutting");
    need(p.tap("pannelClip1.nextBut1"), "next button");
    p.next("selectPage");
}

// The hub, stage 1 done, into stage 2 up to `level` (11: all of stage 2, back on the hub).
void toLevel(Session& s, int level) {
    hub(s);
    Play p(s);
    p.hubStage(1);
    // Level 1 is the shopping itself, so the route ends on arrival, before anything is bought.
    if (level == 1) return p.next("level1");
    shopping(p);
    p.hubStage(2);
    cookUntil(p, level);
}

void decorating(Session& s) {
    // 11 is above the last level, so nothing stops the cooking early and the hub is showing when
    // this returns.
    toLevel(s, 11);
    Play p(s);
    p.hubStage(3);
    p.next("decoPage");
}

void finished(Session& s) {
    decorating(s);
    Play p(s);
    need(p.wait([&] { return p.pressable("clickObj5") && p.pressable("panneldecoMc.decoslideMc.decoMc1"); }, 3000),
         "no decorating panel");
    need(p.drag("panneldecoMc.decoslideMc.decoMc1", "bgMc.mainCake"), "decoration");
    need(p.tap("finishBut"), "finish button");
    p.next("finalPage");
}

} // namespace

RouteGroup recipe3Routes() {
    RouteGroup g{"recipe3", {}};
    g.routes.push_back({"title", title});
    g.routes.push_back({"hub", hub});
    // Levels 1 to 10 become step1of11 to step10of11, the first being the shop. The level is copied
    // into the lambda because the route runs after the loop has ended.
    for (int level = 1; level <= 10; ++level)
        g.routes.push_back({"step" + std::to_string(level) + "of11", [level](Session& s) { toLevel(s, level); }});
    g.routes.push_back({"decorating", decorating});
    g.routes.push_back({"final", finished});
    return g;
}

} // namespace dulcora::reliability
