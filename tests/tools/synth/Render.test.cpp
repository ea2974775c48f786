/*
 * Tests rendered sounds by measuring their samples: length, peak, largest step between neighbours,
 * rising zero crossings and energy. Recipes are written as JSON and go through the reader first,
 * so these tests depend on it too. The cases cover how long a sound lasts, how a loop folds its
 * tail over its start, the ramps at both ends, the limiter, band-limited edges, pitch curves and
 * noise.
 */
#include "synth/Render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dulcora::synth {
namespace {

// A recipe that does not parse marks the test as failed without stopping it; the caller then gets
// a default Recipe.
Recipe parse(const std::string& json) {
    ReadResult r = readRecipe(json);
    if (!r.recipe) ADD_FAILURE() << r.field << ": " << r.message;
    return r.recipe.value_or(Recipe{});
}

// The default end SIZE_MAX is cut to the length of x, so a plain call covers the whole sound.
// Fewer than two samples give 0.
double maxStep(const std::vector<double>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double step = 0;
    for (std::size_t k = from + 1; k < std::min(to, x.size()); ++k) step = std::max(step, std::abs(x[k] - x[k - 1]));
    return step;
}

// Rising zero crossings per second over [from, to) seconds: a plain pitch estimate.
double pitchBetween(const std::vector<double>& x, double from, double to) {
    const auto a = static_cast<std::size_t>(from * kSampleRate);
    const auto b = static_cast<std::size_t>(to * kSampleRate);
    int crossings = 0;
    // The comparison adds 0 or 1, which gives one count per period of a plain wave. Over 0.05 s
    // one crossing is worth 20 Hz.
    for (std::size_t k = a + 1; k < b; ++k) crossings += x[k - 1] < 0 && x[k] >= 0;
    return crossings / (to - from);
}

struct LengthCase {
    const char* what;
    std::string json;
    std::size_t samples;
};

class SoundLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SoundLengths, FollowLengthThenLoopThenLastRelease) {
    EXPECT_EQ(soundLength(parse(GetParam().json)), GetParam().samples);
}

// Expected sizes are seconds times 44100. The loop lasts its two beats at 60 bpm, 2 * 44100 =
// 88200, without the 2 s release; the one-shot includes its release, 0.25 + 0.25 + 0.5 = 1 s. A
// release of 0 still adds 221 samples, about 5 ms.
INSTANTIATE_TEST_SUITE_P(
    Rules, SoundLengths,
    ::testing::Values(
        LengthCase{
            "LengthCuts",
            R"({"length":0.5,"instruments":{"a":{"wave":"sine","release":1}},"notes":[{"i":"a","t":0,"d":2,"f":300}]})",
            22050},
        LengthCase{"LengthPads",
                   R"({"length":3,"instruments":{"a":{"wave":"sine"}},"notes":[{"i":"a","t":0,"d":0.1,"f":300}]})",
                   132300},
        LengthCase{
            "LoopEndsWithTheMusic",
            R"({"loop":true,"tempo":60,"instruments":{"a":{"wave":"sine","release":2}},"tracks":[{"i":"a","pattern":"C4:1 -:1"}]})",
            88200},
        LengthCase{
            "OneShotRingsOut",
            R"({"instruments":{"a":{"wave":"sine","release":0.5}},"notes":[{"i":"a","t":0.25,"d":0.25,"f":300}]})",
            44100},
        LengthCase{"ZeroReleaseStillFadesBriefly",
                   R"({"instruments":{"a":{"wave":"sine","release":0}},"notes":[{"i":"a","t":0,"d":1,"f":300}]})",
                   44100 + 221}),
    [](const auto& info) { return std::string(info.param.what); });

// A note let go half a second before the loop point rings for another second.
const char* const kRingingLoop = R"({"loop":%s,"length":%s,"instruments":{"b":{"wave":"sine","release":1,"gain":0.5}},
    "notes":[{"i":"b","t":0.5,"d":1,"f":110}]})";

// kRingingLoop is a printf format with two %s slots, filled in the order loop, length, so slots
// and arguments must change together. Text longer than the buffer would be cut and leave broken
// JSON.
std::string ringing(bool loop, const char* length) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, kRingingLoop, loop ? "true" : "false", length);
    return buffer;
}

