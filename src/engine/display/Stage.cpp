/*
 * Drives the clip tree through time, pointer input and drawing. Time moves from one due timer or
 * frame to the next, and a frame plays the timelines before it updates tweens and transitions. A
 * pointer call places any dragged clip first, then finds the clip under the point, settles hover
 * and sends events from that clip up through its parents to the stage's own listeners. Functions
 * waiting in m_safe run once a pass over timers, timelines or handlers is done. Drawing flattens
 * the visible tree into a list, parents before children.
 */
#include "engine/display/Stage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dulcora {

Stage::Stage(SoundBackend* sound, std::uint64_t seed) : m_sound(sound), m_random(seed) {
    m_link->stage = this;
    m_root = makeClip(0);
    m_nextFrameAt = 1000.0 / m_frameRate;
}

// The children go while the link still names this stage, so whatever their removal asks of the
// stage can still reach it. Clearing the link first would cut that off.
Stage::~Stage() {
    // Break the tree top-down so no clip outlives the stage it points at.
    if (m_root) m_root->removeChildren();
    // Clips that code still holds now know the stage is gone.
    m_link->stage = nullptr;
}

ClipPtr Stage::makeClip(OwnerId owner) { return std::make_shared<Clip>(*this, owner); }

void Stage::childRemoved(Clip& c) {
    if (m_drag.lock().get() == &c) m_drag.reset();
    markDirty();
}

// --- time ------------------------------------------------------------------------------

void Stage::setFrameRate(double fps) {
    fps = std::max(0.0, fps);
    // A changed rate starts a full new wait from now: at m_now 1000, a switch to 25 fps puts the
    // next frame at 1040. Setting the same rate again keeps the running deadline, so repeated
    // calls can't hold the frame back. A rate of 0 stops frames while timers go on.
    if (fps > 0 && (m_frameRate <= 0 || fps != m_frameRate)) m_nextFrameAt = m_now + 1000.0 / fps;
    m_frameRate = fps;
}

// Moves the clock by `ms`, stopping at each event on the way. At 25 fps with a frame due at 40 and
// a single timer due at 30, advance(100) from 0 stops at 30 for the timer, at 40 and 80 for
// frames, and ends at 100 because the next frame is at 120. A negative `ms` counts as 0, which
// still runs whatever is already due.
void Stage::advance(double ms) {
    const double start = m_now;
    const double target = m_now + std::max(0.0, ms);
    const double inf = std::numeric_limits<double>::infinity();
    for (;;) {
        double due = m_timers.nextDue();
        // A negative due time means no timer is waiting; infinity then keeps it from winning the
        // min below.
        double timerAt = due < 0 ? inf : due;
        double frameAt = m_frameRate > 0 ? m_nextFrameAt : inf;
        double t = std::min(timerAt, frameAt);
        if (t > target) break;
        // A timer that is already overdue has t behind the clock; the max keeps time from running
        // backwards.
        m_now = std::max(m_now, t);
        // The loop's order: due timers, then completions, then the frame.
        if (timerAt <= m_now) {
            m_timers.runDue(m_now);
            runSafePoint();
        }
        if (m_pump) m_pump();
        if (m_frameRate > 0 && m_nextFrameAt <= m_now) {
            // Counted from the old deadline and not from m_now, so lateness doesn't add up and a
            // long advance plays its frames one by one. The deadline moves before the frame runs,
            // so a rate set inside the frame has the last word on it.
            m_nextFrameAt += 1000.0 / m_frameRate;
            stepFrame();
        }
    }
    if (m_sound.backend()) m_sound.backend()->advance(target - start);
    m_now = target;
    if (m_pump) m_pump();
    runSafePoint();
}

void Stage::stepFrame() {
    // Raised before the walk: advanceTree leaves alone a clip whose m_bornTick equals the current
    // tick, so such a clip holds its frame until the next step.
    ++m_tick;
    advanceTree(m_root);
    runSafePoint();
    double dt = 1.0 / m_frameRate;
    m_tweens.update(dt);
    m_transitions.update(dt);
    runSafePoint();
    m_sound.loadPending(1);
}

void Stage::advanceTree(const ClipPtr& c) {
    if (c->m_bornTick < m_tick) c->advanceFrame();
    if (c->m_children.empty()) return;
    // careful: frame actions can add, remove or move children under our feet
    std::vector<ClipPtr> snap = c->m_children;
    // The copy is taken after the clip's own frame has advanced, so children that frame built are
    // in it. The parent check skips those an earlier sibling's actions have since removed or moved
    // elsewhere.
    for (const auto& ch : snap)
        if (ch->m_parent == c.get()) advanceTree(ch);
}

