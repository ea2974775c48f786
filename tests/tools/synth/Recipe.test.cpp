/*
 * Tests reading a JSON recipe into instruments and notes, and turning note names into frequencies.
 * Most cases are table rows: a bad recipe must yield no result, the path of the offending field
 * and a telling piece of the message. The last two tests read good recipes and check how tracks
 * are laid out in time and which values stand in for fields left out. A small helper supplies a
 * valid instrument, so that many rows show little besides the field they are about.
 */
#include "synth/Recipe.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace dulcora::synth {
namespace {

struct NameCase {
    const char* name;
    double hz; // 0: not a note name
};

class NoteNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(NoteNames, MapToEqualTemperamentFromA440) {
    const NameCase& c = GetParam();
    const std::optional<double> f = noteFrequency(c.name);
    // Exact comparison works because 0 is a marker copied from the table, not a computed
    // frequency.
    if (c.hz == 0) {
        EXPECT_FALSE(f) << c.name;
        return;
    }
    ASSERT_TRUE(f) << c.name;
    EXPECT_NEAR(*f, c.hz, 0.01) << c.name;
}

// The octave number goes with the letter, before the accidental: Cb4 is a semitone below C4, which
// is B3 at 246.942 Hz. C-1 and G9 are accepted while C-2 and C10 are not, and a lower-case letter
// or a missing octave is no name.
INSTANTIATE_TEST_SUITE_P(Names, NoteNames,
                         ::testing::Values(NameCase{"A4", 440}, NameCase{"C4", 261.626}, NameCase{"F#5", 739.989},
                                           NameCase{"Bb3", 233.082}, NameCase{"Cb4", 246.942}, NameCase{"C-1", 8.176},
                                           NameCase{"G9", 12543.854}, NameCase{"H4", 0}, NameCase{"c4", 0},
                                           NameCase{"C", 0}, NameCase{"C#", 0}, NameCase{"C10", 0}, NameCase{"C-2", 0},
                                           NameCase{"", 0}));

// A bare member without outer braces, so that recipeWith() can place it beside other members of
// one object.
const char* const kInstrument = R"("instruments": { "pl": { "wave": "sine" } })";

// The comma is added only for a non-empty body, since JSON allows none before the closing brace.
std::string recipeWith(const std::string& body) {
    return std::string("{") + kInstrument + (body.empty() ? "" : ", " + body) + "}";
}

struct BadCase {
    const char* what;
    std::string json;
    std::string field;      // expected field; empty for a syntax error
    std::string mentioning; // part of the message
};

class BadRecipes : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecipes, AreRejectedNamingTheField) {
    const BadCase& c = GetParam();
    const ReadResult r = readRecipe(c.json);
    EXPECT_FALSE(r.recipe);
    // The field path is compared exactly, while the message only has to contain the given piece,
    // so the wording around it may change.
    EXPECT_EQ(r.field, c.field);
    EXPECT_NE(r.message.find(c.mentioning), std::string::npos) << r.message;
}

