// Every recipe module's shipped kit table reads, names its own module, and has a sound recipe
// for each asset its players use (a player without one would be silent in the built game).
#include <gtest/gtest.h>

#include <filesystem>

#include "recipe_kit/KitTables.hpp"
#include "recipes/KitFiles.hpp"

namespace dulcora::test {
namespace {

TEST(ShippedKitTables, EachReadsAndEachAssetHasASoundRecipe) {
    const auto recipes = std::filesystem::path(DULCORA_SOURCE_DIR) / "assets" / "recipes";
    int tables = 0;
    for (const auto& dir : std::filesystem::directory_iterator(recipes)) {
        const std::string id = dir.path().filename().string();
        if (!std::filesystem::exists(dir.path() / (id + ".kit.json"))) continue;
        ++tables;
        const kit::KitTable* t = shippedKitTable(id);
        ASSERT_NE(t, nullptr) << id << ": its table does not read (see stderr) or was not compiled in";
        EXPECT_EQ(t->moduleId, id);
        const auto sounds = dir.path() / "sounds";
        if (!std::filesystem::exists(sounds)) continue;
        for (const auto& asset : kit::soundAssets(t->sound))
            EXPECT_TRUE(std::filesystem::exists(sounds / (asset + ".json"))) << id << ": " << asset;
    }
    EXPECT_GE(tables, 1);
}

TEST(ShippedKitTables, AModuleWithoutATableHasNone) { EXPECT_EQ(shippedKitTable("nosuchrecipe"), nullptr); }

} // namespace
} // namespace dulcora::test
