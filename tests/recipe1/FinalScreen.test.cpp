// Recipe 1's finished-cake screen: the picture clip gathers background, cake and chef with
// the chef on top, the bubble says its last words, and the recipe is marked finished.
#include "Recipe1Harness.hpp"

namespace dulcora::test {
namespace {

TEST(Recipe1Final, ThePictureClipHoldsBackgroundCakeAndChefWithTheChefOnTop) {
    Recipe1Harness h;
    h.start();
    h.module->main()->gotoAndStop("final");
    std::vector<std::string> names;
    for (const auto& c : h.mc("mclip")->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"bgMc", "cakeMc", "mod3"}));
    EXPECT_EQ(h.mc("bubMc1")->currentFrame(), 15);
    EXPECT_EQ(h.host.memory.get("jucat1"), StoreValue(1));
    EXPECT_EQ(h.host.count("analytics(Recipe 1 - 10/10)"), 1);
}

} // namespace
} // namespace dulcora::test
