#pragma once
// Level 3 of recipe 1 (label "Level3"): decorating the cake. The cake `cakeMc` slides in
// from above, the panel `panMc` from the left with the six variants of one decoration
// category on its strip, and five category buttons from the right. The player drags a
// variant onto the cake, whose part (or pair of parts) for that category then shows it; the
// clear button resets the parts of the category on show. Nothing has to be completed: the
// next button leads to the finished-cake screen whenever the player likes, and that screen
// shows this very `cakeMc` (its placement runs on into "final"), decorations and all.
//
// The level keeps no state of its own: what is on the cake is the frames of the cake's
// parts, the category on show is the panel's frame, the page is the strip's y, and what is
// held is the tool cursor's frame. The panel and the cake's parts are the kit's (DecorPanel,
// DecorPlaces); what stays here is this level's own: its timed entrance, the clicks and
// their sounds, the sparkle on a good drop and the way on to the finished cake.
#include "recipe_kit/DecorPanel.hpp"
#include "recipe_kit/DecorPlaces.hpp"
#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"

namespace dulcora {

class Recipe1;

inline constexpr int kDecorCategories = 5;
inline constexpr int kDecorVariants = 6;
// Tool frame of category 1, variant 1; the thirty variants follow on frames 51 to 80.
inline constexpr int kDecorFirstTool = 51;

// Where the strip stands, as y within the panel: its three pages, and parked above the
// panel's window, out of sight.
inline constexpr double kStripPage1 = 277;
inline constexpr double kStripPage2 = -5;
inline constexpr double kStripPage3 = -290;
inline constexpr double kStripParked = -650;

class Decorating : public PartOf<Recipe1> {
public:
    // Registers the operations the level's art and timeouts call: `de_fun1`, `de_fun2`,
    // `nxtFun1`, and `panFun`, the set-up each frame of the panel runs.
    explicit Decorating(Recipe1& module);
    // Attaches the entry action to label "Level3".
    void attach(Clip& main) override;

private:
    void enter();
    void de_fun1();
    void de_fun2();
    void nxtFun1();
    void clickFun003(const PointerEvent& e);
    void downFun003(const PointerEvent& e);
    void upFun003(const PointerEvent& e);

    void showCategory(int category);
    void putOnCake();
    void parkClips();
    void removeHandlers();

    ScreenTimeouts m_later;
    DecorPanel m_panel;
    DecorPlaces m_places;
    DropRows m_drop;
};

} // namespace dulcora