// Runs queued functions until none are left. Each batch is moved out first, so a function may
// queue more without upsetting the loop, and those run in the next round. One that queues itself
// every time would keep this from returning.
void Stage::runSafePoint() {
    while (!m_safe.empty()) {
        auto fns = std::move(m_safe);
        m_safe.clear();
        for (auto& f : fns) f();
    }
}

// --- pointer ---------------------------------------------------------------------------

ClipPtr Stage::targetAt(double x, double y) const {
    std::vector<Clip*> path;
    path.reserve(32);
    if (!m_root->hitPath({x, y}, {x, y}, std::nullopt, path)) return nullptr;
    // A clip whose children are excluded from hits reports presses on them as itself.
    for (std::size_t i = 1; i < path.size(); ++i)
        if (!path[i]->mouseChildren()) {
            // The outermost such clip wins: for root, panel, button, leaf with the panel's
            // children excluded, the path is cut to root, panel. The search starts at 1, so the
            // root's own flag has no say.
            path.resize(i + 1);
            break;
        }
    // Goes from the innermost clip outwards to the first with a name, so an unnamed drawing
    // reports its nearest named ancestor. Index 0, the root, is never a target; a hit with no
    // named clip counts as the bare stage.
    for (std::size_t i = path.size(); i-- > 1;)
        if (!path[i]->name().empty()) return path[i]->shared_from_this();
    return nullptr;
}

void Stage::on(PointerEventType type, const std::string& key, PointerHandler fn, OwnerId owner) {
    // The first handler under a key stays and the new one is dropped; to replace it, call off
    // first.
    if (hasListener(type, key)) return;
    m_listeners.push_back({type, key, owner, std::make_shared<PointerHandler>(std::move(fn))});
}

void Stage::off(PointerEventType type, const std::string& key) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [&](const Listener& l) { return l.type == type && l.key == key; }),
                      m_listeners.end());
}

bool Stage::hasListener(PointerEventType type, const std::string& key) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](const Listener& l) { return l.type == type && l.key == key; });
}

// Counts the owner's handlers on the stage and on every clip attached to the tree. Clips that code
// holds outside the tree are not counted.
std::size_t Stage::listenerCount(OwnerId owner) const {
    std::size_t n = static_cast<std::size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(), [&](const Listener& l) { return l.owner == owner; }));
    std::vector<const Clip*> stack{m_root.get()};
    while (!stack.empty()) {
        const Clip* c = stack.back();
        stack.pop_back();
        for (const auto& l : c->listeners()) n += l.owner == owner;
        for (const auto& ch : c->children()) stack.push_back(ch.get());
    }
    return n;
}

namespace {
// Compares the handler object, not the key: one removed and registered again under the same key
// during an event is a new object and waits for the next event.
bool stillListening(const std::vector<Listener>& ls, const std::shared_ptr<PointerHandler>& fn) {
    return std::any_of(ls.begin(), ls.end(), [&](const Listener& l) { return l.fn == fn; });
}

// Works from a copy, so handlers may register and remove others as they run. One added meanwhile
// isn't called for this event, and one removed before its turn is skipped. The copied shared_ptr
// also keeps a handler alive while it removes itself. `live` itself must outlast the calls.
void callListeners(const std::vector<Listener>& live, PointerEventType type, const PointerEvent& ev) {
    std::vector<std::shared_ptr<PointerHandler>> snap;
    for (const auto& l : live)
        if (l.type == type) snap.push_back(l.fn);
    for (const auto& fn : snap)
        if (stillListening(live, fn)) (*fn)(ev);
}

// The roll events go to one clip alone, because updateOver sends them separately to each clip
// entered or left.
bool bubbles(PointerEventType t) { return t != PointerEventType::RollOver && t != PointerEventType::RollOut; }
} // namespace

