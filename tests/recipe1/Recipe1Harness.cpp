/*
 * Puts recipe 1's module on a test stage and drives it with simulated time and pointer events.
 * start() has to come before any clip lookup, because it loads the library, creates the holder
 * clip and starts the module in it; toSelect() calls it itself, and finishSelectEntrance() carries
 * on from there. Presses aim at a point computed from the clip and then go through the stage's own
 * pointer handling.
 */
#include "Recipe1Harness.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "../common/Pointing.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/desktop/ThreadTaskRunner.hpp"

namespace dulcora::test {

std::shared_ptr<Library> loadRecipe1Library(const LibraryRegistry& registry) {
    // A library never changes once loaded, so the scenarios share one per registry.
    static std::map<std::pair<std::set<std::string>, std::set<std::string>>, std::shared_ptr<Library>> loaded;
    // Registries that list the same operations and sound players share one library; a difference
    // in either set loads another.
    auto key = std::make_pair(registry.operations, registry.soundPlayers);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    FileAssetSource assets;
    ThreadTaskRunner tasks;
    auto lib = Library::loadNow(assets, tasks, DULCORA_RECIPE1_DATA, "recipe1", registry);
    // A failed load is not stored, so a later call with the same registry tries again.
    if (!lib) {
        ADD_FAILURE() << lib.error();
        return nullptr;
    }
    return loaded[key] = lib.value();
}

Recipe1Harness::Recipe1Harness(std::uint64_t seed) : stage(&sound, seed) {
    // Drops the last two path components: a/b/c becomes a.
    platform.dataDir = std::filesystem::path(DULCORA_RECIPE1_DATA).parent_path().parent_path().string();
    platform.store = &host.memory;
    module = std::make_shared<Recipe1>();
}

Recipe1Harness::~Recipe1Harness() {
    // The shell's unloading, in short: nothing of the module may outlive the stage.
    stage.discardOwner(m_owner);
    stage.sound().unloadOwner(m_owner);
    // holder is still null when start() never ran or stopped at its library check.
    if (holder) holder->removeFromParent();
}

void Recipe1Harness::start() {
    library = loadRecipe1Library(module->registry());
    ASSERT_TRUE(library);
    holder = stage.makeClip(0);
    stage.root()->addChild(holder);
    ModuleContext ctx{stage, m_owner, host, platform, library};
    module->start(ctx, holder);
    ASSERT_TRUE(module->main());
}

void Recipe1Harness::toSelect() {
    start();
    ASSERT_TRUE(runUntil([this] { return mc("playBtn") && mc("playBtn")->visible(); }, 3000));
    runFrames(16); // the play button's zoom
    ASSERT_TRUE(tap("playBtn"));
    ASSERT_EQ(label(), "Levelselect");
}

void Recipe1Harness::finishSelectEntrance() {
    ASSERT_TRUE(runUntil(
        [this] {
            auto s = mc("str_Mc");
            return s && s->currentFrame() == 48;
        },
        4000));
    runFrames(30); // the last zoom settles
}

// The condition is tested before each step, so one that already holds costs no time. The run can
// pass maxMs by part of a frame: a limit of 50 takes two steps, about 66.7 ms.
bool Recipe1Harness::runUntil(const std::function<bool()>& done, double maxMs) {
    for (double t = 0; t <= maxMs; t += kFrameMs) {
        if (done()) return true;
        stage.advance(kFrameMs);
    }
    return done();
}

std::optional<Point> Recipe1Harness::pointFor(const ClipPtr& clip) const { return pressPoint(stage, clip); }

bool Recipe1Harness::tap(const std::string& path) {
    auto p = pointFor(mc(path));
    if (!p) return false;
    tapAt(*p);
    return true;
}

void Recipe1Harness::tapAt(Point p) {
    stage.pointerDown(p.x, p.y);
    stage.pointerUp(p.x, p.y);
}

Point Recipe1Harness::centre(const std::string& path) const {
    Rect b = mc(path)->stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

std::vector<std::string> Recipe1Harness::started() const {
    std::vector<std::string> ids;
    // Only the bare file name is kept, without folder or extension, so it can be compared with an
    // asset id.
    for (const auto& s : sound.history()) ids.push_back(std::filesystem::path(s.path).stem().string());
    return ids;
}

std::optional<std::pair<std::string, double>> Recipe1Harness::music() {
    int channel = module->kit().bank().channel(kit::kMusicChannel);
    for (const auto& p : stage.sound().playing())
        if (p.channel == channel) return std::make_pair(p.asset, p.volume);
    return std::nullopt;
}

} // namespace dulcora::test
