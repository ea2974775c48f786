// Faults the fuzzers found, kept as plain tests so they stay fixed in every build.
#include <gtest/gtest.h>

#include <variant>

#include "platform/services/Settings.hpp"

using namespace dulcora;

// A number too big for a double made the JSON library throw an error the settings reader did
// not expect, and the game ended at start with no message.
TEST(FuzzFindings, SettingsWithANumberOutOfRangeAreAnErrorNamingTheFile) {
    for (const char* text : {R"({"bannerCode": 1e999})", R"({"bannerCode": "b", "x": [-6e6666]})",
                             R"({"interCode": 66666666666666e66666666666666666666666666666666666666666})"}) {
        SettingsResult r = parseSettings(text, "settings.json");
        ASSERT_TRUE(std::holds_alternative<SettingsError>(r)) << text;
        EXPECT_EQ(std::get<SettingsError>(r).message.rfind("settings.json: ", 0), 0u) << text;
    }
}
