/*
 * Checks how the configuration text becomes either a Settings value or a SettingsError, and never
 * both, since the result is a variant. Most tests start from one small valid document, change a
 * key through nlohmann::json, and hand the dumped text to parseSettings(); loadSettings() is used
 * where a real path matters. Refusals are held to a fixed message form, with the file first and
 * then the key, so that a user can find the mistake. The remaining tests cover defaults, the
 * derived launch link, and rules that apply only while analytics is on.
 */
#include "platform/services/Settings.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dulcora {
namespace {

// Leaves out the flags, the analytics server, the stage scale and the renderer, so parsing it
// unchanged also shows their defaults. A key added to it here would stop being tested as optional.
const char* const validSettings = R"({
  "bannerCode": "b", "interCode": "i", "gameId": "com.dulcora.cakes",
  "trackingId": "t", "promoServer": "https://promo.example.org/base/"
})";

TEST(Settings, RepositoryDefaultsLoadWithAdvertsAnalyticsPromotionAndTheGateOff) {
    const auto result = loadSettings(std::filesystem::path(DULCORA_SOURCE_DIR) / "config" / "settings.json");
    // The message after << is evaluated only when the assertion fails, so std::get<SettingsError>
    // does not throw on a good result. ASSERT, not EXPECT, is needed because the
    // std::get<Settings> below would throw on an error.
    ASSERT_TRUE(std::holds_alternative<Settings>(result)) << std::get<SettingsError>(result).message;
    const auto& s = std::get<Settings>(result);
    EXPECT_EQ(s.gameId, "com.dulcora.cakes");
    EXPECT_EQ(s.promoServer, "") << "the studio sets its own server";
    EXPECT_EQ(s.link, "") << "no launch ping without a server";
    EXPECT_FALSE(s.adsEnabled);
    EXPECT_FALSE(s.analyticsEnabled);
    EXPECT_FALSE(s.parentalGate);
}

TEST(Settings, NoPromotionServerWhenAbsentOrEmpty) {
    nlohmann::json json = nlohmann::json::parse(validSettings);
    // The first pass erases the key and the second adds it again with empty text. Both must load,
    // although empty text is refused for interCode.
    for (const bool absent : {true, false}) {
        if (absent) json.erase("promoServer");
        else json["promoServer"] = "";
        const auto result = parseSettings(json.dump(), "s.json");
        ASSERT_TRUE(std::holds_alternative<Settings>(result)) << std::get<SettingsError>(result).message;
        EXPECT_EQ(std::get<Settings>(result).promoServer, "");
        EXPECT_EQ(std::get<Settings>(result).link, "");
    }
}

TEST(Settings, LinkIsServerThenPingPathThenGameId) {
    const auto result = parseSettings(validSettings, "s.json");
    ASSERT_TRUE(std::holds_alternative<Settings>(result));
    // The server address already ends in a slash, so the path is appended without one. This is why
    // an address with no trailing slash is refused further down.
    EXPECT_EQ(std::get<Settings>(result).link, "https://promo.example.org/base/mobile/g.php?game=com.dulcora.cakes");
    // The id is percent-encoded: the space becomes %20 and the ampersand %26, which would
    // otherwise begin a second query parameter.
    EXPECT_EQ(launchPingAddress("http://h/", "a b&c"), "http://h/mobile/g.php?game=a%20b%26c");
}

TEST(Settings, MissingFileNamesThePath) {
    test::ScratchFolder folder;
    const auto result = loadSettings(folder / "nope.json");
    ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
    EXPECT_NE(std::get<SettingsError>(result).message.find("nope.json"), std::string::npos);
}

// One change to the valid document. Since all else stays valid, the refusal can only be due to
// this key.
struct BadSettings {
    const char* name;
    const char* replaceKey;  // key whose value is swapped, or added
    // The text <absent> is not JSON but a marker that makes withValue() remove the key.
    const char* value;       // raw JSON value
    const char* messagePart; // must appear after the file and key
};

// The value is parsed as JSON before it is stored, so 12 becomes a number while "12" with its
// quotes would become text. A value that is not valid JSON throws here, before the settings are
// parsed at all.
std::string withValue(const BadSettings& c) {
    nlohmann::json json = nlohmann::json::parse(validSettings);
    if (std::string(c.value) == "<absent>") json.erase(c.replaceKey);
    else json[c.replaceKey] = nlohmann::json::parse(c.value);
    return json.dump();
}

class SettingsRefused : public testing::TestWithParam<BadSettings> {};

