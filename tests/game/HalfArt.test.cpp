// Art that loads only in part: recipe 3 with one of its screens' timelines emptied to `{}`.
// Its screens would start without their clips and could never be finished, so the load fails
// instead: the friendly card, then the menu, and the fault named with --verbose.
#include "Harness.hpp"

namespace dulcora::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class HalfArt : public testing::TestWithParam<const char*> {};

TEST_P(HalfArt, AnEmptiedTimelineIsAFailedLoadThatGoesBackToTheMenu) {
    TempDir dir;
    // The built art as links, with the one file replaced.
    const fs::path data = dir.path / "data";
    const fs::path built = fs::absolute(DULCORA_TEST_DATA_DIR);
    fs::create_directories(data);
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        const fs::path to = data / fs::relative(entry.path(), built);
        if (entry.is_directory()) fs::create_directories(to);
        else fs::create_symlink(fs::canonical(entry.path()), to);
    }
    const fs::path emptied = data / "recipes" / "recipe3" / GetParam();
    fs::remove(emptied);
    std::ofstream(emptied) << "{}";

    GameOptions o;
    o.assetsDir = data.string();
    o.verbose = true;
    GameHarness h(o);
    h.toMenu();
    testing::internal::CaptureStderr();
    ASSERT_EQ(h.tap("mv3")["ok"], true);
    h.advance(1100);
    h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
    h.advance(100);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(h.cmd({{"cmd", "fields"}})["module"], nullptr) << "the recipe must not start on half its art";
    EXPECT_EQ(h.query("loadFail_mc")["visible"], true) << "the friendly card";
    EXPECT_NE(said.find("recipe module 'recipe3' failed to load: the clip '"), std::string::npos) << said;
    EXPECT_NE(said.find("is missing on its frame '"), std::string::npos) << said;
    h.advance(6000);
    EXPECT_EQ(h.state()["shell"]["screen"], "home");
    EXPECT_EQ(h.query("mv3")["buttonMode"], true) << "another cake can be picked";
}

INSTANTIATE_TEST_SUITE_P(Recipe3, HalfArt, testing::Values("recipe3.cook.json", "recipe3.decor.json"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return n.substr(8, n.size() - 13); // "cook", "decor"
                         });

// Every shipped module's art has every clip its screens need.
TEST(HalfArt, TheShippedRecipesLoadWhole) {
    for (const char* button : {"mv1", "mv2", "mv3"}) {
        GameHarness h;
        h.toMenu();
        ASSERT_EQ(h.tap(button)["ok"], true) << button;
        h.advance(1100);
        h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}});
        h.advance(100);
        EXPECT_NE(h.cmd({{"cmd", "fields"}})["module"], nullptr) << button;
    }
}

} // namespace
} // namespace dulcora::test
