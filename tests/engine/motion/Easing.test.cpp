// Easing curves: exact ends, reference values of the classic curves, their shapes, and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/motion/Easing.hpp"

using namespace dulcora;

namespace {

enum class Shape { Monotonic, OvershootsBelow, OvershootsAbove, OvershootsBoth, Bounces };

struct Curve {
    Easing easing;
    const char* name;
    Shape shape;
    double at035, at070; // values of the classic (Penner) formulas at t = 0.35 and 0.7
};

const Curve kCurves[] = {
    {Easing::Linear, "linear", Shape::Monotonic, 0.35, 0.7},
    {Easing::QuadIn, "quadIn", Shape::Monotonic, 0.1225, 0.49},
    {Easing::QuadOut, "quadOut", Shape::Monotonic, 0.5775, 0.91},
    {Easing::QuadInOut, "quadInOut", Shape::Monotonic, 0.245, 0.82},
    {Easing::QuintIn, "quintIn", Shape::Monotonic, 0.0052521875, 0.16807},
    {Easing::QuintOut, "quintOut", Shape::Monotonic, 0.8839709375, 0.99757},
    {Easing::QuintInOut, "quintInOut", Shape::Monotonic, 0.084035, 0.96112},
    {Easing::CircIn, "circIn", Shape::Monotonic, 0.063250300240240254, 0.28585715714571502},
    {Easing::CircOut, "circOut", Shape::Monotonic, 0.75993420767853315, 0.95393920141694566},
    {Easing::CircInOut, "circInOut", Shape::Monotonic, 0.14292857857285751, 0.9},
    {Easing::ElasticIn, "elasticIn", Shape::OvershootsBelow, 0.0055242717280199029, 0.125},
    {Easing::ElasticOut, "elasticOut", Shape::OvershootsAbove, 0.95580582617584076, 1.00390625},
    {Easing::ElasticInOut, "elasticInOut", Shape::OvershootsBoth, -0.03125, 0.97606111115253191},
    {Easing::BounceIn, "bounceIn", Shape::Bounces, 0.16734375, 0.319375},
    {Easing::BounceOut, "bounceOut", Shape::Bounces, 0.92640625, 0.930625},
    {Easing::BounceInOut, "bounceInOut", Shape::Bounces, 0.1596875, 0.955},
};

std::string curveName(const testing::TestParamInfo<Curve>& info) { return info.param.name; }

class EveryCurve : public testing::TestWithParam<Curve> {};

} // namespace

TEST_P(EveryCurve, StartsAtExactlyZeroAndEndsAtExactlyOneClampingOutsideTheRange) {
    Easing e = GetParam().easing;
    EXPECT_EQ(ease(e, 0.0), 0.0);
    EXPECT_EQ(ease(e, 1.0), 1.0);
    EXPECT_EQ(ease(e, -0.25), 0.0);
    EXPECT_EQ(ease(e, 1.5), 1.0);
    EXPECT_EQ(ease(e, std::nan("")), 0.0);
}

TEST_P(EveryCurve, MatchesTheClassicFormula) {
    EXPECT_NEAR(ease(GetParam().easing, 0.35), GetParam().at035, 1e-12);
    EXPECT_NEAR(ease(GetParam().easing, 0.7), GetParam().at070, 1e-12);
}

TEST_P(EveryCurve, HasTheShapeOfItsFamily) {
    const Curve& c = GetParam();
    double lo = 0, hi = 1, prev = 0;
    bool monotonic = true;
    for (int i = 0; i <= 2000; ++i) {
        double v = ease(c.easing, i / 2000.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        monotonic = monotonic && v >= prev;
        prev = v;
    }
    bool below = lo < -0.01, above = hi > 1.01;
    switch (c.shape) {
    case Shape::Monotonic:
        EXPECT_TRUE(monotonic);
        EXPECT_FALSE(below || above);
        break;
    case Shape::OvershootsBelow: EXPECT_TRUE(below && !above); break;
    case Shape::OvershootsAbove: EXPECT_TRUE(above && !below); break;
    case Shape::OvershootsBoth: EXPECT_TRUE(below && above); break;
    case Shape::Bounces:
        EXPECT_FALSE(monotonic);
        EXPECT_FALSE(lo < 0 || hi > 1) << "bounces stay between rest and target";
        break;
    }
    // Amplitude 1: the widest swing of an elastic is about 0.37 of the distance.
    EXPECT_GT(lo, -0.4);
    EXPECT_LT(hi, 1.4);
}

TEST_P(EveryCurve, ItsNameRoundTrips) {
    EXPECT_EQ(easingName(GetParam().easing), GetParam().name);
    EXPECT_EQ(easingFromName(GetParam().name), GetParam().easing);
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryCurve, testing::ValuesIn(kCurves), curveName);

namespace {

struct Family {
    const char* name;
    Easing in, out, inOut;
};

class EveryFamily : public testing::TestWithParam<Family> {};

} // namespace

// The out curve is the in curve played backwards, and each in-out curve is symmetric about
// its midpoint, so a tween out and back retraces its path.
TEST_P(EveryFamily, OutMirrorsInAndInOutIsPointSymmetric) {
    const Family& f = GetParam();
    for (int i = 0; i <= 200; ++i) {
        double t = i / 200.0;
        EXPECT_NEAR(ease(f.out, t), 1 - ease(f.in, 1 - t), 1e-12) << "t=" << t;
        EXPECT_NEAR(ease(f.inOut, t), 1 - ease(f.inOut, 1 - t), 1e-12) << "t=" << t;
    }
    EXPECT_NEAR(ease(f.inOut, 0.5), 0.5, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryFamily,
                         testing::Values(Family{"quad", Easing::QuadIn, Easing::QuadOut, Easing::QuadInOut},
                                         Family{"quint", Easing::QuintIn, Easing::QuintOut, Easing::QuintInOut},
                                         Family{"circ", Easing::CircIn, Easing::CircOut, Easing::CircInOut},
                                         Family{"elastic", Easing::ElasticIn, Easing::ElasticOut,
                                                Easing::ElasticInOut},
                                         Family{"bounce", Easing::BounceIn, Easing::BounceOut,
                                                Easing::BounceInOut}),
                         [](const testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

TEST(EasingNames, RejectsAnythingButTheExactName) {
    for (const char* bad : {"", "none", "QuadIn", "quadin", "quad", "quadIn ", "elasticOutIn", "bounce"})
        EXPECT_FALSE(easingFromName(bad).has_value()) << '"' << bad << '"';
    EXPECT_TRUE(easingName(static_cast<Easing>(99)).empty());
}
