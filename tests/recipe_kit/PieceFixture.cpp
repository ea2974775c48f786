/*
 * Builds a two-frame main clip around the clips a test places, starts a bare module on it and
 * turns the tweens and transitions that module starts into short texts in `motion`. The
 * constructor fills in the store, runs `setUp` and hands over the watch before the module is
 * started, so motion begun while its art loads is recorded too. Tests then move the cursor and the
 * clock and compare the texts.
 */
#include "PieceFixture.hpp"

#include "../common/RecordingHost.hpp"

namespace dulcora::test {

using nlohmann::json;

namespace {
std::string num(double v) { return shortNumber(v); }
} // namespace

// `box` measures 10 x 10 units, so a size is passed on as a scale: a width of 20 gives 2.
json boxAt(const std::string& name, double x, double y, double w, double h) {
    return place("box", name, key(x, y, w / 10, h / 10), 2);
}

PieceWorld::PieceWorld(json clips, json symbols, const std::function<void(PieceModule&)>& setUp) : stage(&backend) {
    platform.store = &host.memory;
    module = std::make_shared<PieceModule>();
    if (setUp) setUp(*module);
    MotionWatch watch;
    watch.tween = [this](const Clip& c, const std::vector<std::pair<TweenProp, double>>& to, double, Easing) {
        // One tween gives one text per property, and a property other than X is written as y. The
        // left number is the value the clip has when the tween is reported.
        for (const auto& [p, v] : to)
            motion.push_back("tween " + c.name() + (p == TweenProp::X ? " x " : " y ") + num(Tweens::get(c, p)) + "->" +
                             num(v));
    };
    watch.transition = [this](const Clip& c, const TransitionParams& p) {
        const char* kind = p.type == TransitionType::Zoom         ? "zoom"
                           : p.type == TransitionType::PhotoFlash ? "flash"
                           : p.type == TransitionType::Fade       ? "fade"
                                                                  : "other";
        const std::string out = p.dir == TransitionDirection::Out ? " out" : "";
        // The easing is named only when it is not QuintOut: "zoom bub 1" against "zoom bub 0.7
        // elasticOut".
        motion.push_back(std::string(kind) + out + " " + c.name() + " " + num(p.duration) +
                         (p.easing == Easing::QuintOut ? "" : " " + std::string(easingName(p.easing))));
    };
    module->watchMotion(std::move(watch));

    // `cursor` and `main` are set after the test's own symbols, so they replace any of the same
    // name.
    symbols["cursor"] = symbolWith(120, json::array({place("box", "hitMc", key(0, 0), 120)}));
    json cursor = place("cursor", "dragMc", key(0, 0), 2);
    cursor["mouseEnabled"] = false;
    clips.push_back(cursor);
    symbols["main"] = {{"frames", 2},
                       {"labels", {{"screen", 1}, {"other", 2}}},
                       {"actions", {{"1", json::array({{{"do", "stop"}}})}, {"2", json::array({{{"do", "stop"}}})}}},
                       {"layers", json::array({{{"name", "all"}, {"placements", clips}}})}};
    json lib{{"format", 1}, {"root", "main"}, {"symbols", symbols}};
    holder = startModule(stage, *module, host, platform, lib.dump());
}

PieceWorld::~PieceWorld() {
    // This runs before the members are destroyed, so what the stage and the sound hold for the
    // module's owner is given up while the module still exists.
    stage.discardOwner(kModuleOwner);
    stage.sound().unloadOwner(kModuleOwner);
    if (holder) holder->removeFromParent();
}

void PieceWorld::pointTo(Spot p) {
    if (auto d = mc("dragMc")) d->setPosition(p.x, p.y);
}

} // namespace dulcora::test
