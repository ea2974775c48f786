// Reading a module's kit table: a good one gives the values it states; a faulty one is refused
// with a message naming the file, the key and the value.
#include <fstream>
#include <iterator>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "KitFixture.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

// Parses the file anew on each call, so a test can spoil its copy without touching another's.
json calmJson() {
    std::ifstream in(std::filesystem::path(DULCORA_SOURCE_DIR) / "tests/recipe_kit/tables/calm.kit.json");
    return json::parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

TEST(KitTable, AGoodTableGivesWhatItStates) {
    const kit::KitTable& t = byId("busy");
    EXPECT_EQ(t.moduleId, "busy");
    EXPECT_EQ(t.sound.toggles, kit::ToggleStyle::MusicAndEffects);
    EXPECT_EQ(t.sound.channels,
              (std::vector<std::string>{"bgChannel", "btnsoundChannel", "mixersoundChannel", "meltsoundChannel"}));
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run on a
    // shorter one.
    ASSERT_EQ(t.sound.effects.size(), 18u);
    EXPECT_EQ(t.sound.effects[0].player, "meltsound");
    EXPECT_EQ(t.sound.effects[0].channel, "meltsoundChannel");
    EXPECT_EQ(t.sound.effects[1].channel, "btnsoundChannel") << "the effect channel when none is named";
    ASSERT_EQ(t.sound.music.size(), 2u);
    EXPECT_TRUE(t.sound.music[0].stopsEverything);
    EXPECT_DOUBLE_EQ(t.sound.music[0].volume, 0.8);
    EXPECT_EQ(t.sound.comeback[1].labels, (std::vector<std::string>{"purchasePage", "decoPage"}));
    EXPECT_EQ(t.sound.effectsOffStops.size(), 3u);
    EXPECT_TRUE(t.cursor.hidesPointer);
    EXPECT_DOUBLE_EQ(t.cursor.hoverGrowth, 0.05);
    ASSERT_EQ(t.cursor.hideRules.size(), 2u);
    EXPECT_EQ(t.cursor.hideRules[1].frames, (std::vector<int>{25, 26}));
    EXPECT_EQ(t.finish.saveButton, "saveBut") << "the usual button names unless the table says";
    EXPECT_EQ(t.finish.storeKey, "jucat2");
}

// One way to spoil the good calm table. spoil changes the parsed JSON in place, and message is the
// whole expected text after the file name, so any change of wording in the parser shows up here.
// The name becomes part of the test's name, so it has to be letters and digits.
struct FaultCase {
    std::string name;
    std::function<void(json&)> spoil;
    std::string message; // after "calm.kit.json: "
};

class KitTableFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(KitTableFault, IsRefusedNamingFileKeyAndValue) {
    json j = calmJson();
    GetParam().spoil(j);
    // The path serves as the label in messages: the text is passed beside it, so no file has to
    // exist there.
    auto t = kit::parseKitTable("recipes/calm/calm.kit.json", j.dump());
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error(), "recipes/calm/calm.kit.json: " + GetParam().message);
}

// The messages give the place as a dotted path with list indexes from 0, then the offending value
// as compact JSON; a missing key has no value to show. Several cases are well-formed on their own
// and wrong only against another part of the table: mixersoundChannel is a channel in the busy
// table but not in calm, and a hover sound must be one of the effect players, so the title music's
// player is refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, KitTableFault,
    ::testing::Values(
        FaultCase{"MisspeltKey", [](json& j) { j["sound"]["efects"] = json::array(); },
                  "sound.efects: unknown key (value [])"},
        FaultCase{"MissingKey", [](json& j) { j["finish"].erase("storeKey"); }, "finish.storeKey: missing"},
        FaultCase{"MissingNumber", [](json& j) { j["sound"]["music"][1].erase("volume"); },
                  "sound.music[1].volume: missing"},
        FaultCase{"LaterFormat", [](json& j) { j["format"] = 2; }, "format: this program reads format 1 (value 2)"},
        FaultCase{"ToggleStyle", [](json& j) { j["sound"]["toggles"] = "both"; },
                  "sound.toggles: must be \"musicAndEffects\" or \"single\" (value \"both\")"},
        FaultCase{"UnknownChannel", [](json& j) { j["sound"]["effects"][2]["channel"] = "mixersoundChannel"; },
                  "sound.effects[2].channel: must be one of sound.channels other than the music's (value "
                  "\"mixersoundChannel\")"},
        FaultCase{"ChannelsOutOfOrder",
                  [](json& j) {
                      // A braced list of two strings becomes a JSON array, not a key and value.
                      // Both names are valid here; their order alone is refused.
                      j["sound"]["channels"] = {"btnsoundChannel", "bgChannel"};
                  },
                  "sound.channels: must begin with \"bgChannel\", \"btnsoundChannel\" (value "
                  "[\"btnsoundChannel\",\"bgChannel\"])"},
        FaultCase{"PlayerTwice", [](json& j) { j["sound"]["effects"][1]["player"] = "fallsound"; },
                  "sound.effects[1].player: a second player of this name (value \"fallsound\")"},
        FaultCase{"NotAName", [](json& j) { j["sound"]["effects"][0]["asset"] = "../fall"; },
                  "sound.effects[0].asset: must be a name of letters, digits and underscores (value \"../fall\")"},
        FaultCase{"LoudMusic", [](json& j) { j["sound"]["music"][0]["volume"] = 1.5; },
                  "sound.music[0].volume: must lie between 0 and 1 (value 1.5)"},
        FaultCase{"NegativeLoops", [](json& j) { j["sound"]["effects"][0]["loops"] = -1; },
                  "sound.effects[0].loops: must lie between 0 and 1000 (value -1)"},
        FaultCase{"NoTitleMusic", [](json& j) { j["sound"]["music"][0]["player"] = "titlemusic"; },
                  "sound.music: has no player \"bgsoundChannel\" (the title music)"},
        FaultCase{"StopsUnknownChannel",
                  [](json& j) {
                      // The first entry is a real channel, so the message has to point at index 1.
                      j["sound"]["musicOff"]["stops"] = {"bgChannel", "teaChannel"};
                  },
                  "sound.musicOff.stops[1]: not one of sound.channels (value \"teaChannel\")"},
        FaultCase{"HoverSoundNotAnEffect", [](json& j) { j["cursor"]["hover"]["sound"] = "bgsoundChannel"; },
                  "cursor.hover.sound: not an effect player of sound.effects (value \"bgsoundChannel\")"},
        FaultCase{"HideRuleOnNoTool",
                  [](json& j) {
                      // The outer braces make a list holding one rule and the inner ones an object
                      // of three keys. Tool frame 1 lies just below the allowed range of 2 to
                      // 100000, and the message names the entry within toolFrames, not just the
                      // rule.
                      j["cursor"]["hideOverControls"] = {
                          {{"label", "Level2"}, {"toolFrames", {1}}, {"controls", {"newmenu"}}}};
                  },
                  "cursor.hideOverControls[0].toolFrames[0]: must be a whole number between 2 and 100000 (value 1)"},
        FaultCase{"FileNameIsAPath", [](json& j) { j["finish"]["fileName"] = "../cake.jpg"; },
                  "finish.fileName: must be a plain file name ending in .jpg (value \"../cake.jpg\")"},
        FaultCase{"FinishMusicNotAPlayer", [](json& j) { j["finish"]["musicPlayer"] = "finishsound"; },
                  "finish.musicPlayer: not a music player of sound.music (value \"finishsound\")"},
        FaultCase{"WrongType", [](json& j) { j["cursor"]["hidesPointer"] = "yes"; },
                  "cursor.hidesPointer: must be true or false (value \"yes\")"},
        FaultCase{"ItemNotAnObject", [](json& j) { j["sound"]["effects"][0] = 5; },
                  "sound.effects[0]: must be an object (value 5)"},
        FaultCase{"SectionNotAnObject", [](json& j) { j["sound"] = json::array(); },
                  "sound: must be an object (value [])"}),
    [](const auto& i) { return i.param.name; });

