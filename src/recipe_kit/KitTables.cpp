/*
 * Turns the JSON text of a module's table into checked C++ structures, or into one message that
 * says what is wrong and where. `parseKitTable` hands one Reader to the section readers in turn;
 * they fill their structures with whatever it returns and carry on after a fault, which the Reader
 * remembers. The sound section has to come first, because the cursor and finish sections name
 * players that must exist in it. The fault is looked at only when the whole table has been read,
 * and a table with one is not returned. A separate function lists the sounds such a table needs.
 */
#include "recipe_kit/KitTables.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

namespace dulcora::kit {

namespace {

using nlohmann::json;

// `%g` writes limits the way a person would, 0.5 or 1 rather than 0.500000 or 1.000000, and its
// longest result fits easily in 32 characters.
std::string plain(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Compares against ASCII ranges, so the answer does not depend on the locale and accented letters
// fail. A dot fails too, so `lineMc.h01` is not a name, and neither is an empty text.
bool isName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A member of `obj`, or null when it is not there.
const json* val(const json& obj, const char* k) {
    // Anything but an object has no members, so the section readers can go on over a null or a
    // number that has already been reported.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(k);
    return it == obj.end() ? nullptr : &*it;
}

// Item `i` of the list `obj[k]`, or null.
const json* listItem(const json& obj, const char* k, std::size_t i) {
    const json* l = val(obj, k);
    return l && l->is_array() && i < l->size() ? &(*l)[i] : nullptr;
}

// Reads a table, keeping the first fault it finds; every message names the file, the key and
// the value. After a fault every reading gives its default, so nothing further is reported.
class Reader {
public:
    explicit Reader(std::string file) : m_file(std::move(file)) {}

    [[nodiscard]] const std::optional<std::string>& fault() const { return m_fault; }

    void fail(const std::string& key, const std::string& problem, const json* value = nullptr) const {
        // The first fault wins. Later ones are often mere consequences, such as an empty name
        // after a missing one, so the order of the checks decides which message is seen.
        if (m_fault) return;
        std::string m = m_file + ": " + (key.empty() ? "(top)" : key) + ": " + problem;
        if (value) {
            std::string v = value->dump();
            // A long value is cut to 57 characters plus three dots, 60 in all, so a whole
            // misplaced section cannot flood the message.
            if (v.size() > 60) v = v.substr(0, 57) + "...";
            m += " (value " + v + ")";
        }
        m_fault = m;
    }

    // Every key of `obj` must be one of `known`: a misspelt key would otherwise be a default.
    void onlyKeys(const json& obj, const std::string& key, std::initializer_list<const char*> known) const {
        if (!obj.is_object()) {
            fail(key, "must be an object", &obj);
            return;
        }
        for (const auto& item : obj.items()) {
            const std::string& k = item.key();
            if (std::none_of(known.begin(), known.end(), [&k](const char* n) { return k == n; }))
                fail(join(key, k), "unknown key", &item.value());
        }
    }

    // These two build the path in a message: `sound` and `effects` join to `sound.effects`, index
    // 2 makes `sound.effects[2]`, and joining `channel` gives `sound.effects[2].channel`. An empty
    // key is the top level and adds no dot.
    static std::string join(const std::string& key, const std::string& k) { return key.empty() ? k : key + "." + k; }
    static std::string at(const std::string& key, std::size_t i) { return key + "[" + std::to_string(i) + "]"; }

    // The member `k` of `obj`, or null when it is not there (a fault when it is required).
    const json* member(const json& obj, const std::string& key, const char* k, bool required) const {
        const json* v = val(obj, k);
        if (!v && required) fail(join(key, k), "missing");
        return v;
    }

    const json& need(const json& obj, const std::string& key, const char* k) const {
        // Static because a reference to it is returned. It is a JSON null, so reading members from
        // it finds nothing, and the complaint that it is no object comes after `missing` and is
        // dropped.
        static const json none;
        const json* v = member(obj, key, k, true);
        return v ? *v : none;
    }

    std::string text(const json& obj, const std::string& key, const char* k, bool required = true,
                     std::string fallback = {}) const {
        const json* v = member(obj, key, k, required);
        if (!v) return fallback;
        if (!v->is_string()) {
            fail(join(key, k), "must be a text", v);
            return fallback;
        }
        return v->get<std::string>();
    }

    // A name the code and the art look things up by: letters, digits and underscores.
    std::string name(const json& obj, const std::string& key, const char* k, bool required = true) const {
        std::string s = text(obj, key, k, required);
        // An optional name may be absent or empty, and both come back as an empty text. A required
        // one that is missing was already reported by `text`, so the second complaint below has no
        // effect.
        if (!required && s.empty()) return s;
        if (!isName(s)) fail(join(key, k), "must be a name of letters, digits and underscores", val(obj, k));
        return s;
    }

    bool flag(const json& obj, const std::string& key, const char* k, bool fallback) const {
        const json* v = member(obj, key, k, false);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            fail(join(key, k), "must be true or false", v);
            return fallback;
        }
        return v->get<bool>();
    }

    // A number within lo..hi; without a fallback it is required.
    double number(const json& obj, const std::string& key, const char* k, double lo, double hi,
                  std::optional<double> fallback = std::nullopt) const {
        return ranged(obj, key, k, lo, hi, fallback, false);
    }
    int whole(const json& obj, const std::string& key, const char* k, int lo, int hi,
              std::optional<int> fallback) const {
        // Widened to double so that both kinds of number share one check. The cast back is in
        // range because `ranged` returns either a checked value, `lo` or the fallback.
        std::optional<double> f;
        if (fallback) f = *fallback;
        return static_cast<int>(ranged(obj, key, k, lo, hi, f, true));
    }

    const json& list(const json& obj, const std::string& key, const char* k, bool required = true) const {
        // An empty list stands in for a missing or mistyped one, so callers can loop without
        // testing; static, as a reference is returned.
        static const json empty = json::array();
        const json* v = member(obj, key, k, required);
        if (!v) return empty;
        if (!v->is_array()) {
            fail(join(key, k), "must be a list", v);
            return empty;
        }
        return *v;
    }

private:
    double ranged(const json& obj, const std::string& key, const char* k, double lo, double hi,
                  std::optional<double> fallback, bool integer) const {
        // Having a fallback is what makes the number optional. The fallback is returned as it is,
        // without the range check.
        const json* v = member(obj, key, k, !fallback);
        if (!v) return fallback.value_or(lo);
        // JSON written as 3.0 is not an integer to the parser, so a whole number must be written
        // 3.
        if (integer ? !v->is_number_integer() : !v->is_number()) {
            fail(join(key, k), integer ? "must be a whole number" : "must be a number", v);
            return lo;
        }
        const double d = v->get<double>();
        // Both limits are allowed. After a fault the result is `lo`, which keeps the value within
        // range for code that goes on reading.
        if (!std::isfinite(d) || d < lo || d > hi) {
            fail(join(key, k), "must lie between " + plain(lo) + " and " + plain(hi), v);
            return lo;
        }
        return d;
    }

    std::string m_file;
    mutable std::optional<std::string> m_fault;
};

// The names of a list, each checked where it stands so its message has the right index.
std::vector<std::string> nameList(const Reader& r, const json& obj, const std::string& key, const char* k,
                                  bool required = true) {
    std::vector<std::string> out;
    const json& l = r.list(obj, key, k, required);
    const std::string lk = Reader::join(key, k);
    for (std::size_t i = 0; i < l.size(); ++i) {
        const std::string ik = Reader::at(lk, i);
        if (!l[i].is_string()) {
            r.fail(ik, "must be a text", &l[i]);
            // Skipping an item shifts the later names against their places in the list, which does
            // not show, since a fault is already kept and no later message is used.
            continue;
        }
        std::string s = l[i].get<std::string>();
        if (!isName(s)) r.fail(ik, "must be a name of letters, digits and underscores", &l[i]);
        out.push_back(s);
    }
    return out;
}

// Runs `fn(key, item)` on each item of a list of objects, each checked for unknown keys.
template <class Fn>
void eachObject(const Reader& r, const json& list, const std::string& key, std::initializer_list<const char*> keys,
                Fn fn) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string k = Reader::at(key, i);
        // An item that is no object is reported here and still given to `fn`, whose readings then
        // find no members.
        r.onlyKeys(list[i], k, keys);
        fn(k, list[i]);
    }
}

