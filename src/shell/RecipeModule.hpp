#pragma once
// A recipe module: code linked into the program, registered by its id, plus its art library
// in recipes/<id>/ under the data folder. The shell loads one at a time and releases it
// entirely when it ends.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/art/Library.hpp"
#include "engine/display/Stage.hpp"
#include "shell/HostInterface.hpp"

namespace dulcora {

struct Platform;

// Everything a module is handed when it starts.
struct ModuleContext {
    Stage& stage;
    OwnerId owner;
    HostInterface& host;
    Platform& platform;
    std::shared_ptr<Library> library;
};

class RecipeModule : public ActionHost, public std::enable_shared_from_this<RecipeModule> {
public:
    ~RecipeModule() override = default;
    [[nodiscard]] virtual std::string id() const = 0;
    // The operations and sound players its art may name; the loader checks against these.
    [[nodiscard]] virtual LibraryRegistry registry() const = 0;
    // Builds the module's main clip into `holder` (already on the stage) at (0, 0); the first
    // screen's entry action runs inside, after the clip is in the holder
    // (Library::instantiate's beforeFirstFrame hook is the place to add it).
    virtual void start(ModuleContext& ctx, const ClipPtr& holder) = 0;
    // Why the loaded library cannot carry this module's screens (a clip one of them needs is
    // missing); empty when it can. Checked before start: a failure is a failed load.
    [[nodiscard]] virtual std::string checkArt(const Library& /*library*/) const { return {}; }
    [[nodiscard]] virtual ClipPtr mainClip() const = 0;
    // The module's plain fields by their names, for the automation driver.
    [[nodiscard]] virtual nlohmann::json fields() const = 0;
};

using ModuleFactory = std::function<std::shared_ptr<RecipeModule>()>;

// The modules linked into this program, by id.
class ModuleRegistry {
public:
    void add(const std::string& id, ModuleFactory f) { m_factories[id] = std::move(f); }
    [[nodiscard]] std::shared_ptr<RecipeModule> make(const std::string& id) const {
        auto it = m_factories.find(id);
        return it == m_factories.end() ? nullptr : it->second();
    }
    [[nodiscard]] bool has(const std::string& id) const { return m_factories.count(id) > 0; }

private:
    std::map<std::string, ModuleFactory> m_factories;
};

} // namespace dulcora
