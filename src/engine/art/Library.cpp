/*
 * Turns library JSON and sprite sheets into a linked set of symbols, drawings, placements and
 * per-frame actions, and makes clips from the result. An asynchronous load reads the texts in one
 * task, decodes each sheet in its own task, then parses in a last task; the completions carry the
 * shared load state from step to step and end in a single callback. Parsing runs in two passes, so
 * that symbols, placements and actions can refer to names in whatever order the file gives them.
 * Helpers report bad input by throwing with its location, and fromJson turns that into a failed
 * Expected. The library owns sheets, drawings and symbols on the heap, and everything else points
 * at them with raw pointers.
 */
#include "engine/art/Library.hpp"

#include <set>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/display/Stage.hpp"

namespace dulcora {

using nlohmann::json;

namespace {

// Caps a symbol's frame count, because the first pass allocates per-frame vectors straight from
// the number in the file.
constexpr int kMaxFrames = 100000;

// Thrown by Where::fail and caught in fromJson. It does not derive from std::exception, so the
// helpers that take a Where must run under that catch.
struct LoadFailure {
    std::string message;
};

// Builds "file: symbol 'x', frame 3: what" messages.
struct Where {
    Where(const std::string& f, std::string s = {}, int fr = 0) : file(f), symbol(std::move(s)), frame(fr) {}
    Where(std::string&&, std::string = {}, int = 0) = delete; // `file` is kept by reference

    const std::string& file;
    // Also carries labels such as "drawing x" or "sound x", which then appear inside the quotes of
    // the message.
    std::string symbol;
    int frame;
    // Being noreturn, it lets callers check and then use a value directly, with no error branch.
    // Empty symbols and frame 0 are left out of the text, so a Where made from a file name alone
    // gives just "file: what".
    [[noreturn]] void fail(const std::string& what) const {
        std::string m = file;
        if (!symbol.empty()) m += ": symbol '" + symbol + "'";
        if (frame > 0) m += ", frame " + std::to_string(frame);
        throw LoadFailure{m + ": " + what};
    }
};

// An absent key yields the default, but a key that is present with the wrong type, null included,
// is an error rather than a fallback.
double num(const json& j, const char* key, double def, const Where& w) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) w.fail(std::string("'") + key + "' must be a number");
    return j[key].get<double>();
}

// The key is mandatory here, so callers with an optional number test contains() first. Both bounds
// are inclusive, and a value written as 2.0 is refused because JSON parsing makes it a float.
int intIn(const json& j, const char* key, int lo, int hi, const Where& w) {
    if (!j.contains(key) || !j[key].is_number_integer()) w.fail(std::string("'") + key + "' must be a whole number");
    int v = j[key].get<int>();
    if (v < lo || v > hi)
        w.fail(std::string("'") + key + "' " + std::to_string(v) + " is out of range " + std::to_string(lo) + ".." +
               std::to_string(hi));
    return v;
}

// With required set to false a missing key gives an empty string, but a value that is not text
// still fails.
std::string str(const json& j, const char* key, const Where& w, bool required = true) {
    if (!j.contains(key)) {
        if (required) w.fail(std::string("missing '") + key + "'");
        return {};
    }
    if (!j[key].is_string()) w.fail(std::string("'") + key + "' must be text");
    return j[key].get<std::string>();
}

// Run lengths in base 36 separated by '.', alternating empty and full, starting empty.
std::vector<bool> decodeRle(const std::string& rle, std::size_t cells, const Where& w) {
    // Read in place, a character at a time: a shell's library has thousands of masks, and the
    // first frame waits for all of them.
    std::vector<bool> out;
    // The final size is known up front, so the runs are appended without reallocating.
    out.reserve(cells);
    bool value = false;
    std::size_t run = 0;
    // Closes the current run and flips the colour for the next. With 8 cells, "3.2" gives three
    // empty cells, two full ones, and the resize at the end adds three empty. A mask that starts
    // full begins with '.', which closes an empty run of length zero.
    auto endRun = [&] {
        if (out.size() + run > cells) w.fail("hit mask longer than its drawing");
        out.insert(out.end(), run, value);
        value = !value;
        run = 0;
    };
    if (!rle.empty()) {
        for (char ch : rle) {
            if (ch == '.') {
                endRun();
                continue;
            }
            int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'z') ? ch - 'a' + 10 : -1;
            if (d < 0) w.fail("bad hit mask");
            // Digits accumulate from the left: "1a" is 1 * 36 + 10 = 46 cells.
            run = run * 36 + static_cast<std::size_t>(d);
            // Checked after each digit, so a long string of digits is refused as soon as it passes
            // the cell count instead of growing the run further.
            if (run > cells) w.fail("hit mask longer than its drawing");
        }
        endRun();
    }
    // The encoding may stop after its last full run; the cells it leaves out count as empty.
    out.resize(cells, false);
    return out;
}

// The eight numbers are positional and follow the order that resolvePoses also uses when it mixes
// colours: rm, gm, bm, am, ra, ga, ba, aa.
ColorTransform parseColor(const json& j, const Where& w) {
    if (!j.is_array() || j.size() != 8) w.fail("'color' must be 8 numbers");
    for (const auto& v : j)
        if (!v.is_number()) w.fail("'color' must be 8 numbers");
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>(),
            j[4].get<double>(), j[5].get<double>(), j[6].get<double>(), j[7].get<double>()};
}