SoundTable readSound(const Reader& r, const json& s) {
    const std::string key = "sound";
    r.onlyKeys(s, key, {"toggles", "channels", "effects", "music", "musicOff", "musicBack", "effectsOff"});
    SoundTable t;
    const std::string toggles = r.text(s, key, "toggles");
    if (toggles == "musicAndEffects") t.toggles = ToggleStyle::MusicAndEffects;
    else if (toggles == "single") t.toggles = ToggleStyle::Single;
    else r.fail("sound.toggles", "must be \"musicAndEffects\" or \"single\"", val(s, "toggles"));

    t.channels = nameList(r, s, key, "channels");
    // The size is tested first, so the two index accesses happen only on a list long enough for
    // them.
    if (t.channels.size() < 2 || t.channels[0] != kMusicChannel || t.channels[1] != kEffectChannel)
        r.fail("sound.channels", "must begin with \"bgChannel\", \"btnsoundChannel\"", val(s, "channels"));
    // With the same name at places 2 and 3 both would match, but the fault that is kept is the one
    // at 2.
    for (std::size_t i = 0; i < t.channels.size(); ++i)
        if (std::count(t.channels.begin(), t.channels.end(), t.channels[i]) > 1)
            r.fail(Reader::at("sound.channels", i), "named twice", listItem(s, "channels", i));
    auto knownChannel = [&](const std::string& c) {
        return std::find(t.channels.begin(), t.channels.end(), c) != t.channels.end();
    };

    // One set for effects and music together, so a player name is unique across both lists; a
    // music player named like an effect is a fault.
    std::set<std::string> players;
    auto newPlayer = [&](const std::string& k, const json& obj) {
        std::string p = r.name(obj, k, "player");
        if (!players.insert(p).second)
            r.fail(Reader::join(k, "player"), "a second player of this name", val(obj, "player"));
        return p;
    };
    // The channels must be filled in by now, as `knownChannel` searches them. An effect without a
    // channel goes to the default effect channel, and naming the music's is refused.
    eachObject(r, r.list(s, key, "effects"), "sound.effects", {"player", "asset", "channel", "loops", "kind"},
               [&](const std::string& k, const json& e) {
                   EffectSound fx;
                   fx.player = newPlayer(k, e);
                   fx.asset = r.name(e, k, "asset");
                   fx.channel = r.text(e, k, "channel", false, std::string(kEffectChannel));
                   if (!knownChannel(fx.channel) || fx.channel == kMusicChannel)
                       r.fail(Reader::join(k, "channel"), "must be one of sound.channels other than the music's",
                              val(e, "channel"));
                   fx.loops = r.whole(e, k, "loops", 0, 1000, 0);
                   fx.kind = r.text(e, k, "kind", false);
                   t.effects.push_back(std::move(fx));
               });
    const json& music = r.list(s, key, "music");
    if (music.empty()) r.fail("sound.music", "needs at least the title music", val(s, "music"));
    eachObject(r, music, "sound.music", {"player", "asset", "volume", "stopsEverything", "kind"},
               [&](const std::string& k, const json& m) {
                   MusicSound tune;
                   tune.player = newPlayer(k, m);
                   tune.asset = r.name(m, k, "asset");
                   tune.volume = r.number(m, k, "volume", 0, 1);
                   tune.stopsEverything = r.flag(m, k, "stopsEverything", false);
                   tune.kind = r.text(m, k, "kind", false);
                   t.music.push_back(std::move(tune));
               });
    // The sound bank starts the title music by this player's name.
    if (!players.count("bgsoundChannel")) r.fail("sound.music", "has no player \"bgsoundChannel\" (the title music)");

    const json& off = r.need(s, key, "musicOff");
    r.onlyKeys(off, "sound.musicOff", {"stopsEverything", "stops"});
    t.musicOffStopsEverything = r.flag(off, "sound.musicOff", "stopsEverything", false);
    // The channels a toggle stops, each one the table has.
    auto stops = [&](const json& obj, const std::string& k) {
        std::vector<std::string> names = nameList(r, obj, k, "stops");
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!knownChannel(names[i]))
                r.fail(Reader::at(k + ".stops", i), "not one of sound.channels", listItem(obj, "stops", i));
        return names;
    };
    t.musicOffStops = stops(off, "sound.musicOff");

    const json& back = r.need(s, key, "musicBack");
    r.onlyKeys(back, "sound.musicBack", {"volume", "tunes"});
    t.comebackVolume = r.number(back, "sound.musicBack", "volume", 0, 1);
    const json& tunes = r.list(back, "sound.musicBack", "tunes");
    eachObject(r, tunes, "sound.musicBack.tunes", {"asset", "labels"}, [&](const std::string& k, const json& tune) {
        t.comeback.push_back({r.name(tune, k, "asset"), nameList(r, tune, k, "labels", false)});
    });

    // `contains` is false for a non-object, and it guards the const `[]` below, which must not be
    // used with an absent key.
    if (s.contains("effectsOff")) {
        const json& fxOff = s["effectsOff"];
        if (t.toggles == ToggleStyle::Single)
            r.fail("sound.effectsOff", "a single toggle has no effects toggle", &fxOff);
        r.onlyKeys(fxOff, "sound.effectsOff", {"stops"});
        t.effectsOffStops = stops(fxOff, "sound.effectsOff");
    }
    return t;
}

