// synth: renders one sound recipe to a 44.1 kHz 16-bit mono WAV file.
//   synth RECIPE.json OUT.wav
#include <cstdio>
#include <string>

#include "common/AtomicFile.hpp"
#include "synth/Recipe.hpp"
#include "synth/Render.hpp"
#include "synth/Wav.hpp"

// Runs one pass from recipe text to parsed recipe, samples, encoded bytes in memory and finally
// the output file. A failed read or parse returns before the output path is used. Exit code 2
// means wrong usage; 1 means a reported read, parse or write failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth RECIPE.json OUT.wav\n");
        return 2;
    }
    const std::string input = argv[1];
    std::string text, error;
    if (!dulcora::tools::readWholeFile(input, text, error)) {
        std::fprintf(stderr, "synth: %s\n", error.c_str());
        return 1;
    }
    const dulcora::synth::ReadResult read = dulcora::synth::readRecipe(text);
    // This check must come before render, which dereferences the recipe.
    if (!read.recipe) {
        // Without a field name, the message directly follows the path, so no empty ": :" gap is
        // printed.
        if (read.field.empty()) std::fprintf(stderr, "synth: %s: %s\n", input.c_str(), read.message.c_str());
        else std::fprintf(stderr, "synth: %s: %s: %s\n", input.c_str(), read.field.c_str(), read.message.c_str());
        return 1;
    }
    const std::vector<double> samples = dulcora::synth::render(*read.recipe);
    const std::vector<std::uint8_t> wav = dulcora::synth::encodeWav(samples, dulcora::synth::kSampleRate);
    // The writer returns its error text, so an empty string means success.
    if (error = dulcora::tools::writeFileAtomically(argv[2], wav); !error.empty()) {
        std::fprintf(stderr, "synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
