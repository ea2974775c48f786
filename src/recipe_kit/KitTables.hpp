#pragma once
// What varies between recipe modules in the kit's pieces, as data. The sound bank, the tool
// cursor and the finished-cake building blocks are written once and read from a module's
// table which player plays which asset on which channel under which toggle, what the toggles
// stop and bring back, how the cursor hides the pointer and how controls grow on hover, and
// the finished-cake screen's names, key, clips and file name. Each module ships its table as
// `<id>.kit.json` beside its art; parseKitTable() reads and checks one (docs/recipe-kit.md).
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/Expected.hpp"

namespace dulcora::kit {

// The two channels every module has: the music and the effects. A module may name more
// (one per long effect that something must be able to cut off).
inline constexpr std::string_view kMusicChannel = "bgChannel";
inline constexpr std::string_view kEffectChannel = "btnsoundChannel";

// An effect player: plays `asset` once (then `loops` more times) on `channel` while effects
// are on. `kind` tells the sound artist what it should sound like.
struct EffectSound {
    std::string player;
    std::string asset;
    std::string channel{kEffectChannel};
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
    // "snd1_mc" and "snd1_mc1".
    MusicAndEffects,
    // `snd_mc` alone governs music and effects; the whole toggle is pressable.
    Single,
};

struct SoundTable {
    ToggleStyle toggles = ToggleStyle::MusicAndEffects;
    std::vector<EffectSound> effects;
    std::vector<MusicSound> music;
    // Music toggle off: stop every sound first (or not), then these channels.
    bool musicOffStopsEverything = true;
    std::vector<std::string> musicOffStops;
    // Music toggle on: every sound stops, then the label's music plays at this volume.
    std::vector<MusicComeback> comeback;
    double comebackVolume = 1;
    // Effects toggle off (two toggles only): these channels stop.
    std::vector<std::string> effectsOffStops;
    // The channels the module has, the music and effect channels first; the art may stop
    // the others by name.
    std::vector<std::string> channels{std::string(kMusicChannel), std::string(kEffectChannel)};
};

// One screen on which the tool is hidden while its hot spot is over the controls.
struct HideRule {
    std::string label;
    std::vector<int> frames; // tool frames the test runs on; empty: any frame but 1
    std::vector<std::string> controls;
};

struct CursorTable {
    bool hidesPointer = false;       // the system pointer hides while a tool is held
    bool followOnPickUp = false;     // every pick-up and drop (re)starts the following
    bool hoverActive = false;        // `itemOverFun` does anything at all
    double hoverGrowth = 0;          // added to both scales on roll-over
    std::string hoverSound;          // player of the hover sound
    bool hoverOnPointerOver = false; // also registered for pointer-over
    bool outClearsOver = false;      // `outFun` forgets `overMc`
    std::vector<HideRule> hideRules;
};

// The finished-cake screen's names; the module writes its entry action from the kit's
// building blocks (FinishScreen.hpp).
struct FinishTable {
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

// Reads and checks a module's kit table from its JSON text. `fileName` names the file in
// the messages, which also give the key and the value at fault.
[[nodiscard]] Expected<KitTable> parseKitTable(const std::string& fileName, std::string_view json);

// Every sound asset id the module's players use, each once, in table order.
[[nodiscard]] std::vector<std::string> soundAssets(const SoundTable& t);

} // namespace dulcora::kit