TEST_P(SettingsRefused, WithTheFileAndTheKeyInTheMessage) {
    const BadSettings& c = GetParam();
    const auto result = parseSettings(withValue(c), "conf/s.json");
    ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
    const std::string& message = std::get<SettingsError>(result).message;
    // rfind with position 0 can match only at the start, so the message must begin with the file
    // and the key, as in: conf/s.json: key "bannerCode".
    EXPECT_EQ(message.rfind("conf/s.json: key \"" + std::string(c.replaceKey) + "\"", 0), 0u) << message;
    // The search covers the whole message, so choose a part that does not already occur in the
    // file name or the key.
    EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
}

// QueryInServer ends in a slash, so it passes that check and must be refused for its question
// mark. The analyticsServer cases leave analytics off, which shows that a given address is checked
// even then. UnknownKey is adsEnabled without its last letter: a misspelt key is refused rather
// than ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefused,
    testing::Values(BadSettings{"MissingBanner", "bannerCode", "<absent>", "missing"},
                    BadSettings{"NumberTrackingId", "trackingId", "12", "text"},
                    BadSettings{"EmptyInterCode", "interCode", "\"\"", "empty"},
                    BadSettings{"OnePartGameId", "gameId", "\"cakes\"", "reverse-domain"},
                    BadSettings{"DigitPartGameId", "gameId", "\"com.1cakes\"", "reverse-domain"},
                    BadSettings{"SlashInGameId", "gameId", "\"com.dulcora/../x\"", "reverse-domain"},
                    BadSettings{"FtpServer", "promoServer", "\"ftp://promo.example.org/\"", "http"},
                    BadSettings{"NoTrailingSlash", "promoServer", "\"https://promo.example.org\"", "\"/\""},
                    BadSettings{"SchemeLess", "promoServer", "\"promo.example.org/\"", "http"},
                    BadSettings{"QueryInServer", "promoServer", "\"https://p.example.org/?a=/\"", "http"},
                    BadSettings{"PasswordInServer", "promoServer", "\"https://u:pw@p.example.org/\"", "http"},
                    BadSettings{"SpaceInServer", "promoServer", "\"https://p.example.org/a b/\"", "http"},
                    BadSettings{"NumberServer", "promoServer", "1", "text"},
                    BadSettings{"TextFlag", "adsEnabled", "\"yes\"", "true or false"},
                    BadSettings{"TextGate", "parentalGate", "\"on\"", "true or false"},
                    BadSettings{"FtpAnalyticsServer", "analyticsServer", "\"ftp://stats.example.org/\"", "http"},
                    BadSettings{"AnalyticsServerWithQuery", "analyticsServer", "\"https://s.example.org/?a=/\"",
                                "http"},
                    BadSettings{"AnalyticsServerNoSlash", "analyticsServer", "\"https://s.example.org\"", "\"/\""},
                    BadSettings{"UnknownStageScale", "stageScale", "\"noBorder\"", "\"exactFit\" or \"showAll\""},
                    BadSettings{"BooleanStageScale", "stageScale", "true", "\"exactFit\" or \"showAll\""},
                    BadSettings{"UnknownRenderer", "renderer", "\"vulkan\"", "\"auto\", \"gl\" or \"software\""},
                    BadSettings{"UnknownKey", "adsEnable", "true", "unknown"}),
    [](const testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.name); });

// Covers text that breaks off, valid JSON that is not an object, and no text at all. No key can be
// blamed here, so only the file name is required at the start.
TEST(Settings, MalformedJsonAndNonObjectsAreRefusedWithTheFileName) {
    for (const char* text : {"{\"bannerCode\": ", "[1, 2]", ""}) {
        const auto result = parseSettings(text, "bad.json");
        ASSERT_TRUE(std::holds_alternative<SettingsError>(result)) << text;
        EXPECT_EQ(std::get<SettingsError>(result).message.rfind("bad.json: ", 0), 0u);
    }
}

TEST(Settings, FlagsAreReadWhenGiven) {
    nlohmann::json json = nlohmann::json::parse(validSettings);
    json["adsEnabled"] = true;
    json["parentalGate"] = true;
    const auto result = parseSettings(json.dump(), "s.json");
    ASSERT_TRUE(std::holds_alternative<Settings>(result));
    EXPECT_TRUE(std::get<Settings>(result).adsEnabled);
    EXPECT_TRUE(std::get<Settings>(result).parentalGate);
    // The flag that was not given stays off, so turning on the others does not carry over to it.
    EXPECT_FALSE(std::get<Settings>(result).analyticsEnabled);
}