CursorTable readCursor(const Reader& r, const json& c, const SoundTable& sound) {
    const std::string key = "cursor";
    r.onlyKeys(c, key, {"hidesPointer", "followOnPickUp", "hover", "hideOverControls"});
    CursorTable t;
    t.hidesPointer = r.flag(c, key, "hidesPointer", false);
    t.followOnPickUp = r.flag(c, key, "followOnPickUp", false);
    // Without a `hover` member the hover fields keep the defaults of CursorTable; with one, each
    // absent key gets the fallback given here.
    if (c.contains("hover")) {
        const json& h = c["hover"];
        const std::string hk = "cursor.hover";
        r.onlyKeys(h, hk, {"active", "growth", "sound", "onPointerOver", "outForgets"});
        t.hoverActive = r.flag(h, hk, "active", false);
        t.hoverGrowth = r.number(h, hk, "growth", 0, 1, 0.0);
        t.hoverSound = r.name(h, hk, "sound", false);
        t.hoverOnPointerOver = r.flag(h, hk, "onPointerOver", false);
        t.outClearsOver = r.flag(h, hk, "outForgets", false);
        if (!t.hoverSound.empty() && std::none_of(sound.effects.begin(), sound.effects.end(),
                                                  [&](const EffectSound& e) { return e.player == t.hoverSound; }))
            r.fail("cursor.hover.sound", "not an effect player of sound.effects", val(h, "sound"));
    }
    eachObject(r, r.list(c, key, "hideOverControls", false), "cursor.hideOverControls",
               {"label", "toolFrames", "controls"}, [&](const std::string& k, const json& rule) {
                   HideRule h;
                   h.label = r.name(rule, k, "label");
                   const json& frames = r.list(rule, k, "toolFrames", false);
                   for (std::size_t f = 0; f < frames.size(); ++f) {
                       // Frame 1 is no tool at all: a rule on it would hide nothing.
                       const json& v = frames[f];
                       // The type test comes first so that only an integer is converted; 2 and
                       // 100000 themselves are allowed.
                       if (!v.is_number_integer() || v.get<long long>() < 2 || v.get<long long>() > 100000)
                           r.fail(Reader::at(k + ".toolFrames", f), "must be a whole number between 2 and 100000", &v);
                       else h.frames.push_back(v.get<int>());
                   }
                   // An empty `controls` is a fault, while a rule without `toolFrames` is accepted
                   // with no frames.
                   h.controls = nameList(r, rule, k, "controls");
                   if (h.controls.empty())
                       r.fail(Reader::join(k, "controls"), "names no control", val(rule, "controls"));
                   t.hideRules.push_back(std::move(h));
               });
    return t;
}

