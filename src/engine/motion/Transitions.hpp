#pragma once
// Screen transitions on clips (dissolve, zoom, fly, photo flash, fade). Several may run on
// one clip at once; their effects compose into the clip's overlay, which sits on top of the
// clip's own pose without changing it, so the clip always ends at its resting pose.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/motion/TransitionMath.hpp"

namespace dulcora {

class Clip;
using OwnerId = int;

class Transitions {
public:
    using Id = std::uint64_t;
    Id start(OwnerId owner, const std::shared_ptr<Clip>& clip, const TransitionParams& params,
             std::function<void()> done = {});
    void discardOwner(OwnerId owner);
    [[nodiscard]] std::size_t count() const;
    [[nodiscard]] bool runningOn(const Clip* clip) const;
    void update(double dt);

private:
    struct Entry {
        Id id;
        OwnerId owner;
        std::weak_ptr<Clip> clip;
        TransitionParams params;
        Rect rest;
        Point registration; // the clip's origin on the stage at rest
        double elapsed = 0;
        std::function<void()> done;
        bool live = true;
    };
    void apply(Clip& clip);
    std::vector<Entry> m_entries;
    Id m_next = 1;
};

} // namespace dulcora
