/*
 * Steps clip properties from one value to another over time. Both start and to record an entry,
 * and update writes the interpolated values straight into the clip, so they remain when the tween
 * ends. Stopping or discarding only clears the live flag: the clip keeps its last written values,
 * done is not called, and the next update erases the entry.
 */
#include "engine/motion/Tweens.hpp"

#include <algorithm>

#include "engine/display/Clip.hpp"

namespace dulcora {

double Tweens::get(const Clip& c, TweenProp p) {
    switch (p) {
    case TweenProp::X: return c.x();
    case TweenProp::Y: return c.y();
    case TweenProp::ScaleX: return c.scaleX();
    case TweenProp::ScaleY: return c.scaleY();
    case TweenProp::Rotation: return c.rotation();
    case TweenProp::Alpha: return c.alpha();
    }
    return 0;
}

void Tweens::set(Clip& c, TweenProp p, double v) {
    switch (p) {
    case TweenProp::X: c.setX(v); break;
    case TweenProp::Y: c.setY(v); break;
    case TweenProp::ScaleX: c.setScaleX(v); break;
    case TweenProp::ScaleY: c.setScaleY(v); break;
    case TweenProp::Rotation: c.setRotation(v); break;
    case TweenProp::Alpha: c.setAlpha(v); break;
    }
}

Tweens::Id Tweens::start(OwnerId owner, const std::shared_ptr<Clip>& clip, std::vector<TweenTrack> tracks,
                         double seconds, Easing easing, std::function<void()> done) {
    Id id = m_next++;
    // The from values are written at once, before any time passes. A null clip still gets an
    // entry, which the next update drops without calling done.
    if (clip)
        for (const auto& t : tracks) set(*clip, t.prop, t.from);
    // Negative durations become 0, and such a tween completes on the next update.
    m_entries.push_back({id, owner, clip, std::move(tracks), std::max(0.0, seconds), 0, easing, std::move(done)});
    return id;
}

Tweens::Id Tweens::to(OwnerId owner, const std::shared_ptr<Clip>& clip,
                      const std::vector<std::pair<TweenProp, double>>& targets, double seconds, Easing easing,
                      std::function<void()> done) {
    std::vector<TweenTrack> tracks;
    tracks.reserve(targets.size());
    // The start value is read now, so later changes to the property do not move the tween's
    // starting point.
    for (auto [p, v] : targets) tracks.push_back({p, clip ? get(*clip, p) : 0, v});
    return start(owner, clip, std::move(tracks), seconds, easing, std::move(done));
}

void Tweens::stop(Id id) {
    for (auto& e : m_entries)
        if (e.id == id) e.live = false;
}

void Tweens::stopOn(const Clip* clip) {
    if (!clip) return; // a gone clip's entries also read as null; they are not "on" anything
    for (auto& e : m_entries)
        if (e.clip.lock().get() == clip) e.live = false;
}

void Tweens::discardOwner(OwnerId owner) {
    for (auto& e : m_entries)
        if (e.owner == owner) e.live = false;
}

bool Tweens::running(Id id) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id && e.live; });
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.live; }));
}

void Tweens::update(double dt) {
    std::vector<std::function<void()>> finished;
    std::size_t n = m_entries.size(); // tweens started by a completion wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[i];
        if (!e.live) continue;
        auto clip = e.clip.lock();
        if (!clip) {
            e.live = false;
            continue;
        }
        e.elapsed += dt;
        double t = e.duration <= 0 ? 1.0 : std::min(1.0, e.elapsed / e.duration);
        double k = ease(e.easing, t);
        // With from 10, to 30 and k 0.25 this writes 15. Entries run in start order, so when two
        // tweens drive the same property the later one wins.
        for (const auto& tr : e.tracks) set(*clip, tr.prop, tr.from + (tr.to - tr.from) * k);
        // Tested on t rather than k, because an easing curve may reach or pass 1 before the time
        // is up.
        if (t >= 1.0) {
            e.live = false;
            if (e.done) finished.push_back(std::move(e.done));
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.live; }),
                    m_entries.end());
    // These were moved out of their entries, so they survive the erase, and a callback may start
    // or stop tweens freely now that the loop is over.
    for (auto& f : finished) f();
}

} // namespace dulcora