void Stage::dispatch(PointerEventType type, const ClipPtr& target) {
    auto listens = [type](const std::vector<Listener>& ls) {
        return std::any_of(ls.begin(), ls.end(), [type](const Listener& l) { return l.type == type; });
    };
    // Most moves reach no handler at all: nothing to keep alive or call then.
    bool anyone = bubbles(type) && listens(m_listeners);
    for (const Clip* c = target.get(); c && !anyone; c = bubbles(type) ? c->parent() : nullptr)
        anyone = listens(c->m_listeners);
    if (!anyone) {
        runSafePoint();
        return;
    }
    PointerEvent ev{type, target, m_pointer};
    std::vector<ClipPtr> chain;
    // The whole path is fixed and held before the first handler runs, which also keeps each clip's
    // listener list alive for callListeners. With a null target it is empty and only the stage's
    // listeners hear the event.
    for (Clip* c = target.get(); c; c = c->parent()) chain.push_back(c->shared_from_this());
    for (const auto& c : chain) {
        // careful: a handler may detach the clip; the event still finishes its path
        callListeners(c->m_listeners, type, ev);
        if (!bubbles(type)) break;
    }
    if (bubbles(type)) callListeners(m_listeners, type, ev);
    runSafePoint();
}

void Stage::updateOver(const ClipPtr& target) {
    auto old = m_overTarget.lock();
    if (old == target) return;
    // Most scenes have nobody listening for the pointer coming and going: then the pointer
    // passing over a clip only moves the chain along, with no clips kept alive for handlers.
    auto hoverListener = [](const std::vector<Listener>& ls) {
        return std::any_of(ls.begin(), ls.end(), [](const Listener& l) {
            return l.type == PointerEventType::Over || l.type == PointerEventType::Out ||
                   l.type == PointerEventType::RollOver || l.type == PointerEventType::RollOut;
        });
    };
    bool anyone = hoverListener(m_listeners);
    for (const Clip* c = target.get(); c && !anyone; c = c->parent()) anyone = hoverListener(c->m_listeners);
    // Clips being left count too. The remembered chain is what gets RollOut, while Out climbs the
    // old target's present parents, and the two differ if the clip was moved since; hence both
    // walks.
    for (std::size_t i = 0; i < m_overChain.size() && !anyone; ++i)
        if (auto c = m_overChain[i].lock()) anyone = hoverListener(c->m_listeners);
    if (old && !anyone)
        for (const Clip* c = old.get(); c && !anyone; c = c->parent()) anyone = hoverListener(c->m_listeners);
    if (!anyone) {
        m_overTarget = target;
        m_overChain.clear();
        for (Clip* c = target.get(); c && c != m_root.get(); c = c->parent())
            m_overChain.push_back(c->weak_from_this());
        runSafePoint();
        return;
    }
    std::vector<ClipPtr> oldChain, newChain;
    for (auto& w : m_overChain)
        if (auto c = w.lock()) oldChain.push_back(c);
    for (Clip* c = target.get(); c && c != m_root.get(); c = c->parent()) newChain.push_back(c->shared_from_this());
    auto in = [](const std::vector<ClipPtr>& v, const ClipPtr& c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    // Going from a to b inside one panel sends Out to a, RollOut to a, RollOver to b, then Over to
    // b; the panel is in both chains and gets no roll event. Clips are left from the inside out
    // and entered from the outside in.
    if (old) dispatch(PointerEventType::Out, old);
    for (const auto& c : oldChain)
        if (!in(newChain, c)) dispatch(PointerEventType::RollOut, c);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!in(oldChain, *it)) dispatch(PointerEventType::RollOver, *it);
    if (target) dispatch(PointerEventType::Over, target);
    m_overTarget = target;
    m_overChain.clear();
    for (auto& c : newChain) m_overChain.push_back(c);
}

void Stage::pointerDown(double x, double y) {
    // Hover and drag are brought up to this point before the press. The target is then looked up
    // afresh, since those handlers may have changed the tree.
    pointerMove(x, y);
    auto target = targetAt(x, y);
    m_pressTarget = target;
    dispatch(PointerEventType::Down, target);
}

void Stage::pointerUp(double x, double y) {
    pointerMove(x, y);
    auto target = targetAt(x, y);
    auto pressed = m_pressTarget.lock();
    m_pressTarget.reset();
    dispatch(PointerEventType::Up, target);
    // A click needs press and release on the same living clip: pressed on a and released on b, b
    // gets Up and nobody Click. The null check keeps the bare stage from getting one, as two nulls
    // would compare equal.
    if (target && target == pressed) dispatch(PointerEventType::Click, target);
}

