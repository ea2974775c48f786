// Easing curves: exact ends, reference values of the classic curves, their shapes, and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/motion/Easing.hpp"

using namespace dulcora;

namespace {

// One point on each piece of the bounce curves, and past the elastic swings.
constexpr double kRefT[4] = {0.35, 0.7, 0.85, 0.97};

// What a curve may do between its ends: whether it may turn back, and on which sides it may leave
// the range 0 to 1.
enum class Shape { Monotonic, OvershootsBelow, OvershootsAbove, OvershootsBoth, Bounces };

// One row of the table. The name serves twice, as the suffix of the generated test and as the
// expected result of easingName.
struct Curve {
    Easing easing;
    const char* name;
    Shape shape;
    double ref[4]; // values of the classic (Penner) formulas at kRefT
};

// The in-out rows run the in curve at double speed to the middle and its mirror after that. For
// quadInOut, 2 * 0.35^2 = 0.245 and 1 - 2 * 0.3^2 = 0.82.
const Curve kCurves[] = {
    {Easing::Linear, "linear", Shape::Monotonic, {0.35, 0.7, 0.85, 0.97}},
    {Easing::QuadIn, "quadIn", Shape::Monotonic, {0.1225, 0.49, 0.7225, 0.9409}},
    {Easing::QuadOut, "quadOut", Shape::Monotonic, {0.5775, 0.91, 0.9775, 0.9991}},
    {Easing::QuadInOut, "quadInOut", Shape::Monotonic, {0.245, 0.82, 0.955, 0.9982}},
    {Easing::QuintIn, "quintIn", Shape::Monotonic, {0.0052521875, 0.16807, 0.4437053125, 0.8587340257}},
    {Easing::QuintOut, "quintOut", Shape::Monotonic, {0.8839709375, 0.99757, 0.9999240625, 0.9999999757}},
    {Easing::QuintInOut, "quintInOut", Shape::Monotonic, {0.084035, 0.96112, 0.998785, 0.9999996112}},
    {Easing::CircIn,
     "circIn",
     Shape::Monotonic,
     {0.063250300240240254, 0.28585715714571502, 0.47321731235736297, 0.7568950843771356}},
    {Easing::CircOut,
     "circOut",
     Shape::Monotonic,
     {0.75993420767853315, 0.95393920141694566, 0.98868599666425949, 0.9995498987044118}},
    {Easing::CircInOut,
     "circInOut",
     Shape::Monotonic,
     {0.14292857857285751, 0.9, 0.97696960070847283, 0.99909918853871127}},
    {Easing::ElasticIn,
     "elasticIn",
     Shape::OvershootsBelow,
     {0.0055242717280199029, 0.125, -0.35355339059327373, 0.65712599237396985}},
    {Easing::ElasticOut,
     "elasticOut",
     Shape::OvershootsAbove,
     {0.95580582617584076, 1.00390625, 0.99861893206799501, 0.99987432652969976}},
    {Easing::ElasticInOut,
     "elasticInOut",
     Shape::OvershootsBoth,
     {-0.03125, 0.97606111115253191, 1.0036706742999451, 0.99937236301340726}},
    {Easing::BounceIn, "bounceIn", Shape::Bounces, {0.16734375, 0.319375, 0.82984375, 0.99319375}},
    {Easing::BounceOut, "bounceOut", Shape::Bounces, {0.92640625, 0.930625, 0.94515625, 0.98618125}},
    {Easing::BounceInOut, "bounceInOut", Shape::Bounces, {0.1596875, 0.955, 0.9653125, 0.9929875}},
};

// googletest requires these names to be unique within a suite and made of plain letters and
// digits, so two rows of the table can't share a name.
std::string curveName(const testing::TestParamInfo<Curve>& info) { return info.param.name; }

class EveryCurve : public testing::TestWithParam<Curve> {};

} // namespace

TEST_P(EveryCurve, StartsAtExactlyZeroAndEndsAtExactlyOneClampingOutsideTheRange) {
    Easing e = GetParam().easing;
    EXPECT_EQ(ease(e, 0.0), 0.0);
    // Compared exactly because the bare elastic formula does not land on its target: the out curve
    // would give 1 + 2^-11 at t = 1. The ends therefore have to be pinned.
    EXPECT_EQ(ease(e, 1.0), 1.0);
    EXPECT_EQ(ease(e, -0.25), 0.0);
    EXPECT_EQ(ease(e, 1.5), 1.0);
    // NaN fails every ordered comparison and can slip through a clamp. A NaN result would fail
    // here too, since it equals nothing.
    EXPECT_EQ(ease(e, std::nan("")), 0.0);
}

