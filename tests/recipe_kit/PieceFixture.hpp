#pragma once
// A bare module for the kit's smaller pieces: a main clip of two frames, "screen" and
// "other", holding the clips a test places (spanning both frames), the tool cursor `dragMc`
// with its 10 x 10 hot spot `hitMc`, and the "calm" kit table. Tweens and transitions the
// pieces start are written down as short texts.
#include <string>
#include <vector>

#include "KitFixture.hpp"

namespace dulcora::test {

class PieceModule : public ModuleBase {
public:
    PieceModule() : ModuleBase("calm"), kit(*this, byId("calm")) {}
    RecipeKit kit;
    double progress = 0; // a module field a gesture keeps its progress in
    std::optional<ColorMatrix> grey = ColorMatrix::adjust(0, -60, -80, -60);
};

class PieceWorld {
public:
    // `clips`: placements for the main clip; `symbols`: extra symbols they use. `setUp` runs
    // on the module before its art is loaded (to register operations the art calls).
    explicit PieceWorld(nlohmann::json clips, nlohmann::json symbols = nlohmann::json::object(),
                        const std::function<void(PieceModule&)>& setUp = {});
    ~PieceWorld();

    [[nodiscard]] ClipPtr mc(const std::string& path) const { return module->mc(path); }
    // The hot spot's top-left corner moves to `p` (the cursor follows the pointer).
    void pointTo(Spot p);
    void advance(double ms) { stage.advance(ms); }

    RecordingSoundBackend backend{soundFileDurationMs};
    Stage stage;
    FakeHost host;
    Platform platform;
    std::shared_ptr<PieceModule> module;
    ClipPtr holder;
    std::vector<std::string> motion; // "tween a x 0->100", "zoom in bub", ...
};

// A box clip `name` of `w` x `h` units with its top-left corner at (x, y), on both frames.
[[nodiscard]] nlohmann::json boxAt(const std::string& name, double x, double y, double w = 20, double h = 20);

} // namespace dulcora::test