// Resolves keyframes into one pose per frame of the span.
void resolvePoses(Placement& p) {
    // Carries values from key to key, so a key only needs to name what changes. A key with x = 10
    // followed by one with only y = 3 gives a second pose of x = 10, y = 3.
    Pose cur;
    std::vector<Pose> keyPoses;
    for (const auto& k : p.keys) {
        if (k.x) cur.x = *k.x;
        if (k.y) cur.y = *k.y;
        if (k.scaleX) cur.scaleX = *k.scaleX;
        if (k.scaleY) cur.scaleY = *k.scaleY;
        if (k.rotation) cur.rotation = *k.rotation;
        if (k.alpha) cur.alpha = *k.alpha;
        if (k.color) cur.color = *k.color;
        keyPoses.push_back(cur);
    }
    // Both ends of the span are included: frames 3..7 make 5 poses. The caller has already checked
    // that from is not after to, so the count is at least 1.
    int n = p.to - p.from + 1;
    p.resolved.assign(static_cast<std::size_t>(n), keyPoses.empty() ? Pose{} : keyPoses.front());
    for (std::size_t i = 0; i < p.keys.size(); ++i) {
        int f0 = p.keys[i].frame;
        // A key rules the frames up to, but not including, the next key's frame. The last key has
        // no successor, so its end is put one past the span and it holds through p.to.
        int f1 = i + 1 < p.keys.size() ? p.keys[i + 1].frame : p.to + 1;
        for (int f = f0; f < f1 && f <= p.to; ++f) {
            Pose pose = keyPoses[i];
            // Without an ease the key's pose is simply held until the next key. The last key is
            // held even if it names an ease, since there is nothing to move towards.
            if (i + 1 < p.keys.size() && p.keys[i].ease) {
                const Pose& a = keyPoses[i];
                const Pose& b = keyPoses[i + 1];
                // For keys on frames 1 and 5, frame 3 passes 2 / 4 = 0.5 to the easing, and frame
                // 5 already belongs to the next key. Keys are kept in strictly increasing frame
                // order by fromJson, so the divisor is at least 1.
                double t = ease(*p.keys[i].ease, static_cast<double>(f - f0) / (f1 - f0));
                auto mix = [t](double u, double v) { return u + (v - u) * t; };
                pose.x = mix(a.x, b.x);
                pose.y = mix(a.y, b.y);
                pose.scaleX = mix(a.scaleX, b.scaleX);
                pose.scaleY = mix(a.scaleY, b.scaleY);
                pose.rotation = mix(a.rotation, b.rotation);
                pose.alpha = mix(a.alpha, b.alpha);
                pose.color = {mix(a.color.rm, b.color.rm), mix(a.color.gm, b.color.gm), mix(a.color.bm, b.color.bm),
                              mix(a.color.am, b.color.am), mix(a.color.ra, b.color.ra), mix(a.color.ga, b.color.ga),
                              mix(a.color.ba, b.color.ba), mix(a.color.aa, b.color.aa)};
            }
            // Poses are indexed from the start of the placement's own span, not from the symbol's
            // frame 1.
            p.resolved[static_cast<std::size_t>(f - p.from)] = pose;
        }
    }
}

// Needs the symbol's frame count, labels and scenes to be filled in already, which is why fromJson
// reads actions in its second pass. Names of labels, sound players and operations are checked
// here, so a misspelt one fails the load instead of surfacing when the frame plays.
FrameAction parseAction(const json& j, const Symbol& sym, const LibraryRegistry& reg, const Where& w) {
    if (!j.is_object()) w.fail("an action must be an object");
    FrameAction a;
    std::string kind = str(j, "do", w);
    std::string target = j.contains("target") ? str(j, "target", w) : std::string();
    // Uses the action's own default when no target is given. Any text other than "self" and
    // "parent" is taken as a child's name and stored without checking that such a child exists.
    auto setTarget = [&](ActionTarget def) {
        if (target.empty()) a.target = def;
        else if (target == "self") a.target = ActionTarget::Self;
        else if (target == "parent") a.target = ActionTarget::Parent;
        else {
            a.target = ActionTarget::Child;
            a.childName = target;
        }
    };
    if (kind == "stop") a.kind = ActionKind::Stop, setTarget(ActionTarget::Self);
    else if (kind == "play") a.kind = ActionKind::Play, setTarget(ActionTarget::Self);
    else if (kind == "goto") {
        a.kind = ActionKind::Goto;
        setTarget(ActionTarget::Self);
        if (a.target == ActionTarget::Child) w.fail("'goto' targets self or parent");
        a.play = j.value("play", false);
        if (!j.contains("frame")) w.fail("'goto' needs a frame");
        const auto& f = j["frame"];
        std::string scene = j.contains("scene") ? str(j, "scene", w) : std::string();
        if (f.is_string()) {
            // A label on the symbol itself is turned into a frame number now and the text cleared.
            // For a parent the label is kept, because the same symbol may be placed in different
            // parents and the frame depends on which one.
            a.label = f.get<std::string>();
            if (a.target == ActionTarget::Self) {
                auto fr = sym.frameOfLabel(a.label);
                if (!fr) w.fail("unknown label '" + a.label + "'");
                a.frame = *fr;
                a.label.clear();
            }
        } else if (f.is_number_integer()) {
            int base = 0;
            if (!scene.empty()) {
                bool found = false;
                for (const auto& s : sym.scenes)
                    if (s.name == scene) {
                        // Scene frames count from 1, so the offset is one less than the scene's
                        // first frame. With a scene that starts on frame 11, frame 1 becomes 11
                        // and frame 3 becomes 13.
                        base = s.first - 1;
                        found = true;
                    }
                if (!found) w.fail("unknown scene '" + scene + "'");
            }
            a.frame = f.get<int>() + base;
            // The upper bound is known only for the symbol itself. For a parent only the lower
            // bound can be checked, which the next test does.
            if (a.target == ActionTarget::Self && (a.frame < 1 || a.frame > sym.frames))
                w.fail("goto frame " + std::to_string(a.frame) + " is out of range 1.." + std::to_string(sym.frames));
            if (a.frame < 1) w.fail("goto frame must be 1 or more");
        } else {
            w.fail("'frame' must be a number or a label");
        }
    } else if (kind == "next" || kind == "prev") {
        a.kind = kind == "next" ? ActionKind::Next : ActionKind::Prev;
        // Unlike stop, play and goto, these act on the parent when no target is named.
        setTarget(ActionTarget::Parent);
    } else if (kind == "sound") {
        a.kind = ActionKind::Sound;
        a.text = str(j, "player", w);
        if (!reg.soundPlayers.count(a.text)) w.fail("unknown sound player '" + a.text + "'");
    } else if (kind == "call") {
        a.kind = ActionKind::Call;
        a.text = str(j, "op", w);
        if (!reg.operations.count(a.text)) w.fail("unknown operation '" + a.text + "'");
    } else if (kind == "set") {
        a.kind = ActionKind::Set;
        setTarget(ActionTarget::Self);
        a.text = str(j, "prop", w);
        if (a.text != "visible" && a.text != "alpha" && a.text != "mouseEnabled" && a.text != "buttonMode")
            w.fail("unknown property '" + a.text + "'");
        if (!j.contains("value")) w.fail("'set' needs a value");
        const auto& v = j["value"];
        // True and false are stored as 1 and 0, so every property shares one numeric field.
        if (v.is_boolean()) a.value = v.get<bool>() ? 1 : 0;
        else if (v.is_number()) a.value = v.get<double>();
        else w.fail("'value' must be a number or true/false");
    } else if (kind == "random") {
        a.kind = ActionKind::Random;
        a.from = intIn(j, "from", 1, sym.frames, w);
        // The lower bound is the "from" just read, so the pair is always ordered and within the
        // symbol's frames.
        a.to = intIn(j, "to", a.from, sym.frames, w);
    } else {
        w.fail("unknown action '" + kind + "'");
    }
    return a;
}

