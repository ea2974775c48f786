/*
 * Turns a JSON settings file into a checked Settings value, or into one error message that names
 * the source and, where a key is at fault, the key. Control runs from loadSettings, which bounds
 * the size and reads the bytes, to parseSettings, which parses them, refuses unknown keys, reads
 * the values by type and then has checkValues test their content. The first failure ends the work,
 * so a caller gets complete settings or a single error, never a half-filled mix. The launch ping
 * address is derived last, from values already checked.
 */
#include "platform/services/Settings.hpp"

#include "platform/services/Identifiers.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

namespace dulcora {

namespace {

// parseSettings pairs these by index with its array of fields, so both must keep the same order
// and length.
constexpr std::array<const char*, 4> textKeys = {"bannerCode", "interCode", "gameId", "trackingId"};
// Only isKnownKey reads this list; parseSettings reads each flag with a call of its own, so a new
// flag needs both.
constexpr std::array<const char*, 3> flagKeys = {"adsEnabled", "analyticsEnabled", "parentalGate"};
// 65536 bytes; a file of exactly that size still passes, since loadSettings refuses only larger
// ones.
constexpr std::uintmax_t maxSettingsBytes = std::uintmax_t{64} * 1024;

SettingsError keyError(const std::string& source, const std::string& key, const std::string& what) {
    return {source + ": key \"" + key + "\": " + what};
}

// The match is exact, case included: "gameId" is known, "gameID" is not. A new setting must be
// added here too, or parseSettings refuses any file that uses it.
bool isKnownKey(const std::string& key) {
    for (const char* k : textKeys)
        if (key == k) return true;
    for (const char* k : flagKeys)
        if (key == k) return true;
    return key == "stageScale" || key == "analyticsServer" || key == "promoServer" || key == "renderer";
}

// A base address the game appends paths to: no query or fragment, and a trailing slash.
bool isServerBase(const std::string& url) {
    // back() needs a non-empty string; checkValues tests for that before it calls. The search
    // covers the whole address, so one ending in "/?x=/" is refused despite its last slash.
    return isWebAddress(url) && url.back() == '/' && url.find_first_of("?#") == std::string::npos;
}

// Reads a required text; an empty result means success. `out` is already overwritten when the
// empty text is refused, which does no harm because parseSettings then drops the whole Settings.
std::optional<SettingsError> readText(const nlohmann::json& json, const std::string& source, const char* key,
                                      std::string& out) {
    const auto it = json.find(key);
    if (it == json.end()) return keyError(source, key, "missing");
    if (!it->is_string()) return keyError(source, key, "must be a text");
    out = it->get<std::string>();
    if (out.empty()) return keyError(source, key, "must not be empty");
    return std::nullopt;
}

// A flag may be absent, and `out` then keeps its default of false. Present, it must be a JSON
// boolean: 1, "true" and null are refused.
std::optional<SettingsError> readFlag(const nlohmann::json& json, const std::string& source, const char* key,
                                      bool& out) {
    const auto it = json.find(key);
    if (it == json.end()) return std::nullopt;
    if (!it->is_boolean()) return keyError(source, key, "must be true or false");
    out = it->get<bool>();
    return std::nullopt;
}

// Accepts "1" to "999999999"; "0", "01", "+1" and "" are refused. The nine-digit limit keeps the
// number within a 32-bit signed integer.
bool isSiteId(const std::string& id) {
    return !id.empty() && id.size() <= 9 && id[0] != '0' && id.find_first_not_of("0123456789") == std::string::npos;
}

// Runs once all values are read, because the analytics rules compare several of them. A server
// address that is given must be well formed even when the feature using it is off.
std::optional<SettingsError> checkValues(const Settings& s, const std::string& source) {
    if (!isPackageId(s.gameId))
        return keyError(source, "gameId", "must be a reverse-domain package id such as com.example.game");
    if (!s.promoServer.empty() && !isServerBase(s.promoServer))
        return keyError(source, "promoServer", "must be an http:// or https:// address ending in \"/\"");
    if (!s.analyticsServer.empty() && !isServerBase(s.analyticsServer))
        return keyError(source, "analyticsServer", "must be an http:// or https:// address ending in \"/\"");
    if (s.analyticsEnabled && s.analyticsServer.empty())
        return keyError(source, "analyticsServer", "missing: analyticsEnabled is true, so screen views need a server");
    // Matomo counts views only against a site id, a positive whole number; any other id is
    // refused by the server and every view would be lost without a word.
    if (s.analyticsEnabled && !isSiteId(s.trackingId))
        return keyError(source, "trackingId",
                        "must be a positive whole number (the analytics server's site id, such as \"1\") "
                        "when analyticsEnabled is true");
    return std::nullopt;
}

} // namespace

// Plain joining works because a checked server base ends in "/" and has no query of its own. Only
// the game id is encoded.
std::string launchPingAddress(const std::string& promoServer, const std::string& gameId) {
    return promoServer + "mobile/g.php?game=" + percentEncode(gameId);
}

SettingsResult parseSettings(std::string_view text, const std::string& source) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return SettingsError{source + ": not valid JSON (at byte " + std::to_string(e.byte) + ")"};
    } catch (const nlohmann::json::exception&) {
        // A number too big for a double is not a parse error to the library, but it is one here.
        return SettingsError{source + ": not valid JSON (a number out of range)"};
    }
    // items() also walks arrays, with indexes as keys, so without this check an array would be
    // reported as having an unknown setting "0".
    if (!json.is_object()) return SettingsError{source + ": must hold one JSON object"};
    // Unknown keys are refused before any value is read. A misspelt optional flag would otherwise
    // pass unnoticed and leave its default in force.
    for (const auto& [key, value] : json.items())
        if (!isKnownKey(key)) return keyError(source, key, "unknown setting");

    Settings s;
    std::string* fields[] = {&s.bannerCode, &s.interCode, &s.gameId, &s.trackingId};
    for (std::size_t i = 0; i < textKeys.size(); ++i)
        if (auto error = readText(json, source, textKeys[i], *fields[i])) return *error;
    if (auto error = readFlag(json, source, "adsEnabled", s.adsEnabled)) return *error;
    if (auto error = readFlag(json, source, "analyticsEnabled", s.analyticsEnabled)) return *error;
    if (auto error = readFlag(json, source, "parentalGate", s.parentalGate)) return *error;
    // No server (absent or "") is a setting of its own: no ping, no feed, no lookup at all.
    if (const auto it = json.find("promoServer"); it != json.end()) {
        // An empty text is accepted here, unlike for analyticsServer below.
        if (!it->is_string()) return keyError(source, "promoServer", "must be a text");
        s.promoServer = it->get<std::string>();
    }
    if (const auto it = json.find("analyticsServer"); it != json.end()) {
        // An absent key leaves the server empty, which checkValues accepts while analytics is off;
        // a key given as "" is refused either way.
        if (!it->is_string() || it->get<std::string>().empty())
            return keyError(source, "analyticsServer", "must be a text");
        s.analyticsServer = it->get<std::string>();
    }
    if (const auto it = json.find("stageScale"); it != json.end()) {
        // Comparing a JSON value of another type with a text gives false and does not throw, so a
        // number or null ends in the error below. An absent key keeps ExactFit.
        if (*it == "exactFit") s.stageScale = Settings::StageScale::ExactFit;
        else if (*it == "showAll") s.stageScale = Settings::StageScale::ShowAll;
        else return keyError(source, "stageScale", "must be \"exactFit\" or \"showAll\"");
    }
    if (const auto it = json.find("renderer"); it != json.end()) {
        if (*it == "auto") s.renderer = Settings::Renderer::Auto;
        else if (*it == "gl") s.renderer = Settings::Renderer::Gl;
        else if (*it == "software") s.renderer = Settings::Renderer::Software;
        else return keyError(source, "renderer", "must be \"auto\", \"gl\" or \"software\"");
    }
    if (auto error = checkValues(s, source)) return *error;
    // Must follow checkValues, which has by now confirmed the trailing slash and the form of the
    // game id.
    if (!s.promoServer.empty()) s.link = launchPingAddress(s.promoServer, s.gameId);
    return s;
}

// Uses the error_code form of file_size, so a missing file becomes a SettingsError and not an
// exception.
SettingsResult loadSettings(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return SettingsError{path.string() + ": cannot be read (" + ec.message() + ")"};
    if (size > maxSettingsBytes) return SettingsError{path.string() + ": too large for a settings file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return SettingsError{path.string() + ": cannot be opened"};
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseSettings(text, path.string());
}

} // namespace dulcora
