/*
 * Turns a folder of SVG drawings into PNG sheets and a JSON index that says where each drawing
 * lies. The drawings are listed and sorted, rasterised on one or more threads, packed, copied onto
 * their sheets and written, and one vector of records is filled in step by step along the way.
 * Failures come back as text naming the file or folder, and the first step that reports one ends
 * the build. The index goes out last, after the sheets it names.
 */
#include "artpack/Atlas.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <regex>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "artpack/HitMask.hpp"
#include "artpack/Packer.hpp"
#include "artpack/PngFile.hpp"
#include "artpack/SvgRaster.hpp"
#include "common/AtomicFile.hpp"

namespace fs = std::filesystem;

namespace dulcora::artpack {

namespace {

// Filled in stages: name and file by listSvgs(), raster and hit by rasteriseAll(), place by
// packAll(). A stage may read only what earlier ones have set.
struct Drawing {
    std::string name;
    fs::path file;
    Raster raster;
    HitMask hit;
    PackPlace place;
};

std::vector<std::string> listSvgs(const AtlasOptions& options, std::vector<Drawing>& drawings) {
    std::vector<std::string> problems;
    std::error_code ec;
    fs::directory_iterator it(options.svgDir, ec);
    if (ec) return {options.svgDir.string() + ": cannot read the folder: " + ec.message()};
    // A failing increment() sets ec and leaves the end iterator, so the loop stops and the check
    // after it reports the error.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        // A separate error code keeps a failed type query, which just skips the entry, apart from
        // a failure of the folder walk.
        std::error_code typeError;
        if (path.extension() != ".svg" || !it->is_regular_file(typeError)) continue;
        const std::string name = path.stem().string();
        if (!isPlainName(name))
            problems.push_back(path.string() + ": a drawing's name may hold only letters, digits, '_' and '-'");
        // A badly named file is still added, but the returned problem stops the build, and one run
        // lists all such names.
        drawings.push_back({name, path, {}, {}, {}});
    }
    if (ec) problems.push_back(options.svgDir.string() + ": cannot read the folder: " + ec.message());
    // Directory order is whatever the file system likes; names give a stable order.
    std::sort(drawings.begin(), drawings.end(), [](const Drawing& a, const Drawing& b) { return a.name < b.name; });
    return problems;
}

// A big soft background may ask to be rasterised at one pixel per stage unit
// (data-pixel-scale="1" on its root element): it looks the same stretched, and a full-stage
// picture then costs a quarter of the memory.
int pixelScaleOf(const std::filesystem::path& file, int fallback) {
    std::ifstream in(file);
    // Only the first 1024 bytes are searched, so the marker has to stand within them. A shorter
    // file makes read() fail, but gcount() still gives the bytes read.
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto root = head.find("<svg");
    if (root == std::string::npos) return fallback;
    const auto end = head.find('>', root);
    // Cutting at '>' keeps a marker on a child element from counting.
    const std::string tag = head.substr(root, end == std::string::npos ? std::string::npos : end - root);
    return tag.find("data-pixel-scale=\"1\"") != std::string::npos ? 1 : fallback;
}

std::vector<std::string> rasteriseAll(const AtlasOptions& options, std::vector<Drawing>& drawings) {
    // Leaves a gutter on both sides: a maxSide of 4096 with a gutter of 2 allows 4092 pixels.
    const int maxPixels = options.maxSide - 2 * options.gutter;
    // One slot per drawing lets the threads store results without a lock, as the atomic counter
    // hands out an index only once.
    std::vector<std::string> errors(drawings.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < drawings.size(); i = next++) {
            const int scale = pixelScaleOf(drawings[i].file, options.scale);
            RasterResult result = rasterise(drawings[i].file, scale, maxPixels);
            if (!result.error.empty()) {
                errors[i] = drawings[i].file.string() + ": " + result.error;
                continue;
            }
            drawings[i].raster = std::move(result.raster);
            const Raster& r = drawings[i].raster;
            // The mask has to be made before hitAlpha is emptied. It uses the drawing's own scale,
            // which may be 1 where options.scale is not.
            drawings[i].hit = hitMaskFromAlpha(r.hitAlpha, r.w, r.h, scale);
            drawings[i].raster.hitAlpha = {};
        }
    };
    // The calling thread works too, so the pool below starts at 1. Jobs of 8 for 3 drawings give 3
    // threads, jobs of 0 give 1. The inner max covers an empty list, since std::clamp needs low <=
    // high.
    const std::size_t threads = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(1, options.jobs)), 1,
                                                        std::max<std::size_t>(1, drawings.size()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Collected by index, so messages come in name order whichever thread finished first.
    std::vector<std::string> problems;
    for (std::string& e : errors)
        if (!e.empty()) problems.push_back(std::move(e));
    return problems;
}

