// The art library loader on arbitrary files: the input is split at lines "--8<--" into the
// main library, its atlas and included files (each starting with its file name on a line of
// its own); the sheets are small pictures. A library either fails with a message naming a
// file, or loads, builds its main clip and plays a few frames without fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/Library.hpp"
#include "engine/display/Stage.hpp"
#include "engine/io/AssetSource.hpp"
#include "engine/io/TaskRunner.hpp"

using namespace dulcora;

namespace {

// Every "op" and "player" the input names, so the loader gets past the registry check and into
// the timelines; half the inputs run against an empty registry instead.
void collectNames(const nlohmann::json& j, LibraryRegistry& r) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == "op" && v.is_string()) r.operations.insert(v.get<std::string>());
            else if (k == "player" && v.is_string()) r.soundPlayers.insert(v.get<std::string>());
            else collectNames(v, r);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) collectNames(v, r);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    MemoryAssetSource assets;
    LibraryRegistry registry;
    std::size_t part = 0, at = 0;
    const std::string_view cut = "\n--8<--\n";
    for (bool more = true; more && part < 16; ++part) {
        std::size_t next = in.find(cut, at);
        more = next != std::string_view::npos;
        std::string text(in.substr(at, more ? next - at : std::string_view::npos));
        at = more ? next + cut.size() : in.size();
        std::string name = part == 0 ? "main.json" : part == 1 ? "main.atlas.json" : "";
        if (part >= 2) {
            std::size_t eol = text.find('\n');
            name = text.substr(0, eol);
            text = eol == std::string::npos ? std::string() : text.substr(eol + 1);
        }
        if (size > 0 && (data[0] & 1)) collectNames(nlohmann::json::parse(text, nullptr, false, true), registry);
        assets.add("lib/" + name, std::move(text));
    }
    // Each sheet the atlas names, just big enough for the drawings it places on it (a real
    // sheet is at most 2048 pixels a side), so a well-formed library gets past the sheet checks.
    if (auto atlas = assets.read("lib/main.atlas.json")) {
        nlohmann::json a = nlohmann::json::parse(*atlas, nullptr, false);
        if (a.is_object() && a.contains("sheets") && a["sheets"].is_array() && a["sheets"].size() <= 8) {
            std::vector<std::pair<int, int>> need(a["sheets"].size(), {1, 1});
            if (a.contains("drawings") && a["drawings"].is_object())
                for (const auto& item : a["drawings"].items()) {
                    const nlohmann::json& d = item.value();
                    auto num = [&](const char* k) {
                        return d.is_object() && d.contains(k) && d[k].is_number_integer() ? d[k].get<long>() : 0L;
                    };
                    long sheet = num("sheet");
                    if (sheet < 0 || sheet >= static_cast<long>(need.size())) continue;
                    auto& [w, h] = need[sheet];
                    w = std::max(w, static_cast<int>(std::clamp(num("x") + num("w"), 1L, 2048L)));
                    h = std::max(h, static_cast<int>(std::clamp(num("y") + num("h"), 1L, 2048L)));
                }
            for (std::size_t i = 0; i < need.size(); ++i)
                if (a["sheets"][i].is_string())
                    assets.addImage("lib/" + a["sheets"][i].get<std::string>(), Image(need[i].first, need[i].second));
        }
    }
    InlineTaskRunner tasks(4);
    auto lib = Library::loadNow(assets, tasks, "lib", "main", registry);
    if (!lib) {
        if (lib.error().find("lib/") == std::string::npos) { // the message names the file
            std::fprintf(stderr, "a load error without its file: %s\n", lib.error().c_str());
            std::abort();
        }
        return 0;
    }
    Stage stage;
    ClipPtr main = lib.value()->instantiate(stage, lib.value()->rootName(), 1);
    if (!main) return 0;
    stage.root()->addChild(main);
    for (int i = 0; i < 10; ++i) stage.advance(1000.0 / 30);
    (void)main->stageBounds();
    (void)stage.targetAt(400, 300);
    RenderList list;
    stage.buildRenderList(list);
    return 0;
}
