// The art library loader on arbitrary files: the main library, its atlas and its included
// files come from the input (split at lines "--8<--"), the sheets are small pictures. A
// library either fails with a message naming a file, or loads, builds its main clip and plays
// a few frames without fault.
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
#include "platform/services/AssetSource.hpp"
#include "platform/services/TaskRunner.hpp"

using namespace dulcora;

namespace {

const char* const kParts[] = {"lib/recipe1.json",       "lib/recipe1.atlas.json", "lib/recipe1.title.json",
                              "lib/recipe1.shop.json",  "lib/recipe1.cook.json",  "lib/recipe1.decor.json",
                              "lib/recipe1.final.json"};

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
    while (part < std::size(kParts)) {
        std::size_t next = in.find(cut, at);
        std::string text(in.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (size > 0 && (data[0] & 1))
            collectNames(nlohmann::json::parse(text, nullptr, false, true), registry);
        assets.add(kParts[part++], std::move(text));
        if (next == std::string_view::npos) break;
        at = next + cut.size();
    }
    for (int i = 0; i < 4; ++i) {
        Image sheet(16 + 8 * i, 16);
        for (std::size_t p = 0; p < sheet.rgba.size(); ++p) sheet.rgba[p] = static_cast<std::uint8_t>(p * 7);
        assets.addImage("lib/recipe1.atlas" + std::to_string(i) + ".png", sheet);
        assets.addImage("lib/shell.atlas" + std::to_string(i) + ".png", std::move(sheet));
    }
    InlineTaskRunner tasks(4);
    auto lib = Library::loadNow(assets, tasks, "lib", "recipe1", registry);
    if (!lib) {
        if (lib.error().find("lib/") == std::string::npos && lib.error().find("recipe1") == std::string::npos) { // the message names the file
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
