#pragma once
// A guided level as data: numbered steps, each a short list of instructions (play a sound,
// show a guide frame, slide a clip, make a clip pressable, call the next step after a while),
// and a runner that carries them out. The table touches no clip, so it can be read, checked
// and changed on its own; the runner knows the screen's guide clip, bubble, tool cursor and
// guarded timeouts. What only one module does goes in as a named verb (`call`).
//
//     const steps::StepTable& table();   // in the module's CookingSteps.cpp:
//         {{3, 9}, {sound("toy3sound"), slide("itemsMc.m1", -600), later(1200, "st_Fun1")}},
//         {{29}, {call("swipe", 1, 24)}},
//     StepRunner m_run{m, cursor, m_later, m_bubble};
//     m_run.verb("swipe", [this](const steps::Instr& in) { swipeRequest(in.value, in.extra); });
//     void st_Fun2() { ++m.checkNum2; m_run.run(table().at(m.checkNum2)); }
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dulcora {

class ModuleBase;
class ToolCursor;
class ScreenTimeouts;
class Bubble;

namespace steps {

enum class Do {
    Sound,       // play the sound player `name`
    Guide,       // the guide shows frame `value` (through the runner's guide rule)
    Slide,       // slide clip `name` to x `value`, quintic ease-out
    PutX,        // put clip `name` at x `value` at once
    Zoom,        // zoom clip `name` in, 1 s, quintic ease-out
    NextFrame,   // clip `name` shows its next frame
    Play,        // clip `name` plays on from where it stands
    Pressable,   // clip `name` takes presses as a whole, with the hand
    PressableOn, // the same, and its pointer input switched on
    Later,       // after `value` ms, the operation `name` (unless the screen was left)
    Bubble,      // the bubble says frame `value`
    Tool,        // the tool cursor shows tool frame `value` (1: the empty hand)
    Call,        // the runner's verb `name`, with `value` and `extra`
};

struct Instr {
    Do what;
    std::string_view name{};
    double value = 0;
    int extra = 0;
};

// Builders, so a table reads like the game's step list.
inline Instr sound(std::string_view player) { return {Do::Sound, player}; }
inline Instr guide(int frame) { return {Do::Guide, {}, static_cast<double>(frame)}; }
inline Instr slide(std::string_view clip, double x) { return {Do::Slide, clip, x}; }
inline Instr putX(std::string_view clip, double x) { return {Do::PutX, clip, x}; }
inline Instr zoom(std::string_view clip) { return {Do::Zoom, clip}; }
inline Instr next(std::string_view clip) { return {Do::NextFrame, clip}; }
inline Instr play(std::string_view clip) { return {Do::Play, clip}; }
inline Instr pressable(std::string_view clip) { return {Do::Pressable, clip}; }
inline Instr pressableOn(std::string_view clip) { return {Do::PressableOn, clip}; }
inline Instr later(double ms, std::string_view op) { return {Do::Later, op, ms}; }
inline Instr bubble(int frame) { return {Do::Bubble, {}, static_cast<double>(frame)}; }
inline Instr tool(int frame) { return {Do::Tool, {}, static_cast<double>(frame)}; }
inline Instr call(std::string_view verb, double value = 0, int extra = 0) { return {Do::Call, verb, value, extra}; }

// One row: the steps it serves and what each of them does.
struct StepRow {
    std::vector<int> steps;
    std::vector<Instr> does;
};

class StepTable {
public:
    // A step named by two rows takes the later row.
    explicit StepTable(std::vector<StepRow> rows);
    [[nodiscard]] const std::vector<StepRow>& rows() const { return m_rows; }
    // The instructions of `step`; empty for a step without a row.
    [[nodiscard]] std::span<const Instr> at(int step) const;

private:
    std::vector<StepRow> m_rows;
    std::map<int, std::size_t> m_index;
};

} // namespace steps

class StepRunner {
public:
    struct Setup {
        std::string guide = "lineMc"; // the guide clip: its frame is the hint shown
        double slideSeconds = 1;
    };

    StepRunner(ModuleBase& module, ToolCursor& cursor, ScreenTimeouts& later, Bubble& bubble)
        : StepRunner(module, cursor, later, bubble, Setup{}) {}
    StepRunner(ModuleBase& module, ToolCursor& cursor, ScreenTimeouts& later, Bubble& bubble, Setup setup)
        : m_module(module), m_cursor(cursor), m_later(later), m_bubble(bubble), m_setup(std::move(setup)) {}

    // A module's own instruction, run for `call(name, ...)`.
    void verb(const std::string& name, std::function<void(const steps::Instr&)> fn) { m_verbs[name] = std::move(fn); }
    // Turns a table's guide number into the frame shown (numbers that stand for a rule).
    void guideRule(std::function<int(int)> rule) { m_guideRule = std::move(rule); }

    void run(std::span<const steps::Instr> instrs);
    void run(const steps::Instr& in);

    // The verbs, for a screen's own press and drop rows too.
    void guide(int frame) const;
    void tool(int frame) const;
    [[nodiscard]] int tool() const;
    void slide(const std::string& path, double x) const;
    void makePressable(const std::string& path, bool inputOn) const;
    void show(const std::string& path, bool visible) const;
    // One frame on (delta > 0) or back.
    void step(const std::string& path, int delta) const;
    void play(const std::string& path) const;

private:
    ModuleBase& m_module;
    ToolCursor& m_cursor;
    ScreenTimeouts& m_later;
    Bubble& m_bubble;
    Setup m_setup;
    std::map<std::string, std::function<void(const steps::Instr&)>, std::less<>> m_verbs;
    std::function<int(int)> m_guideRule;
};

} // namespace dulcora
