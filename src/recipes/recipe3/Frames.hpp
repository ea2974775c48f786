#pragma once
// The frames of recipe 3's art that its code waits on or jumps to, by what they show. They are
// the frames the art's own actions stop on (tools/recipe3art/screens_cook.py: the jug
// `r3Jug`, the big bowl `r3BigBowl`, the oven `r3Oven`, the cutting guide); a change there
// is a change here.
namespace dulcora::r3frame {

// The blender jug `mainItem1` (step 2/11): it waits empty, then after each of the first three
// ingredients; the fourth fills it and it waits for the switch; switched on it mixes until
// it waits to be switched off; then it pours out.
inline constexpr int kJugEmpty = 1, kJugAfterFirst = 21, kJugAfterSecond = 79, kJugAfterThird = 133;
inline constexpr int kJugFull = 134;    // waiting for the switch
inline constexpr int kJugMixed = 232;   // mixing done, waiting for the switch off
inline constexpr int kJugPouring = 233; // what the switch off plays on from

// The big bowl, `mainItem2` (eggs and foods, step 3/11) and again `mainItem3` (the stand
// mixer, step 4/11).
inline constexpr int kBowlFirstEgg = 2, kBowlSecondEgg = 19, kBowlThirdEgg = 37;
// Waiting for the first, second and third food of step 3/11.
inline constexpr int kBowlFoods[3] = {57, 105, 153};
inline constexpr int kMixerStart = 205;      // step 4/11 starts here: waits for its first ingredient
inline constexpr int kMixerAfterFirst = 269; // waits for the second
inline constexpr int kMixerAfterSecond = 305;
inline constexpr int kMixerFull = 306;  // waiting for the switch
inline constexpr int kMixerMixed = 417; // mixing done, waiting for the switch off

// The oven `ovenMc` (step 8/11): shut and empty; its door opens (and waits open for a pan);
// shut on a pan, waiting for the switch; its door opens on the baked pan; its door shuts.
inline constexpr int kOvenShut = 1, kOvenDoorOpens = 2, kOvenShutOnPan = 16, kOvenReopens = 17, kOvenDoorShuts = 25;

// The cutting guide `lineMc` (step 10/11): the first cut's guide, the second cut's guide.
inline constexpr int kLineFirstCut = 2, kLineSecondStroke = 21, kLineSecondCut = 30;

} // namespace dulcora::r3frame
