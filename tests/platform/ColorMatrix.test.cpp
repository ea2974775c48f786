// The adjust-colour filter: neutral at zero, each control doing what its name says, and the
// grey filter of the locked buttons turning colours dull and grey.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/render/Geometry.hpp"

using namespace dulcora;

namespace {

using Rgb = std::array<double, 3>;

// Each of the matrix's rows holds five numbers: weights for red, green, blue and alpha, then an
// offset added as it stands. Only the first three rows are worked out here, so alpha is read but
// its own result is not. Nothing is clamped, so a result may fall outside 0..255.
Rgb transformed(const ColorMatrix& c, Rgb p, double a = 255) {
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] =
            c.m[i * 5] * p[0] + c.m[i * 5 + 1] * p[1] + c.m[i * 5 + 2] * p[2] + c.m[i * 5 + 3] * a + c.m[i * 5 + 4];
    return out;
}

// The gap between the strongest and weakest channel: 0 for any grey, 255 for pure red.
double spread(Rgb p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}); }

void expectRgb(Rgb got, Rgb want, double tol) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "channel " << i;
}

} // namespace

TEST(ColorMatrix, AllZeroIsTheIdentity) {
    ColorMatrix id;
    ColorMatrix adj = ColorMatrix::adjust(0, 0, 0, 0);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_NEAR(adj.m[i], id.m[i], 1e-9) << i;
}

// Each product is compared with the same two filters applied one after the other, right operand
// first. The last check keeps this meaningful: if the two filters commuted, a product built in the
// wrong order would pass as well.
TEST(ColorMatrix, ProductAppliesTheRightOperandFirst) {
    ColorMatrix bright = ColorMatrix::adjust(40, 0, 0, 0);
    ColorMatrix flat = ColorMatrix::adjust(0, -50, 0, 0);
    Rgb p{10, 120, 240};
    expectRgb(transformed(flat * bright, p), transformed(flat, transformed(bright, p)), 1e-9);
    expectRgb(transformed(bright * flat, p), transformed(bright, transformed(flat, p)), 1e-9);
    EXPECT_GT(std::abs(transformed(flat * bright, p)[0] - transformed(bright * flat, p)[0]), 1);
}

// The numbers b, c, s and h go to adjust() in that order.
struct Control {
    const char* name;
    double b, c, s, h;
    Rgb in, out;
};

// Expected values can exceed the channel range. Brightness 50 adds 127.5, so 100 becomes 227.5;
// brightness -100 subtracts 255, so 100 becomes -155. Full desaturation of red leaves 0.3086 of
// 255, which is 78.693, in each channel.
const Control kControls[] = {
    {"brightnessUp", 50, 0, 0, 0, {100, 100, 100}, {227.5, 227.5, 227.5}},
    {"brightnessDown", -100, 0, 0, 0, {100, 200, 255}, {-155, -55, 0}},
    {"contrastFlat", 0, -100, 0, 0, {0, 90, 255}, {127.5, 127.5, 127.5}},
    {"contrastKeepsMidGrey", 0, 70, 0, 0, {127.5, 127.5, 127.5}, {127.5, 127.5, 127.5}},
    {"noSaturationIsLuminance", 0, 0, -100, 0, {255, 0, 0}, {78.693, 78.693, 78.693}},
    {"hueLeavesGreyAlone", 0, 0, 0, 120, {90, 90, 90}, {90, 90, 90}},
};

class Controls : public ::testing::TestWithParam<Control> {};

TEST_P(Controls, MoveColoursAsNamed) {
    const Control& k = GetParam();
    expectRgb(transformed(ColorMatrix::adjust(k.b, k.c, k.s, k.h), k.in), k.out, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, Controls, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

// Three turns of 120 degrees make a full circle. The two checks after it are needed because a hue
// control that did nothing would also return the colour unchanged.
TEST(ColorMatrix, ThreeThirdTurnsOfHueComeBackRound) {
    ColorMatrix third = ColorMatrix::adjust(0, 0, 0, 120);
    Rgb p{200, 40, 90};
    expectRgb(transformed(third * third * third, p), p, 0.5);
    EXPECT_GT(spread(transformed(third, p)), 50); // and one third-turn really moves the colour
    EXPECT_GT(std::abs(transformed(third, p)[0] - p[0]), 50);
}

TEST(ColorMatrix, OutOfRangeArgumentsAreHeldToTheirRange) {
    // Each argument is paired with the nearest end of its range: 500 with 100, -900 with -100, 300
    // with 100 and 720 with 180.
    ColorMatrix wild = ColorMatrix::adjust(500, -900, 300, 720);
    ColorMatrix edge = ColorMatrix::adjust(100, -100, 100, 180);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_NEAR(wild.m[i], edge.m[i], 1e-9) << i;
}

class GreyFilter : public ::testing::TestWithParam<Rgb> {};

TEST_P(GreyFilter, MakesBrightColoursDullAndGrey) {
    ColorMatrix grey = ColorMatrix::adjust(0, -60, -80, -60);
    Rgb in = GetParam();
    Rgb out = transformed(grey, in);
    // The added 1 gives white and black room: their spread is 0, and a strict comparison with 0
    // would fail. For pure red the limit is 0.2 * 255 + 1 = 52.
    EXPECT_LT(spread(out), 0.2 * spread(in) + 1) << out[0] << "," << out[1] << "," << out[2];
    for (double v : out) {
        // The bounds lie evenly about mid-grey 127.5, so black has to be lifted and white lowered.
        EXPECT_GT(v, 40);
        EXPECT_LT(v, 215);
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, GreyFilter,
                         ::testing::Values(Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 220, 0},
                                           Rgb{255, 105, 180}, Rgb{255, 255, 255}, Rgb{0, 0, 0}));
