// Recipe 1's finished-cake screen: the picture clip gathers background, chef and cake with
// the cake in front, so it shows whole; the bubble says its last words, and the recipe is
// marked finished.
#include "Recipe1Harness.hpp"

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

} // namespace
} // namespace dulcora::test
