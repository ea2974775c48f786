#pragma once
// Tweens move numeric properties of a clip to targets over seconds of stage time. They are
// stepped by the stage's frames, so they halt with the frame rate at 0 like everything else.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/motion/Easing.hpp"

namespace dulcora {

class Clip;
using OwnerId = int;

enum class TweenProp { X, Y, ScaleX, ScaleY, Rotation, Alpha };

struct TweenTrack {
    TweenProp prop;
    double from;
    double to;
};

class Tweens {
public:
    using Id = std::uint64_t;
    // Starts a tween of the given tracks; `done` runs once when it completes.
    Id start(OwnerId owner, const std::shared_ptr<Clip>& clip, std::vector<TweenTrack> tracks, double seconds,
             Easing easing, std::function<void()> done = {});
    // From the clip's current values to `targets`.
    Id to(OwnerId owner, const std::shared_ptr<Clip>& clip, const std::vector<std::pair<TweenProp, double>>& targets,
          double seconds, Easing easing, std::function<void()> done = {});
    void stop(Id id);
    // Stops every tween running on `clip`.
    void stopOn(const Clip* clip);
    void discardOwner(OwnerId owner);
    [[nodiscard]] bool running(Id id) const;
    [[nodiscard]] std::size_t count() const;
    // Moves every tween on by dt seconds; completions run after all values are written.
    void update(double dt);

    static double get(const Clip& c, TweenProp p);
    static void set(Clip& c, TweenProp p, double v);

private:
    struct Entry {
        Id id;
        OwnerId owner;
        std::weak_ptr<Clip> clip;
        std::vector<TweenTrack> tracks;
        double duration;
        double elapsed = 0;
        Easing easing;
        std::function<void()> done;
        bool live = true;
    };
    std::vector<Entry> m_entries;
    Id m_next = 1;
};

} // namespace dulcora