// A module's library may be split over several files, one per screen family: the main file
// lists them under "include"; each adds its own "symbols" and "sounds", and may "extend" a
// symbol of another file with more layers, labels and actions (the main clip's screens).
// The file names the main file includes, checked; an error message instead for a bad list.
// Nothing to include (or a main file that does not parse, which parse() reports) is no names.
std::variant<std::vector<std::string>, std::string> includedNames(const std::string& libPath, const json& root) {
    if (root.is_discarded() || !root.is_object() || !root.contains("include")) return std::vector<std::string>{};
    if (!root["include"].is_array()) return libPath + ": 'include' must be a list of file names";
    std::vector<std::string> names;
    for (const auto& inc : root["include"]) {
        if (!inc.is_string()) return libPath + ": 'include' must be a list of file names";
        std::string name = inc.get<std::string>();
        // An include is a plain file name next to the main file, so path separators and ".." are
        // refused before readTexts joins the name to the folder.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            return libPath + ": bad include '" + name + "'";
        names.push_back(name);
    }
    return names;
}

// Folds the included files (path and text, in the order listed) into the main file.
std::optional<std::string> mergeIncludes(const std::vector<std::pair<std::string, std::string>>& parts, json& root) {
    // An empty optional means success, here and below. A main file that did not parse is passed
    // through untouched, for fromJson to report.
    if (parts.empty()) return std::nullopt;
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    // Lets the main file hold nothing but includes, with all its symbols coming from the parts.
    if (!root.contains("symbols")) root["symbols"] = json::object();
    // Extensions wait until every part has added its symbols, so a part may extend a symbol
    // defined in a later one. The list is declared outside the try because `at` may point into it
    // when the handler runs.
    std::vector<std::pair<std::string, json>> extends;
    // A part whose pieces have the wrong shape for the main file (a list where an object
    // belongs) is refused by name, like any other bad art.
    const std::string* at = nullptr;
    // The JSON accessors throw on a value of the wrong type. `at` is set first thing in both
    // loops, so the handler can always name the part being folded in.
    try {
        for (const auto& [path, part] : parts) {
            at = &path;
            json pj = json::parse(part, nullptr, false);
            if (pj.is_discarded() || !pj.is_object()) return path + ": malformed JSON";
            if (pj.contains("symbols")) {
                for (auto& [sym, def] : pj["symbols"].items()) {
                    if (root["symbols"].contains(sym)) return path + ": symbol '" + sym + "' is defined twice";
                    root["symbols"][sym] = def;
                }
            }
            if (pj.contains("sounds")) {
                for (auto& [id, def] : pj["sounds"].items()) {
                    if (root.contains("sounds") && root["sounds"].contains(id))
                        return path + ": sound '" + id + "' is defined twice";
                    root["sounds"][id] = def;
                }
            }
            if (pj.contains("extend")) extends.emplace_back(path, pj["extend"]);
        }
        for (auto& [path, ext] : extends) {
            at = &path;
            if (!ext.is_object()) return path + ": 'extend' must be an object";
            for (auto& [sym, add] : ext.items()) {
                if (!root["symbols"].contains(sym)) return path + ": extends unknown symbol '" + sym + "'";
                json& target = root["symbols"][sym];
                // Added layers go after those already there, so they get higher layer numbers and
                // placement ids. Ids and masks are worked out after the merge, so an added layer
                // can name a mask from another file.
                if (add.contains("layers"))
                    for (const auto& l : add["layers"]) target["layers"].push_back(l);
                if (add.contains("labels"))
                    for (auto& [label, f] : add["labels"].items()) {
                        if (target.contains("labels") && target["labels"].contains(label))
                            return path + ": symbol '" + sym + "': label '" + label + "' is defined twice";
                        target["labels"][label] = f;
                    }
                // Several files may act on the same frame: their lists are joined, in include
                // order after the main file's own actions, where a repeated label is refused.
                if (add.contains("actions"))
                    for (auto& [f, list] : add["actions"].items())
                        for (const auto& a : list) target["actions"][f].push_back(a);
            }
        }
    } catch (const json::exception& e) { return *at + ": does not fit the main file: " + e.what(); }
    root.erase("include");
    return std::nullopt;
}

} // namespace

