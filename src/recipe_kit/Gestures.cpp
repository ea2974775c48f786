/*
 * Tracks two pointer gestures: a stroke through ordered checkpoints and a rub that advances a clip
 * frame by frame. A stroke's state lives in the module's fields behind a Store, so press, release
 * and move read and write it only through those functions. A press has to arm the stroke before
 * move counts anything, and move returns true only on the call that passes the last checkpoint.
 */
#include "recipe_kit/Gestures.hpp"

#include <algorithm>

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

SwipeGesture::Store SwipeGesture::Store::progress(double& field) {
    double* f = &field;
    // Arming keeps a value already above 1, so a press that only arms loses no checkpoints, while
    // disarming drops to 0 and wipes them. A field of 3 means armed with two passed; setPassed(0)
    // turns it into 1, still armed.
    return {[f] { return *f >= 1; }, [f](bool on) { *f = on ? std::max(*f, 1.0) : 0; },
            [f] { return *f >= 1 ? static_cast<int>(*f) - 1 : 0; },
            [f](int k) {
                if (*f >= 1) *f = k + 1;
            }};
}

SwipeGesture::Store SwipeGesture::Store::flags(double& armed, const std::vector<double*>& passed) {
    double* a = &armed;
    // Only the unbroken run of 1s from the start counts: flags 1, 0, 1 give 1.
    auto count = [passed] {
        int k = 0;
        while (k < static_cast<int>(passed.size()) && *passed[static_cast<std::size_t>(k)] == 1) ++k;
        return k;
    };
    return {[a] { return *a == 1; }, [a](bool on) { *a = on ? 1 : 0; }, count,
            [passed](int k) {
                for (std::size_t i = 0; i < passed.size(); ++i) *passed[i] = static_cast<int>(i) < k ? 1 : 0;
            }};
}

SwipeGesture::Store SwipeGesture::Store::count(bool& armed, int& passed) {
    bool* a = &armed;
    int* p = &passed;
    return {[a] { return *a; }, [a](bool on) { *a = on; }, [p] { return *p; }, [p](int k) { *p = k; }};
}

SwipeGesture::SwipeGesture(ModuleBase& module, const std::vector<std::string>& checkpoints, double& progress)
    : SwipeGesture(
          static_cast<int>(checkpoints.size()),
          [&module, paths = checkpoints] {
              std::vector<ClipPtr> clips;
              clips.reserve(paths.size());
              for (const auto& p : paths) clips.push_back(module.mc(p));
              return clips;
          },
          Store::progress(progress), Rules{}) {}

void SwipeGesture::press() {
    // Arming comes first, because the progress store ignores setPassed while its field is below 1.
    m_store.setArmed(true);
    if (m_rules.pressRestarts) m_store.setPassed(0);
}

void SwipeGesture::release() {
    switch (m_rules.release) {
    case OnRelease::LosesAll: reset(); break;
    case OnRelease::LosesCheckpoints: m_store.setPassed(0); break;
    case OnRelease::KeepsAll: break;
    }
}

void SwipeGesture::reset() {
    m_store.setPassed(0);
    m_store.setArmed(false);
}

bool SwipeGesture::move(const Clip& hot) {
    if (!armed()) return false;
    int k = passed();
    if (k >= m_count) return false;
    const auto clips = m_lookup();
    std::vector<const Clip*> passedNow;
    while (k < m_count && static_cast<std::size_t>(k) < clips.size()) {
        const Clip* c = clips[static_cast<std::size_t>(k)].get();
        if (!c || !hot.hitTestObject(*c)) break;
        // A clip listed twice in a row passes once per move: for start, end, end, one move over
        // both gives 2 and the third step waits for another move.
        if (std::find(passedNow.begin(), passedNow.end(), c) != passedNow.end()) break;
        passedNow.push_back(c);
        ++k;
        if (!m_rules.severalPerMove) break;
    }
    if (passedNow.empty()) return false;
    m_store.setPassed(k);
    // Judged from the local k, not read back: a flags store with two flags for three checkpoints
    // reports at most 2.
    return k >= m_count;
}

bool RubGesture::move(const Clip& hot) {
    auto target = m_module.mc(m_target);
    if (!target || !hot.hitTestObject(*target)) return false;
    // On a rest frame rubbing has no effect until something else moves the clip on.
    if (std::find(m_rest.begin(), m_rest.end(), target->currentFrame()) != m_rest.end()) return false;
    target->nextFrame();
    return true;
}

} // namespace dulcora
