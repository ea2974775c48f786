// Recipe 1, the Black Forest cake: fifteen effects on one effect channel under `snd_mc1`,
// two tunes that stop only the music before they start, no hover feedback, a tool cursor
// drawn with the pointer, and the finished cake saved as "Black Forest Cake.jpg".
#include "recipe_kit/KitTables.hpp"

namespace dulcora::kit {

namespace {
// Builds a fresh table by value. Fields left unset keep the defaults of their structs: saveButton
// stays "saveBut", and the cursor has no hide rules.
KitTable make() {
    KitTable t;
    t.moduleId = "recipe1";

    SoundTable& s = t.sound;
    s.toggles = ToggleStyle::MusicAndEffects;
    // Player and asset names are separate: "rollsound" plays "btns" while "rollsound1" plays
    // "btn". A loop count of 0 means the sound plays once.
    s.effects = {
        {"fallsound", "fall", Channel::Effect, 0, "something small dropping into a bowl: a short falling whistle ending in a soft plop"},
        {"mixersound", "mixer", Channel::Effect, 0, "an electric hand mixer whirring, about 1.5 s"},
        {"watersound", "watersnd", Channel::Effect, 0, "water or milk pouring, about 1 s"},
        {"opensound", "opensnd", Channel::Effect, 0, "a packet or lid popping open"},
        {"bellsound", "bellsnd", Channel::Effect, 0, "the oven's ready bell, a clear ding"},
        {"mixsound", "mixsnd", Channel::Effect, 0, "a spoon stirring batter: soft bubbly swishes"},
        {"beepsound", "beep", Channel::Effect, 0, "the oven's control beep, soft square tone"},
        {"finishsound", "finish", Channel::Effect, 0, "a short celebration fanfare for the finished cake"},
        {"wrongsound", "wrong", Channel::Effect, 0, "a gentle low 'boop' for a wrong choice, never harsh"},
        {"dropsound", "drop", Channel::Effect, 0, "a plop as an item lands in the basket or on the cake"},
        {"pointsound", "point", Channel::Effect, 0, "a bright ding for a step done right"},
        {"toy3sound", "toy3", Channel::Effect, 0, "a whoosh with a sparkle as things fly or zoom in"},
        {"ballsound", "ball", Channel::Effect, 0, "a small springy boing"},
        {"rollsound", "btns", Channel::Effect, 0, "the button click: a crisp tick with a little pop"},
        {"rollsound1", "btn", Channel::Effect, 0, "a soft short blip for a button"},
    };
    // The first string is a player's name, not a channel, despite its ending.
    s.music = {
        {"bgsoundChannel", "bg1", 0.4, false, "the menu tune of title, level select and finished cake: calm, cheerful loop"},
        {"bg1soundChannel", "bg", 0.4, false, "the levels' tune: livelier kitchen loop"},
    };
    // Stopping everything means that switching the music off also cuts any effect still sounding.
    s.musicOffStopsEverything = true;
    s.musicOffStops = {Channel::Music};
    // These are asset ids, not players: "bg1" belongs to bgsoundChannel, and "bg" to
    // bg1soundChannel. Switching music on at "Level2" brings back "bg"; a label in neither list
    // matches no tune.
    s.comeback = {{"bg1", {"startpage", "Levelselect", "final"}}, {"bg", {"Level1", "Level2", "Level3"}}};
    // Equal to the volume of both music rows, so a tune returns as loud as it first played; change
    // them together.
    s.comebackVolume = 0.4;
    s.effectsOffStops = {Channel::Effect};
    s.channels = {Channel::Music, Channel::Effect};

    CursorTable& c = t.cursor;
    c.hidesPointer = false;
    c.followOnPickUp = false;
    c.hoverActive = false;
    // While hoverActive is false the hover handler does nothing, so this adds a registration
    // without visible feedback.
    c.hoverOnPointerOver = true;

    FinishTable& f = t.finish;
    f.layout = FinishLayout::Recipe1;
    f.frame = 6;
    // The same label appears in the comeback list under "bg1", the asset that musicPlayer below
    // starts, so the toggle restores this screen's own tune.
    f.label = "final";
    f.screenName = "Recipe 1 - 10/10";
    f.storeKey = "jucat1";
    f.replayButton = "replayBut";
    f.pictureClip = "mclip";
    f.fileName = "Black Forest Cake.jpg";
    f.musicPlayer = "bgsoundChannel";
    f.entryEffect = "finishsound";
    return t;
}
} // namespace

const KitTable& recipe1Table() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const KitTable t = make();
    return t;
}

} // namespace dulcora::kit