// Returns a pointer that the library still owns, or null for an unknown name. It stays valid only
// as long as the library does; drawing() works the same way.
const Symbol* Library::symbol(const std::string& name) const {
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : it->second.get();
}

const DrawingDef* Library::drawing(const std::string& name) const {
    auto it = m_drawings.find(name);
    return it == m_drawings.end() ? nullptr : it->second.get();
}

namespace {

using Result = Expected<std::shared_ptr<Library>>;

// The texts of a library as read, before any sheet is decoded.
struct LibraryTexts {
    // The documents by pointer: a JSON value's destructor may allocate, and these texts move
    // between tasks.
    std::string error;                 // set: the read failed, and this says where
    std::shared_ptr<json> merged;      // the main file with its includes folded in (discarded: it did not parse)
    std::shared_ptr<const json> atlas; // null: the library has no atlas
    std::vector<std::string> sheets;   // file names, in the atlas's order
};

// Runs inside a task, so it works only on its arguments and returns everything by value. It stops
// at the first problem with `error` set, and the caller must check that before using the other
// fields.
LibraryTexts readTexts(AssetSource& assets, const std::string& dir, const std::string& id) {
    LibraryTexts t;
    const std::string libPath = dir + "/" + id + ".json";
    auto lib = assets.read(libPath);
    if (!lib) {
        t.error = libPath + ": cannot be read";
        return t;
    }
    const std::string atlasPath = dir + "/" + id + ".atlas.json";
    // A missing atlas file and an empty one are treated alike: the library has no atlas, which is
    // not an error.
    const std::string atlasText = assets.read(atlasPath).value_or("");
    if (!atlasText.empty()) {
        json a = json::parse(atlasText, nullptr, false);
        if (a.is_discarded() || !a.is_object()) {
            t.error = atlasPath + ": malformed JSON";
            return t;
        }
        if (a.contains("sheets") && a["sheets"].is_array()) {
            for (const auto& sheet : a["sheets"]) {
                if (!sheet.is_string()) {
                    t.error = atlasPath + ": bad sheet name";
                    return t;
                }
                std::string name = sheet.get<std::string>();
                if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                    t.error = atlasPath + ": bad sheet name '" + name + "'";
                    return t;
                }
                // The position in this list is the number that a drawing's "sheet" refers to, so
                // the order must be kept all the way to fromJson.
                t.sheets.push_back(std::move(name));
            }
        }
        t.atlas = std::make_shared<const json>(std::move(a));
    }
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw. It travels
    // on to fromJson, which reports it as malformed.
    t.merged = std::make_shared<json>(json::parse(*lib, nullptr, false));
    auto names = includedNames(libPath, *t.merged);
    if (auto* err = std::get_if<std::string>(&names)) {
        t.error = *err;
        return t;
    }
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& name : std::get<std::vector<std::string>>(names)) {
        std::string path = dir + "/" + name;
        auto part = assets.read(path);
        if (!part) {
            t.error = path + ": cannot be read";
            return t;
        }
        parts.emplace_back(std::move(path), std::move(*part));
    }
    if (auto err = mergeIncludes(parts, *t.merged)) t.error = *err;
    return t;
}

// A packed sheet's drawings are inflated the first time they are drawn. Those a module's first
// screen shows are cut ahead on the load's task (where the load asks for it), so that screen
// does not inflate them all in the frame it appears: what the library's main clip shows on its first frame,
// then every frame of the clips placed there (a curtain or a bow that plays as the screen
// opens), nearest first. At most this many bytes: what the renderer holds of a screen.
constexpr std::size_t kCutAheadBytes = 24u << 20;

// `packed` runs parallel to the library's sheets, with null for a sheet that has nothing to cut
// ahead. Drawings on such sheets are skipped without using up any of the byte budget.
void cutFirstScreenAhead(const Library& lib, const std::vector<std::shared_ptr<CutAheadCopy>>& packed) {
    const Symbol* root = lib.symbol(lib.rootName());
    if (!root) return;
    // Each symbol is walked once however often it is placed, which saves work and also guarantees
    // that the walk ends.
    std::set<const Symbol*> seen{root};
    std::set<const DrawingDef*> cut;
    std::vector<const Symbol*> order{root}; // breadth first: nearest clips first
    std::size_t bytes = 0;
    // Walks by index because `order` grows inside the loop, and a push may move its storage and
    // invalidate iterators.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Symbol* sym = order[k];
        for (const Placement& p : sym->placements) {
            // The main clip counts only what is on its first frame, while clips placed in it count
            // every frame. Placements hidden at the start are skipped in both, along with whatever
            // is nested in them.
            if ((sym == root && !p.spans(1)) || !p.visible) continue;
            if (p.symbol && seen.insert(p.symbol).second) order.push_back(p.symbol);
            const DrawingDef* d = p.drawing;
            // The insert comes last, so only real, non-empty drawings are recorded and each is
            // considered once, even if it then turns out not to fit.
            if (!d || d->sw <= 0 || d->sh <= 0 || !cut.insert(d).second) continue;
            const auto index = static_cast<std::size_t>(d->sheetIndex);
            if (index >= packed.size() || !packed[index]) continue;
            // Four bytes per pixel: a 1024 by 512 drawing counts as 2 MiB, so twelve of them fill
            // the budget.
            const std::size_t size = static_cast<std::size_t>(d->sw) * static_cast<std::size_t>(d->sh) * 4;
            // Skips this drawing rather than stopping, since a smaller one later in the walk may
            // still fit. Only cuts that succeed are added to the total.
            if (bytes + size > kCutAheadBytes) continue;
            if (packed[index]->cutAhead(d->sx, d->sy, d->sw, d->sh)) bytes += size;
        }
    }
}

} // namespace

