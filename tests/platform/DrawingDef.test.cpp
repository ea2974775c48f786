// Hit tests follow the drawing's mask, one cell per stage unit from its top-left corner.
#include <gtest/gtest.h>

#include "engine/render/RenderList.hpp"

using namespace dulcora;

namespace {

// A 3x2 mask over bounds starting at (-1.5, -1): an L shape.
//   1 0 0
//   1 1 1
DrawingDef lShape() {
    DrawingDef d;
    d.local = {-1.5, -1, 3, 2};
    d.hitW = 3;
    d.hitH = 2;
    d.hit = {true, false, false, true, true, true};
    return d;
}

struct Probe {
    double x, y;
    bool hit;
};

class HitMask : public ::testing::TestWithParam<Probe> {};

} // namespace

TEST_P(HitMask, FollowsTheShape) {
    EXPECT_EQ(lShape().hitAt(GetParam().x, GetParam().y), GetParam().hit) << GetParam().x << "," << GetParam().y;
}

INSTANTIATE_TEST_SUITE_P(Probes, HitMask,
                         ::testing::Values(Probe{-1.5, -1, true}, Probe{-0.6, -0.1, true}, Probe{-0.4, -0.5, false},
                                           Probe{1.4, -0.9, false}, Probe{1.4, 0.9, true}, Probe{1.5, 0.5, false},
                                           Probe{0, 1, false}, Probe{-1.6, 0.5, false}));

TEST(HitMask, WithoutAMaskTheBoundsAreHit) {
    DrawingDef d;
    d.local = {0, 0, 4, 4};
    EXPECT_TRUE(d.hitAt(3.9, 0));
    EXPECT_FALSE(d.hitAt(4, 0));
    DrawingDef bad = lShape();
    bad.hit.pop_back(); // a mask of the wrong size is not trusted
    EXPECT_TRUE(bad.hitAt(0.5, -0.5));
}
