// Recipe 1's finished-cake screen: the picture clip gathers background, chef and cake with
// the cake in front, so it shows whole; the bubble says its last words, and the recipe is
// marked finished.
#include "Recipe1Harness.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/HeadlessSaveDialog.hpp"

namespace dulcora::test {
namespace {

TEST(Recipe1Final, ThePictureClipHoldsBackgroundChefAndCakeWithTheCakeWholeInFront) {
    Recipe1Harness h;
    h.start();
    h.module->main()->gotoAndStop("final");
    std::vector<std::string> names;
    for (const auto& c : h.mc("mclip")->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"bgMc", "mod3", "cakeMc"}));
    EXPECT_EQ(h.mc("bubMc1")->currentFrame(), 15);
    EXPECT_EQ(h.host.memory.get("jucat1"), StoreValue(1));
    EXPECT_EQ(h.host.count("analytics(Recipe 1 - 10/10)"), 1);
}

// The tick over the save button plays only once the picture is in its file.
TEST(Recipe1Final, TheSavedTickPlaysOnceThePictureIsSavedAndNotWhenTheSaveFails) {
    // A folder of its own: two checkouts running the suite at once must not share it.
    std::string pattern = (std::filesystem::temp_directory_path() / "dulcora-recipe1-saved-tick-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    for (bool canSave : {false, true}) {
        HeadlessSaveDialog dialog(canSave ? std::optional(folder) : std::nullopt);
        Recipe1Harness h;
        h.platform.saveDialog = &dialog;
        h.start();
        h.module->main()->gotoAndStop("final");
        h.runFrames(40);
        ASSERT_EQ(h.mc("savedMc")->currentFrame(), 1);
        ASSERT_TRUE(h.tap("saveBut"));
        h.runFrames(2);
        EXPECT_EQ(h.mc("savedMc")->currentFrame(), 1) << "not before the dialog answers";
        dialog.poll();
        h.runFrames(2);
        EXPECT_EQ(h.mc("savedMc")->currentFrame() > 1, canSave);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace dulcora::test