// Whatever value stands at whatever place, reading ends in a table or a message, never in a
// crash: each value of the good table in turn is replaced by one of each JSON type.
TEST(KitTable, AnyValueAnywhereIsReadOrRefused) {
    const json good = calmJson();
    // Flattening maps a JSON pointer to each leaf, so the loop replaces single values deep in the
    // table. Whole sections of another type are covered by the fault cases above.
    const json flat = good.flatten();
    // One value of each JSON kind, with two numbers: a whole positive one and a negative fraction,
    // which fail different range and type checks.
    const json others[] = {nullptr, 7, -1.5, "x", json::array(), json::object(), true};
    int refused = 0, places = 0;
    for (const auto& item : flat.items()) {
        ++places;
        for (const json& other : others) {
            // Starts from the good table each time, so exactly one place differs and a refusal can
            // be put down to it.
            json spoiled = good;
            spoiled[json::json_pointer(item.key())] = other;
            auto t = kit::parseKitTable("recipes/calm/calm.kit.json", spoiled.dump());
            // A replacement can happen to fit its place, such as another string where a free name
            // is wanted. That is no failure; the count below guards against too much being
            // accepted.
            if (t) continue;
            ++refused;
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the file name.
            EXPECT_EQ(t.error().rfind("recipes/calm/calm.kit.json: ", 0), 0u) << t.error();
        }
    }
    // Guards against a loop that ran over almost nothing and so proved nothing.
    EXPECT_GT(places, 60);
    // Seven values are tried at each place and on average more than three must be refused. With 61
    // places that is 427 readings and at least 184 refusals.
    EXPECT_GT(refused, places * 3) << "most values are refused somewhere";
}

// The text breaks off after a comma. No key can be named for such input, so the message holds the
// file name and the reason alone.
TEST(KitTable, TextThatIsNotJsonIsRefused) {
    auto t = kit::parseKitTable("recipes/calm/calm.kit.json", "{\"format\": 1,");
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error(), "recipes/calm/calm.kit.json: not valid JSON");
}

// The kit's pieces keep a reference to their table: handing them a temporary must not compile.
static_assert(!std::is_constructible_v<RecipeKit, ModuleBase&, kit::KitTable&&>);
// A constructor taking a const reference would accept a temporary and leave the piece with a
// dangling table once the statement ended. These checks hold only while each class turns an rvalue
// table away, for example with a deleted overload, so a new constructor has to keep that.
static_assert(!std::is_constructible_v<SoundBank, ModuleBase&, kit::SoundTable&&>);
static_assert(!std::is_constructible_v<ToolCursor, ModuleBase&, SoundBank&, kit::CursorTable&&>);
static_assert(!std::is_constructible_v<FinishScreen, ModuleBase&, SoundBank&, ToolCursor&, kit::FinishTable&&>);
// The counterpart: a named table is accepted. Without it, the RecipeKit check above would also
// pass if the constructor's other parameters had changed and nothing matched any more.
static_assert(std::is_constructible_v<RecipeKit, ModuleBase&, const kit::KitTable&>);

} // namespace
} // namespace dulcora::test
