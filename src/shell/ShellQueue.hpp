#pragma once
// The recipe host frame's loader queue "mainQueue" with its one item "game": which module,
// its display holder, and, once its art has been read, the module object, its library and the
// context it was started with. Private to the Shell's own sources.
#include <memory>
#include <string>

#include "shell/Shell.hpp"

namespace dulcora {

struct Shell::Queue {
    enum class State { Loading, Running, Failed, Disposed };

    std::string name = "mainQueue";
    std::string item = "game";
    std::string moduleId;
    OwnerId owner = 0;
    State state = State::Loading;
    ClipPtr holder; // the item's display holder: a child of the Shell's main clip
    std::shared_ptr<RecipeModule> module;
    std::shared_ptr<Library> library;
    std::unique_ptr<ModuleContext> context;

    Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    // careful: clips point into their library, so the clips (the holder's tree and whatever
    // the module keeps) go first and the library last.
    ~Queue() {
        holder.reset();
        module.reset();
        context.reset();
        library.reset();
    }

    [[nodiscard]] const char* stateName() const {
        switch (state) {
        case State::Loading: return "loading";
        case State::Running: return "running";
        case State::Failed: return "failed";
        case State::Disposed: return "disposed";
        }
        return "";
    }
};

} // namespace dulcora
