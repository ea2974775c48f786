// What recipe 2's numbered steps share: the staging clip `anicallMc`, whose animations bring
// a step's items in one by one (every 10 frames an item shows a given frame) before calling
// the step's first callback.
// Kept here: the staging clip is recipe 2's alone (recipe 3's steps are revealed by their
// controllers, CookFrame).

#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

struct StagedItem {
    int staging; // frame of anicallMc
    const char* clip;
    int frame;
};

// Which item each staging animation shows, in order, and at which frame.
constexpr StagedItem kStaged[] = {
    {2, "pack01", 2},      {2, "pack02", 2}, {2, "pack03", 2}, {2, "cut01", 2},       {3, "fullbowlMc", 3},
    {3, "set01", 3},       {3, "set02", 2},  {3, "set03", 2},  {4, "fullbowlMc1", 1}, {4, "set011", 2},
    {4, "set012", 2},      {4, "set013", 4}, {4, "set014", 2}, {5, "oven01", 2},      {5, "pan01", 2},
    {6, "sfullbowlMc", 2}, {6, "sset01", 2}, {6, "sset02", 2}, {6, "sset03", 2},      {7, "zfullbowlMc", 2},
    {7, "zset01", 2},      {7, "zset02", 2}, {7, "zset03", 2},
};

class StepClips : public ScreenPart {
public:
    explicit StepClips(Recipe2& m) {
        for (const auto& s : kStaged) {
            std::string op = "staging" + std::to_string(s.staging) + "_" + s.clip + "_" + std::to_string(s.frame);
            std::string clip = s.clip;
            int frame = s.frame;
            m.addOp(op, [&m, clip, frame](Clip&) { m.show(clip, frame); });
        }
    }
    void attach(Clip&) override {}
};

} // namespace

std::unique_ptr<ScreenPart> makeStepClips(Recipe2& m) { return std::make_unique<StepClips>(m); }

} // namespace dulcora
