#pragma once
// What the nine cooking steps of recipe 3 ("level2" to "level10") share: the cook comes in, a
// step controller reveals the step's things one by one and calls the step's start operation,
// the player takes things (press) and drops them on the step's target (release), the target's
// frame actions call the step's operations, a cheer shows the thought bubble, and the
// controller clears the screen and shows the next step's label. The hub button leaves the
// stage at any time, which undoes stage 2. Every step operation is label-guarded: a timeout or
// a clip that ends after the player has left does nothing.
// Kept here, as no other recipe has it: the reveal controllers, the thought-bubble cheer and
// the hub button that undoes stage 2. Presses and drops go through the kit's rows, the
// thought bubble is the kit's, and the vessels' ingredients run on its bowl step.
#include <string>
#include <vector>

#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

// The clips the controllers bring in and take away, by instance name.
const std::vector<std::string>& r3ControllerTargets();

class StepPart : public PartOf<Recipe3> {
public:
    StepPart(Recipe3& m, std::string label)
        : PartOf(m), m_label(std::move(label)), m_later(m, m_label), m_press(m), m_drops(m, m.kit().cursor()) {}
    void attach(Clip& main) override {
        enterOn(main, m_label, [this] {
            m_later.enter();
            enter();
        });
    }

protected:
    virtual void enter() = 0;
    // The press: the step's press rows (only a clip that is a button counts).
    virtual void down(const PointerEvent& e) { m_press.press(e); }
    // The release: the step's drop rows (what is in hand against its targets).
    virtual void up(const PointerEvent&) { m_drops.release(); }
    virtual void move(const PointerEvent&) {}
    [[nodiscard]] virtual bool hasMove() const { return false; }

    // An operation of this step, under its label guard.
    void op(const std::string& name, std::function<void()> fn) { m_m.guardedOp(name, m_label, std::move(fn)); }

    // Entry, common part: reports the screen, sets the cook's pose (0: leaves it) and flies it
    // in, empties the bubble, prepares `things`, hides `vessel` (if any), plays `controller`
    // from frame 2 (if any) and registers the handlers under `keys` ("downFunc2" ...).
    void enterFrame(const std::string& analyticsName, int cookFrame, int flyFrom,
                    const std::vector<std::string>& things, const std::string& vessel, const std::string& controller);
    void registerHandlers();
    void removeHandlers();
    // Takes an offered thing: click, tool frame, frame 3, hint.
    void take(const ClipPtr& thing, int tool, int hintFrame);
    // A drop that missed: the thing is offered again.
    void missed(const ClipPtr& thing, int frame = 4);
    // Marks `used` (frame 2), offers `next` with the clap.
    void next(const std::string& used, const std::string& nextThing);
    // The cook's thought bubble `dreamMc1`: in with a 0.7 s zoom (`in`, no flash), out in
    // 0.7 s the way `exit` says.
    [[nodiscard]] Bubble thought(Easing in = Easing::QuintOut, Bubble::Exit exit = Bubble::Exit::Hide,
                                 Easing out = Easing::QuintOut) const {
        return {m_m, "dreamMc1", {Bubble::Entrance::Zoom, 0.7, in, 0, exit, 0.7, out}};
    }
    // The cheer: cook pose, sound, bubble frame in; `then` 2100 ms later.
    void cheer(int cookFrame, int bubbleFrame, Easing inEase, std::function<void()> then);
    // The cheer's end: bubble out (zoom with `zoomEase`, or a photo flash), idle pose,
    // controller from its exit frame.
    void cheerEnd(bool flash, Easing zoomEase, int idleFrame, const std::string& controller, int exitFrame);
    // The end operation: handlers off, the next label shown directly.
    void toNext(const std::string& nextLabel);
    // The hub button: back to the hub through the cover, stage 2 undone.
    void toHub();
    // The hub button's press row.
    void hubRow() {
        m_press.add("menuBut", [this](Clip&) { toHub(); });
    }
    // A press row taking thing `path` (when offered on `offered`) as tool frame `tool`.
    void takeRow(const std::string& path, int tool, int hintFrame, int offered = 4) {
        m_press.add(path, [this, tool, hintFrame, offered](Clip& c) {
            if (c.currentFrame() == offered) take(c.shared_from_this(), tool, hintFrame);
        });
    }
    [[nodiscard]] bool isHubButton(const PointerEvent& e) const { return e.target && e.target == mc("menuBut"); }
    // True when `e` targets the clip at `path`.
    [[nodiscard]] bool pressed(const PointerEvent& e, const std::string& path) const {
        return e.target && e.target == mc(path);
    }
    // The number N of a target named `prefix`N (1..max), or 0.
    [[nodiscard]] static int numbered(const PointerEvent& e, const std::string& prefix, int max);

    std::string m_label;
    // The step's timeouts: void once the step is left or entered anew.
    ScreenTimeouts m_later;
    PressRows m_press;
    DropRows m_drops;
    std::string m_keyDown, m_keyUp, m_keyMove;
};

} // namespace dulcora
