/*
 * Runs timed transitions on clips: start measures the clip at rest and records an entry, update
 * advances the entries by dt, and apply folds the live ones into one overlay for the clip. Entries
 * hold their clip weakly, so a transition does not keep it alive. Ending a transition only clears
 * its live flag; the entry stays until the next update erases it, which is why lookups test the
 * flag.
 */
#include "engine/motion/Transitions.hpp"

#include <algorithm>

#include "engine/display/Clip.hpp"

namespace dulcora {

Transitions::Id Transitions::start(OwnerId owner, const std::shared_ptr<Clip>& clip, const TransitionParams& params,
                                   std::function<void()> done) {
    Id id = m_next++;
    // A null clip still uses up an id but gets no entry, so done is never called.
    if (!clip) return id;
    if (params.dir == TransitionDirection::In) clip->setVisible(true);
    // The resting place is measured without the effects already running on the clip (a
    // transition started during a zoom would otherwise see a clip of no size).
    TransitionOverlay running = clip->overlay();
    bool had = clip->hasOverlay();
    clip->setOverlay({}, false);
    Rect rest = clip->stageBounds();
    Point reg = clip->localToStage({0, 0});
    clip->setOverlay(running, had);
    m_entries.push_back({id, owner, clip, params, rest, reg, 0, std::move(done)});
    // Lays the effect on at zero elapsed time, so the clip need not wait for the first update to
    // show it.
    apply(*clip);
    return id;
}

void Transitions::discardOwner(OwnerId owner) {
    for (auto& e : m_entries)
        if (e.owner == owner) {
            e.live = false;
            if (auto c = e.clip.lock()) c->setOverlay({}, false);
        }
}

std::size_t Transitions::count() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.live; }));
}

bool Transitions::runningOn(const Clip* clip) const {
    // An expired entry also locks to null, so a null argument would match it.
    if (!clip) return false;
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [clip](const Entry& e) { return e.live && e.clip.lock().get() == clip; });
}

// Composes every live transition of `clip` at its current progress into the clip's overlay.
void Transitions::apply(Clip& clip) {
    TransitionOverlay acc;
    bool any = false;
    for (const auto& e : m_entries) {
        if (!e.live || e.clip.lock().get() != &clip) continue;
        double t = e.params.duration <= 0 ? 1.0 : std::min(1.0, e.elapsed / e.params.duration);
        TransitionOverlay o = transitionAt(e.params, t, e.rest, 800, 600, e.registration);
        acc = any ? compose(acc, o) : o;
        any = true;
        if (e.params.type == TransitionType::PixelDissolve) {
            auto& d = clip.dissolveMask();
            d.area = e.rest;
        }
    }
    // The offsets are in stage units; the clip moves in its parent's coordinates.
    if (any && clip.parent() && (acc.dx != 0 || acc.dy != 0)) {
        // Only the linear part of the inverse is used, since an offset has no position: under a
        // parent scaled by 2, 100 stage units become 50. A parent with zero determinant gives
        // zeros, so the offset vanishes.
        Affine inv = clip.parent()->stageMatrix().inverted();
        double dx = inv.a * acc.dx + inv.c * acc.dy, dy = inv.b * acc.dx + inv.d * acc.dy;
        acc.dx = dx;
        acc.dy = dy;
    }
    clip.setOverlay(acc, any);
}

void Transitions::update(double dt) {
    std::vector<std::function<void()>> finished;
    std::vector<std::shared_ptr<Clip>> touched;
    std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[i];
        if (!e.live) continue;
        auto clip = e.clip.lock();
        if (!clip) {
            e.live = false;
            continue;
        }
        e.elapsed += dt;
        if (std::find(touched.begin(), touched.end(), clip) == touched.end()) touched.push_back(clip);
        if (e.params.duration <= 0 || e.elapsed >= e.params.duration) {
            // Cleared before apply runs below, so a finished effect is left out; with no others
            // live, the overlay is switched off.
            e.live = false;
            if (e.params.dir == TransitionDirection::Out) clip->setVisible(false);
            if (e.done) finished.push_back(std::move(e.done));
        }
    }
    for (auto& c : touched) apply(*c);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.live; }),
                    m_entries.end());
    // Run last because a callback may call start, which can reallocate m_entries.
    for (auto& f : finished) f();
}

} // namespace dulcora
