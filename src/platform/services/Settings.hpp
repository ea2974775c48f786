#pragma once
// The game's fixed settings: advert unit ids, the analytics tracking id and server, the app's
// own store id and the promotion server. Read once at start from a JSON file (config/settings.json by
// default, another with --settings); a bad file stops the start with a message naming the
// file and the key, so a typo never ships as a silently broken advert or ping.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace dulcora {

struct Settings {
    std::string bannerCode;      // advert unit id of the banner
    std::string interCode;       // advert unit id of the interstitial
    std::string gameId;          // the app's own store package id, reverse-domain form
    std::string trackingId;      // analytics property id
    std::string promoServer;     // base address of the promotion server, ending in "/"; empty: none
    std::string link;            // launch ping: promoServer + "mobile/g.php?game=" + gameId (encoded);
                                 // empty when there is no server
    std::string analyticsServer; // base address of the studio's Matomo server, ending in "/";
                                 // needed, and used, only with analyticsEnabled
    bool adsEnabled = false;
    bool analyticsEnabled = false;
    // A link out of the game (store pages, the promotion) opens only after a check a child
    // does not pass: press and hold for 3 seconds.
    bool parentalGate = false;
    // How the stage meets a screen of another shape: stretched to fill it (exact fit), or
    // whole in its own shape inside a border (show all).
    enum class StageScale { ExactFit, ShowAll } stageScale = StageScale::ExactFit;
    // How the desktop window draws: auto takes the game's own software renderer where the
    // only OpenGL is a software one (llvmpipe and the like), OpenGL otherwise.
    enum class Renderer { Auto, Gl, Software } renderer = Renderer::Auto;
};

struct SettingsError {
    std::string message; // "<file>: key "<key>": <what is wrong>"
};

using SettingsResult = std::variant<Settings, SettingsError>;

// Reads and checks the settings file at `path`.
[[nodiscard]] SettingsResult loadSettings(const std::filesystem::path& path);
// Checks settings given as JSON text; `source` names them in error messages.
[[nodiscard]] SettingsResult parseSettings(std::string_view text, const std::string& source);

// The launch ping address for a server base and a game id.
[[nodiscard]] std::string launchPingAddress(const std::string& promoServer, const std::string& gameId);

} // namespace dulcora
