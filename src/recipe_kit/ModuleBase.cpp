/*
 * Connects a recipe module to its art, stage and host. Operations and sound players are registered
 * by name, and the art calls them back through callOperation and playSoundPlayer; checkArt
 * compares the clips listed by needClips with the library. start() stores the stage, owner, host
 * and library that the timer, tween, transition and stage-handler helpers use, so those helpers
 * work only after it has set them. The helpers pass the module's owner along with whatever they
 * start.
 */
#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

// Hands out names only, not the functions; what is registered after this call is not in the
// result.
LibraryRegistry ModuleBase::registry() const {
    LibraryRegistry r;
    for (const auto& [name, fn] : m_ops) r.operations.insert(name);
    for (const auto& [name, fn] : m_players) r.soundPlayers.insert(name);
    return r;
}

// Registering a name again replaces its earlier function.
void ModuleBase::addOp(const std::string& name, std::function<void(Clip&)> fn) { m_ops[name] = std::move(fn); }

void ModuleBase::addSoundPlayer(const std::string& name, std::function<void()> fn) { m_players[name] = std::move(fn); }

void ModuleBase::needClips(const std::string& label, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) m_needed.emplace_back(label, path);
}

namespace {

// The placement called `name` in `symbol`: on `frame`, spanning every frame (0), or on any
// frame (-1).
const Placement* placementNamed(const Symbol& symbol, const std::string& name, int frame) {
    for (const Placement& p : symbol.placements) {
        if (p.name != name) continue;
        // For frame 0 the placement must cover the whole timeline: in a symbol of 240 frames, 1 to
        // 240 matches and 1 to 239 does not. A placement that fails the test is passed over, since
        // a later one may carry the same name.
        if (frame < 0 || (frame == 0 ? p.from == 1 && p.to == symbol.frames : p.spans(frame))) return &p;
    }
    return nullptr;
}

} // namespace

// Returns an empty string when every needed clip is found, otherwise a message about the first
// problem met. It reads only the library and the needed list, so it can run before start().
std::string ModuleBase::checkArt(const Library& library) const {
    const Symbol* main = library.symbol(library.rootName());
    if (!main) return "the library has no main clip '" + library.rootName() + "'";
    for (const auto& [label, path] : m_needed) {
        // Stays 0 for an empty label, which placementNamed takes as every frame.
        int frame = 0;
        if (!label.empty()) {
            const auto f = main->frameOfLabel(label);
            if (!f) return "the main clip has no frame labelled '" + label + "'";
            frame = *f;
        }
        const std::string where = label.empty() ? "on every frame of the main clip" : "on its frame '" + label + "'";
        const Symbol* in = main;
        std::size_t start = 0;
        for (bool first = true;; first = false) {
            const std::size_t dot = path.find('.', start);
            const std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            // Only the first name is tied to the label's frame; deeper names may sit on any frame
            // of their symbol. For "cakeMc.c1", cakeMc is sought on the main clip's frame, then c1
            // anywhere inside cakeMc's symbol. A placement without a symbol leaves `in` null, so a
            // further name counts as missing.
            const Placement* p = in ? placementNamed(*in, name, first ? frame : -1) : nullptr;
            if (!p) return "the clip '" + path + "' that the screen needs is missing " + where;
            if (dot == std::string::npos) break;
            in = p->symbol;
            start = dot + 1;
        }
    }
    return {};
}

void ModuleBase::callOperation(const std::string& op, Clip& caller) {
    auto it = m_ops.find(op);
    // An unknown name is ignored, and play() treats unknown players the same way.
    if (it == m_ops.end()) return;
    auto fn = it->second; // the operation may replace itself
    fn(caller);
}

void ModuleBase::playSoundPlayer(const std::string& player, Clip&) { play(player); }

void ModuleBase::call(const std::string& op) {
    // Does nothing until start() has set the main clip, which is passed as the caller.
    if (m_main) callOperation(op, *m_main);
}

void ModuleBase::play(const std::string& player) {
    auto it = m_players.find(player);
    if (it != m_players.end()) it->second();
}