void Stage::pointerMove(double x, double y) {
    bool moved = x != m_pointer.x || y != m_pointer.y;
    m_pointer = {x, y};
    if (auto d = m_drag.lock()) {
        // A clip's position is in its parent's coordinates, so the pointer is converted first. The
        // clip's origin lands on the pointer, with no grab offset kept.
        Point l = d->parent() ? d->parent()->stageToLocal(m_pointer) : m_pointer;
        d->setPosition(l.x, l.y);
    }
    auto target = targetAt(x, y);
    // Done even when the pointer stood still, since the scene may have changed beneath it; only
    // Move depends on `moved`.
    updateOver(target);
    if (moved) dispatch(PointerEventType::Move, target);
}

// Puts the clip on the pointer at once, without waiting for a move. A null clip ends the current
// drag.
void Stage::startDrag(const ClipPtr& clip) {
    m_drag = clip;
    if (clip) {
        Point l = clip->parent() ? clip->parent()->stageToLocal(m_pointer) : m_pointer;
        clip->setPosition(l.x, l.y);
    }
}

void Stage::stopDrag() { m_drag.reset(); }

bool Stage::handCursor() const {
    for (const auto& w : m_overChain)
        if (auto c = w.lock(); c && c->buttonMode()) return true;
    return false;
}

void Stage::discardOwner(OwnerId owner) {
    m_timers.discardOwner(owner);
    m_tweens.discardOwner(owner);
    m_transitions.discardOwner(owner);
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(), [&](const Listener& l) { return l.owner == owner; }),
        m_listeners.end());
    m_root->offOwner(owner);
}

// --- rendering -------------------------------------------------------------------------

void Stage::collect(const Clip& c, const Affine& parent, const ColorTransform& parentCt,
                    const std::optional<ColorMatrix>& parentFilter, std::optional<Rect> clip, RenderList& out,
                    bool isRootOfRender) const {
    if (!c.visible() || c.isMask()) return;
    // The clip a render starts from leaves out its own matrix, so it is drawn in its own
    // coordinates.
    Affine m = isRootOfRender ? parent : parent * c.localMatrix();
    ColorTransform own = c.colorTransform();
    own.am *= c.alpha();
    if (c.hasOverlay()) {
        own.am *= c.overlay().alpha;
        own.ra += c.overlay().brighten;
        own.ga += c.overlay().brighten;
        own.ba += c.overlay().brighten;
    }
    ColorTransform ct = parentCt.concat(own);
    // Skips the whole subtree. Both parts are tested because a positive alpha offset can show
    // something even when the multiplier is 0.
    if (ct.am <= 0 && ct.aa <= 0) return;
    std::optional<ColorMatrix> filter = parentFilter;
    if (c.filter()) filter = parentFilter ? std::optional<ColorMatrix>(*parentFilter * *c.filter()) : c.filter();
    if (auto mk = c.mask()) {
        // Masking is by bounding box. m_view takes the box from stage units to those of the list,
        // and nested masks narrow each other; an empty overlap drops the clip with its children.
        Rect r = m_view.mapRect(mk->stageBounds());
        clip = clip ? clip->intersected(r) : r;
        if (clip->empty()) return;
    }
    if (c.drawing() && c.drawing()->sheet) {
        RenderItem it;
        it.drawing = c.drawing();
        it.transform = m;
        it.color = ct;
        it.matrix = filter;
        it.clip = clip;
        it.dissolve = c.dissolve();
        // With no dissolve of its own, a drawing takes the nearest ancestor's. This climbs past
        // the clip the render started from.
        if (!it.dissolve)
            for (const Clip* p = c.parent(); p && !it.dissolve; p = p->parent()) it.dissolve = p->dissolve();
        out.items.push_back(it);
    }
    for (const auto& ch : c.children()) collect(*ch, m, ct, filter, clip, out, false);
}

void Stage::buildRenderList(RenderList& out) const {
    out.clear();
    m_view = Affine{};
    collect(*m_root, Affine{}, ColorTransform{}, std::nullopt, std::nullopt, out, false);
}

void Stage::buildRenderListOf(const Clip& clip, RenderList& out) const {
    out.clear();
    // Mask boxes come in stage units, so this must be set before collect to bring them into the
    // clip's own. The clip's own colour, alpha and filter still apply, those of its ancestors
    // don't, and a hidden clip gives an empty list.
    m_view = clip.stageMatrix().inverted();
    collect(clip, Affine{}, ColorTransform{}, std::nullopt, std::nullopt, out, true);
    m_view = Affine{};
}

} // namespace dulcora