TEST_P(EveryCurve, MatchesTheClassicFormula) {
    // The bounce pieces meet at 4/11, 8/11 and 10/11, so the four times fall in four different
    // pieces. In the first, bounceOut is 7.5625 * 0.35^2 = 0.92640625.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ease(GetParam().easing, kRefT[i]), GetParam().ref[i], 1e-12) << "t=" << kRefT[i];
}

TEST_P(EveryCurve, HasTheShapeOfItsFamily) {
    const Curve& c = GetParam();
    // Starting from the range 0 to 1 means that lo and hi move only when the curve leaves it.
    double lo = 0, hi = 1, prev = 0;
    bool monotonic = true;
    for (int i = 0; i <= 2000; ++i) {
        double v = ease(c.easing, i / 2000.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Equal neighbours are allowed, since a curve that flattens near its end can give the same
        // double twice.
        monotonic = monotonic && v >= prev;
        prev = v;
    }
    // The margin of 0.01 keeps rounding from counting as an overshoot. Real swings clear it:
    // elasticInOut already stands at -0.03125 at t = 0.35.
    bool below = lo<-0.01, above = hi> 1.01;
    switch (c.shape) {
    case Shape::Monotonic:
        EXPECT_TRUE(monotonic);
        EXPECT_FALSE(below || above);
        break;
    case Shape::OvershootsBelow: EXPECT_TRUE(below && !above); break;
    case Shape::OvershootsAbove: EXPECT_TRUE(above && !below); break;
    case Shape::OvershootsBoth: EXPECT_TRUE(below && above); break;
    // Bounces get no margin: even a rounding error beyond 0 or 1 fails.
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
    // Both directions are checked against the table, not against each other, so two names swapped
    // in both functions alike would still be caught.
    EXPECT_EQ(easingName(GetParam().easing), GetParam().name);
    // The lookup returns an optional; an empty one compares unequal to a value, so an unknown name
    // fails here without being dereferenced.
    EXPECT_EQ(easingFromName(GetParam().name), GetParam().easing);
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryCurve, testing::ValuesIn(kCurves), curveName);

namespace {

// The three variants of one curve, grouped for the symmetry checks. Linear has no variants and is
// left out.
struct Family {
    const char* name;
    Easing in, out, inOut;
};

std::string familyName(const testing::TestParamInfo<Family>& info) { return info.param.name; }

class EveryFamily : public testing::TestWithParam<Family> {};

} // namespace

// The out curve is the in curve played backwards, and each in-out curve is symmetric about
// its midpoint, so a tween out and back retraces its path.
TEST_P(EveryFamily, OutMirrorsInAndInOutIsPointSymmetric) {
    const Family& f = GetParam();
    for (int i = 0; i <= 200; ++i) {
        double t = i / 200.0;
        // For quad at t = 0.25, the out curve gives 1 - 0.75^2 = 0.4375, and the in curve at 0.75
        // gives 0.5625, which is 1 - 0.4375.
        EXPECT_NEAR(ease(f.out, t), 1 - ease(f.in, 1 - t), 1e-12) << "t=" << t;
        EXPECT_NEAR(ease(f.inOut, t), 1 - ease(f.inOut, 1 - t), 1e-12) << "t=" << t;
    }
    EXPECT_NEAR(ease(f.inOut, 0.5), 0.5, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryFamily,
                         testing::Values(Family{"quad", Easing::QuadIn, Easing::QuadOut, Easing::QuadInOut},
                                         Family{"quint", Easing::QuintIn, Easing::QuintOut, Easing::QuintInOut},
                                         Family{"circ", Easing::CircIn, Easing::CircOut, Easing::CircInOut},
                                         Family{"elastic", Easing::ElasticIn, Easing::ElasticOut, Easing::ElasticInOut},
                                         Family{"bounce", Easing::BounceIn, Easing::BounceOut, Easing::BounceInOut}),
                         familyName);

TEST(EasingNames, RejectsAnythingButTheExactName) {
    // Near misses: wrong case, a family without its direction, a trailing space, the two
    // directions swapped. The lookup may not trim, fold case or accept a prefix.
    for (const char* bad : {"", "none", "QuadIn", "quadin", "quad", "quadIn ", "elasticOutIn", "bounce"})
        EXPECT_FALSE(easingFromName(bad).has_value()) << '"' << bad << '"';
    // No enumerator has this value, so the name must come back empty instead of being read from
    // beyond a table.
    EXPECT_TRUE(easingName(static_cast<Easing>(99)).empty());
}