// One load in flight. Only completions touch it, so only the loop's thread does.
struct LibraryLoad {
    // The runner and the asset source are borrowed, so both must outlive the load.
    TaskRunner* tasks;
    AssetSource* source;
    std::string dir, libPath;
    LibraryRegistry registry;
    Library::Done done;
    bool cutAhead = false;
    LibraryTexts texts;
    // A decoded sheet, or its smaller copy where the platform keeps one (then its pixels are
    // never held whole while the module's other sheets load).
    struct Decoded {
        std::optional<Image> pixels;
        std::shared_ptr<const SheetCopy> copy;
        [[nodiscard]] bool ok() const { return pixels.has_value() || copy != nullptr; }
    };
    std::vector<Decoded> sheets;
    // Counts the sheet tasks still to complete. A plain integer is enough because it changes only
    // in completions, on the loop's thread.
    std::size_t sheetsLeft = 0;

    // The callback is moved out of the shared state before it is called, so whatever it captured
    // is released when this returns, even if something still holds the state.
    static void finish(const std::shared_ptr<LibraryLoad>& st, Result result) {
        Library::Done done = std::move(st->done);
        if (done) done(std::move(result));
    }

    // Parsing a module's library takes a few milliseconds: it too runs as a task, on what it
    // was handed, not on the shared state.
    static void parseOnTask(const std::shared_ptr<LibraryLoad>& st) {
        // A sheet whose pixels a window let go reads them again from where they came from.
        // Shared: a task is a copyable function, and sheets are not copied.
        auto sheets = std::make_shared<std::vector<std::unique_ptr<Sheet>>>();
        sheets->reserve(st->sheets.size());
        std::vector<std::shared_ptr<CutAheadCopy>> packed(st->sheets.size()); // null: nothing cut ahead
        for (std::size_t i = 0; i < st->sheets.size(); ++i) {
            // Builds the path now, because the texts are moved out of the shared state further
            // down. The closure outlives the load together with its sheet, so the asset source
            // must live as long as a sheet may reread its pixels.
            Sheet::Reread reread = [source = st->source, path = st->dir + "/" + st->texts.sheets[i]] {
                return source->readImage(path);
            };
            Decoded& d = st->sheets[i];
            if (d.copy && st->cutAhead) {
                // The wrapper is shared between the sheet and `packed`, so what the parsing task
                // cuts ahead is there for the sheet to use when it draws.
                packed[i] = std::make_shared<CutAheadCopy>(std::move(d.copy));
                sheets->push_back(std::make_unique<Sheet>(packed[i], std::move(reread)));
            } else if (d.copy) {
                sheets->push_back(std::make_unique<Sheet>(std::move(d.copy), std::move(reread)));
            } else {
                // The pixels can be taken without a test: load() reaches this point only after
                // every sheet passed ok(), and this one has no copy.
                sheets->push_back(std::make_unique<Sheet>(std::move(*d.pixels), std::move(reread)));
            }
        }
        st->sheets.clear();
        // `st` only rides along to the completion.
        st->tasks->post([st, libPath = st->libPath, texts = std::move(st->texts), registry = st->registry, sheets,
                         packed = std::move(packed)]() mutable -> TaskRunner::Completion {
            // Held by pointer so that the completion, which must be copyable, carries the finished
            // library without copying it.
            auto result = std::make_shared<Result>(
                Library::fromJson(libPath, *texts.merged, texts.atlas.get(), std::move(*sheets), registry));
            // Runs in the task, before the library is handed over, so the cost stays out of the
            // frame that first shows the screen.
            if (*result) cutFirstScreenAhead(*result->value(), packed);
            return [st, result] {
                // fromJson is given only texts and sheets and does not know the folder, so it is
                // filled in here, before the callback sees the library.
                if (*result) result->value()->m_folder = st->dir;
                finish(st, std::move(*result));
            };
        });
    }
};

// Returns as soon as the first task is posted; success and failure alike arrive later through
// `done`. Both references are kept as pointers beyond this call.
void Library::load(AssetSource& assets, TaskRunner& tasks, const std::string& dir, const std::string& id,
                   LibraryRegistry registry, Done done, bool cutFirstScreenAhead) {
    auto st = std::make_shared<LibraryLoad>();
    st->cutAhead = cutFirstScreenAhead;
    st->tasks = &tasks;
    st->source = &assets;
    st->dir = dir;
    st->libPath = dir + "/" + id + ".json";
    st->registry = std::move(registry);
    st->done = std::move(done);
    // Captured on its own so that the tasks can read assets without reaching into the shared
    // state, which is left to the completions.
    AssetSource* source = &assets;
    tasks.post([st, source, dir, id]() -> TaskRunner::Completion {
        auto texts = std::make_shared<LibraryTexts>(readTexts(*source, dir, id));
        return [st, source, texts] {
            st->texts = std::move(*texts);
            if (!st->texts.error.empty()) {
                LibraryLoad::finish(st, Result::failure(st->texts.error));
                return;
            }
            // Decoding the sheets is most of a module's loading time; they decode side by side
            // where the runner has threads, one after another between frames where it has not.
            st->sheets.resize(st->texts.sheets.size());
            // Set before any sheet task is posted, as each completion counts it down.
            st->sheetsLeft = st->sheets.size();
            // With no sheets there would be no completion to start the parsing, so it is started
            // here.
            if (st->sheetsLeft == 0) {
                LibraryLoad::parseOnTask(st);
                return;
            }
            for (std::size_t i = 0; i < st->texts.sheets.size(); ++i) {
                std::string path = st->dir + "/" + st->texts.sheets[i];
                st->tasks->post([st, source, i, path]() -> TaskRunner::Completion {
                    // Read packed where the platform can, so a module's sheets are never whole.
                    auto decoded = std::make_shared<LibraryLoad::Decoded>();
                    decoded->copy = source->readCompact(path);
                    if (!decoded->copy) decoded->pixels = source->readImage(path);
                    return [st, i, decoded] {
                        // Each completion fills its own slot, so sheets may finish in any order
                        // and still match the atlas's numbering.
                        st->sheets[i] = std::move(*decoded);
                        if (--st->sheetsLeft > 0) return;
                        // Failures are looked at only once all sheets are in. That way `done` is
                        // called a single time, and the sheet named is the first bad one in atlas
                        // order, whichever finished first.
                        for (std::size_t k = 0; k < st->sheets.size(); ++k)
                            if (!st->sheets[k].ok()) {
                                LibraryLoad::finish(st, Result::failure(st->dir + "/" + st->texts.sheets[k] +
                                                                        ": cannot be read as PNG"));
                                return;
                            }
                        LibraryLoad::parseOnTask(st);
                    };
                });
            }
        };
    });
}