void ModuleBase::start(ModuleContext& ctx, const ClipPtr& holder) {
    m_stage = &ctx.stage;
    m_owner = ctx.owner;
    m_host = &ctx.host;
    m_platform = &ctx.platform;
    m_library = ctx.library;
    // Runs with the stage, host and library in place but before the main clip is built, so call()
    // from here has no main clip to run on at first start.
    started();
    // The module must already be held by a shared_ptr, which this call needs.
    std::shared_ptr<ActionHost> self = shared_from_this();
    m_main = m_library->instantiate(*m_stage, m_library->rootName(), m_owner, self, [&](Clip& main) {
        // Set inside the callback, before instantiate returns, so call() and currentLabel()
        // already see the main clip while the parts attach. The clip joins the holder first, so
        // each part attaches to a clip that is already in place.
        m_main = main.shared_from_this();
        main.setPosition(0, 0);
        holder->addChild(m_main);
        for (auto& p : m_parts) p->attach(main);
    });
}

std::string ModuleBase::currentLabel() const { return m_main ? m_main->currentLabel().value_or("") : ""; }

nlohmann::json ModuleBase::fields() const {
    nlohmann::json out = nlohmann::json::object();
    ownFields(out);
    // The parts write into the same object after the module's own fields, in the order they are
    // held.
    for (const auto& p : m_parts) p->fields(out);
    return out;
}

void ModuleBase::setTimeout(double ms, std::function<void()> fn) {
    m_stage->timers().setTimeout(m_owner, m_stage->now(), ms, std::move(fn));
}

Timers::Id ModuleBase::setInterval(double ms, std::function<void()> fn) {
    return m_stage->timers().setInterval(m_owner, m_stage->now(), ms, std::move(fn));
}

Tweens::Id ModuleBase::tweenTo(const ClipPtr& c, const std::vector<std::pair<TweenProp, double>>& to, double seconds,
                               Easing e, std::function<void()> done) {
    // The watcher hears of the tween before it starts, and only for a real clip; the request goes
    // on to the stage either way.
    if (m_watch.tween && c) m_watch.tween(*c, to, seconds, e);
    return m_stage->tweens().to(m_owner, c, to, seconds, e, std::move(done));
}

void ModuleBase::transition(const ClipPtr& c, TransitionParams p, std::function<void()> done) {
    if (m_watch.transition && c) m_watch.transition(*c, p);
    m_stage->transitions().start(m_owner, c, p, std::move(done));
}

void ModuleBase::dissolveOut(const ClipPtr& c, double seconds, int cells, Easing e) {
    TransitionParams p{TransitionType::PixelDissolve, TransitionDirection::Out, seconds, e};
    p.xSections = cells;
    p.ySections = cells;
    // Scaled by the largest 32-bit value, so a draw from 0 to 1 fits the seed. Taking it from the
    // stage's random source ties the dissolve pattern to that source's sequence.
    p.seed = static_cast<std::uint32_t>(m_stage->random().next() * 4294967295.0);
    transition(c, p);
}

void ModuleBase::zoomIn(const ClipPtr& c, double seconds, Easing e) {
    transition(c, {TransitionType::Zoom, TransitionDirection::In, seconds, e});
}

void ModuleBase::flashIn(const ClipPtr& c, double seconds) {
    transition(c, {TransitionType::PhotoFlash, TransitionDirection::In, seconds, Easing::QuintOut});
}

void ModuleBase::stageOn(PointerEventType t, const std::string& key, PointerHandler fn) {
    // The module id keeps equal keys of different modules apart: key "move" in module "cake"
    // becomes "cake:move". stageOff builds the same string, so it needs the same key and event
    // type.
    m_stage->on(t, m_id + ":" + key, std::move(fn), m_owner);
}

void ModuleBase::stageOff(PointerEventType t, const std::string& key) { m_stage->off(t, m_id + ":" + key); }

void ModuleBase::openExitOn(const ClipPtr& clip) {
    if (!clip || !m_host) return;
    HostInterface* host = m_host; // the shell outlives every module it hosts
    clip->on(
        PointerEventType::Down, "openExit", [host](const PointerEvent&) { host->openExit(); }, m_owner);
}

} // namespace dulcora
