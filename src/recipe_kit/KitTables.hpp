#pragma once
// The differences between the three recipes, as data. The sound bank, the tool cursor and
// the finished-cake screen are written once and read everything that varies from here:
// which player plays which asset on which channel under which toggle, what the toggles stop
// and bring back, how the cursor hides the pointer and how controls grow on hover, and the
// finished-cake screen's names, key, clips and file name. Each module's table lives in its
// own file (Recipe1Table.cpp, ...), complete even before the module's screens exist.
#include <string>
#include <string_view>
#include <vector>

namespace dulcora::kit {

// The channels a module plays on; each holds the sound started on it last.
enum class Channel { Music, Effect, Mixer, Melt, Time, Tea };

// The channel's name in the game's documents (`bgChannel`, `btnsoundChannel`, ...).
[[nodiscard]] std::string_view channelName(Channel c);

// An effect player: plays `asset` once (then `loops` more times) on `channel` while effects
// are on. `kind` tells the sound artist what it should sound like.
struct EffectSound {
    std::string player;
    std::string asset;
    Channel channel = Channel::Effect;
    int loops = 0;
    std::string kind;
};

// A music player: stops first (everything, or the music channel only), then plays `asset`
// with 1000 repeats on the music channel at `volume` while music is on.
struct MusicSound {
    std::string player;
    std::string asset;
    double volume = 1;
    bool stopsEverything = false;
    std::string kind;
};

// Which music the music toggle brings back on which labels; no labels means any label.
struct MusicComeback {
    std::string asset;
    std::vector<std::string> labels;
};

// How the module's sound toggles look and act.
enum class ToggleStyle {
    // `snd_mc` (music) and `snd_mc1` (effects); presses count on their inner parts
    // "snd1_mc" and "snd1_mc1" (recipes 1 and 2).
    MusicAndEffects,
    // `snd_mc` alone governs music and effects; the whole toggle is pressable (recipe 3).
    Single,
};

struct SoundTable {
    ToggleStyle toggles = ToggleStyle::MusicAndEffects;
    std::vector<EffectSound> effects;
    std::vector<MusicSound> music;
    // Music toggle off: stop every sound first (recipes 1, 2), then these channels.
    bool musicOffStopsEverything = true;
    std::vector<Channel> musicOffStops;
    // Music toggle on: every sound stops, then the label's music plays at this volume.
    std::vector<MusicComeback> comeback;
    double comebackVolume = 1;
    // Effects toggle off (recipes 1, 2): these channels stop.
    std::vector<Channel> effectsOffStops;
    // The channels the module has; the art may stop the extra ones by name.
    std::vector<Channel> channels;
};

// One screen on which the tool is hidden while its hot spot is over the controls.
struct HideRule {
    std::string label;
    std::vector<int> frames; // tool frames the test runs on; empty: any frame but 1
    std::vector<std::string> controls;
};

struct CursorTable {
    bool hidesPointer = false;   // the system pointer hides while a tool is held
    bool followOnPickUp = false; // every pick-up and drop (re)starts the following
    bool hoverActive = false;    // `itemOverFun` does anything at all
    double hoverGrowth = 0;      // added to both scales on roll-over
    std::string hoverSound;      // player of the hover sound
    bool hoverOnPointerOver = false; // also registered for pointer-over (recipe 1)
    bool outClearsOver = false;      // `outFun` forgets `overMc` (recipe 3)
    std::vector<HideRule> hideRules;
};

// Which module's finished-cake entry action runs (their steps and their order differ).
enum class FinishLayout { Recipe1, Recipe2, Recipe3 };

struct FinishTable {
    FinishLayout layout = FinishLayout::Recipe1;
    int frame = 0;
    std::string label;
    std::string screenName;
    std::string storeKey;
    std::string replayButton;
    std::string saveButton = "saveBut";
    std::string printButton = "printBut";
    std::string pictureClip;
    std::string fileName;
    std::string musicPlayer;
    std::string entryEffect; // empty: none
};

struct KitTable {
    std::string moduleId;
    SoundTable sound;
    CursorTable cursor;
    FinishTable finish;
};

[[nodiscard]] const KitTable& recipe1Table();
[[nodiscard]] const KitTable& recipe2Table();
[[nodiscard]] const KitTable& recipe3Table();
// The table of a module id ("recipe1" ...), or null.
[[nodiscard]] const KitTable* tableFor(std::string_view moduleId);

// Every sound asset id the module's players use, each once, in table order.
[[nodiscard]] std::vector<std::string> soundAssets(const SoundTable& t);

} // namespace dulcora::kit
