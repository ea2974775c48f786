#pragma once
// Two gestures a screen's stage handlers feed with the pointer.
//
// SwipeGesture: a stroke over invisible checkpoints (`lineMc.h01`, `h02`, `h03`) in their
// order, within one press. Its progress is a plain field of the module (0: none, 1: pressed,
// k + 1: past checkpoint k, checkpoints + 1: done), so the driver and the tests read it; one
// move passes at most one checkpoint.
//
//     SwipeGesture m_swipe{m, {"lineMc.h01", "lineMc.h02", "lineMc.h03"}, m.starthit1};
//     down: if (!m_swipe.done() && swipeTool()) m_swipe.press();
//     up:   if (!m_swipe.done() && swipeTool()) m_swipe.release();
//     move: if (!m_swipe.done() && swipeTool() && m_swipe.move(*hitMc)) swipeDone();
//
// RubGesture: rubbing a clip on, one frame per pointer move while the hot spot is over it,
// resting on its rest frames (where one coat is done and the art takes over).
//
//     RubGesture m_rub{m, "plateMc01", {100, 240}};
//     move: if (tool() == kToolCream) m_rub.move(*hitMc);
#include <string>
#include <vector>

namespace dulcora {

class Clip;
class ModuleBase;

class SwipeGesture {
public:
    // `progress` is the module's field; it must outlive the gesture, as a module field does.
    SwipeGesture(ModuleBase& module, std::vector<std::string> checkpoints, double& progress)
        : m_module(module), m_checkpoints(std::move(checkpoints)), m_progress(progress) {}

    [[nodiscard]] bool done() const { return m_progress == doneValue(); }
    // A press starts a stroke (from any state: the caller checks done()).
    void press() { m_progress = 1; }
    // A release (or a new request) loses the stroke so far.
    void release() { m_progress = 0; }
    void reset() { m_progress = 0; }
    // A move with the hot spot `hot`: passes the next checkpoint if `hot` overlaps it. True
    // when this move passed the last one.
    bool move(const Clip& hot);

private:
    [[nodiscard]] double doneValue() const { return static_cast<double>(m_checkpoints.size()) + 1; }
    ModuleBase& m_module;
    std::vector<std::string> m_checkpoints;
    double& m_progress;
};

class RubGesture {
public:
    RubGesture(ModuleBase& module, std::string target, std::vector<int> restFrames)
        : m_module(module), m_target(std::move(target)), m_rest(std::move(restFrames)) {}
    // One frame on while `hot` overlaps the target and the target is not on a rest frame.
    // True when it moved on.
    bool move(const Clip& hot);

private:
    ModuleBase& m_module;
    std::string m_target;
    std::vector<int> m_rest;
};

} // namespace dulcora
