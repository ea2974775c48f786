#pragma once
// Golden play-through traces of the recipe modules. A module runs on a stage of its own
// (virtual clock, recording sound backend, a host that records its calls) and is played by
// pointer like a child would; everything it does that a player could notice is written down
// with its game time: the screen (main clip label), each change of its plain fields (step
// counters, flags), every sound started and stopped, every tween with its clip, start and end
// values, every transition, every call to the shell, and what a child sees of each named
// clip: the frame it stands on (a playing clip only when it starts, stops or jumps), whether
// it is shown, and whether it takes the pointer. The test compares the trace with
// the one kept in tests/game/traces/<id>.trace, so a change in a step table, a delay or a
// position shows up as a changed line.
//
// A recipe adds its trace with a test that makes a ModuleTrace for its id, plays it through
// with the verbs below and ends with `expectGolden()`. Set DULCORA_UPDATE_TRACES=1 to write
// the traces anew instead of comparing (see docs/golden-traces.md).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../common/RecordingHost.hpp"
#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/services/MemoryStore.hpp"
#include "recipe_kit/ModuleBase.hpp"
#include "shell/Platform.hpp"

namespace dulcora::test {

// A recording backend that also tells the trace which sounds start and stop.
class TracingSoundBackend : public RecordingSoundBackend {
public:
    TracingSoundBackend() : RecordingSoundBackend(soundFileDurationMs) {}
    std::function<void(const std::string&)> note;

    int load(const std::string& path) override;
    int start(int id, int loops, double volume) override;
    void stop(int voice) override;
    void stopAll() override;

private:
    std::map<int, std::string> m_names;  // sound id -> asset file stem
    std::map<int, std::string> m_voices; // voice -> asset file stem
};

class ModuleTrace {
public:
    static constexpr double kFrameMs = 1000.0 / 30;

    // Makes the linked module `moduleId`; start() loads its built art and starts it.
    explicit ModuleTrace(const std::string& moduleId, std::uint64_t seed = 1);
    ~ModuleTrace();
    ModuleTrace(const ModuleTrace&) = delete;
    ModuleTrace& operator=(const ModuleTrace&) = delete;

    void start();

    // Game time moves one stage frame at a time, so every change is seen on its frame.
    void runFrames(int n);
    [[nodiscard]] bool completed() const { return host.completed; }
    void run(double ms) { runFrames(static_cast<int>(ms / kFrameMs + 0.5)); }
    // Runs frame by frame until `done` holds; false (and a test failure) after `maxMs`.
    bool runUntil(const std::function<bool()>& done, double maxMs, const std::string& what);

    [[nodiscard]] ClipPtr mc(const std::string& path) const { return module->mc(path); }
    [[nodiscard]] std::string label() const { return module->currentLabel(); }
    [[nodiscard]] nlohmann::json field(const std::string& name) const;
    [[nodiscard]] int frameOf(const std::string& path) const;
    // A stage point where a press reports `path`'s clip as its target, if any.
    [[nodiscard]] std::optional<Point> pointFor(const std::string& path) const;
    [[nodiscard]] bool pressable(const std::string& path) const { return pointFor(path).has_value(); }
    [[nodiscard]] Point centre(const std::string& path) const;

    // Pointer verbs; each returns false when its clip cannot be pressed.
    bool tap(const std::string& path);
    // Press on `from`, `steps` moves to the centre of `to`, release there.
    bool drag(const std::string& from, const std::string& to, int steps = 8);
    void down(Point p);
    void move(Point p);
    void up(Point p);
    [[nodiscard]] Point pointer() const { return m_pointer; }

    // Adds a line of the test's own (what the player does), so a diff reads as a story.
    void say(const std::string& text) { note("> " + text); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    // Compares the trace with tests/game/traces/<id>.trace, or writes it there when
    // DULCORA_UPDATE_TRACES is set.
    void expectGolden() const;

    TracingSoundBackend sound;
    Stage stage;
    RecordingHost host;
    Platform platform;
    std::shared_ptr<ModuleBase> module;
    std::shared_ptr<Library> library;
    ClipPtr holder;

private:
    void note(const std::string& what);
    void sample();
    void sampleClips();
    void sampleClip(const Clip& c, const std::string& path);
    [[nodiscard]] std::string pathOf(const Clip& c) const;

    // What was seen of a named clip last time, by its identity (a clip rebuilt by a new
    // placement is a new clip, seen anew).
    struct Seen {
        int frame = 1;
        bool playing = false, visible = true, mouseEnabled = true, buttonMode = false;
        std::uint64_t tick = 0; // the sample it was last seen in
    };
    std::map<ClipId, Seen> m_seen;
    std::uint64_t m_tick = 0;

    std::string m_id;
    OwnerId m_owner = 7;
    Point m_pointer{400, 300};
    std::vector<std::string> m_lines;
    std::string m_label;
    nlohmann::json m_fields = nlohmann::json::object();
};

} // namespace dulcora::test
