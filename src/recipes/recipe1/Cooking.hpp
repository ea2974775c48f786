#pragma once
// Level 2 of recipe 1 (label "Level2"): the cooking level, one long guided scene of 63 steps.
// The child opens ingredients with a swipe, drags them into bowls, melts chocolate in a pan on
// the stove, mixes the batter in the big bowl, bakes it, turns the cake out, cuts it into three
// layers and builds it on a plate with cream and cherry filling. The guide `lineMc` always
// shows what to do next.
//
// The step counter is the module's `checkNum2`; `st_Fun2` adds one and runs that step's row of
// the step table (CookingSteps.hpp). Two kinds of callers advance it: this level's timeouts and
// the frame actions of the art's clips, so the counter is only as right as the art's stop
// frames. The ingredient set shown is `checkNum1`, the swipe target `checkNum3` and the swipe's
// progress `starthit1`. What the player holds is only the tool cursor's frame.
// Kept here, as no other recipe has it: one level of 63 steps on one counter that this
// level's timeouts and the art's frame actions both advance. The steps run on the kit's step
// runner, presses and drops on its rows, the swipes on its gesture.
#include <string>

#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/Gestures.hpp"
#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipe_kit/StepTable.hpp"
#include "recipes/recipe1/CookingSteps.hpp"

namespace dulcora {

class Recipe1;

class Cooking : public PartOf<Recipe1> {
public:
    // Registers the operations the art and the timeouts call: int_Fun1, int_Fun2, st_Fun1,
    // st_Fun2, lineCallFun, creamCallFun1 to creamCallFun3, and the art's helpers bb3OffFun,
    // mmCallFun, creamTakeFun and coatDoneFun.
    explicit Cooking(Recipe1& module);
    // Attaches the entry action to label "Level2".
    void attach(Clip& main) override;

    // The stage handlers of the level; public for the driver and the tests.
    void downFun001(const PointerEvent& e);
    void upFun001(const PointerEvent& e);
    void moveFun001(const PointerEvent& e);

private:
    void enter();
    void parkClips();
    void addHandlers();
    void int_Fun1();
    void int_Fun2();
    void st_Fun1();
    void st_Fun2();
    void lineCallFun();
    void creamCallFun1();
    void creamCallFun2();
    void creamCallFun3();

    void addVerbs();
    void addPressRows();
    void addDropRows();
    void swipeRequest(int target, int guideFrame);
    void swipeDone();
    [[nodiscard]] bool swipeTool() const;
    void removeHandlers();
    [[nodiscard]] int set() const;

    ScreenTimeouts m_later;
    Bubble m_bubble;
    StepRunner m_run;
    PressRows m_press;
    DropRows m_drops;
    SwipeGesture m_swipe;
    RubGesture m_rub;
};

} // namespace dulcora
