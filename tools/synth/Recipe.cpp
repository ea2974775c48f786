/*
 * Turns JSON text into a checked Recipe, and note names into frequencies. readRecipe parses the
 * text and hands the tree to readAll, which fills the recipe in a fixed order: instruments, then
 * listed notes, then tracks, because the last two look up their instrument in the recipe built so
 * far. Notes and tracks both append to recipe.notes and push recipe.musicEnd outwards. A failed
 * check throws Bad, which readRecipe turns into the result's field and message, so a run reports
 * only the first problem it meets.
 */
#include "synth/Recipe.hpp"

#include <cmath>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

namespace dulcora::synth {

namespace {

using nlohmann::json;

// Thrown only inside this file, to unwind out of nested checks with the failing field.
struct Bad {
    std::string field;
    std::string message;
};

// An empty path stands for the top level, so its fields read "gain" rather than ".gain".
std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

void requireObject(const json& j, const std::string& path) {
    if (!j.is_object()) throw Bad{path, "must be an object"};
}

// Expects requireObject to have passed already, since items() on an array would yield its indices
// as keys.
void allowOnly(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) throw Bad{join(path, key), "unknown field"};
    }
}

// Both limits are allowed values unless openLo shuts out the lower one: with 0, 600 and openLo,
// 600 passes and 0 fails with "must be above 0.0 to 600.0".
double number(const json& j, const std::string& field, double lo, double hi, bool openLo = false) {
    if (!j.is_number()) throw Bad{field, "must be a number"};
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi || (openLo && v == lo)) {
        const std::string range = (openLo ? "above " : "from ") + json(lo).dump() + " to " + json(hi).dump();
        throw Bad{field, "must be " + range};
    }
    return v;
}

// Only an absent key takes the fallback, which is not range-checked itself; a key present with
// null still goes to number and fails there.
double numberOr(const json& obj, const std::string& path, const char* key, double fallback, double lo, double hi,
                bool openLo = false) {
    const auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, join(path, key), lo, hi, openLo);
}

Wave waveNamed(const json& j, const std::string& field) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"triangle", Wave::Triangle},
                                                      {"square", Wave::Square},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    if (!j.is_string()) throw Bad{field, "must be one of sine, triangle, square, saw, noise"};
    const auto it = waves.find(j.get<std::string>());
    if (it == waves.end())
        throw Bad{field, "\"" + j.get<std::string>() + "\" is not one of sine, triangle, square, saw, noise"};
    return it->second;
}

// Each optional field passes the member's own initial value as its fallback, so the defaults live
// only in the Instrument struct.
Instrument readInstrument(const json& j, const std::string& path) {
    requireObject(j, path);
    allowOnly(j, path, {"wave", "attack", "decay", "sustain", "release", "gain", "vibrato", "slide", "lowpass"});
    Instrument in;
    if (!j.contains("wave")) throw Bad{join(path, "wave"), "is missing"};
    in.wave = waveNamed(j["wave"], join(path, "wave"));
    in.attack = numberOr(j, path, "attack", in.attack, 0, 30);
    in.decay = numberOr(j, path, "decay", in.decay, 0, 30);
    in.sustain = numberOr(j, path, "sustain", in.sustain, 0, 1);
    in.release = numberOr(j, path, "release", in.release, 0, 30);
    in.gain = numberOr(j, path, "gain", in.gain, 0, 4);
    in.slide = numberOr(j, path, "slide", in.slide, 0, 10);
    if (const auto it = j.find("vibrato"); it != j.end()) {
        const std::string field = join(path, "vibrato");
        if (!it->is_array() || it->size() != 2)
            throw Bad{field, "must be [rate in Hz, depth as a fraction of the pitch]"};
        in.vibratoRate = number((*it)[0], field + "[0]", 0, 50);
        in.vibratoDepth = number((*it)[1], field + "[1]", 0, 1);
    }
    // Zero is refused because the renderer's filter coefficient would be 0 and the voice would
    // stay silent; leaving the field out means no filter at all.
    if (const auto it = j.find("lowpass"); it != j.end())
        in.lowpass = number(*it, join(path, "lowpass"), 0, 100000, true);
    return in;
}

