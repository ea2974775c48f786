#pragma once
// The cooking level of recipe 1 as data: the 63 steps that `st_Fun2` runs and the 15
// ingredient sets that `st_Fun1` shows, each a short list of instructions (play a sound, show
// a guide frame, slide a clip, make a clip pressable, ask for a swipe, call the next step
// after a while). Cooking.cpp runs them; nothing here touches a clip, so the table can be
// read, checked and changed on its own. The tool and guide numbers that depend on the
// ingredient set shown live here too, beside the table that uses them.
#include <span>
#include <string_view>
#include <vector>

namespace dulcora::cook {

// Tool frames of the tool cursor `dragMc` in this level (the hand is its label "end").
inline constexpr int kToolNone = 1;
inline constexpr int kToolA2 = 8;
inline constexpr int kToolBb3 = 25;
inline constexpr int kToolMmContent = 26;
inline constexpr int kToolBigBowl = 82;
inline constexpr int kToolTin = 83;
inline constexpr int kToolBakedTin = 84;
inline constexpr int kToolCake = 85;
inline constexpr int kToolKnife = 86;
inline constexpr int kToolLayer = 87;
inline constexpr int kToolCream = 88;
inline constexpr int kToolFilling = 89;
inline constexpr const char* kHandLabel = "end";

// Targets of a swipe gesture (`checkNum3`).
enum class SwipeTarget { A1 = 0, Mm = 1, Oven = 2, Cake = 3, Bowl = 4 };

inline constexpr int kSteps = 63;
inline constexpr int kSets = 15;

// Tool frame of the ingredient `a1` of set `set` (1..6).
[[nodiscard]] constexpr int a1Tool(int set) { return set + 1; }
// Tool frame of `bb1` of set `set` (7..15).
[[nodiscard]] constexpr int bb1Tool(int set) { return set + 3; }
// Tool frame of `bb2`: 19 in set 8, 20 in set 10, set + 9 in sets 12 to 15.
[[nodiscard]] constexpr int bb2Tool(int set) { return set == 8 ? 19 : set == 10 ? 20 : set + 9; }
// Guide frame that offers `bb1`: one past the set.
[[nodiscard]] constexpr int bb1Guide(int set) { return set + 1; }
// Guide frame that offers `bb2`: 17 in set 8, 18 in set 10, set + 7 in sets 12 to 15.
[[nodiscard]] constexpr int bb2Guide(int set) { return set == 8 ? 17 : set == 10 ? 18 : set + 7; }

// Guide numbers that stand for a rule instead of a frame.
inline constexpr int kGuideBb1 = -1; // bb1Guide(set)
inline constexpr int kGuideBb2 = -2; // bb2Guide(set)

enum class Do {
    Sound,       // play the sound player `name`
    Guide,       // show guide frame `value` (or kGuideBb1 / kGuideBb2)
    Move,        // slide clip `name` to x `value` in 1 s, quintic ease-out
    PutX,        // put clip `name` at x `value` at once
    Zoom,        // zoom clip `name` in, 1 s, quintic ease-out
    NextFrame,   // clip `name` shows its next frame
    Play,        // clip `name` plays on from where it stands
    Pressable,   // clip `name` made pressable
    PressableOn, // clip `name` made pressable and its pointer input on
    Swipe,       // swipe request: target `value`, guide `extra`
    Later,       // after `value` ms, call the operation `name` (st_Fun1 or st_Fun2)
    Bubble,      // the speech bubble says frame `value`, with a zoom and a photo flash
    Tool,        // the tool cursor shows tool frame `value`
    SwipeReset,  // `starthit1` becomes 0
    OfferA1,     // steps 2, 6, 8, ...: `a1` offered (in set 2 its next frame and guide 6, else guide 3)
    Complete,    // step 63: level 3 unlocked, the stage handlers removed
};

struct Instr {
    Do what;
    std::string_view name{};
    double value = 0;
    int extra = 0;
};

// One row of the step table: the steps it serves and what each of them does.
struct StepRow {
    std::vector<int> steps;
    std::vector<Instr> does;
};

// One row of the set table: what showing ingredient set `set` does besides its sound.
struct SetRow {
    int set;
    std::vector<Instr> does;
};

// The step table, rows in the order of the game's documents. A step without a row does
// nothing.
[[nodiscard]] const std::vector<StepRow>& stepTable();
// The instructions of step `step`, empty when it has no row.
[[nodiscard]] std::span<const Instr> stepInstrs(int step);
// The set table, one row per set 1..15.
[[nodiscard]] const std::vector<SetRow>& setTable();
[[nodiscard]] std::span<const Instr> setInstrs(int set);

} // namespace dulcora::cook