TEST(Settings, AnalyticsNeedsItsServerOnlyWhenEnabled) {
    nlohmann::json json = nlohmann::json::parse(validSettings);
    json["analyticsEnabled"] = true;
    // The "t" of the valid document is no site number and would be refused once analytics is on,
    // so it is replaced to leave the missing server as the only mistake.
    json["trackingId"] = "7";
    const auto missing = parseSettings(json.dump(), "s.json");
    ASSERT_TRUE(std::holds_alternative<SettingsError>(missing));
    EXPECT_NE(std::get<SettingsError>(missing).message.find("key \"analyticsServer\": missing"), std::string::npos);
    json["analyticsServer"] = "https://stats.example.org/";
    const auto on = parseSettings(json.dump(), "s.json");
    ASSERT_TRUE(std::holds_alternative<Settings>(on));
    EXPECT_EQ(std::get<Settings>(on).analyticsServer, "https://stats.example.org/");
    // The address stays in the document, so an unused server must not count as an error.
    json["analyticsEnabled"] = false;
    EXPECT_TRUE(std::holds_alternative<Settings>(parseSettings(json.dump(), "s.json"))) << "kept, unused, while off";
}

// The analytics server counts views only against its site id, a positive whole number.
TEST(Settings, WithAnalyticsOnTheTrackingIdMustBeASiteNumber) {
    nlohmann::json json = nlohmann::json::parse(validSettings);
    json["analyticsEnabled"] = true;
    json["analyticsServer"] = "https://stats.example.org/";
    // The accepted ids reach nine digits; the ten-digit 1234567890 is in the refused list below.
    for (const char* id : {"1", "7", "123456789"}) {
        json["trackingId"] = id;
        EXPECT_TRUE(std::holds_alternative<Settings>(parseSettings(json.dump(), "s.json"))) << id;
    }
    // Each id breaks the rule in its own way: letters, zero, a sign, a leading zero, a fraction, a
    // space, an exponent, and too many digits. Reading the text as a number and accepting what
    // parses would let some of them through, such as "07" or " 1".
    for (const char* id : {"dulcora-analytics", "0", "-3", "07", "1.5", " 1", "1e3", "1234567890"}) {
        json["trackingId"] = id;
        const auto refused = parseSettings(json.dump(), "s.json");
        ASSERT_TRUE(std::holds_alternative<SettingsError>(refused)) << id;
        // The whole message is compared, so changing its wording in the parser means changing it
        // here too.
        EXPECT_EQ(std::get<SettingsError>(refused).message,
                  "s.json: key \"trackingId\": must be a positive whole number (the analytics server's site id, "
                  "such as \"1\") when analyticsEnabled is true")
            << id;
    }
    // The document still carries the last refused id, 1234567890, so loading it now shows that the
    // site number rule depends on the flag.
    json["analyticsEnabled"] = false;
    EXPECT_TRUE(std::holds_alternative<Settings>(parseSettings(json.dump(), "s.json"))) << "not read while off";
}

TEST(Settings, StageIsStretchedUnlessShowAllIsAskedFor) {
    const auto plain = parseSettings(validSettings, "s.json");
    ASSERT_TRUE(std::holds_alternative<Settings>(plain));
    // With no stageScale key the stage is stretched; the loop then checks that naming exactFit
    // gives the same as leaving it out.
    EXPECT_EQ(std::get<Settings>(plain).stageScale, Settings::StageScale::ExactFit);
    // std::pair deduces const char* for both texts. Their array types differ in length, so without
    // that the two pairs would not share one type and could not stand in one list.
    for (const auto& [text, scale] :
         {std::pair{"exactFit", Settings::StageScale::ExactFit}, std::pair{"showAll", Settings::StageScale::ShowAll}}) {
        nlohmann::json json = nlohmann::json::parse(validSettings);
        json["stageScale"] = text;
        const auto result = parseSettings(json.dump(), "s.json");
        ASSERT_TRUE(std::holds_alternative<Settings>(result)) << text;
        EXPECT_EQ(std::get<Settings>(result).stageScale, scale) << text;
    }
}

TEST(Settings, TheRendererIsChosenByTheMachineUnlessNamed) {
    const auto plain = parseSettings(validSettings, "s.json");
    ASSERT_TRUE(std::holds_alternative<Settings>(plain));
    // Leaving the key out and writing "auto" must mean the same, so the loop below covers "auto"
    // as well.
    EXPECT_EQ(std::get<Settings>(plain).renderer, Settings::Renderer::Auto);
    for (const auto& [text, renderer] :
         {std::pair{"auto", Settings::Renderer::Auto}, std::pair{"gl", Settings::Renderer::Gl},
          std::pair{"software", Settings::Renderer::Software}}) {
        // Parsed anew for each text, so one renderer cannot carry over into the next pass.
        nlohmann::json json = nlohmann::json::parse(validSettings);
        json["renderer"] = text;
        const auto result = parseSettings(json.dump(), "s.json");
        ASSERT_TRUE(std::holds_alternative<Settings>(result)) << text;
        EXPECT_EQ(std::get<Settings>(result).renderer, renderer) << text;
    }
}

} // namespace
} // namespace dulcora
