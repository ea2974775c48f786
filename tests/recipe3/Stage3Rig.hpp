#pragma once
// Recipe 3 on a stage of its own: the module with its built art, a recording sound backend and
// a host that keeps every call as text ("goAds()", "analytics(Recipe 3 - Select)"). Scenarios
// press and drag named clips as a child would, or open a screen directly by its label.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../common/RecordingHost.hpp"
#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "recipes/recipe3/Recipe3.hpp"
#include "shell/Platform.hpp"

namespace dulcora::test {

class Stage3Rig {
public:
    static constexpr double kFrame = 1000.0 / 30;
    Stage3Rig();
    ~Stage3Rig();

    // Loads the art and starts the module on its title.
    void start();
    // Title, then the play button once it can be pressed; waits for the hub to open.
    void toHub();
    // Presses the open icon of the hub and waits for stage `n`'s first screen.
    void openStage(int n);
    // Shows `label` directly (the way the cover or a step would) and runs its entrance.
    void show(const std::string& label, int frames = 60);

    void frames(int n) { stage.advance(n * kFrame); }
    bool until(const std::function<bool()>& done, double maxMs = 8000);

    [[nodiscard]] ClipPtr mc(const std::string& path) const { return module->mc(path); }
    [[nodiscard]] std::string label() const { return module->currentLabel(); }
    [[nodiscard]] int frame(const std::string& path) const;
    [[nodiscard]] std::optional<Point> pointFor(const std::string& path) const;
    [[nodiscard]] bool pressable(const std::string& path) const { return pointFor(path).has_value(); }
    [[nodiscard]] Point centre(const std::string& path) const;
    bool tap(const std::string& path);
    // Presses `from`, moves to the centre of `to` and releases there.
    bool drag(const std::string& from, const std::string& to);
    void down(Point p) { stage.pointerDown(p.x, p.y); }
    void up(Point p) { stage.pointerUp(p.x, p.y); }
    void move(Point p) { stage.pointerMove(p.x, p.y); }
    void releaseOver(const std::string& path);
    // Asset ids started since the last clearSounds(), in order.
    [[nodiscard]] std::vector<std::string> sounds() const;
    [[nodiscard]] bool sounded(const std::string& asset) const;
    void clearSounds() { sound.clearHistory(); }
    [[nodiscard]] bool playing(const std::string& asset);

    RecordingSoundBackend sound{soundFileDurationMs};
    Stage stage;
    RecordingHost host;
    Platform platform;
    std::shared_ptr<Recipe3> module;
    std::shared_ptr<Library> library;
    ClipPtr holder;

private:
    OwnerId m_owner = 9;
};

} // namespace dulcora::test
