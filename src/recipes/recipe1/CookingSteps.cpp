/*
 * Holds the cooking level's script as two tables of instructions, which Cooking looks up by number
 * and hands to its step runner. st_Fun1 raises the set number, runs that set's row and schedules
 * st_Fun2, which raises the step number and runs that step's row. A row that ends in a timeout
 * moves the level on by itself; the others wait for the player or for the art's clips.
 */
#include "recipes/recipe1/CookingSteps.hpp"

namespace dulcora::cook {

namespace {

using namespace steps;

Instr toy3() { return sound("toy3sound"); }
// The target's number ends up in checkNum3, which indexes kSwipeTargets in Cooking.cpp, so the
// enum and that array must keep the same order.
Instr swipe(SwipeTarget target, int guideFrame) { return call(kSwipe, static_cast<int>(target), guideFrame); }

constexpr std::string_view m1 = "itemsMc.m1";
constexpr std::string_view a1 = "itemsMc.a1";

StepTable makeSteps() {
    using T = SwipeTarget;
    // Steps that share instructions share a row, and each number from 1 to 63 stands in exactly
    // one. Step 3 calls st_Fun1 after 1200, which opens the next set, and step 4 follows after
    // another 1500. Guides kGuideBb1 and kGuideBb2 are placeholders that the guide rule in Cooking
    // replaces according to the set shown.
    return StepTable({
        // --- the ingredients (steps 1 to 39) ---
        {{1, 12}, {swipe(T::A1, 2)}},
        {{2, 6, 8, 10, 13, 15}, {call(kOfferA1)}},
        {{3, 9, 11, 14}, {toy3(), slide(m1, -600), later(1200, "st_Fun1")}},
        {{4}, {swipe(T::A1, 4)}},
        {{5}, {guide(5), pressable("itemsMc.a2")}},
        {{7}, {toy3(), slide(m1, -600), slide(a1, 600), later(1200, "st_Fun1")}},
        {{16}, {toy3(), slide(m1, -600), later(1200, "st_Fun2")}},
        {{17}, {toy3(), bubble(14), later(4000, "st_Fun1")}},
        {{18, 23}, {guide(7)}},
        {{19, 20, 22, 25, 30, 32, 34, 36, 38}, {guide(kGuideBb1), pressable("itemsMc.bb1")}},
        {{21, 26, 33, 35, 37, 39}, {guide(kGuideBb2), pressable("itemsMc.bb2")}},
        {{24}, {toy3(), slide("panMc1", -200), later(1400, "st_Fun1")}},
        {{27, 28}, {guide(23), pressable("itemsMc.bb3")}},
        {{29}, {swipe(T::Mm, 24)}},
        {{31}, {toy3(), slide("itemsMc.mm", -500), later(1400, "st_Fun1")}},
        // --- baking and assembly (steps 40 to 63) ---
        {{40}, {toy3(), slide("panMc2", 615), slide("panMc3", 145), later(1200, "st_Fun2")}},
        {{41}, {guide(3), next("panMc2"), pressableOn("panMc2")}},
        {{42}, {toy3(), slide("ovenMc", 593), later(1200, "st_Fun2")}},
        {{43, 48}, {swipe(T::Oven, 25)}},
        {{44, 51}, {guide(26), next("panMc3"), pressableOn("panMc3")}},
        {{45}, {swipe(T::Oven, 27)}},
        {{46, 47}, {guide(28), pressableOn("ovenMc.on_Btn")}},
        {{49}, {next("ovenMc"), guide(29), pressable("ovenMc.hitMc01")}},
        {{50}, {toy3(), slide("plateMc", 585), later(1200, "st_Fun2")}},
        {{52}, {toy3(), slide("knife", 215), later(1200, "st_Fun2")}},
        {{53}, {guide(26), pressableOn("knife")}},
        // The second cut: the knife is back in the hand without a press; the target stays
        // the cake (checkNum3 is still 3 from the knife's press).
        {{54}, {call(kSwipeReset), guide(31), tool(kToolKnife)}},
        {{55}, {toy3(), slide("plateMc", 660), slide("plateMc01", 365), slide("cream", 94), later(1200, "st_Fun2")}},
        {{56, 58, 60}, {next("plateMc"), next("plateMc01"), guide(32), pressableOn("plateMc")}},
        {{57, 59}, {guide(33), pressableOn("cream")}},
        {{61}, {slide("plateMc", 1200), later(1200, "st_Fun2")}},
        {{62}, {sound("finishsound"), play("sst_Mc"), bubble(16), call(kCheer), later(4000, "st_Fun2")}},
        {{63}, {call(kComplete), slide("nextBtn", 753)}},
    });
}

StepTable makeSets() {
    // By the time a row runs, itemsMc already stands on the frame with the set's number. Where
    // putX comes before slide or zoom, it fixes the starting place and must stay first: in set 7
    // the pan is put at -200 and then slides to 422.
    return StepTable({
        {{1, 3, 4, 5, 6}, {zoom(m1), zoom(a1)}},
        {{2}, {zoom(m1), zoom(a1), zoom("itemsMc.a2")}},
        // The pan comes in from the left onto the stove, its first ingredient from the right.
        {{7}, {putX("panMc1", -200), slide("panMc1", 422), putX("itemsMc.bb1", 600), slide("itemsMc.bb1", 266)}},
        {{8, 12, 13, 14, 15}, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2")}},
        {{9}, {zoom("itemsMc.bb1")}},
        {{10}, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2"), zoom("itemsMc.bb3"), putX("panMc2", 400), zoom("panMc2")}},
        {{11}, {zoom("itemsMc.bb1"), zoom("itemsMc.mm")}},
    });
}

} // namespace

const StepTable& stepTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const StepTable t = makeSteps();
    return t;
}

const StepTable& setTable() {
    static const StepTable t = makeSets();
    return t;
}

} // namespace dulcora::cook
