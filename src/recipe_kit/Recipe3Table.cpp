// Recipe 3, the rainbow cake: one toggle `snd_mc` for music and effects, the oven clock,
// the pouring jug and the blender on channels of their own, three tunes, controls that grow
// by 0.03 with a tick, and a tool cursor that steps aside over the menu button and the
// toggle on steps 9/11 and 10/11.
#include "recipe_kit/KitTables.hpp"

namespace dulcora::kit {

namespace {
// Leaves `effectsOffStops` and `entryEffect` at their defaults; the first is read only by the
// handler for a separate effects toggle, which this recipe does not use.
KitTable make() {
    KitTable t;
    t.moduleId = "recipe3";

    SoundTable& s = t.sound;
    // With a single toggle the bank answers "are effects on?" from the music toggle, so frame 2 of
    // `snd_mc` silences both and `snd_mc1` is not consulted.
    s.toggles = ToggleStyle::Single;
    // The clock row is the only one with a loop count: about 0.5 s repeated 50 times is some 25 s
    // of ticking. Its own channel keeps its id from being overwritten by the next effect, so it
    // can still be stopped by name.
    s.effects = {
        {"timer1sound", "timerSud", Channel::Time, 50, "one tick-tock of the oven clock, about 0.5 s; it repeats 50 times"},
        {"introsound", "introsud", Channel::Effect, 0, "a bright jingle as the select hub's icons zoom in"},
        {"bellsound", "bell", Channel::Effect, 0, "the oven's ready bell, a clear ding"},
        {"eggsound", "egg", Channel::Effect, 0, "an egg cracking into a bowl"},
        {"teapoursound", "teapour", Channel::Tea, 0, "coloured batter pouring from a jug, 1-2 s"},
        {"points_sound", "points1", Channel::Effect, 0, "a bright ding for a right choice"},
        {"effectsound", "effect2", Channel::Effect, 0, "a magic shimmer as something changes"},
        {"doorsound1", "screensud", Channel::Effect, 0, "the screen cover sliding shut or open"},
        {"doorsound", "door", Channel::Effect, 0, "the oven door opening or closing"},
        {"wrongsound", "wrong", Channel::Effect, 0, "a gentle low 'boop' for a wrong choice, never harsh"},
        {"mixsound", "mix", Channel::Effect, 0, "a spoon stirring batter: bubbly swishes"},
        {"mixersound", "mixer", Channel::Mixer, 0, "the blender or mixer whirring, about 1.5 s"},
        {"giftsound", "gift", Channel::Effect, 0, "a twinkle of sparkles"},
        {"clap1sound", "clap1", Channel::Effect, 0, "children clapping: a short round of applause"},
        {"spraysound", "spray", Channel::Effect, 0, "a soft spray or sprinkle"},
        {"dressupsound", "dreeupsud1", Channel::Effect, 0, "a cheerful flourish as a layer or decoration is put on"},
        {"giftsound1", "appear1", Channel::Effect, 0, "a sparkle as something appears"},
        {"rollsound", "btns", Channel::Effect, 0, "a crisp tick: clicks on decorating and the hover sound"},
        {"rollsound1", "btn", Channel::Effect, 0, "a soft short blip for a button"},
    };
    // The `true` in each row makes the player stop every sound before its tune starts, including a
    // ticking clock or a running blender. Here player and asset numbers agree, unlike in recipe 2.
    s.music = {
        {"bgsoundChannel", "bg", 0.5, true, "music 1, title and hub: calm, cheerful loop"},
        {"bg1soundChannel", "bg1", 0.8, true, "music 2, the cooking steps and the finished cake"},
        {"bg2soundChannel", "bg2", 0.8, true, "music 3, shopping and decorating: a bouncy loop"},
    };
    s.musicOffStopsEverything = false;
    // As the full stop is off, this list alone decides what goes quiet, so it names every channel
    // in `channels`. A channel added there but not here would keep sounding after the toggle is
    // switched off.
    s.musicOffStops = {Channel::Music, Channel::Effect, Channel::Time, Channel::Tea, Channel::Mixer};
    // An empty label list matches every screen, so music switched back on resumes `bg` even on a
    // cooking step, where `bg1` had been playing. The first match wins, so an entry placed after
    // this one would never be reached.
    s.comeback = {{"bg", {}}};
    // Equal to the volume of the `bg` row above, so the tune returns as loud as it was.
    s.comebackVolume = 0.5;
    // The clock, jug and mixer channels each get a stop operation from the bank; music and effects
    // do not.
    s.channels = {Channel::Music, Channel::Effect, Channel::Mixer, Channel::Time, Channel::Tea};

    CursorTable& c = t.cursor;
    c.hidesPointer = true;
    c.followOnPickUp = false;
    c.hoverActive = true;
    c.hoverGrowth = 0.03;
    c.hoverSound = "rollsound";
    c.outClearsOver = true;
    c.hideRules = {
        {"level9", {}, {"snd_mc", "newmenu"}},
        {"level10", {}, {"snd_mc", "newmenu"}},
    };

    FinishTable& f = t.finish;
    f.layout = FinishLayout::Recipe3;
    f.frame = 14;
    f.label = "finalPage";
    f.screenName = "Recipe 3 - End";
    f.storeKey = "jucat3";
    f.replayButton = "replayBut";
    f.pictureClip = "bgMc";
    f.fileName = "Rainbow Cake.jpg";
    // Starts `bg1` at 0.8 through the ordinary music player, so the tune stays silent if the
    // toggle is off.
    f.musicPlayer = "bg1soundChannel";
    return t;
}
} // namespace

// One table for the whole program, made on first use, so references to it and its rows stay valid.
const KitTable& recipe3Table() {
    static const KitTable t = make();
    return t;
}

} // namespace dulcora::kit
