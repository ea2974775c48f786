// The fixture module's sounds are rendered by the build through dulcora_module_assets;
// these tests read the WAV files back and check what the game and the ear rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ToolTestSupport.hpp"

namespace dulcora::tooltest {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(DULCORA_FIXTURE_DATA) / "sounds";

struct SoundCase {
    const char* name;
    std::size_t samples;
};

class RenderedSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(RenderedSounds, AreMono16BitPcmAt44kOfTheRightLength) {
    const std::optional<Wav> w = readWav(kSounds / (std::string(GetParam().name) + ".wav"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->riff, "RIFF");
    EXPECT_EQ(w->riffSize, w->fileSize - 8);
    EXPECT_EQ(w->wave, "WAVE");
    EXPECT_EQ(w->fmt, "fmt ");
    EXPECT_EQ(w->fmtSize, 16u);
    EXPECT_EQ(w->format, 1);
    EXPECT_EQ(w->channels, 1);
    EXPECT_EQ(w->rate, 44100u);
    EXPECT_EQ(w->byteRate, 88200u);
    EXPECT_EQ(w->blockAlign, 2);
    EXPECT_EQ(w->bits, 16);
    EXPECT_EQ(w->data, "data");
    EXPECT_EQ(w->dataSize, w->fileSize - 44);
    EXPECT_EQ(w->samples.size(), GetParam().samples);
}

TEST_P(RenderedSounds, PeakStaysBelowFullScaleYetIsClearlyAudible) {
    const std::optional<Wav> w = readWav(kSounds / (std::string(GetParam().name) + ".wav"));
    ASSERT_TRUE(w);
    int peak = 0;
    for (std::int16_t s : w->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 6000);
}

INSTANTIATE_TEST_SUITE_P(Fixture, RenderedSounds,
                         ::testing::Values(SoundCase{"pop", 15435},    // length 0.35 s
                                           SoundCase{"tune", 176400}), // 8 beats at 120 bpm
                         [](const auto& info) { return std::string(info.param.name); });

int largestStep(const std::vector<std::int16_t>& s) {
    int step = 0;
    for (std::size_t k = 1; k < s.size(); ++k) step = std::max(step, std::abs(s[k] - s[k - 1]));
    return step;
}

TEST(RenderedLoop, EndJoinsTheStartWithoutAStep) {
    const std::optional<Wav> w = readWav(kSounds / "tune.wav");
    ASSERT_TRUE(w);
    const std::vector<std::int16_t>& s = w->samples;
    // The bass rings past the loop point, so the start is not silent; what matters is that
    // the jump from the last sample to the first is no bigger than the music's own steps.
    EXPECT_GT(std::abs(static_cast<int>(s.front())), 50);
    EXPECT_LE(std::abs(s.back() - s.front()), largestStep(s));
    // The slope carries on too: the step across the join matches the steps beside it.
    const int before = s[s.size() - 1] - s[s.size() - 2];
    const int across = s.front() - s.back();
    const int after = s[1] - s[0];
    EXPECT_LE(std::abs(across - before), 200);
    EXPECT_LE(std::abs(after - across), 200);
}

TEST(RenderedOneShot, StartsAndEndsInSilence) {
    const std::optional<Wav> w = readWav(kSounds / "pop.wav");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->samples.front(), 0);
    EXPECT_LE(std::abs(static_cast<int>(w->samples.back())), 30);
}

TEST(SynthRun, BadRecipesFailNamingTheFileAndFieldAndWriteNothing) {
    TempDir dir;
    const fs::path recipe = dir.path() / "wrong.json";
    const fs::path wav = dir.path() / "wrong.wav";
    writeText(recipe, R"({"instruments":{"a":{"wave":"sine"}},"notes":[{"i":"a","t":0,"d":1,"n":"Q7"}]})");
    RunResult r = run(DULCORA_SYNTH, {recipe.string(), wav.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("wrong.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("notes[0].n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(wav));

    writeText(recipe, "{ \"length\": ");
    r = run(DULCORA_SYNTH, {recipe.string(), wav.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("wrong.json"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(wav));

    r = run(DULCORA_SYNTH, {(dir.path() / "absent.json").string(), wav.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("absent.json"), std::string::npos) << r.err;
}

TEST(SynthRun, SameRecipeGivesTheSameBytes) {
    TempDir dir;
    const fs::path wav = dir.path() / "tune.wav";
    const RunResult r =
        run(DULCORA_SYNTH, {(fs::path(DULCORA_FIXTURE_SRC) / "sounds" / "tune.json").string(), wav.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(wav), readBytes(kSounds / "tune.wav"));
}

} // namespace
} // namespace dulcora::tooltest
