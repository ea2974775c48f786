// Stores the game can keep only in part (nested past any stack, or padded past the size
// limit): the game starts on each with the child's flags, and they survive a quit and a
// second launch.
#include "Harness.hpp"

#include <fstream>
#include <sstream>

namespace dulcora::test {
namespace {

using nlohmann::json;

// One damaged store and the case it belongs to. `name` becomes the suffix of the test's name, so
// it must be unique and hold only letters and digits; `text` is written to disk as it stands and
// later compared byte for byte.
struct StoreFile {
    const char* name;
    std::string text;
};

// Puts the entry between the flags, so a reader that gave up at the entry would lose `jucat1` and
// `jucat2`, which come after it. `entry` must be a whole `"key": value` pair without outer commas.
std::string flagsAnd(const std::string& entry) {
    return "{\"agree_privacy\": 1, " + entry + ", \"jucat1\": 1, \"jucat2\": 1}";
}
// Balanced brackets, so depth is the only difficulty: `nested(2)` gives `[[]]`.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

class StoreFileLaunch : public testing::TestWithParam<StoreFile> {};

TEST_P(StoreFileLaunch, TheGameStartsWithTheFlagsAndKeepsThemThroughAQuit) {
    TempDir dir;
    const auto folder = dir.path / "store";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "dulcora.json", std::ios::binary) << GetParam().text;
    // The second pass starts from whatever the first one's quit left in the folder.
    for (int launch = 0; launch < 2; ++launch) {
        GameOptions o;
        o.storeDir = folder.string();
        GameHarness h(o);
        h.advance(200);
        json s = h.state();
        for (const char* key : {"agree_privacy", "jucat1", "jucat2"}) EXPECT_EQ(s["store"][key], 1) << key;
        EXPECT_NE(h.query("mv_terms")["frame"], 2) << "the consent was given before: no notice again";
        h.toMenu();
        EXPECT_EQ(h.state()["shell"]["screen"], "home");
        EXPECT_EQ(h.cmd({{"cmd", "quit"}})["ok"], true);
        // The shortest input has 5,000 levels, over 10,000 bytes of brackets, so a file under 300
        // bytes cannot still hold the oversized part.
        EXPECT_LT(std::filesystem::file_size(folder / "dulcora.json"), 300u);
    }
    // Read after both launches, so the second one must not have replaced the kept copy with the
    // small store.
    std::ifstream kept(folder / "dulcora.json.kept", std::ios::binary);
    std::stringstream bytes;
    bytes << kept.rdbuf();
    EXPECT_EQ(bytes.str(), GetParam().text) << "the original is kept aside whole";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreFileLaunch,
    testing::Values(StoreFile{"NestedTwoHundredThousandLevels", flagsAnd("\"deep\": " + nested(200000))},
                    StoreFile{"NestedFiftyThousandLevels", flagsAnd("\"deep\": " + nested(50000))},
                    StoreFile{"NestedFiveThousandLevels", flagsAnd("\"deep\": " + nested(5000))},
                    StoreFile{"PaddedToTwoMegabytes", flagsAnd("\"x\": 0") + std::string(2 * 1024 * 1024, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dulcora::test
