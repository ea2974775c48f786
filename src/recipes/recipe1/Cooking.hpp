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
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "recipe_kit/ModuleBase.hpp"
#include "recipes/recipe1/CookingSteps.hpp"

namespace dulcora {

class Recipe1;

class Cooking : public ScreenPart {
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
    // A release row: tool frames `from`..`to` are tested against `targets` in order.
    struct DropRow {
        int from, to;
        std::vector<std::string> targets;
        std::function<void(const ClipPtr& hit)> put;
        std::function<void()> miss;
        bool silentMiss = false; // the content of `mm`: a miss changes nothing at all
    };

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

    void run(std::span<const cook::Instr> instrs);
    void run(const cook::Instr& in);
    void swipeRequest(int target, int guideFrame);
    void swipeDone();
    [[nodiscard]] bool swipeTool() const;
    void addPressRows();
    void addDropRows();

    // Small verbs of the step table.
    void guide(int frame);
    void tool(int frame);
    [[nodiscard]] int tool() const;
    [[nodiscard]] int set() const;
    void showBubble(int frame);
    void makePressable(const std::string& path, bool inputOn);
    void slide(const std::string& path, double x);
    void show(const std::string& path, bool visible);
    void step(const std::string& path, int delta);
    void play(const std::string& path);
    void removeHandlers();
    // Runs the operation `op` after `ms`, unless the level was left or entered anew meanwhile.
    void later(double ms, const std::string& op);
    [[nodiscard]] ClipPtr mc(const std::string& path) const;

    Recipe1& m_m;
    std::map<std::string, std::function<void(Clip&)>> m_pressRows; // by the pressed clip's path
    std::vector<DropRow> m_dropRows;
    int m_visit = 0; // entries into the level; stale timeouts compare against it
};

} // namespace dulcora