// Returns the map's own key, so the reference lasts as long as that entry stays in
// recipe.instruments.
const std::string& knownInstrument(const json& j, const std::string& field, const Recipe& recipe) {
    if (!j.is_string()) throw Bad{field, "must name an instrument"};
    const auto it = recipe.instruments.find(j.get<std::string>());
    if (it == recipe.instruments.end()) throw Bad{field, "no instrument named \"" + j.get<std::string>() + "\""};
    return it->first;
}

Note readNote(const json& j, const std::string& path, const Recipe& recipe) {
    requireObject(j, path);
    allowOnly(j, path, {"i", "t", "d", "f", "n", "to"});
    for (const char* key : {"i", "t", "d"})
        if (!j.contains(key)) throw Bad{join(path, key), "is missing"};
    Note note;
    note.instrument = knownInstrument(j["i"], join(path, "i"), recipe);
    note.t = number(j["t"], join(path, "t"), 0, kMaxSeconds);
    // The duration must be above 0 because the renderer divides by it when a note glides to
    // another pitch.
    note.d = number(j["d"], join(path, "d"), 0, kMaxSeconds, true);
    const bool hasF = j.contains("f");
    const bool hasN = j.contains("n");
    // Equal flags mean both or neither were given. With both, the error names "n" as the surplus
    // field; with neither, it names "f" as the absent one.
    if (hasF == hasN)
        throw Bad{join(path, hasF ? "n" : "f"), "a note has its pitch as exactly one of f (Hz) or n (name)"};
    if (hasF) {
        note.f = number(j["f"], join(path, "f"), 0, 22050, true);
    } else {
        const std::optional<double> f = j["n"].is_string() ? noteFrequency(j["n"].get<std::string>()) : std::nullopt;
        if (!f) throw Bad{join(path, "n"), "must be a note name such as C4, F#5 or Bb3"};
        note.f = *f;
    }
    // Above 0, like f, because the renderer takes the logarithm of their ratio.
    if (j.contains("to")) note.to = number(j["to"], join(path, "to"), 0, 22050, true);
    return note;
}

// A pattern is "NAME:BEATS" steps separated by spaces; "-" as the name is a rest.
double readPattern(const std::string& pattern, const std::string& field, const std::string& instrument,
                   double secondsPerBeat, Recipe& recipe) {
    // Position is kept in beats and converted only when used. At 0.5 seconds per beat, "C4:1 -:1
    // E4:2" puts C4 at 0 for 0.5 s and E4 at 1 s for 1 s, and returns 2.
    double beat = 0;
    std::size_t pos = 0;
    int index = 0;
    while ((pos = pattern.find_first_not_of(" \t\n", pos)) != std::string::npos) {
        // The last step has no separator after it, so npos is cut down to the end of the string.
        const std::size_t end = std::min(pattern.find_first_of(" \t\n", pos), pattern.size());
        const std::string token = pattern.substr(pos, end - pos);
        pos = end;
        const std::string where = "step " + std::to_string(++index) + " \"" + token + "\"";
        const std::size_t colon = token.find(':');
        if (colon == std::string::npos) throw Bad{field, where + ": must be NOTE:BEATS or -:BEATS"};
        const std::string name = token.substr(0, colon);
        const std::string beats = token.substr(colon + 1);
        std::size_t used = 0;
        double length = 0;
        try {
            length = std::stod(beats, &used);
        } catch (const std::exception&) { used = 0; }
        // stod stops quietly at the first character it cannot use, so "1.5x" is caught by
        // comparing used with the full size. Writing !(length > 0) also turns away NaN.
        if (used == 0 || used != beats.size() || !(length > 0) || length > 10000)
            throw Bad{field, where + ": the beats must be a positive number"};
        if (name != "-") {
            const std::optional<double> f = noteFrequency(name);
            if (!f) throw Bad{field, where + ": \"" + name + "\" is not a note name such as C4, F#5 or Bb3"};
            recipe.notes.push_back({instrument, beat * secondsPerBeat, length * secondsPerBeat, *f, std::nullopt});
        }
        beat += length;
    }
    if (index == 0) throw Bad{field, "has no steps"};
    // Rests count towards the end, so a trailing "-:2" lengthens a loop by two beats of held
    // silence.
    return beat * secondsPerBeat;
}

