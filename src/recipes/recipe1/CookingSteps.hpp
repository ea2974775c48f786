#pragma once
// The cooking level of recipe 1 as data: the 63 steps that `st_Fun2` runs and the 15
// ingredient sets that `st_Fun1` shows, each a short list of the kit's step instructions
// (play a sound, show a guide frame, slide a clip, make a clip pressable, call the next step
// after a while) and this level's own verbs (ask for a swipe). Cooking.cpp runs them with
// the kit's step runner; nothing here touches a clip, so the table can be read, checked and
// changed on its own. The tool and guide numbers that depend on the ingredient set shown
// live here too, beside the table that uses them.
#include "recipe_kit/StepTable.hpp"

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

// Guide numbers that stand for a rule instead of a frame (the runner's guide rule).
inline constexpr int kGuideBb1 = -1; // bb1Guide(set)
inline constexpr int kGuideBb2 = -2; // bb2Guide(set)

// Verbs of this level's own, beside the kit's instructions (steps::call):
inline constexpr const char* kSwipe = "swipe";           // swipe request: target `value`, guide `extra`
inline constexpr const char* kSwipeReset = "swipeReset"; // `starthit1` becomes 0
inline constexpr const char* kOfferA1 = "offerA1";   // `a1` offered (set 2: its next frame and guide 6, else guide 3)
inline constexpr const char* kComplete = "complete"; // step 63: level 3 unlocked, the stage handlers removed
inline constexpr const char* kCheer = "cheer";       // the cook cheers at the closing message

// The step table, rows in the order of the game's documents. A step without a row does
// nothing.
[[nodiscard]] const steps::StepTable& stepTable();
// The set table: what showing ingredient set `set` (1..15) does besides its sound.
[[nodiscard]] const steps::StepTable& setTable();

} // namespace dulcora::cook
