#pragma once
// Recipe 2, the rosewater and raspberry sponge cake: title, shopping, eight cooking steps,
// decorating and the finished cake, one labelled frame of the main clip each. The module's
// shared state lives here under the names the game's documents use, with the few moves that
// every screen makes the same way (the screen cover, slides, enabling, the step screens'
// handlers).
// Each screen family is a screen part in its own file, listed in the constructor.
#include <functional>
#include <memory>
#include <string>

#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/RecipeKit.hpp"

namespace dulcora {

// Registers the clips recipe 2's screens need (NeededClips.cpp).
void needRecipe2Clips(ModuleBase& m);

class Recipe2 : public ModuleBase {
public:
    Recipe2();

    // The host interface, taken by the title screen.
    HostInterface* mainfla = nullptr;
    // Where the screen cover leads: 1 shopping, 2 step 1, 3 decorating, 4 finished cake.
    double screenval = 0;
    // Step 1's checkpoint flags: they survive lifting the finger, only a cut clears them.
    double touchval11 = 0, touchval21 = 0, touchval31 = 0;
    double purchaseCount = 0;
    // The praise word a praise clip chose last (1-4).
    double randomwords = 0;

    [[nodiscard]] RecipeKit& kit() { return m_kit; }
    [[nodiscard]] ToolCursor& cursor() { return m_kit.cursor(); }

    // --- the moves every screen makes --------------------------------------------------
    // Closes the screen cover over the stage; at its frame 30 it shows the screen `code` leads to.
    void coverTo(int code);
    // The cover's opening half and the entrance mask, as a screen that is entered through it.
    void openCover();
    void playMask();
    // Slides a clip horizontally to `x` with a quadratic ease-out.
    void slide(const ClipPtr& c, double x, double seconds);
    // Enabling as the module does it: hand pointer (the handlers' enabled flag), presses on
    // any part reporting the clip itself, hover feedback. `disable` turns the hand off.
    void enable(const ClipPtr& c) { m_kit.cursor().enable(c); }
    void disable(const ClipPtr& c) { m_kit.cursor().disable(c); }
    // Shows frame `frame` of a child of the main clip, if it is there.
    void show(const std::string& path, int frame);
    // True while `c` is there and its button mode (the enabled flag) is on.
    [[nodiscard]] static bool on(const ClipPtr& c) { return c && c->buttonMode(); }
    // The hot spot of the tool cursor overlaps `target` (bounds overlap test).
    [[nodiscard]] bool hotSpotOver(const ClipPtr& target);
    [[nodiscard]] int toolFrame();
    // Nothing is in the hand. Taking something waits for this: after a release lost outside
    // the window a second take would leave the first thing nowhere, gone from its place.
    [[nodiscard]] bool handsFree() { return toolFrame() == 1; }
    // What every numbered step's entry does first: the analytics name, the main clip stopped,
    // the praise display empty, the cook idle, the instruction shown, the toggles at the left.
    void enterStep(int step);
    // The end of a step's work: the instruction says it is done and the cook cheers.
    void stepDone();
    // Stops this screen's stage handlers (press, release, move) and shows `label` at once.
    void leadOn(const std::string& label);
    // Registers a step screen's stage handlers under keys that leadOn removes.
    void onPress(PointerHandler fn);
    void onRelease(PointerHandler fn);
    void onMove(PointerHandler fn);

protected:
    void ownFields(nlohmann::json& out) const override;

private:
    void coverShow();
    void praiseWords(Clip& praise);
    void praiseFadeWords(Clip& sparkle);

    RecipeKit m_kit;
};

} // namespace dulcora
