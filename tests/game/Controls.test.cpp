// The controls every screen shares, seen through the driver on the real art: the menu button,
// the sound toggles and recipe 3's hub buttons stand in the same corner for the same job on
// every screen of the shell and of each recipe, at least 64 units wide and high; the finished
// screens' three buttons stand in one column, the same in every recipe, with the saved tick.
// With DULCORA_LOOK_DIR set, one picture puts the three finished screens over one step of each
// recipe (docs/look-pictures.md).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "platform/desktop/PngFile.hpp"
#include "recipe_kit/Controls.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

namespace {

struct Control {
    std::string name;
    Point slot;
};

struct RecipeCase {
    std::string module;
    std::string button; // on the shell's menu
    std::vector<std::string> labels;
    std::vector<Control> controls; // on every screen where they exist
    std::vector<std::string> alwaysThere;
    std::string step; // the step pictured beside the finished screen
    std::string finalLabel;
    std::string replay;
};

const std::vector<Control> kTwoToggles = {
    {"newmenu", kit::kMenuSlot}, {"snd_mc1", kit::kSoundSlot}, {"snd_mc", kit::kMusicSlot}};

const std::vector<RecipeCase>& cases() {
    static const std::vector<RecipeCase> all = {
        {"recipe1",
         "mv1",
         {"startpage", "Levelselect", "Level1", "Level2", "Level3", "final"},
         kTwoToggles,
         {"newmenu", "snd_mc", "snd_mc1"},
         "Level2",
         "final",
         "replayBut"},
        {"recipe2",
         "mv2",
         {"startpage", "purchasePage", "page1", "page2", "page3", "page4", "page5", "page6", "page7", "page8",
          "decoPage", "finalPage"},
         kTwoToggles,
         {"newmenu", "snd_mc", "snd_mc1"},
         "page3",
         "finalPage",
         "replaybtn"},
        {"recipe3",
         "mv3",
         {"startPage", "selectPage", "level1", "level2", "level3", "level4", "level5", "level6", "level7", "level8",
          "level9", "level10", "decoPage", "finalPage"},
         {{"newmenu", kit::kMenuSlot},
          {"snd_mc", kit::kSoundSlot},
          {"menuBut", kit::kHubSlot},
          {"menuBut1", kit::kHubSlot}},
         {"newmenu", "snd_mc"},
         "level3",
         "finalPage",
         "replayBut"},
    };
    return all;
}

void loadRecipe(GameHarness& h, const RecipeCase& c) {
    h.toMenu();
    ASSERT_EQ(h.tap(c.button)["ok"], true);
    h.advance(1100);
    ASSERT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}})["pending"], 0);
    ASSERT_EQ(h.state()["module"], c.module);
}

// A screen shown straight, its entrances (zooms, flashes, the cover) over.
void showScreen(GameHarness& h, const std::string& label) {
    ASSERT_EQ(h.cmd({{"cmd", "show"}, {"label", label}})["ok"], true) << label;
    h.advance(5000);
}

// Where a control stands (its origin: the main clips stand at the stage's) and how big it is.
::testing::AssertionResult inSlot(const json& q, Point slot) {
    const json& b = q["bounds"];
    const double w = b["w"], h = b["h"];
    const double x = q["x"], y = q["y"];
    auto fail = [&] {
        return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") size " << w << " x " << h << ", slot ("
                                             << slot.x << ", " << slot.y << ")";
    };
    if (std::abs(x - slot.x) > 0.5 || std::abs(y - slot.y) > 0.5) return fail() << ": out of its place";
    if (w < kit::kMinControlSize || h < kit::kMinControlSize) return fail() << ": too small for a child's finger";
    return ::testing::AssertionSuccess();
}

void PrintTo(const RecipeCase& c, std::ostream* os) { *os << c.module; }

