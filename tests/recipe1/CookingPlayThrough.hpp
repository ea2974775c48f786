#pragma once
// The cooking level of recipe 1 as a player who follows the guide plays it: for each step,
// the guide frame it waits for and what the player then does. Shared by the module's own
// scenario tests and the end-to-end run through the driver.
#include <string>
#include <vector>

namespace dulcora::test {

// What the player does when the guide shows a frame during a step.
struct Act {
    enum Kind { Swipe, Drag, Press, Rub, DropHeld };
    int step;
    int guide;
    Kind kind;
    std::string from{}, to{};
};

// The whole level, as a player who follows the guide plays it.
inline std::vector<Act> playThrough() {
    using A = Act;
    std::vector<A> acts;
    auto bowlDrop = [&](int step, bool bowlAsksSwipe) {
        acts.push_back({step, step == 6 ? 6 : 3, A::Drag, "itemsMc.a1", "itemsMc.m1"});
        if (bowlAsksSwipe) acts.push_back({step, 36, A::Swipe});
    };
    acts.push_back({1, 2, A::Swipe});
    bowlDrop(2, true);
    acts.push_back({4, 4, A::Swipe});
    acts.push_back({5, 5, A::Drag, "itemsMc.a2", "itemsMc.a1"});
    bowlDrop(6, true);
    bowlDrop(8, true);
    bowlDrop(10, true);
    acts.push_back({12, 2, A::Swipe});
    bowlDrop(13, true);
    bowlDrop(15, false); // the butter drops straight in
    acts.push_back({18, 7, A::Press, "lineMc.onBtn"});
    acts.push_back({19, 8, A::Drag, "itemsMc.bb1", "panMc1"});
    acts.push_back({20, 9, A::Drag, "itemsMc.bb1", "panMc1"});
    acts.push_back({21, 17, A::Drag, "itemsMc.bb2", "panMc1"});
    acts.push_back({22, 10, A::Drag, "itemsMc.bb1", "panMc1"});
    acts.push_back({23, 7, A::Press, "lineMc.onBtn"});
    acts.push_back({25, 11, A::Drag, "itemsMc.bb1", "panMc2"});
    acts.push_back({26, 18, A::Drag, "itemsMc.bb2", "panMc2"});
    acts.push_back({27, 23, A::Drag, "itemsMc.bb3", "panMc2"});
    acts.push_back({28, 23, A::Drag, "itemsMc.bb3", "panMc2"});
    acts.push_back({29, 24, A::Swipe});
    acts.push_back({30, 12, A::Drag, "itemsMc.bb1", "itemsMc.mm"});
    acts.push_back({30, 1, A::DropHeld, "", "panMc2"});
    const int bb1Guides[] = {13, 14, 15, 16}, bb2Guides[] = {19, 20, 21, 22};
    for (int i = 0; i < 4; ++i) {
        acts.push_back({32 + 2 * i, bb1Guides[i], A::Drag, "itemsMc.bb1", "panMc2"});
        acts.push_back({33 + 2 * i, bb2Guides[i], A::Drag, "itemsMc.bb2", "panMc2"});
    }
    acts.push_back({41, 3, A::Drag, "panMc2", "panMc3"});
    acts.push_back({43, 25, A::Swipe});
    acts.push_back({44, 26, A::Drag, "panMc3", "ovenMc.hitMc"});
    acts.push_back({45, 27, A::Swipe});
    acts.push_back({46, 28, A::Press, "ovenMc.on_Btn"});
    acts.push_back({47, 28, A::Press, "ovenMc.on_Btn"});
    acts.push_back({48, 25, A::Swipe});
    acts.push_back({49, 29, A::Drag, "ovenMc.hitMc01", "panMc3"});
    acts.push_back({51, 26, A::Drag, "panMc3", "plateMc"});
    acts.push_back({53, 26, A::Press, "knife"});
    acts.push_back({53, 30, A::Swipe});
    acts.push_back({54, 31, A::Swipe});
    for (int step : {56, 58, 60}) {
        acts.push_back({step, 32, A::Drag, "plateMc", "plateMc01"});
        if (step == 60) break;
        acts.push_back({step + 1, 33, A::Press, "cream"});
        acts.push_back({step + 1, 34, A::Rub});
        acts.push_back({step + 1, 33, A::Drag, "cream1", "plateMc01"});
    }
    return acts;
}

} // namespace dulcora::test