FinishTable readFinish(const Reader& r, const json& f, const SoundTable& sound) {
    const std::string key = "finish";
    r.onlyKeys(f, key,
               {"label", "screenName", "storeKey", "replayButton", "saveButton", "printButton", "pictureClip",
                "fileName", "musicPlayer", "entryEffect"});
    FinishTable t;
    t.label = r.name(f, key, "label");
    t.screenName = r.text(f, key, "screenName");
    t.storeKey = r.name(f, key, "storeKey");
    t.replayButton = r.name(f, key, "replayButton");
    // Read as a text and not as a name, so a dotted path passes; the fallback is the value the
    // structure starts with.
    t.saveButton = r.text(f, key, "saveButton", false, t.saveButton);
    t.printButton = r.text(f, key, "printButton", false, t.printButton);
    t.pictureClip = r.name(f, key, "pictureClip");
    t.fileName = r.text(f, key, "fileName");
    // A suggested name for the save dialog: never a path.
    const std::string& n = t.fileName;
    // The length test guards the subtraction below and asks for at least one character before the
    // ending: `a.jpg` has 5 and passes, `.jpg` has 4 and fails.
    if (n.size() < 5 || n.find_first_of("/\\") != std::string::npos || n.front() == '.' ||
        n.compare(n.size() - 4, 4, ".jpg") != 0)
        r.fail("finish.fileName", "must be a plain file name ending in .jpg", val(f, "fileName"));
    t.musicPlayer = r.name(f, key, "musicPlayer");
    if (std::none_of(sound.music.begin(), sound.music.end(),
                     [&](const MusicSound& m) { return m.player == t.musicPlayer; }))
        r.fail("finish.musicPlayer", "not a music player of sound.music", val(f, "musicPlayer"));
    t.entryEffect = r.name(f, key, "entryEffect", false);
    // The entry effect may be left out, and only a non-empty name is looked up among the effects.
    if (!t.entryEffect.empty() && std::none_of(sound.effects.begin(), sound.effects.end(),
                                               [&](const EffectSound& e) { return e.player == t.entryEffect; }))
        r.fail("finish.entryEffect", "not an effect player of sound.effects", val(f, "entryEffect"));
    return t;
}

} // namespace

