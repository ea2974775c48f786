#pragma once
// The art packer's whole job for one module: every SVG of a folder becomes a rectangle on
// a PNG sheet plus an entry in `<id>.atlas.json` with its bounds and hit mask. Drawings are
// rendered in parallel, but the output depends only on the files' names and contents.
#include <filesystem>
#include <string>
#include <vector>

namespace dulcora::artpack {

struct AtlasOptions {
    std::filesystem::path svgDir;
    std::filesystem::path outDir;
    std::string id;
    int jobs = 1;
    int scale = 2;      // sheet pixels per stage unit
    int maxSide = 2048; // sheet size limit in pixels: smaller sheets decode side by side at start
    int gutter = 2;     // transparent pixels around every drawing
};

/// Renders, packs and writes the sheets, then the index (last, so a finished index always
/// names finished sheets). Sheets left over from an earlier, larger run are removed.
/// Returns the problems found, each naming its file; empty means success.
[[nodiscard]] std::vector<std::string> buildAtlas(const AtlasOptions& options);

/// True for names usable as a module id or drawing name: letters, digits, '_' and '-'.
[[nodiscard]] bool isPlainName(const std::string& name);

} // namespace dulcora::artpack