void readTracks(const json& tracks, Recipe& recipe) {
    if (!tracks.is_array()) throw Bad{"tracks", "must be an array"};
    // Guards the division by tempo below; an empty tracks array needs no tempo.
    if (!tracks.empty() && !(recipe.tempo > 0))
        throw Bad{"tempo", "music tracks need a tempo above 0 (beats per minute)"};
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const std::string path = "tracks[" + std::to_string(k) + "]";
        const json& track = tracks[k];
        requireObject(track, path);
        allowOnly(track, path, {"i", "pattern"});
        if (!track.contains("i")) throw Bad{join(path, "i"), "is missing"};
        if (!track.contains("pattern") || !track["pattern"].is_string())
            throw Bad{join(path, "pattern"), "must be a string of NOTE:BEATS steps"};
        // This reference into the instrument map stays good through readPattern, which changes
        // only recipe.notes.
        const std::string& instrument = knownInstrument(track["i"], join(path, "i"), recipe);
        const double end = readPattern(track["pattern"].get<std::string>(), join(path, "pattern"), instrument,
                                       60.0 / recipe.tempo, recipe);
        // Every track starts at time 0 and they sound together, so the longest one sets the end.
        recipe.musicEnd = std::max(recipe.musicEnd, end);
    }
}

Recipe readAll(const json& root) {
    requireObject(root, "(top level)");
    allowOnly(root, "", {"length", "gain", "loop", "instruments", "notes", "tempo", "tracks"});
    Recipe recipe;
    if (root.contains("length")) recipe.length = number(root["length"], "length", 0, kMaxSeconds, true);
    recipe.gain = numberOr(root, "", "gain", 1, 0, 4);
    if (root.contains("loop")) {
        if (!root["loop"].is_boolean()) throw Bad{"loop", "must be true or false"};
        recipe.loop = root["loop"].get<bool>();
    }
    recipe.tempo = numberOr(root, "", "tempo", 0, 0, 1000);
    if (!root.contains("instruments")) throw Bad{"instruments", "is missing"};
    requireObject(root["instruments"], "instruments");
    for (const auto& [name, value] : root["instruments"].items())
        recipe.instruments.emplace(name, readInstrument(value, "instruments." + name));
    if (root.contains("notes")) {
        if (!root["notes"].is_array()) throw Bad{"notes", "must be an array"};
        for (std::size_t k = 0; k < root["notes"].size(); ++k) {
            recipe.notes.push_back(readNote(root["notes"][k], "notes[" + std::to_string(k) + "]", recipe));
            recipe.musicEnd = std::max(recipe.musicEnd, recipe.notes.back().t + recipe.notes.back().d);
        }
    }
    if (root.contains("tracks")) readTracks(root["tracks"], recipe);
    // Tracks made up only of rests also end here, since a rest adds no note.
    if (recipe.notes.empty()) throw Bad{"notes", "the sound has no notes (give notes or tracks)"};
    // Needed besides the limits on single fields, because sums can pass them: t 400 with d 300
    // ends at 700.
    if (recipe.musicEnd > kMaxSeconds)
        throw Bad{"tracks", "the music is longer than " + json(kMaxSeconds).dump() + " seconds"};
    return recipe;
}

} // namespace

// Counts semitones from C, then from A4, which is number 69. F#5 gives 5 + 1 = 6, then (5 + 1) *
// 12 + 6 = 78, nine above A4, about 740 Hz. The octave belongs to the letter, so Cb4 is 59, the
// same pitch as B3.
std::optional<double> noteFrequency(std::string_view name) {
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    // The longest form is four characters, as in "C#-1"; the minimum of two makes name[1] readable
    // below.
    if (name.size() < 2 || name.size() > 4 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = semitones[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') {
        semitone += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    bool negative = false;
    if (pos < name.size() && name[pos] == '-') {
        negative = true;
        ++pos;
    }
    // Exactly one digit must be left. The size test comes first because "C#" gets here with pos
    // already at the end.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (name[pos] - '0');
    if (octave < -1) return std::nullopt;
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

ReadResult readRecipe(std::string_view text) {
    ReadResult result;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        const std::string what = e.what();
        // The library's messages open with a bracketed exception id; the text after it is what a
        // designer can use.
        const std::size_t at = what.find("] ");
        result.message = at == std::string::npos ? what : what.substr(at + 2);
        return result;
    }
    try {
        // The assignment happens only if readAll returns, so a failed check leaves recipe empty
        // and never half filled.
        result.recipe = readAll(root);
    } catch (const Bad& bad) {
        result.field = bad.field;
        result.message = bad.message;
    }
    return result;
}

} // namespace dulcora::synth