std::optional<std::vector<PackSheet>> packAll(const AtlasOptions& options, std::vector<Drawing>& drawings,
                                              std::string& error) {
    std::vector<PackSize> sizes;
    for (const Drawing& d : drawings) sizes.push_back({d.raster.w, d.raster.h});
    const std::vector<std::size_t> order = packingOrder(sizes);
    std::vector<PackSize> ordered;
    for (std::size_t i : order) ordered.push_back(sizes[i]);
    std::size_t tooLarge = 0;
    const std::optional<PackResult> packed = pack(ordered, {options.maxSide, options.gutter}, &tooLarge);
    if (!packed) {
        error = drawings[order[tooLarge]].file.string() + ": does not fit on a sheet";
        return std::nullopt;
    }
    // places[k] belongs to ordered[k], which is drawing order[k]: with order {2, 0, 1}, places[0]
    // goes to drawing 2. The error above maps tooLarge back the same way.
    for (std::size_t k = 0; k < order.size(); ++k) drawings[order[k]].place = packed->places[k];
    return packed->sheets;
}

std::string sheetName(const std::string& id, std::size_t index) {
    return id + ".atlas" + std::to_string(index) + ".png";
}

std::string writeSheet(const AtlasOptions& options, const std::vector<Drawing>& drawings, const PackSheet& sheet,
                       int index) {
    // Starts as zeros, so gutters and unused areas stay fully transparent.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
    for (const Drawing& d : drawings) {
        if (d.place.sheet != index) continue;
        const std::size_t rowBytes = static_cast<std::size_t>(d.raster.w) * 4;
        // Goes row by row because sheet and drawing may differ in width. On a sheet 14 wide, a
        // drawing at (2, 2) has its first row at byte (2 * 14 + 2) * 4 = 120.
        for (int y = 0; y < d.raster.h; ++y)
            std::memcpy(pixels.data() + (static_cast<std::size_t>(d.place.y + y) * sheet.width + d.place.x) * 4,
                        d.raster.rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    const fs::path path = options.outDir / sheetName(options.id, static_cast<std::size_t>(index));
    std::vector<std::uint8_t> png;
    std::string error;
    if (!encodePng(pixels, sheet.width, sheet.height, png, error)) return path.string() + ": " + error;
    return tools::writeFileAtomically(path, png);
}

// An earlier run with more drawings may have left `<id>.atlas7.png` behind; the game would
// never read it, but it should not ship either.
void removeStaleSheets(const AtlasOptions& options, std::size_t sheetCount) {
    // The id goes in unescaped, which relies on buildAtlas() having checked it with isPlainName():
    // the characters allowed there stand for themselves in this pattern.
    const std::regex pattern(options.id + R"(\.atlas([0-9]+)\.png)");
    std::error_code ec;
    for (fs::directory_iterator it(options.outDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::smatch m;
        const std::string file = it->path().filename().string();
        // More than six digits count as stale without conversion, since std::stoul throws on a
        // number too large for it. With two sheets, atlas0 and atlas1 stay and atlas2 goes.
        if (std::regex_match(file, m, pattern) && (m[1].length() > 6 || std::stoul(m[1]) >= sheetCount))
            fs::remove(it->path(), ec);
    }
}

nlohmann::ordered_json indexJson(const AtlasOptions& options, const std::vector<Drawing>& drawings,
                                 std::size_t sheetCount) {
    // ordered_json keeps insertion order, so the entries follow the drawings as sorted by name.
    nlohmann::ordered_json index;
    index["sheets"] = nlohmann::ordered_json::array();
    for (std::size_t s = 0; s < sheetCount; ++s) index["sheets"].push_back(sheetName(options.id, s));
    index["scale"] = options.scale;
    index["drawings"] = nlohmann::ordered_json::object();
    for (const Drawing& d : drawings) {
        const DrawingBounds& b = d.raster.bounds;
        index["drawings"][d.name] = {
            {"sheet", d.place.sheet}, {"x", d.place.x},
            {"y", d.place.y},         {"w", d.raster.w},
            {"h", d.raster.h},        {"left", b.left},
            {"top", b.top},           {"width", b.width},
            {"height", b.height},     {"hit", {{"w", d.hit.w}, {"h", d.hit.h}, {"rle", encodeRle(d.hit)}}}};
    }
    return index;
}

} // namespace

// Accepts 1 to 128 ASCII characters whatever the locale. The result matters beyond file names, as
// the id also becomes part of a regular expression.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::vector<std::string> buildAtlas(const AtlasOptions& options) {
    if (!isPlainName(options.id))
        return {"module id \"" + options.id + "\" may hold only letters, digits, '_' and '-'"};
    std::vector<Drawing> drawings;
    if (std::vector<std::string> problems = listSvgs(options, drawings); !problems.empty()) return problems;
    if (std::vector<std::string> problems = rasteriseAll(options, drawings); !problems.empty()) return problems;
    std::string error;
    const std::optional<std::vector<PackSheet>> sheets = packAll(options, drawings, error);
    if (!sheets) return {error};
    // The steps above only gather data in memory, so a bad drawing ends the build before this
    // function touches the output folder.
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (ec) return {options.outDir.string() + ": cannot create the folder: " + ec.message()};
    for (std::size_t s = 0; s < sheets->size(); ++s)
        if (error = writeSheet(options, drawings, (*sheets)[s], static_cast<int>(s)); !error.empty()) return {error};
    removeStaleSheets(options, sheets->size());
    const std::string text = indexJson(options, drawings, sheets->size()).dump(1) + "\n";
    const fs::path indexPath = options.outDir / (options.id + ".atlas.json");
    if (error =
            tools::writeFileAtomically(indexPath, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        !error.empty())
        return {error};
    return {};
}

} // namespace dulcora::artpack
