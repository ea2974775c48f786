#pragma once
// A sound recipe, read from the JSON the sound designers write: instruments (a wave shape
// with an envelope) and the notes they play, given one by one or as music tracks. Reading
// is strict: a typo in a field name or a value out of range is an error naming the field,
// because a build that quietly ignored it would ship a sound nobody asked for.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dulcora::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Instrument {
    Wave wave = Wave::Sine;
    double attack = 0.005; // seconds
    double decay = 0;
    double sustain = 1; // level 0-1
    double release = 0.05;
    double gain = 1;
    double vibratoRate = 0;        // Hz
    double vibratoDepth = 0;       // fraction of the pitch
    double slide = 0;              // seconds of glide from the instrument's previous note
    std::optional<double> lowpass; // Hz
};

struct Note {
    std::string instrument;
    double t = 0;             // start, seconds
    double d = 0;             // held for, seconds (the release follows)
    double f = 0;             // Hz
    std::optional<double> to; // glide target over the note, Hz
};

struct Recipe {
    std::optional<double> length; // seconds; cuts or pads
    double gain = 1;
    bool loop = false;
    double tempo = 0;
    std::map<std::string, Instrument> instruments;
    std::vector<Note> notes; // the listed notes, then the tracks' notes in track order
    double musicEnd = 0;     // when the last note or track stops holding, seconds
};

struct ReadResult {
    std::optional<Recipe> recipe;
    std::string field; // where the problem is, e.g. "notes[2].d"; empty for a syntax error
    std::string message;
};

/// Parses and checks a recipe from JSON text.
[[nodiscard]] ReadResult readRecipe(std::string_view json);

/// Frequency of a note name such as "C4", "F#5" or "Bb3" (A4 = 440 Hz, equal temperament).
[[nodiscard]] std::optional<double> noteFrequency(std::string_view name);

inline constexpr double kMaxSeconds = 600;

} // namespace dulcora::synth
