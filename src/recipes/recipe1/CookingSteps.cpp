#include "recipes/recipe1/CookingSteps.hpp"

#include <array>

namespace dulcora::cook {

namespace {

// Short builders so the tables below read like the game's step list.
Instr sound(std::string_view player) { return {Do::Sound, player}; }
Instr toy3() { return sound("toy3sound"); }
Instr guide(int n) { return {Do::Guide, {}, static_cast<double>(n)}; }
Instr move(std::string_view clip, double x) { return {Do::Move, clip, x}; }
Instr putX(std::string_view clip, double x) { return {Do::PutX, clip, x}; }
Instr zoom(std::string_view clip) { return {Do::Zoom, clip}; }
Instr next(std::string_view clip) { return {Do::NextFrame, clip}; }
Instr play(std::string_view clip) { return {Do::Play, clip}; }
Instr pressable(std::string_view clip) { return {Do::Pressable, clip}; }
Instr pressableOn(std::string_view clip) { return {Do::PressableOn, clip}; }
Instr swipe(SwipeTarget target, int guideFrame) {
    return {Do::Swipe, {}, static_cast<double>(static_cast<int>(target)), guideFrame};
}
Instr later(double ms, std::string_view op) { return {Do::Later, op, ms}; }
Instr bubble(int frame) { return {Do::Bubble, {}, static_cast<double>(frame)}; }
Instr tool(int frame) { return {Do::Tool, {}, static_cast<double>(frame)}; }

constexpr std::string_view m1 = "itemsMc.m1";
constexpr std::string_view a1 = "itemsMc.a1";

std::vector<StepRow> makeSteps() {
    using T = SwipeTarget;
    return {
        // --- the ingredients (steps 1 to 39) ---
        {{1, 12}, {swipe(T::A1, 2)}},
        {{2, 6, 8, 10, 13, 15}, {{Do::OfferA1}}},
        {{3, 9, 11, 14}, {toy3(), move(m1, -600), later(1200, "st_Fun1")}},
        {{4}, {swipe(T::A1, 4)}},
        {{5}, {guide(5), pressable("itemsMc.a2")}},
        {{7}, {toy3(), move(m1, -600), move(a1, 600), later(1200, "st_Fun1")}},
        {{16}, {toy3(), move(m1, -600), later(1200, "st_Fun2")}},
        {{17}, {toy3(), bubble(14), later(4000, "st_Fun1")}},
        {{18, 23}, {guide(7)}},
        {{19, 20, 22, 25, 30, 32, 34, 36, 38}, {guide(kGuideBb1), pressable("itemsMc.bb1")}},
        {{21, 26, 33, 35, 37, 39}, {guide(kGuideBb2), pressable("itemsMc.bb2")}},
        {{24}, {toy3(), move("panMc1", -200), later(1400, "st_Fun1")}},
        {{27, 28}, {guide(23), pressable("itemsMc.bb3")}},
        {{29}, {swipe(T::Mm, 24)}},
        {{31}, {toy3(), move("itemsMc.mm", -500), later(1400, "st_Fun1")}},
        // --- baking and assembly (steps 40 to 63) ---
        {{40}, {toy3(), move("panMc2", 615), move("panMc3", 145), later(1200, "st_Fun2")}},
        {{41}, {guide(3), next("panMc2"), pressableOn("panMc2")}},
        {{42}, {toy3(), move("ovenMc", 593), later(1200, "st_Fun2")}},
        {{43, 48}, {swipe(T::Oven, 25)}},
        {{44, 51}, {guide(26), next("panMc3"), pressableOn("panMc3")}},
        {{45}, {swipe(T::Oven, 27)}},
        {{46, 47}, {guide(28), pressableOn("ovenMc.on_Btn")}},
        {{49}, {next("ovenMc"), guide(29), pressable("ovenMc.hitMc01")}},
        {{50}, {toy3(), move("plateMc", 585), later(1200, "st_Fun2")}},
        {{52}, {toy3(), move("knife", 215), later(1200, "st_Fun2")}},
        {{53}, {guide(26), pressableOn("knife")}},
        // The second cut: the knife is back in the hand without a press; the target stays
        // the cake (checkNum3 is still 3 from the knife's press).
        {{54}, {{Do::SwipeReset}, guide(31), tool(kToolKnife)}},
        {{55}, {toy3(), move("plateMc", 660), move("plateMc01", 365), move("cream", 94), later(1200, "st_Fun2")}},
        {{56, 58, 60}, {next("plateMc"), next("plateMc01"), guide(32), pressableOn("plateMc")}},
        {{57, 59}, {guide(33), pressableOn("cream")}},
        {{61}, {move("plateMc", 1200), later(1200, "st_Fun2")}},
        {{62}, {sound("finishsound"), play("sst_Mc"), bubble(16), later(4000, "st_Fun2")}},
        {{63}, {{Do::Complete}, move("nextBtn", 753)}},
    };
}

std::vector<SetRow> makeSets() {
    return {
        {1, {zoom(m1), zoom(a1)}},
        {2, {zoom(m1), zoom(a1), zoom("itemsMc.a2")}},
        {3, {zoom(m1), zoom(a1)}},
        {4, {zoom(m1), zoom(a1)}},
        {5, {zoom(m1), zoom(a1)}},
        {6, {zoom(m1), zoom(a1)}},
        // The pan comes in from the left onto the stove, its first ingredient from the right.
        {7, {putX("panMc1", -200), move("panMc1", 422), putX("itemsMc.bb1", 600), move("itemsMc.bb1", 266)}},
        {8, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2")}},
        {9, {zoom("itemsMc.bb1")}},
        {10, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2"), zoom("itemsMc.bb3"), putX("panMc2", 400), zoom("panMc2")}},
        {11, {zoom("itemsMc.bb1"), zoom("itemsMc.mm")}},
        {12, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2")}},
        {13, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2")}},
        {14, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2")}},
        {15, {zoom("itemsMc.bb1"), zoom("itemsMc.bb2")}},
    };
}

// Step number -> its row, built once from the table.
const std::array<const StepRow*, kSteps + 1>& stepIndex() {
    static const std::array<const StepRow*, kSteps + 1> index = [] {
        std::array<const StepRow*, kSteps + 1> a{};
        for (const auto& row : stepTable())
            for (int s : row.steps)
                if (s >= 1 && s <= kSteps) a[static_cast<std::size_t>(s)] = &row;
        return a;
    }();
    return index;
}

} // namespace

const std::vector<StepRow>& stepTable() {
    static const std::vector<StepRow> t = makeSteps();
    return t;
}

std::span<const Instr> stepInstrs(int step) {
    if (step < 1 || step > kSteps) return {};
    const StepRow* row = stepIndex()[static_cast<std::size_t>(step)];
    if (!row) return {};
    return row->does;
}

const std::vector<SetRow>& setTable() {
    static const std::vector<SetRow> t = makeSets();
    return t;
}

std::span<const Instr> setInstrs(int set) {
    for (const auto& row : setTable())
        if (row.set == set) return row.does;
    return {};
}

} // namespace dulcora::cook
