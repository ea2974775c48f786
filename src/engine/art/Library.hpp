#pragma once
// An art library: a module's clip symbols, rasterised drawings and sound files, loaded and
// checked in one go so that a broken file fails at start with the file, clip and frame named,
// instead of misbehaving halfway through a recipe.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/art/Expected.hpp"
#include "engine/art/Symbol.hpp"
#include "engine/display/Clip.hpp"
#include "engine/io/AssetSource.hpp"
#include "engine/io/TaskRunner.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Sheet.hpp"

namespace dulcora {

class Stage;

// What the module offers to the art's actions; names outside it are load errors.
struct LibraryRegistry {
    std::set<std::string> operations;
    std::set<std::string> soundPlayers;
};

// Clips built from a library keep it alive (they point into its symbols and drawings), so it
// is always held by a shared pointer: load() and parse() make it so.
class Library : public std::enable_shared_from_this<Library> {
public:
    using Done = std::function<void(Expected<std::shared_ptr<Library>>)>;

    // Loads `<dir>/<id>.json` with the files it includes, its atlas `<dir>/<id>.atlas.json`
    // (optional: a library may have no drawings) and the atlas sheets. Everything is read
    // through `assets` and read, decoded and parsed as tasks on `tasks`; `done` runs on the
    // loop at one of the runner's polls, unless the runner is destroyed first. `assets` must
    // outlive the runner's tasks. With `cutFirstScreenAhead`, the drawings of the main clip's
    // first screen are inflated from packed sheets on the load's task too (CutAheadCopy), for
    // a module whose first screen must not hold a frame back.
    static void load(AssetSource& assets, TaskRunner& tasks, const std::string& dir, const std::string& id,
                     LibraryRegistry registry, Done done, bool cutFirstScreenAhead = false);
    // The same, waiting for the answer by polling `tasks` (start-up, tests).
    static Expected<std::shared_ptr<Library>> loadNow(AssetSource& assets, TaskRunner& tasks, const std::string& dir,
                                                      const std::string& id, const LibraryRegistry& registry);
    // Parses already-read texts and decoded sheets; `fileName` names the library in messages.
    // `rereads`, one per sheet where given, let a sheet's pixels go and come back (see
    // Sheet); load() passes ones that read through `assets`, which must then outlive the
    // library as well.
    static Expected<std::shared_ptr<Library>> parse(const std::string& fileName, const std::string& libraryJson,
                                                    const std::string& atlasJson, std::vector<Image> sheets,
                                                    const LibraryRegistry& registry,
                                                    std::vector<Sheet::Reread> rereads = {});
    // The same with the sheets already made (kept whole or as a smaller copy).
    static Expected<std::shared_ptr<Library>> parse(const std::string& fileName, const std::string& libraryJson,
                                                    const std::string& atlasJson,
                                                    std::vector<std::unique_ptr<Sheet>> sheets,
                                                    const LibraryRegistry& registry);

    [[nodiscard]] const std::string& rootName() const { return m_root; }
    [[nodiscard]] const Symbol* symbol(const std::string& name) const;
    [[nodiscard]] const DrawingDef* drawing(const std::string& name) const;
    // Sound ids and their files (relative to the library's folder).
    [[nodiscard]] const std::map<std::string, std::string>& sounds() const { return m_sounds; }
    [[nodiscard]] const std::string& folder() const { return m_folder; }

    // Builds a fresh clip of `symbolName` on its first frame (its frame actions run).
    // Returns null for an unknown name.
    // `beforeFirstFrame` runs on the new clip before its first frame is shown, so a module
    // can attach its frame scripts to the very first screen.
    [[nodiscard]] ClipPtr instantiate(Stage& stage, const std::string& symbolName, OwnerId owner,
                                      std::weak_ptr<ActionHost> host = {},
                                      const std::function<void(Clip&)>& beforeFirstFrame = {}) const;

private:
    friend struct LibraryLoad;

    std::string m_root;
    std::string m_folder;
    std::map<std::string, std::unique_ptr<Symbol>> m_symbols;
    std::map<std::string, std::unique_ptr<DrawingDef>> m_drawings;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::map<std::string, std::string> m_sounds;
};

} // namespace dulcora
