#pragma once
// Two gestures a screen's stage handlers feed with the pointer.
//
// SwipeGesture: a stroke over invisible checkpoints in their order, after a press. Its state
// is the module's own plain fields (so the driver and the tests read them): whether a press
// armed it and how many checkpoints it has passed, stored the way the module keeps them
// (`Store`). What differs between modules is a rule (`Rules`):
//   - one checkpoint a move, or several in one move (each clip once a move: a stroke over
//     "start, end, end again" needs one more move over the end);
//   - a press starts a new stroke, or only arms it (what was passed stays);
//   - a release loses the whole stroke, only the checkpoints passed, or nothing (the flags
//     stay until the cut).
// The checkpoints are named by paths, or looked up at each move (the pack being cut now).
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
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Stage.hpp"

namespace dulcora {

class ModuleBase;

class SwipeGesture {
public:
    enum class OnRelease { LosesAll, LosesCheckpoints, KeepsAll };
    struct Rules {
        bool severalPerMove = false;
        bool pressRestarts = true; // false: a press only arms, the checkpoints passed stay
        OnRelease release = OnRelease::LosesAll;
    };
    // Where the stroke's state lives: the module's fields, read and written through these.
    // The fields must outlive the gesture, as a module's fields do.
    struct Store {
        std::function<bool()> armed;
        std::function<void(bool)> setArmed;
        std::function<int()> passed;
        std::function<void(int)> setPassed;
        // One number: 0 none, 1 armed, k + 1 armed and past checkpoint k.
        static Store progress(double& field);
        // An armed flag and one flag per checkpoint but the last (1 once it is passed).
        static Store flags(double& armed, const std::vector<double*>& passed);
        // An armed flag and the number of checkpoints passed.
        static Store count(bool& armed, int& passed);
    };
    using Lookup = std::function<std::vector<ClipPtr>()>;

    // Checkpoints by path, the state as one progress field, the first rules.
    SwipeGesture(ModuleBase& module, const std::vector<std::string>& checkpoints, double& progress);
    // `checkpoints` of them, looked up at each move (null or fewer: not passable now).
    SwipeGesture(int checkpoints, Lookup lookup, Store store, Rules rules)
        : m_count(checkpoints), m_lookup(std::move(lookup)), m_store(std::move(store)), m_rules(rules) {}

    [[nodiscard]] bool armed() const { return m_store.armed(); }
    [[nodiscard]] int passed() const { return m_store.passed(); }
    [[nodiscard]] bool done() const { return armed() && passed() >= m_count; }
    // A press (the caller checks what is in hand and done()).
    void press();
    void release();
    // Nothing armed, nothing passed.
    void reset();
    // A move with the hot spot `hot`: passes the next checkpoint(s) it overlaps. True when
    // this move passed the last one.
    bool move(const Clip& hot);

private:
    int m_count;
    Lookup m_lookup;
    Store m_store;
    Rules m_rules;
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
