// artpack: rasterises a module's SVG drawings into PNG sheets and writes their index.
//   artpack SVG_DIR OUT_DIR ID [--jobs N]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "artpack/Atlas.hpp"

// Under the sanitizer build, LeakSanitizer reports a few hundred bytes that pango keeps in
// fontconfig patterns for the life of the process; they are not ours and not growing.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

int usage() {
    std::fprintf(stderr, "usage: artpack SVG_DIR OUT_DIR ID [--jobs N]\n"
                         "  writes OUT_DIR/ID.atlas.json and OUT_DIR/ID.atlas<N>.png\n");
    return 2;
}

bool parseJobs(const std::string& text, int& jobs) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    jobs = std::stoi(text);
    return jobs >= 1;
}

} // namespace

int main(int argc, char** argv) {
    dulcora::artpack::AtlasOptions options;
    options.jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--jobs" && i + 1 < argc) {
            if (!parseJobs(argv[++i], options.jobs)) return usage();
        } else if (arg.starts_with("-")) {
            return usage();
        } else if (positional == 0) {
            options.svgDir = arg;
            ++positional;
        } else if (positional == 1) {
            options.outDir = arg;
            ++positional;
        } else if (positional == 2) {
            options.id = arg;
            ++positional;
        } else {
            return usage();
        }
    }
    if (positional != 3) return usage();
    // Load the font configuration once, before the render threads ask for fonts.
    if (!FcInit()) {
        std::fprintf(stderr, "artpack: cannot load the font configuration\n");
        return 1;
    }
    const std::vector<std::string> problems = dulcora::artpack::buildAtlas(options);
    for (const std::string& problem : problems) std::fprintf(stderr, "artpack: %s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
