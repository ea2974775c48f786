/*
 * Plays one recipe module on a bare stage, without the shell, and writes what it does as timed
 * lines of text to compare with a golden file. Sounds, host calls, tweens and transitions announce
 * themselves through callbacks that end in note(). Screens, fields and clip states have no
 * callback, so sample() reads them after each frame and pointer act and notes the differences. A
 * test constructs the trace, calls start(), drives the module with taps, drags and frames, and
 * calls expectGolden() last. The order of the lines is part of what is compared.
 */
#include "ModuleTrace.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../common/Pointing.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/desktop/ThreadTaskRunner.hpp"
#include "recipes/Modules.hpp"

namespace dulcora::test {

namespace {

std::string num(double v) { return shortNumber(v); }

// Drops the folder and the extension, so "a/b/snd_home.wav" becomes "snd_home" and a trace does
// not depend on where the art lies.
std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// These words are written into the golden files, so renaming one changes the traces that contain
// it. The same holds for transitionName.
const char* propName(TweenProp p) {
    switch (p) {
    case TweenProp::X: return "x";
    case TweenProp::Y: return "y";
    case TweenProp::ScaleX: return "scaleX";
    case TweenProp::ScaleY: return "scaleY";
    case TweenProp::Rotation: return "rotation";
    case TweenProp::Alpha: return "alpha";
    }
    return "?";
}

const char* transitionName(TransitionType t) {
    switch (t) {
    case TransitionType::PixelDissolve: return "dissolve";
    case TransitionType::Zoom: return "zoom";
    case TransitionType::Fly: return "fly";
    case TransitionType::PhotoFlash: return "flash";
    case TransitionType::Fade: return "fade";
    }
    return "?";
}

std::filesystem::path tracePath(const std::string& id) {
    return std::filesystem::path(DULCORA_TRACE_DIR) / (id + ".trace");
}

} // namespace

// --- sounds ----------------------------------------------------------------------------------

int TracingSoundBackend::load(const std::string& path) {
    int id = RecordingSoundBackend::load(path);
    m_names[id] = stem(path);
    return id;
}

// The base class starts the sound first because its voice number is the key under which the name
// is kept; stop() is later given only that number. An id that was not loaded through this class is
// written as "#" and the id.
int TracingSoundBackend::start(int id, int loops, double volume) {
    int voice = RecordingSoundBackend::start(id, loops, volume);
    auto it = m_names.find(id);
    const std::string name = it == m_names.end() ? "#" + std::to_string(id) : it->second;
    m_voices[voice] = name;
    if (note) note("sound+ " + name + " loops=" + std::to_string(loops) + " volume=" + num(volume));
    return voice;
}

// The line is noted before the base class stops the voice, while playing() can still tell.
// Stopping a voice that has already ended leaves no line.
void TracingSoundBackend::stop(int voice) {
    if (playing(voice) && note) note("sound- " + m_voices[voice]);
    RecordingSoundBackend::stop(voice);
}

// The list of voices has to be read before the base class stops them. The "(all)" mark tells these
// lines from single stops.
void TracingSoundBackend::stopAll() {
    if (note)
        for (const auto& v : voices()) note("sound- " + m_voices[v.voice] + " (all)");
    RecordingSoundBackend::stopAll();
}

// --- the module on its stage -----------------------------------------------------------------

ModuleTrace::ModuleTrace(const std::string& moduleId, std::uint64_t seed) : stage(&sound, seed), m_id(moduleId) {
    // The callbacks capture this object, so it must stay at the same address for as long as they
    // are set.
    sound.note = [this](const std::string& s) { note(s); };
    host.onCall = [this](const std::string& s) { note("host " + s); };
    platform.dataDir = DULCORA_TEST_DATA_DIR;
    platform.store = &host.memory;
    ModuleRegistry modules;
    registerRecipeModules(modules);
    // The cast gives null both for an unknown id and for a module not built on ModuleBase, whose
    // fields and motion watch the trace relies on.
    module = std::dynamic_pointer_cast<ModuleBase>(modules.make(moduleId));
    if (!module) throw std::runtime_error("no recipe module '" + moduleId + "' is linked");
    MotionWatch watch;
    // The value before the arrow is read from the clip at the moment of the call; the one after it
    // is the tween's target.
    watch.tween = [this](const Clip& c, const std::vector<std::pair<TweenProp, double>>& to, double seconds, Easing e) {
        std::string s = "tween " + pathOf(c);
        for (const auto& [prop, value] : to)
            s += std::string(" ") + propName(prop) + " " + num(Tweens::get(c, prop)) + "->" + num(value);
        note(s + " " + num(seconds) + "s " + std::string(easingName(e)));
    };
    watch.transition = [this](const Clip& c, const TransitionParams& p) {
        std::string s = std::string(transitionName(p.type)) + (p.dir == TransitionDirection::In ? " in " : " out ") +
                        pathOf(c) + " " + num(p.duration) + "s " + std::string(easingName(p.easing));
        if (p.type == TransitionType::PixelDissolve)
            s += " " + std::to_string(p.xSections) + "x" + std::to_string(p.ySections);
        note(s);
    };
    // Set before start(), so motions the module begins while it is starting are traced too.
    module->watchMotion(std::move(watch));
}

ModuleTrace::~ModuleTrace() {
    // Cleared first, so sounds stopped during the teardown do not call back into the trace. The
    // holder is null when start() was not called or its load failed.
    sound.note = nullptr;
    stage.discardOwner(m_owner);
    stage.sound().unloadOwner(m_owner);
    if (holder) holder->removeFromParent();
}

void ModuleTrace::start() {
    FileAssetSource assets;
    ThreadTaskRunner tasks;
    auto lib =
        Library::loadNow(assets, tasks, (std::filesystem::path(DULCORA_TEST_DATA_DIR) / "recipes" / m_id).string(),
                         m_id, module->registry());
    // ASSERT leaves only start(), not the test that called it. A caller that goes on after a
    // failed load has a module that was never started.
    ASSERT_TRUE(lib) << lib.error();
    library = lib.value();
    // The sounds are registered before the module starts, so it can play them at once, and under
    // the same owner that the destructor unloads.
    for (const auto& [id, file] : library->sounds())
        stage.sound().addAsset(m_owner, id, (std::filesystem::path(library->folder()) / file).string());
    holder = stage.makeClip(0);
    stage.root()->addChild(holder);
    ModuleContext ctx{stage, m_owner, host, platform, library};
    note("start " + m_id);
    module->start(ctx, holder);
    ASSERT_TRUE(module->main());
    sample();
}

void ModuleTrace::note(const std::string& what) {
    char t[32];
    // The time is the stage's own clock, not the wall clock, so it repeats from run to run. It is
    // padded to nine characters with one decimal: 1234.5 gets three spaces in front.
    std::snprintf(t, sizeof t, "%9.1f ", stage.now());
    m_lines.push_back(t + what);
}

// What cannot announce itself is read once a frame and after each pointer act: the screen,
// the plain fields and the named clips.
void ModuleTrace::sample() {
    const std::string l = label();
    if (l != m_label) {
        m_label = l;
        note("screen " + l);
    }
    nlohmann::json now = module->fields();
    // A field is noted when it is new or its value changed; one that disappears leaves no line.
    // The json object keeps its keys sorted, so several changes in one sample come out in a stable
    // order.
    for (const auto& [key, value] : now.items())
        if (!m_fields.contains(key) || m_fields[key] != value) note("field " + key + " = " + value.dump());
    m_fields = std::move(now);
    sampleClips();
}

// Every named clip below the main clip, in display order. A clip first seen says only what
// differs from a fresh placement (stopped away from frame 1, hidden, deaf, a button); after
// that each change is a line. A playing clip's frames go by without a line; its start, its
// stop and a jump (anything but the next frame or the wrap to frame 1) are lines.
void ModuleTrace::sampleClips() {
    ++m_tick;
    auto main = module->main();
    if (!main) return;
    std::vector<std::pair<const Clip*, std::string>> todo;
    for (const auto& c : main->children()) todo.emplace_back(c.get(), std::string());
    while (!todo.empty()) {
        auto [c, parentPath] = todo.back();
        todo.pop_back();
        std::string path = parentPath;
        // A clip without a name gets no line, and its children go on with the path above it:
        // "cherry" inside an unnamed clip inside "cake" is "cake.cherry".
        if (!c->name().empty()) {
            path = parentPath.empty() ? c->name() : parentPath + "." + c->name();
            sampleClip(*c, path);
        }
        const auto& kids = c->children();
        // Pushed backwards because the stack hands back the last entry first: children A, B, C are
        // then visited as A, B, C.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.emplace_back(it->get(), path);
    }
    // An entry without this round's tick belongs to a clip that was not met. Dropping it means
    // that the clip counts as first seen if it comes back.
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = it->second.tick == m_tick ? std::next(it) : m_seen.erase(it);
}

void ModuleTrace::sampleClip(const Clip& c, const std::string& path) {
    Seen now{c.currentFrame(), c.playing(), c.visible(), c.mouseEnabled(), c.buttonMode(), m_tick};
    // The key is the clip's id, not its path, so a new clip under an old name starts afresh. For a
    // known id try_emplace changes nothing, and the entry still holds the previous sample.
    auto [it, fresh] = m_seen.try_emplace(c.id(), now);
    Seen& was = it->second;
    const auto frameLine = [&] {
        note("frame " + path + " " + std::to_string(now.frame) + (now.playing ? " play" : " stop"));
    };
    if (fresh) {
        if (!now.playing && now.frame != 1) frameLine();
        if (!now.visible) note("hide " + path);
        if (!now.mouseEnabled) note("pointer " + path + " off");
        if (now.buttonMode) note("button " + path + " on");
        return;
    }
    const int total = c.totalFrames();
    // With 10 frames, 4 to 5 and 10 to 1 both count as advancing; 4 to 7 is a jump.
    const bool advanced = now.frame == was.frame + 1 || (now.frame == 1 && was.frame == total);
    const bool stillPlaying = now.playing && was.playing && (now.frame == was.frame || advanced);
    // Three cases: a start or stop is a line; a clip stopped both times gets one if its frame
    // differs; a clip playing both times gets one only on a jump.
    if (now.playing != was.playing ? true : (!now.playing ? now.frame != was.frame : !stillPlaying)) frameLine();
    if (now.visible != was.visible) note((now.visible ? "show " : "hide ") + path);
    if (now.mouseEnabled != was.mouseEnabled) note("pointer " + path + (now.mouseEnabled ? " on" : " off"));
    if (now.buttonMode != was.buttonMode) note("button " + path + (now.buttonMode ? " on" : " off"));
    // This also stores the current tick, without which sampleClips() would drop the entry as gone.
    was = now;
}

// Frames are advanced one at a time so that each is sampled, and fewer than n are run if the
// module completes.
void ModuleTrace::runFrames(int n) {
    for (int i = 0; i < n && !completed(); ++i) {
        stage.advance(kFrameMs);
        sample();
    }
}

bool ModuleTrace::runUntil(const std::function<bool()>& done, double maxMs, const std::string& what) {
    // The condition is tested before each frame and once more after the last. If the module has
    // completed, runFrames() does nothing, and the loop simply counts up to the limit.
    for (double t = 0; t <= maxMs; t += kFrameMs) {
        if (done()) return true;
        runFrames(1);
    }
    if (done()) return true;
    ADD_FAILURE() << "waited " << maxMs << " ms for " << what << "; on " << label();
    return false;
}

nlohmann::json ModuleTrace::field(const std::string& name) const {
    auto f = module->fields();
    // An unknown name gives a null value, so a comparison in a test fails instead of throwing.
    return f.contains(name) ? f[name] : nlohmann::json();
}

int ModuleTrace::frameOf(const std::string& path) const {
    auto c = mc(path);
    // Frames count from 1, so 0 can only mean that there is no such clip.
    return c ? c->currentFrame() : 0;
}

std::string ModuleTrace::pathOf(const Clip& c) const {
    std::string path;
    // The climb ends at the module's main clip, so the holder and the stage above it never appear
    // in a path. The main clip itself would give an empty path and is written "(main)".
    for (const Clip* p = &c; p && p != module->main().get(); p = p->parent())
        path = path.empty() ? p->name() : p->name() + "." + path;
    return path.empty() ? "(main)" : path;
}

std::optional<Point> ModuleTrace::pointFor(const std::string& path) const { return pressPoint(stage, mc(path)); }

Point ModuleTrace::centre(const std::string& path) const {
    auto c = mc(path);
    // Without such a clip the last pointer position stands in, so a drag to it ends where the
    // previous pointer act was.
    if (!c) return m_pointer;
    Rect b = c->stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

void ModuleTrace::down(Point p) {
    m_pointer = p;
    stage.pointerDown(p.x, p.y);
    // Sampling straight after each act puts its effects in the trace before the next act or frame.
    sample();
}

void ModuleTrace::move(Point p) {
    m_pointer = p;
    stage.pointerMove(p.x, p.y);
    sample();
}

void ModuleTrace::up(Point p) {
    m_pointer = p;
    stage.pointerUp(p.x, p.y);
    sample();
}

bool ModuleTrace::tap(const std::string& path) {
    auto p = pointFor(path);
    if (!p) return false;
    say("tap " + path);
    down(*p);
    up(*p);
    return true;
}

bool ModuleTrace::drag(const std::string& from, const std::string& to, int steps) {
    auto p = pointFor(from);
    if (!p) return false;
    say("drag " + from + " to " + to);
    // The target is read before the press, since pressing may already move clips.
    Point q = centre(to);
    down(*p);
    // From x 100 to 200 in 4 steps the moves go to 125, 150, 175 and 200, so the last one is
    // already on the target when the pointer is released. The stage clock is not advanced in
    // between.
    for (int i = 1; i <= steps; ++i) move({p->x + (q.x - p->x) * i / steps, p->y + (q.y - p->y) * i / steps});
    up(q);
    return true;
}

void ModuleTrace::expectGolden() const {
    const auto path = tracePath(m_id);
    std::ostringstream text;
    for (const auto& l : m_lines) text << l << '\n';
    const char* update = std::getenv("DULCORA_UPDATE_TRACES");
    // Unset, empty or "0" means compare. Any other value writes the file anew and returns without
    // checking anything.
    if (update && *update && std::string(update) != "0") {
        std::ofstream(path) << text.str();
        std::printf("wrote %s (%zu lines)\n", path.c_str(), m_lines.size());
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no golden trace " << path << "; write it with DULCORA_UPDATE_TRACES=1";
    std::vector<std::string> golden;
    for (std::string l; std::getline(in, l);) golden.push_back(l);
    const std::size_t n = std::min(golden.size(), m_lines.size());
    std::size_t i = 0;
    while (i < n && golden[i] == m_lines[i]) ++i;
    // Equal only if both lists ended together. When one is just the beginning of the other, the
    // report starts where the shorter one ends.
    if (i == golden.size() && i == m_lines.size()) return;
    std::ostringstream diff;
    diff << "the play-through differs from " << path << " from line " << i + 1 << ":\n";
    // Up to three matching lines are shown first. The test for i >= 3 matters because the index is
    // unsigned, and 2 - 3 would wrap to a huge number.
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) diff << "    " << golden[k] << '\n';
    for (std::size_t k = i; k < std::min(golden.size(), i + 6); ++k) diff << "  - " << golden[k] << '\n';
    for (std::size_t k = i; k < std::min(m_lines.size(), i + 6); ++k) diff << "  + " << m_lines[k] << '\n';
    diff << "(golden " << golden.size() << " lines, now " << m_lines.size()
         << "; if the change is meant, write the trace anew: see docs/golden-traces.md)";
    ADD_FAILURE() << diff.str();
}

} // namespace dulcora::test