// The blocking form of load(): it starts the same chain of tasks and drives the runner until the
// callback has filled `out`. If the runner gives up before that, the caller gets a failure rather
// than an empty result.
Expected<std::shared_ptr<Library>> Library::loadNow(AssetSource& assets, TaskRunner& tasks, const std::string& dir,
                                                    const std::string& id, const LibraryRegistry& registry) {
    std::optional<Result> out;
    load(assets, tasks, dir, id, registry, [&out](Result r) { out = std::move(r); });
    if (!tasks.runUntil([&out] { return out.has_value(); }))
        return Result::failure(dir + "/" + id + ".json: the load was dropped before it finished");
    return std::move(*out);
}

// Wraps whole images as sheets and passes them on. `rereads` may be shorter than `sheets`; the
// sheets beyond its end get an empty function.
Expected<std::shared_ptr<Library>> Library::parse(const std::string& fileName, const std::string& libraryJson,
                                                  const std::string& atlasJson, std::vector<Image> sheets,
                                                  const LibraryRegistry& registry, std::vector<Sheet::Reread> rereads) {
    std::vector<std::unique_ptr<Sheet>> made;
    made.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i)
        made.push_back(std::make_unique<Sheet>(std::move(sheets[i]),
                                               i < rereads.size() ? std::move(rereads[i]) : Sheet::Reread{}));
    return parse(fileName, libraryJson, atlasJson, std::move(made), registry);
}

// Empty atlas text means no atlas, passed on as a null pointer. Atlas text that does not parse is
// passed on as a discarded value, which fromJson refuses.
Expected<std::shared_ptr<Library>> Library::parse(const std::string& fileName, const std::string& libraryJson,
                                                  const std::string& atlasJson,
                                                  std::vector<std::unique_ptr<Sheet>> sheets,
                                                  const LibraryRegistry& registry) {
    const json root = json::parse(libraryJson, nullptr, false);
    if (atlasJson.empty()) return fromJson(fileName, root, nullptr, std::move(sheets), registry);
    const json atlas = json::parse(atlasJson, nullptr, false);
    return fromJson(fileName, root, &atlas, std::move(sheets), registry);
}