TEST(Render, ALoopWrapsItsTailsRoundToTheStart) {
    const std::vector<double> loop = render(parse(ringing(true, "2")));
    // 3 s is enough to hold the entire tail: the note starts at 0.5, is let go at 1.5 and rings
    // until 2.5. The part after 2 s is what the loop adds to its first half second.
    const std::vector<double> open = render(parse(ringing(false, "3")));
    ASSERT_EQ(loop.size(), 88200u);
    // Below the limiter's knee, so the loop is exactly the open sound folded at 2 s.
    for (std::size_t k = 0; k < loop.size(); k += 97) {
        const double folded = open[k] + (k + loop.size() < open.size() ? open[k + loop.size()] : 0);
        ASSERT_NEAR(loop[k], folded, 1e-9) << "sample " << k;
    }
    // The note itself starts at 0.5 s, so sound at sample 100 can only come from the tail.
    EXPECT_GT(std::abs(loop[100]), 0.01) << "the tail should sound at the start";
}

TEST(Render, ALoopsEndRunsOnIntoItsStart) {
    const std::vector<double> loop = render(parse(ringing(true, "2")));
    const double junction = std::abs(loop.back() - loop.front());
    EXPECT_LE(junction, 1.5 * maxStep(loop)) << "the loop point clicks";
}

TEST(Render, AOneShotStartsAtZeroAndFadesOutWhenCut) {
    // A square wave with no attack, cut while still held: both edges would click.
    const std::vector<double> x = render(parse(
        R"({"length":0.2,"instruments":{"s":{"wave":"square","attack":0,"gain":0.5}},"notes":[{"i":"s","t":0,"d":1,"f":200}]})"));
    EXPECT_NEAR(x.front(), 0, 1e-9);
    // Even with attack 0 the level must rise over kMinAttack: sample k may reach at most (k + 1) /
    // ramp of the gain 0.5.
    const auto ramp = static_cast<std::size_t>(kMinAttack * kSampleRate);
    for (std::size_t k = 0; k < ramp; ++k)
        ASSERT_LE(std::abs(x[k]), 0.5 * (k + 1.0) / ramp + 1e-9) << "sample " << k << " jumps ahead of the attack";
    EXPECT_LT(std::abs(x.back()), 0.01);
    const auto fade = static_cast<std::size_t>(kEndFade * kSampleRate);
    // Walks back from the last sample; the bound is a quarter sine rising from near 0 to the full
    // 0.5, plus 0.02 of slack.
    for (std::size_t k = 0; k < fade; ++k)
        ASSERT_LE(std::abs(x[x.size() - 1 - k]), 0.5 * std::sin((k + 1.0) / fade * M_PI / 2) + 0.02)
            << k << " samples before the end";
}

TEST(Render, NothingClipsHoweverLoud) {
    const std::vector<double> x = render(parse(R"({"gain":4,"instruments":{"s":{"wave":"square","gain":4}},"notes":[
        {"i":"s","t":0,"d":0.3,"f":100},{"i":"s","t":0,"d":0.3,"f":150},{"i":"s","t":0,"d":0.3,"f":225}]})"));
    double peak = 0;
    for (double s : x) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, kLimiterCeiling);
    // Without this lower bound a silent render would pass too.
    EXPECT_GT(peak, kLimiterKnee);
}

TEST(Render, TheLimiterLeavesQuietSamplesAloneAndBendsLoudOnesSmoothly) {
    EXPECT_DOUBLE_EQ(softLimit(0.5), 0.5);
    EXPECT_DOUBLE_EQ(softLimit(-kLimiterKnee), -kLimiterKnee);
    double previous = softLimit(0);
    for (double x = 0.001; x < 20; x += 0.001) {
        const double y = softLimit(x);
        ASSERT_GE(y, previous) << x;
        ASSERT_LE(y - previous, 0.001 + 1e-12) << x; // slope never above 1: no kink upwards
        ASSERT_LE(y, kLimiterCeiling);
        ASSERT_DOUBLE_EQ(softLimit(-x), -y);
        previous = y;
    }
}

