#pragma once
// Recipe 1 on a stage of the tests' own: the real module and its built art library, a
// recording sound backend, and a host interface that records every call the module makes,
// so scenarios can drive the screens with presses on named clips and read what reached the
// shell, what sounds and what the clips show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../common/RecordingHost.hpp"
#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/services/MemoryStore.hpp"
#include "recipes/recipe1/Recipe1.hpp"
#include "shell/Platform.hpp"

namespace dulcora::test {

// The built library of recipe 1, loaded for `registry`; fails the test when it does not load.
[[nodiscard]] std::shared_ptr<Library> loadRecipe1Library(const LibraryRegistry& registry);

class Recipe1Harness {
public:
    static constexpr double kFrameMs = 1000.0 / 30;

    explicit Recipe1Harness(std::uint64_t seed = 1);
    ~Recipe1Harness();

    // Loads the art and starts the module on its title screen.
    void start();
    // From start to the level select, through the play button once it has come in.
    void toSelect();
    // Runs the level select's entrance until its buttons take presses.
    void finishSelectEntrance();

    void run(double ms) { stage.advance(ms); }
    void runFrames(int n) { stage.advance(n * kFrameMs); }
    // Runs frame by frame until `done` holds or `maxMs` have passed.
    bool runUntil(const std::function<bool()>& done, double maxMs);

    [[nodiscard]] ClipPtr mc(const std::string& path) const { return module->mc(path); }
    [[nodiscard]] std::string label() const { return module->currentLabel(); }
    // A stage point where a press would report `clip` as its target, if any.
    [[nodiscard]] std::optional<Point> pointFor(const ClipPtr& clip) const;
    // Press and release on the named clip; false when nothing of it can be pressed.
    bool tap(const std::string& path);
    void tapAt(Point p);
    // The centre of a clip's stage bounds.
    [[nodiscard]] Point centre(const std::string& path) const;

    // Asset ids started since the last clearSounds(), in order.
    [[nodiscard]] std::vector<std::string> started() const;
    void clearSounds() { sound.clearHistory(); }
    // The module's looping music now sounding (asset id and volume), if any.
    [[nodiscard]] std::optional<std::pair<std::string, double>> music();

    RecordingSoundBackend sound{soundFileDurationMs};
    Stage stage;
    RecordingHost host;
    Platform platform;
    std::shared_ptr<Recipe1> module;
    std::shared_ptr<Library> library;
    ClipPtr holder;

private:
    OwnerId m_owner = 7;
};

} // namespace dulcora::test
