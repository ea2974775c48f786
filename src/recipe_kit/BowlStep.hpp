#pragma once
// A bowl step: ingredients go one at a time, in a fixed order, into a vessel (a mixing bowl,
// a blender jug) whose animation plays one stretch per ingredient. Each stretch's last frame
// action calls an operation of the step, which marks what was used and readies the next
// ingredient, so only one can be taken at a time and nothing while a stretch plays.
//
// A module gives the step's table (the vessel, the ingredients with their frames, the
// operations the art calls) and its rules (how it readies and retires an ingredient, what
// its hint pointer does); the step adds its take rows and drop rows to the screen's rows:
//
//     BowlStep m_bowl{m, m.kit().cursor(), m_later, "page3", table(), rules()};
//     m_bowl.addRows(m_press, m_drops);   // in the part's constructor
//
// A frame in the tables is a frame number or one of the moves below.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Stage.hpp"

namespace dulcora {

class DropRows;
class ModuleBase;
class PressRows;
class ScreenTimeouts;
class ToolCursor;

class BowlStep {
public:
    static constexpr int kNext = -1;   // one frame on
    static constexpr int kPrev = -2;   // one frame back
    static constexpr int kPlayOn = -3; // (a drop) play on from the frame shown
    static constexpr int kKeep = -4;   // leave as it is

    struct Ingredient {
        std::string name;
        int tool = 0;
        // A press takes it only on this frame (0: on any, as long as it takes presses).
        int readyFrame = 0;
        int heldVessel = kKeep, heldIngredient = kKeep; // while it is in the hand
        // The vessel's frame while it waits for this ingredient (drops chosen by the vessel).
        int waiting = 0;
        int dropVessel = kKeep; // the vessel plays from here when it lands
        // The vessel shows `dropVessel` and stops instead (the last ingredient fills it at once).
        bool dropStops = false;
        int usedIngredient = kKeep; // once it landed
        int missVessel = kKeep, missIngredient = kKeep;
        std::string dropCalls; // an operation run once it landed, or empty
        // An opening press: on frame `openOn` it shows `openShow`, and `openMs` later
        // `openReady`, ready again. Waiting to open, a press only clicks.
        int openOn = 0, openShow = 0, openMs = 0, openReady = 0;
        bool openDisables = true; // the wait takes no presses at all
    };

    // An operation the art calls (a stretch's end, the staging's end).
    struct Callback {
        std::string op;
        std::vector<std::pair<std::string, int>> shows; // clips moved, in order
        std::string readies;                            // the ingredient readied next, or empty
        std::function<void()> then;                     // what else the module does
    };

    struct Table {
        std::string vessel;
        std::vector<Ingredient> ingredients;
        std::vector<Callback> callbacks;
    };

    // Which row of the table a drop on the vessel follows.
    enum class DropBy {
        Ingredient,  // the ingredient in the hand
        VesselFrame, // the vessel's frame (its waiting frame); on no such frame it stays put
    };

    struct Rules {
        DropBy dropBy = DropBy::Ingredient;
        std::string click = "rollsound1";            // every accepted press and drop
        bool takeNeedsEmptyHand = false;             // a press waits until nothing is in the hand
        bool operationsGuarded = false;              // the operations act only while the step's label shows
        std::function<void(const ClipPtr&)> ready;   // an ingredient is readied (enabled, offered)
        std::function<void(const ClipPtr&)> retire;  // an ingredient landed: it takes no more presses
        std::function<void(const Ingredient&)> took; // after a take
        std::function<void()> stretchStarted;        // a drop set the vessel playing
        std::function<void()> missed;                // after a miss
    };

    BowlStep(ModuleBase& module, ToolCursor& cursor, ScreenTimeouts& later, std::string label, Table table,
             Rules rules);
    BowlStep(const BowlStep&) = delete;
    BowlStep& operator=(const BowlStep&) = delete;

    // One take row per ingredient and one drop row per ingredient, on the vessel.
    void addRows(PressRows& press, DropRows& drops);

    [[nodiscard]] const Table& table() const { return m_t; }
    // Moves `c` by `how` (a frame or one of the moves; kPlayOn counts as kKeep here).
    static void move(const ClipPtr& c, int how);

private:
    void take(Clip& pressed, const Ingredient& ing);
    void open(const ClipPtr& c, const Ingredient& ing);
    void landed(const ClipPtr& vessel, const Ingredient& held);
    void miss(const Ingredient& held);
    void callback(const Callback& cb);
    [[nodiscard]] const Ingredient* byVesselFrame(int frame) const;

    ModuleBase& m_m;
    ToolCursor& m_cursor;
    ScreenTimeouts& m_later;
    std::string m_label;
    const Table m_t;
    const Rules m_rules;
};

} // namespace dulcora