TEST(Render, SquareAndSawEdgesAreBandLimited) {
    for (const char* wave : {"square", "saw"}) {
        const std::string json = std::string(R"({"instruments":{"s":{"wave":")") + wave +
                                 R"(","gain":0.5}},"notes":[{"i":"s","t":0,"d":0.5,"f":1234.5}]})";
        // At 1234.5 Hz a period is about 35.7 samples, so the edges fall at changing points
        // between samples. The lower bound below rules out a wave smoothed to almost nothing.
        const std::vector<double> x = render(parse(json));
        // A naive wave jumps by the full swing (1.0 here) in one sample at each edge.
        EXPECT_LT(maxStep(x), 0.75) << wave;
        EXPECT_GT(maxStep(x), 0.2) << wave;
    }
}

struct PitchCase {
    const char* what;
    std::string json;
    double early, late; // expected pitch in Hz near the start and near the end of the window
    double from, to;
};

class PitchCurves : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchCurves, FollowGlidesAndSlides) {
    const PitchCase& c = GetParam();
    const std::vector<double> x = render(parse(c.json));
    // A count over 0.05 s can be off by a crossing, or 20 Hz; 15 percent, 32 Hz at 214, leaves
    // room for that.
    EXPECT_NEAR(pitchBetween(x, c.from, c.from + 0.05), c.early, c.early * 0.15);
    EXPECT_NEAR(pitchBetween(x, c.to - 0.05, c.to), c.late, c.late * 0.15);
}

// The two A3 to A5 cases differ only in slide: with it the second note starts near the old 220 Hz
// and ends at 880, without it the pitch is 880 from the start.
INSTANTIATE_TEST_SUITE_P(
    Pitch, PitchCurves,
    ::testing::Values(
        PitchCase{"GlideOverTheNote",
                  R"({"instruments":{"a":{"wave":"sine"}},"notes":[{"i":"a","t":0,"d":1,"f":200,"to":800}]})", 214, 750,
                  0.0, 1.0},
        PitchCase{
            "SlideFromThePreviousNote",
            R"({"instruments":{"a":{"wave":"sine","slide":0.5,"release":0.01}},"notes":[{"i":"a","t":0,"d":0.5,"n":"A3"},{"i":"a","t":0.5,"d":1,"n":"A5"}]})",
            240, 880, 0.5, 1.5},
        PitchCase{
            "NoSlideJumpsStraightThere",
            R"({"instruments":{"a":{"wave":"sine","release":0.01}},"notes":[{"i":"a","t":0,"d":0.5,"n":"A3"},{"i":"a","t":0.5,"d":1,"n":"A5"}]})",
            880, 880, 0.5, 1.5}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Render, NoiseIsTheSameEveryRunAndLowpassDullsIt) {
    const char* const bright =
        R"({"instruments":{"n":{"wave":"noise","gain":0.5}},"notes":[{"i":"n","t":0,"d":0.5,"f":15000}]})";
    const char* const dull =
        R"({"instruments":{"n":{"wave":"noise","gain":0.5,"lowpass":400}},"notes":[{"i":"n","t":0,"d":0.5,"f":15000}]})";
    const std::vector<double> a = render(parse(bright));
    EXPECT_EQ(a, render(parse(bright)));
    double energy = 0, roughness = 0, dullRoughness = 0;
    const std::vector<double> b = render(parse(dull));
    // Differences between neighbouring samples weigh high frequencies most, so their squared sum
    // shows how bright the noise is. b is read with the bounds of a, which needs both renders to
    // be equally long; the recipes differ only in lowpass.
    for (std::size_t k = 1; k < a.size(); ++k) {
        energy += a[k] * a[k];
        roughness += (a[k] - a[k - 1]) * (a[k] - a[k - 1]);
        dullRoughness += (b[k] - b[k - 1]) * (b[k] - b[k - 1]);
    }
    EXPECT_GT(std::sqrt(energy / a.size()), 0.05) << "noise is silent";
    EXPECT_LT(dullRoughness, roughness / 10);
}

} // namespace
} // namespace dulcora::synth
