#pragma once
// A stand-in recipe module for the kit's tests, on one of the fixture tables in tables/
// ("calm": two toggles, no hover, the pointer stays; "busy": extra channels, hover growth, a
// hidden pointer and hiding rules; "single": one toggle for everything): a small art library
// made for the table (every label of its module, the toggles, the menu button, the tool cursor, the
// finished-cake clips and a two-colour picture: red above y 300, blue below), a module that
// owns a RecipeKit and wires it as the module's title and finished-cake screens do, and a
// host, store, save dialog and printer that record what they are asked. Sounds play on a
// recording backend with fixed lengths, so the tests read what is sounding now.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/headless/HeadlessPrinter.hpp"
#include "platform/headless/HeadlessSaveDialog.hpp"
#include "platform/services/MemoryStore.hpp"
#include "recipe_kit/RecipeKit.hpp"
#include "shell/Platform.hpp"

namespace dulcora::test {

inline constexpr OwnerId kModuleOwner = 7;
inline constexpr double kEffectMs = 500;
inline constexpr double kMusicMs = 60000;

// Where the fixture places the clips tests aim at (stage units, centres).
struct Spot {
    double x, y;
};
inline constexpr Spot kMusicToggle{720, 20};
inline constexpr Spot kMusicToggleRim{690, 20};
inline constexpr Spot kEffectsToggle{780, 20};
inline constexpr Spot kMenu{720, 80};
inline constexpr Spot kControl{120, 120};
// The finished screen's buttons stand where the kit puts them on arrival.
inline constexpr Spot kReplay{kit::kReplaySlot.x, kit::kReplaySlot.y};
inline constexpr Spot kSave{kit::kSaveSlot.x, kit::kSaveSlot.y};
inline constexpr Spot kPrint{kit::kPrintSlot.x, kit::kPrintSlot.y};
inline constexpr Spot kAway{300, 200};

struct FakeHost : HostInterface {
    MemoryStore memory;
    std::vector<std::string> screens;
    int exits = 0;
    int completions = 0;
    bool promoShown = false;
    void showBanner(int) override {}
    void setbtns(bool, double, double, double, double) override {}
    void openExit() override { ++exits; }
    void analytics(const std::string& name) override { screens.push_back(name); }
    void setShowInter(bool) override {}
    void goAds() override {}
    void showG(bool show, double, double) override { promoShown = show; }
    LocalStore& store() override { return memory; }
    void gameCompleted() override { ++completions; }
};

// A module built on the kit: its frame 1 is a title that sets the sounds up and starts the
// tool cursor as a module's title would; its finished-cake label runs an entry made of the
// kit's building blocks: arrival, the music, the entry effect, the promotion, the menu button,
// the buttons enabled, save and print.
class KitModule : public ModuleBase {
public:
    explicit KitModule(const kit::KitTable& table);
    RecipeKit kit;
};

class KitWorld {
public:
    explicit KitWorld(const kit::KitTable& table, std::optional<PageSize> page = std::nullopt);
    ~KitWorld();

    [[nodiscard]] Clip& main() const { return *module->main(); }
    [[nodiscard]] ClipPtr mc(const std::string& path) const { return module->mc(path); }
    void go(const std::string& label) { main().gotoAndStop(label); }
    void click(Spot s);
    void press(Spot s) { stage.pointerDown(s.x, s.y); }
    void release(Spot s) { stage.pointerUp(s.x, s.y); }
    void moveTo(Spot s) { stage.pointerMove(s.x, s.y); }
    void advance(double ms) { stage.advance(ms); }
    // Unloads the module as the shell does (its handlers, timers, sounds and clips go).
    void unload();

    // Asset ids sounding now, oldest first.
    [[nodiscard]] std::vector<std::string> sounding() const;
    [[nodiscard]] bool isSounding(const std::string& asset) const;
    [[nodiscard]] std::optional<PlayingSound> playingAsset(const std::string& asset) const;
    // Asset ids started since the last clearHistory, in order.
    [[nodiscard]] std::vector<std::string> started() const;

    const kit::KitTable& table;
    std::filesystem::path saveDir;
    RecordingSoundBackend backend{soundFileDurationMs};
    Stage stage;
    FakeHost host;
    HeadlessSaveDialog saveDialog;
    HeadlessPrinter printer;
    Platform platform;
    std::shared_ptr<KitModule> module;
    ClipPtr holder;
};

// A fixture table by name ("calm", "busy", "single"), read once from tables/<name>.kit.json.
[[nodiscard]] const kit::KitTable& byId(const std::string& name);

// The fixture art: drawings "red", "blue" and "box" (10 x 10 units, full hit masks) and
// helpers that place them, for libraries written as JSON in the tests.
[[nodiscard]] std::string atlas();
[[nodiscard]] std::vector<Image> sheets();
[[nodiscard]] nlohmann::json key(double x, double y, double sx = 1, double sy = 1);
[[nodiscard]] nlohmann::json place(const std::string& symbol, const std::string& name, nlohmann::json keys,
                                   int last = 1);
// A square button of `side` units centred on `s`.
[[nodiscard]] nlohmann::json button(const std::string& name, Spot s, double side, int lastFrame);
[[nodiscard]] nlohmann::json symbolWith(int frames, nlohmann::json placements, bool stopAtOne = true);

// Parses `libraryJson` with the fixture art for `module` and starts it on `stage` in a fresh
// holder (owner kModuleOwner), which it returns; null, with a test failure, when the library
// does not parse.
ClipPtr startModule(Stage& stage, ModuleBase& module, HostInterface& host, Platform& platform,
                    const std::string& libraryJson);

// The module's main-clip labels, frame 1 first.
[[nodiscard]] std::vector<std::string> labelsOf(const kit::KitTable& table);

} // namespace dulcora::test
