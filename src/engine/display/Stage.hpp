#pragma once
// The stage is the 800 x 600 canvas and the one loop that drives it. It owns the root clip,
// the clock, timers, tweens, transitions, the sound model and pointer dispatch, and runs each
// tick in a fixed order: input, due timers, load/web completions, frame advance with frame
// actions, tweens and transitions, then (the caller's) rendering. Time only moves when the
// caller says so, which makes the window, the headless driver and the tests run the same code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Clip.hpp"
#include "engine/motion/Transitions.hpp"
#include "engine/motion/Tweens.hpp"
#include "engine/sound/SoundModel.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Timers.hpp"

namespace dulcora {

class Stage {
public:
    static constexpr double kWidth = 800;
    static constexpr double kHeight = 600;

    explicit Stage(SoundBackend* sound = nullptr, std::uint64_t seed = 1);
    ~Stage();

    [[nodiscard]] const ClipPtr& root() const { return m_root; }
    // Makes a detached clip; `owner` is the shell (0) or a module.
    [[nodiscard]] ClipPtr makeClip(OwnerId owner = 0);

    // --- time ------------------------------------------------------------------------
    [[nodiscard]] double now() const { return m_now; }
    [[nodiscard]] double frameRate() const { return m_frameRate; }
    void setFrameRate(double fps);
    // Moves the clock to now()+ms, firing timers and frames in time order.
    void advance(double ms);
    // Hook run between due timers and the frame advance (web and load completions).
    void setCompletionPump(std::function<void()> pump) { m_pump = std::move(pump); }
    [[nodiscard]] std::uint64_t tick() const { return m_tick; }
    void runSafePoint();

    Timers& timers() { return m_timers; }
    Tweens& tweens() { return m_tweens; }
    Transitions& transitions() { return m_transitions; }
    SoundModel& sound() { return m_sound; }
    Random& random() { return m_random; }

    // --- pointer ---------------------------------------------------------------------
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    void pointerMove(double x, double y);
    [[nodiscard]] Point pointer() const { return m_pointer; }
    // The clip a press at (x, y) would report, or null.
    [[nodiscard]] ClipPtr targetAt(double x, double y) const;
    // Stage handlers see every press, release, click and move.
    void on(PointerEventType type, const std::string& key, PointerHandler fn, OwnerId owner = 0);
    void off(PointerEventType type, const std::string& key);
    [[nodiscard]] bool hasListener(PointerEventType type, const std::string& key) const;
    [[nodiscard]] std::size_t listenerCount(OwnerId owner) const;
    // Locks `clip`'s registration point to the pointer until stopDrag.
    void startDrag(const ClipPtr& clip);
    void stopDrag();
    [[nodiscard]] ClipPtr dragged() const { return m_drag.lock(); }
    void setPointerVisible(bool v) { m_pointerVisible = v; }
    [[nodiscard]] bool pointerVisible() const { return m_pointerVisible; }
    // True while the pointer is over a clip in button mode.
    [[nodiscard]] bool handCursor() const;

    // Drops every timer, tween, transition, handler and sound of an owner (a module unloading).
    void discardOwner(OwnerId owner);

    // --- rendering -------------------------------------------------------------------
    void buildRenderList(RenderList& out) const;
    // Items of one clip in its own coordinates (the clip's own pose ignored).
    void buildRenderListOf(const Clip& clip, RenderList& out) const;
    // Something visible changed since the last call (cheap check for redraws).
    [[nodiscard]] bool takeDirty() {
        bool d = m_dirty;
        m_dirty = false;
        return d;
    }
    void markDirty() { m_dirty = true; }

private:
    friend class Clip;
    void stepFrame();
    void childRemoved(Clip& c);
    void advanceTree(const ClipPtr& c);
    void dispatch(PointerEventType type, const ClipPtr& target);
    void updateOver(const ClipPtr& target);
    void collect(const Clip& c, const Affine& m, const ColorTransform& ct, const std::optional<ColorMatrix>& filter,
                 std::optional<Rect> clip, RenderList& out, bool isRootOfRender) const;
    // Stage to output coordinates: identity for the stage, the inverse of the clip's stage
    // matrix while a clip is drawn in its own coordinates (masks are measured on the stage).
    mutable Affine m_view;

    std::shared_ptr<StageLink> m_link = std::make_shared<StageLink>(); // before the first clip
    ClipPtr m_root;
    double m_now = 0;
    double m_frameRate = 30;
    double m_nextFrameAt = 0;
    std::uint64_t m_tick = 0;
    std::function<void()> m_pump;
    std::vector<std::function<void()>> m_safe;

    Timers m_timers;
    Tweens m_tweens;
    Transitions m_transitions;
    SoundModel m_sound;
    Random m_random;

    Point m_pointer{-1, -1};
    ClipWeak m_pressTarget;
    ClipWeak m_overTarget;
    std::vector<ClipWeak> m_overChain;
    std::vector<Listener> m_listeners;
    ClipWeak m_drag;
    bool m_pointerVisible = true;
    bool m_dirty = true;
};

} // namespace dulcora
