// Recipe 2, the rosewater and raspberry sponge: effects under `snd_mc1` with the mixer and
// the melting pan on channels of their own, tunes that stop every sound first, controls
// that grow by 0.05 with a blip, a tool cursor that hides the pointer and steps aside over
// the menu button and sound toggles on steps 1/9 and 8/9.
#include "recipe_kit/KitTables.hpp"

namespace dulcora::kit {

namespace {
// Fills one table by value; a field that is not set here keeps the default from its type. The
// order of the assignments does not matter, as nothing reads the table before it is returned.
KitTable make() {
    KitTable t;
    t.moduleId = "recipe2";

    SoundTable& s = t.sound;
    s.toggles = ToggleStyle::MusicAndEffects;
    // Each row gives the player name that code and art call, the library asset it plays, its
    // channel and its loop count. The two names can differ: player `rollsound` plays asset `btns`,
    // while `rollsound1` plays `btn`.
    s.effects = {
        {"meltsound", "melt", Channel::Melt, 0, "butter and chocolate melting: a soft sizzle, 1-2 s"},
        {"egg1sound", "egg1", Channel::Effect, 0, "an egg cracking into a bowl"},
        {"sauce2sound", "sauce2", Channel::Effect, 0, "thick sauce gliding out of a jug"},
        {"dooropensound", "dooropen", Channel::Effect, 0, "the oven door opening with a small creak"},
        {"mixersound", "mixer", Channel::Mixer, 0, "an electric mixer whirring, about 1.5 s"},
        {"waveopensound", "waveopen", Channel::Effect, 0, "a soft swoosh as a panel or wave opens"},
        {"saucesound", "sauce", Channel::Effect, 0, "cream or sauce pouring, runny and light"},
        {"finalsndsound", "finalsnd", Channel::Effect, 0, "the finished-cake cheer: a happy fanfare"},
        {"wrongsound", "wrong", Channel::Effect, 0, "a gentle low 'boop' for a wrong choice, never harsh"},
        {"dropsound", "drop", Channel::Effect, 0, "a plop as an item lands"},
        {"mixsound", "mix", Channel::Effect, 0, "a spoon stirring batter: bubbly swishes"},
        {"pointsound", "point", Channel::Effect, 0, "a bright ding for a step done right"},
        {"appearsound", "appear", Channel::Effect, 0, "a light sparkle as the entrance mask opens"},
        {"appear1sound", "appear1", Channel::Effect, 0, "the screen cover's swoosh, closing and opening"},
        {"toy3sound", "toy3", Channel::Effect, 0, "a whoosh with a sparkle as things fly or zoom in"},
        {"giftsound", "gift", Channel::Effect, 0, "a twinkle of sparkles"},
        {"rollsound", "btns", Channel::Effect, 0, "the button click: a crisp tick with a little pop"},
        {"rollsound1", "btn", Channel::Effect, 0, "a soft short blip: buttons and the hover sound"},
    };
    // The numbers cross over here: player `bgsoundChannel` plays asset `bg1`, and
    // `bg1soundChannel` plays `bg`. A row for `bgsoundChannel` must stay, since SoundBank::setUp()
    // starts that player by name.
    s.music = {
        {"bgsoundChannel", "bg1", 0.8, true, "title, steps 1-8 and finished cake: calm, cheerful loop"},
        {"bg1soundChannel", "bg", 0.8, true, "shopping and decorating: a brighter, bouncier loop"},
    };
    s.musicOffStopsEverything = true;
    // The full stop above already silences the tune; listing the music channel also sets its held
    // id back to 0.
    s.musicOffStops = {Channel::Music};
    // Keyed by asset, not by player. Turning music back on at `decoPage` starts `bg`; on a label
    // in neither list the toggle shows on, but no tune starts until a music player is next called.
    s.comeback = {{"bg1", {"startpage", "page1", "page2", "page3", "page4", "page5", "page6", "page7", "page8",
                           "finalPage"}},
                  {"bg", {"purchasePage", "decoPage"}}};
    s.comebackVolume = 0.8;
    // Everything except the music channel, so switching effects off cuts a running mixer or melt
    // sound and leaves the tune playing.
    s.effectsOffStops = {Channel::Effect, Channel::Mixer, Channel::Melt};
    // An effect whose channel is missing from this list is never played. The two beyond music and
    // effects also get a stop operation each, which art frames can call by name.
    s.channels = {Channel::Music, Channel::Effect, Channel::Mixer, Channel::Melt};

    CursorTable& c = t.cursor;
    c.hidesPointer = true;
    c.followOnPickUp = true;
    c.hoverActive = true;
    c.hoverGrowth = 0.05;
    // A player name from the effects list above, not an asset name.
    c.hoverSound = "rollsound1";
    c.outClearsOver = false;
    c.hideRules = {
        {"page1", {2}, {"newmenu", "snd_mc", "snd_mc1"}},
        {"page8", {25, 26}, {"newmenu", "snd_mc", "snd_mc1"}},
    };

    FinishTable& f = t.finish;
    f.layout = FinishLayout::Recipe2;
    f.frame = 12;
    // Spelt as in the `bg1` comeback list above, so music switched back on at this screen resumes
    // the same tune that `musicPlayer` starts.
    f.label = "finalPage";
    f.screenName = "Recipe 2 - End";
    f.storeKey = "jucat2";
    f.replayButton = "replaybtn";
    f.pictureClip = "bgMc";
    f.fileName = "Rosewater And Raspberry Sponge Cake.jpg";
    f.musicPlayer = "bgsoundChannel";
    f.entryEffect = "finalsndsound";
    return t;
}
} // namespace

// Built on the first call and kept until the program ends. SoundBank holds a reference to the
// table and its players refer to single rows, so the table must neither move nor change.
const KitTable& recipe2Table() {
    static const KitTable t = make();
    return t;
}

} // namespace dulcora::kit