Expected<KitTable> parseKitTable(const std::string& fileName, std::string_view text) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value, which
    // is tested before anything reads it.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return Expected<KitTable>::failure(fileName + ": not valid JSON");
    const Reader r(fileName);
    {
        r.onlyKeys(root, "", {"format", "module", "sound", "cursor", "finish"});
        // A format that is missing or out of range reads as 1, the lower limit, after its own
        // fault; a 2 gets the message below.
        if (r.whole(root, "", "format", 1, 1000, std::nullopt) != 1)
            r.fail("format", "this program reads format 1", val(root, "format"));
        KitTable t;
        t.moduleId = r.name(root, "", "module");
        t.sound = readSound(r, r.need(root, "", "sound"));
        t.cursor = readCursor(r, r.need(root, "", "cursor"), t.sound);
        t.finish = readFinish(r, r.need(root, "", "finish"), t.sound);
        if (r.fault()) return Expected<KitTable>::failure(*r.fault());
        return t;
    }
}

// Lists each sound once, in the order first met: effects, then music, then comeback tunes. If an
// effect and a tune share an asset, the effect's place is kept.
std::vector<std::string> soundAssets(const SoundTable& t) {
    std::vector<std::string> out;
    auto add = [&](const std::string& id) {
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    };
    for (const auto& e : t.effects) add(e.asset);
    for (const auto& m : t.music) add(m.asset);
    for (const auto& c : t.comeback) add(c.asset);
    return out;
}

} // namespace dulcora::kit