class Corners : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(Corners, EveryScreenHasItsControlsInTheirCornersAndBigEnough) {
    const RecipeCase& c = GetParam();
    GameHarness h;
    loadRecipe(h, c);
    std::set<std::string> seen;
    for (const auto& label : c.labels) {
        SCOPED_TRACE(label);
        showScreen(h, label);
        for (const auto& name : c.alwaysThere) EXPECT_TRUE(h.query("@module." + name)["exists"].get<bool>()) << name;
        for (const auto& [name, slot] : c.controls) {
            json q = h.query("@module." + name);
            if (!q.value("exists", false) || !q.value("onStage", false)) continue;
            seen.insert(name);
            EXPECT_TRUE(q["visible"].get<bool>()) << name << " is hidden five seconds after the screen began";
            EXPECT_TRUE(inSlot(q, slot)) << name;
        }
    }
    for (const auto& control : c.controls) EXPECT_TRUE(seen.count(control.name)) << control.name << " is on no screen";
}

TEST_P(Corners, TheFinishedScreenHasTheKitsThreeButtonsAndTheSavedTick) {
    const RecipeCase& c = GetParam();
    GameHarness h;
    loadRecipe(h, c);
    showScreen(h, c.finalLabel);
    const std::pair<std::string, Point> buttons[] = {
        {c.replay, kit::kReplaySlot}, {"saveBut", kit::kSaveSlot}, {"printBut", kit::kPrintSlot}};
    for (const auto& [name, slot] : buttons) {
        json q = h.query("@module." + name);
        ASSERT_TRUE(q["exists"].get<bool>()) << name;
        EXPECT_TRUE(q["visible"].get<bool>() && q["buttonMode"].get<bool>()) << name;
        EXPECT_TRUE(inSlot(q, slot)) << name;
    }
    json tick = h.query(std::string("@module.") + kit::kSavedTick);
    ASSERT_TRUE(tick["exists"].get<bool>());
    EXPECT_EQ(tick["frame"], 1) << "no tick before anything is saved";
    EXPECT_FALSE(tick["mouseEnabled"].get<bool>()) << "the tick must not take the save button's presses";
    EXPECT_EQ(tick["x"], kit::kSaveSlot.x);
    EXPECT_EQ(tick["y"], kit::kSaveSlot.y);
}

INSTANTIATE_TEST_SUITE_P(Recipes, Corners, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.module; });

TEST(ShellCorners, TheMenuButtonAndTheMuteToggleStandInTheRecipesCorners) {
    GameHarness h;
    h.toMenu();
    EXPECT_TRUE(inSlot(h.query("newmenu"), kit::kMenuSlot));
    EXPECT_TRUE(inSlot(h.query("mute_mc"), kit::kSoundSlot));
}

// Writes controls-side-by-side.png: the three finished screens on top, one step of each recipe
// below, recipes 1 to 3 from the left, each at half size.
TEST(ControlsLook, TheFinishedScreensAndOneStepOfEachRecipeSideBySide) {
    const char* dir = std::getenv("DULCORA_LOOK_DIR");
    if (!dir) GTEST_SKIP() << "set DULCORA_LOOK_DIR to write the picture";
    constexpr int kW = 400, kH = 300;
    Image sheet(3 * kW, 2 * kH);
    auto paste = [&](const Image& shot, int col, int row) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // a box filter over the 2 x 2 pixels each one stands for
                int sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const auto* p = shot.pixel(2 * x + dx, 2 * y + dy);
                        for (int k = 0; k < 4; ++k) sum[k] += p[k];
                    }
                auto* q = sheet.pixel(col * kW + x, row * kH + y);
                for (int k = 0; k < 4; ++k) q[k] = static_cast<std::uint8_t>(sum[k] / 4);
            }
    };
    for (std::size_t i = 0; i < cases().size(); ++i) {
        const RecipeCase& c = cases()[i];
        GameHarness h;
        loadRecipe(h, c);
        h.advance(6000); // the title brings the controls in
        showScreen(h, c.step);
        paste(h.game->renderStage(), static_cast<int>(i), 1);
        showScreen(h, c.finalLabel);
        paste(h.game->renderStage(), static_cast<int>(i), 0);
    }
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(writePngFile(sheet, std::filesystem::path(dir) / "controls-side-by-side.png"));
}

} // namespace