// Misspelt keys such as "lenght" and "relase" are deliberate: an unknown field must be an error,
// not be ignored. Paths count from 0, so notes[1].i is in the second note, but steps inside a
// pattern count from 1, so X4:1 after C4:1 is step 2. With two pitches the error lands on n, with
// none on f.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadRecipes,
    ::testing::Values(
        BadCase{"Syntax", "{ \"length\": 1,, }", "", "line 1"},
        BadCase{"TopLevelNotObject", "[1]", "(top level)", "object"},
        BadCase{"UnknownTopField", recipeWith(R"("lenght": 1, "notes": [])"), "lenght", "unknown"},
        BadCase{"MissingInstruments", R"({ "notes": [] })", "instruments", "missing"},
        BadCase{"UnknownWave", R"({ "instruments": { "x": { "wave": "sawtooth" } } })", "instruments.x.wave",
                "sawtooth"},
        BadCase{"MissingWave", R"({ "instruments": { "x": { "attack": 0.1 } } })", "instruments.x.wave", "missing"},
        BadCase{"InstrumentTypo", R"({ "instruments": { "x": { "wave": "sine", "relase": 1 } } })",
                "instruments.x.relase", "unknown"},
        BadCase{"SustainAboveOne", R"({ "instruments": { "x": { "wave": "sine", "sustain": 2 } } })",
                "instruments.x.sustain", "0 to 1"},
        BadCase{"VibratoShape", R"({ "instruments": { "x": { "wave": "sine", "vibrato": [5] } } })",
                "instruments.x.vibrato", "rate"},
        BadCase{"LowpassZero", R"({ "instruments": { "x": { "wave": "sine", "lowpass": 0 } } })",
                "instruments.x.lowpass", "above 0"},
        BadCase{"LengthAsText", recipeWith(R"("length": "1s", "notes": [{"i":"pl","t":0,"d":1,"f":440}])"), "length",
                "number"},
        BadCase{"LoopAsNumber", recipeWith(R"("loop": 1, "notes": [{"i":"pl","t":0,"d":1,"f":440}])"), "loop",
                "true or false"},
        BadCase{"NoNotes", recipeWith(R"("notes": [])"), "notes", "no notes"},
        BadCase{"UnknownInstrument",
                recipeWith(R"("notes": [{"i":"pl","t":0,"d":1,"f":440},{"i":"drum","t":0,"d":1,"f":440}])"),
                "notes[1].i", "drum"},
        BadCase{"NoteWithoutDuration", recipeWith(R"("notes": [{"i":"pl","t":0,"f":440}])"), "notes[0].d", "missing"},
        BadCase{"ZeroDuration", recipeWith(R"("notes": [{"i":"pl","t":0,"d":0,"f":440}])"), "notes[0].d", "above 0"},
        BadCase{"NegativeStart", recipeWith(R"("notes": [{"i":"pl","t":-1,"d":1,"f":440}])"), "notes[0].t", "from 0"},
        BadCase{"TwoPitches", recipeWith(R"("notes": [{"i":"pl","t":0,"d":1,"f":440,"n":"A4"}])"), "notes[0].n",
                "exactly one"},
        BadCase{"NoPitch", recipeWith(R"("notes": [{"i":"pl","t":0,"d":1}])"), "notes[0].f", "exactly one"},
        BadCase{"BadNoteName", recipeWith(R"("notes": [{"i":"pl","t":0,"d":1,"n":"H2"}])"), "notes[0].n", "note name"},
        BadCase{"TracksWithoutTempo", recipeWith(R"("tracks": [{"i":"pl","pattern":"C4:1"}])"), "tempo", "tempo"},
        BadCase{"PatternBadName", recipeWith(R"("tempo": 100, "tracks": [{"i":"pl","pattern":"C4:1 X4:1"}])"),
                "tracks[0].pattern", "step 2 \"X4:1\""},
        BadCase{"PatternBadBeats", recipeWith(R"("tempo": 100, "tracks": [{"i":"pl","pattern":"C4:0"}])"),
                "tracks[0].pattern", "positive"},
        BadCase{"PatternNoColon", recipeWith(R"("tempo": 100, "tracks": [{"i":"pl","pattern":"C4"}])"),
                "tracks[0].pattern", "NOTE:BEATS"},
        BadCase{"PatternEmpty", recipeWith(R"("tempo": 100, "tracks": [{"i":"pl","pattern":"  "}])"),
                "tracks[0].pattern", "no steps"},
        BadCase{"TrackInstrument", recipeWith(R"("tempo": 100, "tracks": [{"i":"nope","pattern":"C4:1"}])"),
                "tracks[0].i", "nope"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Recipe, TracksBecomeNotesOnTheBeatAndSetTheMusicEnd) {
    const ReadResult r = readRecipe(recipeWith(R"("tempo": 120, "notes": [{"i":"pl","t":0.1,"d":0.2,"f":100}],
        "tracks": [{"i":"pl","pattern":"C4:1 -:0.5 E4:2"}, {"i":"pl","pattern":"G4:4"}])"));
    ASSERT_TRUE(r.recipe) << r.field << ": " << r.message;
    const std::vector<Note>& notes = r.recipe->notes;
    // The rest adds time but no note, so the listed note, C4, E4 and G4 make four.
    ASSERT_EQ(notes.size(), 4u);
    // At 120 bpm a beat lasts 0.5 s. E4 starts at (1 + 0.5) * 0.5 = 0.75 s and lasts 2 * 0.5 = 1
    // s, so the first track ends at 1.75 s and the second one sets the end.
    EXPECT_DOUBLE_EQ(notes[1].t, 0);
    EXPECT_DOUBLE_EQ(notes[1].d, 0.5);
    EXPECT_DOUBLE_EQ(notes[2].t, 0.75); // after one beat and a half-beat rest
    EXPECT_DOUBLE_EQ(notes[2].d, 1.0);
    EXPECT_NEAR(notes[2].f, 329.628, 0.01);
    EXPECT_DOUBLE_EQ(r.recipe->musicEnd, 2.0); // the longer track: four beats at 120 bpm
}

TEST(Recipe, UnsetInstrumentFieldsTakeTheirDefaults) {
    const ReadResult r = readRecipe(recipeWith(R"("notes": [{"i":"pl","t":0,"d":1,"n":"A4","to":880}])"));
    ASSERT_TRUE(r.recipe);
    // The recipe gives this instrument only a wave. An unset lowpass stays empty and is not the
    // same as 0, which the reader rejects.
    const Instrument& in = r.recipe->instruments.at("pl");
    EXPECT_DOUBLE_EQ(in.sustain, 1);
    EXPECT_DOUBLE_EQ(in.gain, 1);
    EXPECT_FALSE(in.lowpass);
    EXPECT_DOUBLE_EQ(r.recipe->gain, 1);
    EXPECT_FALSE(r.recipe->loop);
    EXPECT_DOUBLE_EQ(*r.recipe->notes[0].to, 880);
}

} // namespace
} // namespace dulcora::synth
