/*
 * Plays Recipe 3 on a private stage, so that a scenario can press, drag and wait as a player
 * would. start() has to come first: it loads the art, hangs a holder clip on the stage and starts
 * the module in it; toHub() calls it by itself, while show() and openStage() expect it done.
 * Pointer helpers look up a clip by path, turn it into a stage point and send that to the stage,
 * and time passes only when frames() or until() advance it. The loaded art is shared between rigs;
 * stage, sound and host belong to one rig.
 */
#include "Stage3Rig.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "../common/Pointing.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/desktop/ThreadTaskRunner.hpp"

namespace dulcora::test {

namespace {
std::shared_ptr<Library> loadArt(const LibraryRegistry& registry) {
    // The art never changes once loaded, so every scenario shares it.
    static std::map<std::pair<std::set<std::string>, std::set<std::string>>, std::shared_ptr<Library>> cache;
    // The library is loaded against the registry's operation and sound player names, so art loaded
    // for one set of names is not handed to a module with another. A failed load is not stored,
    // and the next scenario tries again.
    auto key = std::make_pair(registry.operations, registry.soundPlayers);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    FileAssetSource assets;
    ThreadTaskRunner tasks;
    auto lib = Library::loadNow(assets, tasks, DULCORA_RECIPE3_DATA, "recipe3", registry);
    if (!lib) {
        ADD_FAILURE() << lib.error();
        return nullptr;
    }
    return cache[key] = lib.value();
}
} // namespace

Stage3Rig::Stage3Rig() : stage(&sound, 3) {
    // The data folder is two levels above the recipe's own folder.
    platform.dataDir = std::filesystem::path(DULCORA_RECIPE3_DATA).parent_path().parent_path().string();
    platform.store = &host.memory;
    module = std::make_shared<Recipe3>();
}

// What was filed under this owner is dropped while the stage and its sound still exist. holder is
// null when start() never ran.
Stage3Rig::~Stage3Rig() {
    stage.discardOwner(m_owner);
    stage.sound().unloadOwner(m_owner);
    if (holder) holder->removeFromParent();
}

void Stage3Rig::start() {
    library = loadArt(module->registry());
    ASSERT_TRUE(library);
    holder = stage.makeClip(0);
    stage.root()->addChild(holder);
    ModuleContext ctx{stage, m_owner, host, platform, library};
    module->start(ctx, holder);
    ASSERT_TRUE(module->main());
}

void Stage3Rig::toHub() {
    start();
    frames(40);
    ASSERT_TRUE(tap("playBut"));
    // The label changes before the transition is over; screenClip back on frame 1 marks its end.
    ASSERT_TRUE(until([this] { return label() == kR3Hub && frame("screenClip") == 1; }));
    frames(35);
}

void Stage3Rig::openStage(int n) {
    const std::string icon = "iconMc" + std::to_string(n);
    ASSERT_TRUE(until([&] { return pressable(icon); })) << icon;
    ASSERT_TRUE(tap(icon));
    ASSERT_TRUE(until([this] { return label() != kR3Hub && frame("screenClip") == 1; }));
    frames(40);
}

void Stage3Rig::show(const std::string& l, int n) {
    module->main()->gotoAndStop(l);
    frames(n);
}

// Checks before every frame and once more after the last, so a condition met on the final frame
// still counts. The default 8000 ms is about 240 frames, and a limit of 0 still plays one.
bool Stage3Rig::until(const std::function<bool()>& done, double maxMs) {
    for (double t = 0; t <= maxMs; t += kFrame) {
        if (done()) return true;
        stage.advance(kFrame);
    }
    return done();
}

// A clip that is not there gives 0, which equals none of the frame numbers the scenarios expect.
int Stage3Rig::frame(const std::string& path) const {
    auto c = mc(path);
    return c ? c->currentFrame() : 0;
}

std::optional<Point> Stage3Rig::pointFor(const std::string& path) const { return pressPoint(stage, mc(path)); }

// The clip must exist; drag() checks its target before it gets here.
Point Stage3Rig::centre(const std::string& path) const {
    Rect b = mc(path)->stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

bool Stage3Rig::tap(const std::string& path) {
    auto p = pointFor(path);
    if (!p) return false;
    down(*p);
    up(*p);
    return true;
}

bool Stage3Rig::drag(const std::string& from, const std::string& to) {
    auto p = pointFor(from);
    if (!p || !mc(to)) return false;
    down(*p);
    releaseOver(to);
    return true;
}

void Stage3Rig::releaseOver(const std::string& path) {
    Point c = centre(path);
    // The move comes before the release so that the dragged tool is over the target when the
    // finger lifts.
    move(c);
    up(c);
}

std::vector<std::string> Stage3Rig::sounds() const {
    std::vector<std::string> ids;
    for (const auto& s : sound.history()) ids.push_back(std::filesystem::path(s.path).stem().string());
    return ids;
}

bool Stage3Rig::sounded(const std::string& asset) const {
    auto s = sounds();
    return std::find(s.begin(), s.end(), asset) != s.end();
}

// Asks what is sounding now, whereas sounded() searches the history and stays true after a sound
// has stopped.
bool Stage3Rig::playing(const std::string& asset) {
    for (const auto& p : stage.sound().playing())
        if (p.asset == asset) return true;
    return false;
}

} // namespace dulcora::test
