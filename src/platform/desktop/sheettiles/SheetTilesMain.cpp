// sheettiles OUT_DIR ID: writes the packed form of each of a module's built sheets
// (OUT_DIR/ID.atlas<N>.png -> OUT_DIR/ID.atlas<N>.tiles) with the very code the game packs
// with, so the game reads the same tiles at start instead of decoding and packing the PNGs.
// Tiles whose sheet is gone are removed.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/desktop/AtomicFile.hpp"
#include "platform/desktop/PngFile.hpp"

namespace fs = std::filesystem;

namespace {

int run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sheettiles OUT_DIR ID\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const std::string id = argv[2];
    const std::regex sheet(std::regex_replace(id, std::regex(R"([.^$|()\[\]{}*+?\\-])"), R"(\$&)") +
                           R"(\.atlas[0-9]+\.(png|tiles))");
    std::error_code ec;
    int failed = 0;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, sheet)) continue;
        const std::string path = entry.path().string();
        if (entry.path().extension() == ".tiles") {
            if (!fs::exists(entry.path().parent_path() / (entry.path().stem().string() + ".png"))) fs::remove(path, ec);
            continue;
        }
        auto packed = dulcora::readArtSheetPacked(path);
        if (!packed) {
            // An interlaced sheet cannot be read by rows; the game decodes it whole.
            fs::remove(dulcora::packedTilesPath(path), ec);
            std::fprintf(stderr, "sheettiles: %s is not packed (interlaced or unreadable)\n", path.c_str());
            continue;
        }
        const auto bytes = packed->toBytes();
        if (!dulcora::writeFileAtomically(dulcora::packedTilesPath(path), bytes, 0644)) {
            std::fprintf(stderr, "sheettiles: cannot write %s\n", dulcora::packedTilesPath(path).c_str());
            ++failed;
        }
    }
    if (ec) {
        std::fprintf(stderr, "sheettiles: cannot read %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sheettiles: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "sheettiles: failed\n");
        return 1;
    }
}
