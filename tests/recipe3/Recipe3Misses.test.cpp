// A thing dropped away from its target, in any cooking step that offers things one by one, is
// offered again as it was: its offered frame, taking the pointer, the hand empty, the system
// pointer back and the hint cleared.
#include "Stage3Rig.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

struct MissCase {
    const char* label;
    const char* thing;
    const char* away; // a clip beside the target, where the thing is let go
};

class Recipe3Miss : public ::testing::TestWithParam<MissCase> {};

TEST_P(Recipe3Miss, OffersTheThingAgain) {
    const auto& c = GetParam();
    Stage3Rig r;
    r.start();
    r.show(c.label);
    auto offered = [&] { return r.frame(c.thing) == 4 && r.pressable(c.thing); };
    ASSERT_TRUE(r.until(offered));
    ASSERT_TRUE(r.drag(c.thing, c.away));
    EXPECT_TRUE(offered());
    EXPECT_EQ(r.frame("dragMc"), 1);
    EXPECT_TRUE(r.stage.pointerVisible());
    EXPECT_EQ(r.frame("arrowMc1"), 1);
    ASSERT_TRUE(r.drag(c.thing, c.away));
    EXPECT_TRUE(offered()) << "and again";
}

INSTANTIATE_TEST_SUITE_P(Steps, Recipe3Miss,
                         ::testing::Values(MissCase{"level2", "itemMc1", "itemMc4"},
                                           MissCase{"level4", "itemMc1", "itemMc3"},
                                           MissCase{"level5", "spoonMc", "bowlMc2"},
                                           MissCase{"level6", "paintMc1", "paintMc7"},
                                           MissCase{"level7", "colorCake1", "colorCake7"}),
                         [](const auto& i) { return std::string(i.param.label); });

} // namespace