// Both load() and the parse() overloads end here. The first pass creates every symbol with its
// frames, labels and scenes; the second fills in placements and actions, which look those up. A
// failure part way drops the half-built library and returns only the message.
Expected<std::shared_ptr<Library>> Library::fromJson(const std::string& fileName, const json& root,
                                                     const json* atlasDoc, std::vector<std::unique_ptr<Sheet>> sheets,
                                                     const LibraryRegistry& registry) {
    auto lib = std::make_shared<Library>();
    try {
        Where top{fileName};
        if (root.is_discarded() || !root.is_object()) top.fail("malformed JSON");

        // Checked before the drawings are read, since they take their bounds from the sheets'
        // sizes.
        for (auto& sheet : sheets)
            if (!sheet) top.fail("a sheet is missing");
        lib->m_sheets = std::move(sheets);
        if (atlasDoc) {
            const json& atlas = *atlasDoc;
            if (atlas.is_discarded() || !atlas.is_object()) top.fail("atlas: malformed JSON");
            double scale = atlas.value("scale", 2.0);
            if (atlas.contains("drawings")) {
                for (auto& [name, d] : atlas["drawings"].items()) {
                    Where w{fileName, "drawing " + name};
                    auto def = std::make_unique<DrawingDef>();
                    // With no sheets the upper bound is -1, so every drawing in the atlas is
                    // refused rather than pointing at nothing.
                    def->sheetIndex = intIn(d, "sheet", 0, static_cast<int>(lib->m_sheets.size()) - 1, w);
                    def->sheet = lib->m_sheets[static_cast<std::size_t>(def->sheetIndex)].get();
                    // The offset is read first because it limits the size: on a sheet 256 wide, x
                    // = 200 leaves at most 56 for w. The rectangle therefore stays inside the
                    // sheet.
                    def->sx = intIn(d, "x", 0, def->sheet->width, w);
                    def->sy = intIn(d, "y", 0, def->sheet->height, w);
                    def->sw = intIn(d, "w", 0, def->sheet->width - def->sx, w);
                    def->sh = intIn(d, "h", 0, def->sheet->height - def->sy, w);
                    // The size defaults to the sheet pixels divided by the atlas scale: 100 pixels
                    // at the default scale of 2 are 50 units wide.
                    def->local = {num(d, "left", 0, w), num(d, "top", 0, w), num(d, "width", def->sw / scale, w),
                                  num(d, "height", def->sh / scale, w)};
                    if (d.contains("hit")) {
                        const auto& h = d["hit"];
                        // The hit mask has a grid of its own, which need not match the drawing's
                        // size in pixels. decodeRle returns exactly hitW times hitH cells.
                        def->hitW = intIn(h, "w", 0, 100000, w);
                        def->hitH = intIn(h, "h", 0, 100000, w);
                        def->hit = decodeRle(str(h, "rle", w), static_cast<std::size_t>(def->hitW) * def->hitH, w);
                    }
                    lib->m_drawings[name] = std::move(def);
                }
            }
        }

        if (!root.contains("symbols") || !root["symbols"].is_object()) top.fail("missing 'symbols'");
        const json& syms = root["symbols"];
        for (auto& [name, sj] : syms.items()) {
            Where w{fileName, name};
            if (!sj.is_object()) w.fail("must be an object");
            auto s = std::make_unique<Symbol>();
            s->name = name;
            s->frames = sj.contains("frames") ? intIn(sj, "frames", 1, kMaxFrames, w) : 1;
            // Frames count from 1 and these vectors from 0, so frame f is stored at f - 1.
            s->labelAt.assign(static_cast<std::size_t>(s->frames), {});
            s->actions.assign(static_cast<std::size_t>(s->frames), {});
            if (sj.contains("labels")) {
                for (auto& [label, f] : sj["labels"].items()) {
                    if (!f.is_number_integer() || f.get<int>() < 1 || f.get<int>() > s->frames)
                        w.fail("label '" + label + "' is on a frame out of range 1.." + std::to_string(s->frames));
                    // Kept in both directions, name to frame and frame to name. When two labels
                    // share a frame, `labels` holds both while `labelAt` holds the one read last.
                    s->labels[label] = f.get<int>();
                    s->labelAt[static_cast<std::size_t>(f.get<int>() - 1)] = label;
                }
            }
            if (sj.contains("scenes")) {
                // Starting from 0 lets the first scene begin on frame 1. After that each scene
                // must start later than the one before, so no two share a first frame.
                int prev = 0;
                for (const auto& sc : sj["scenes"]) {
                    SceneDef d{str(sc, "name", w), intIn(sc, "first", 1, s->frames, w)};
                    if (d.first <= prev) w.fail("scenes must start in increasing frame order");
                    prev = d.first;
                    s->scenes.push_back(d);
                }
            }
            lib->m_symbols[name] = std::move(s);
        }

        for (auto& [name, sj] : syms.items()) {
            Symbol& s = *lib->m_symbols[name];
            Where w{fileName, name};
            // Ids are given in the order placements are stored, so an id is also the index in
            // s.placements. The mask search below depends on this.
            int nextId = 0;
            if (sj.contains("layers")) {
                if (!sj["layers"].is_array()) w.fail("'layers' must be a list");
                int layerIndex = 0;
                // Covers placements from `first` up to, but not including, `last`. Masks are
                // matched after all layers are read, so a layer can name a mask that sits in a
                // later one.
                struct MaskedLayer {
                    std::size_t first, last;
                    std::string mask;
                };
                std::vector<MaskedLayer> maskedLayers;
                for (const auto& lj : sj["layers"]) {
                    std::size_t firstInLayer = s.placements.size();
                    if (lj.contains("placements")) {
                        for (const auto& pj : lj["placements"]) {
                            Placement p;
                            p.id = nextId++;
                            p.layer = layerIndex;
                            std::string ref = str(pj, "symbol", w);
                            p.name = str(pj, "name", w, false);
                            // Symbols are looked up before drawings, so a symbol hides a drawing
                            // of the same name. instantiate() uses the same order.
                            if (auto it = lib->m_symbols.find(ref); it != lib->m_symbols.end())
                                p.symbol = it->second.get();
                            else if (auto d = lib->m_drawings.find(ref); d != lib->m_drawings.end())
                                p.drawing = d->second.get();
                            else w.fail("unknown symbol or drawing '" + ref + "'");
                            // A symbol inside itself would nest without end once clips are made
                            // from it.
                            if (p.symbol == &s) w.fail("a symbol cannot place itself");
                            if (pj.contains("frames")) {
                                const auto& fr = pj["frames"];
                                if (!fr.is_array() || fr.size() != 2 || !fr[0].is_number_integer() ||
                                    !fr[1].is_number_integer())
                                    w.fail("'frames' of '" + ref + "' must be [from, to]");
                                p.from = fr[0].get<int>();
                                p.to = fr[1].get<int>();
                            } else {
                                p.from = 1;
                                p.to = s.frames;
                            }
                            // resolvePoses sizes and indexes its poses by this span, so it must be
                            // ordered and inside the symbol before going on.
                            if (p.from < 1 || p.to > s.frames || p.from > p.to) {
                                Where wf{fileName, name, p.from};
                                wf.fail("placement '" + ref + "' spans frames " + std::to_string(p.from) + ".." +
                                        std::to_string(p.to) + " outside 1.." + std::to_string(s.frames));
                            }
                            p.mouseEnabled = pj.value("mouseEnabled", true);
                            p.visible = pj.value("visible", true);
                            if (pj.contains("keys")) {
                                for (const auto& kj : pj["keys"]) {
                                    KeyPose k;
                                    // A key without a frame sits at the start of the span, so only
                                    // the first key can leave it out; a second would fail the
                                    // order check below.
                                    k.frame = kj.contains("frame") ? intIn(kj, "frame", p.from, p.to, w) : p.from;
                                    Where wk{fileName, name, k.frame};
                                    // Keeps "not given" apart from zero: an empty value makes
                                    // resolvePoses carry on the previous key's value, while 0 sets
                                    // it.
                                    auto opt = [&](const char* key) -> std::optional<double> {
                                        if (!kj.contains(key)) return std::nullopt;
                                        return num(kj, key, 0, wk);
                                    };
                                    k.x = opt("x");
                                    k.y = opt("y");
                                    k.scaleX = opt("scaleX");
                                    k.scaleY = opt("scaleY");
                                    k.rotation = opt("rotation");
                                    k.alpha = opt("alpha");
                                    if (kj.contains("color")) k.color = parseColor(kj["color"], wk);
                                    if (kj.contains("ease")) {
                                        std::string e = str(kj, "ease", wk);
                                        // "none" means the same as no ease: the pose is held until
                                        // the next key.
                                        if (e != "none") {
                                            k.ease = easingFromName(e);
                                            if (!k.ease) wk.fail("unknown ease '" + e + "'");
                                        }
                                    }
                                    // The order must be strictly increasing, as resolvePoses
                                    // divides by the distance between two keys.
                                    if (!p.keys.empty() && k.frame <= p.keys.back().frame)
                                        wk.fail("keys must be in frame order");
                                    p.keys.push_back(k);
                                }
                            }
                            // Makes sure a key sits on the span's first frame. If the first key
                            // given is on frame 5 of a span 1..10, frames 1 to 4 show the default
                            // pose, held without easing.
                            if (p.keys.empty() || p.keys.front().frame != p.from) {
                                KeyPose k0;
                                k0.frame = p.from;
                                p.keys.insert(p.keys.begin(), k0);
                            }
                            // Has to come after the first key is in place and before the placement
                            // is moved into the symbol.
                            resolvePoses(p);
                            s.placements.push_back(std::move(p));
                        }
                    }
                    if (lj.contains("mask"))
                        maskedLayers.push_back({firstInLayer, s.placements.size(), str(lj, "mask", w)});
                    ++layerIndex;
                }
                for (const auto& ml : maskedLayers) {
                    int maskId = -1;
                    // Takes the first placement of that name outside the masked layer itself, so a
                    // layer cannot be masked by one of its own placements.
                    for (const auto& p : s.placements)
                        if (p.name == ml.mask &&
                            (p.id < static_cast<int>(ml.first) || p.id >= static_cast<int>(ml.last))) {
                            maskId = p.id;
                            break;
                        }
                    // Ids start at 0, so -1 can stand for not found.
                    if (maskId < 0) w.fail("unknown mask '" + ml.mask + "'");
                    // The mask is recorded on each placement of the layer; layers as such are not
                    // kept.
                    for (std::size_t i = ml.first; i < ml.last; ++i) s.placements[i].maskPlacement = maskId;
                }
            }
            if (sj.contains("actions")) {
                for (auto& [fs, list] : sj["actions"].items()) {
                    int f = 0;
                    try {
                        // JSON object keys are text, so the frame number has to be converted. The
                        // failure is thrown from the handler and so leaves this try for the outer
                        // catch.
                        f = std::stoi(fs);
                    } catch (...) { w.fail("action frame '" + fs + "' is not a number"); }
                    Where wf{fileName, name, f};
                    if (f < 1 || f > s.frames)
                        wf.fail("actions on a frame out of range 1.." + std::to_string(s.frames));
                    if (!list.is_array()) wf.fail("actions must be a list");
                    for (const auto& aj : list)
                        s.actions[static_cast<std::size_t>(f - 1)].push_back(parseAction(aj, s, registry, wf));
                }
            }
        }

        if (root.contains("sounds")) {
            for (auto& [id, sj] : root["sounds"].items()) {
                Where w{fileName, "sound " + id};
                // A sound is either the file name itself or an object holding it under "file".
                std::string file = sj.is_string() ? sj.get<std::string>() : str(sj, "file", w);
                // Subfolders are allowed here, unlike for sheets and includes, but the path must
                // be relative and free of "..".
                if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos)
                    w.fail("bad sound file '" + file + "'");
                lib->m_sounds[id] = file;
            }
        }
        // The root is optional, but a name that is given must exist. It is checked last, when all
        // symbols are in the map.
        lib->m_root = root.contains("root") ? str(root, "root", top) : std::string();
        if (!lib->m_root.empty() && !lib->symbol(lib->m_root)) top.fail("unknown root symbol '" + lib->m_root + "'");
    } catch (const LoadFailure& f) {
        return Expected<std::shared_ptr<Library>>::failure(f.message);
    } catch (const json::exception& e) {
        // Catches type errors from the JSON library itself, such as text given for "visible".
        // These name the file but not the symbol.
        return Expected<std::shared_ptr<Library>>::failure(fileName + ": " + e.what());
    }
    return lib;
}

// Tries the name as a symbol, then as a drawing, and returns null if it is neither.
// `beforeFirstFrame` is called only for symbols, since a drawing has no frames to set up.
ClipPtr Library::instantiate(Stage& stage, const std::string& symbolName, OwnerId owner, std::weak_ptr<ActionHost> host,
                             const std::function<void(Clip&)>& beforeFirstFrame) const {
    const Symbol* s = symbol(symbolName);
    const DrawingDef* d = s ? nullptr : drawing(symbolName);
    if (!s && !d) return nullptr;
    auto c = stage.makeClip(owner);
    c->setActionHost(std::move(host));
    // Locking the weak pointer gives null if no shared_ptr owns the library, where
    // shared_from_this() would throw.
    c->setLibrary(weak_from_this().lock());
    if (d) {
        c->setDrawing(d);
        return c;
    }
    // The symbol is set without its frames first, so the callback can work on a clip that knows
    // its symbol before initFromSymbol sets up the first frame. Calling it any later would miss
    // that frame.
    c->setSymbolOnly(s);
    if (beforeFirstFrame) beforeFirstFrame(*c);
    c->initFromSymbol(s, nullptr);
    return c;
}

} // namespace dulcora
