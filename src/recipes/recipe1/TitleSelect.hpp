#pragma once
// The first two screens of recipe 1. The title ("startpage") takes the host interface, resets
// the module's state, sets up the sound bank and lets its clips fly in to the timing of the
// invisible sequencer `str_Mc1`; the play button leads to the level select ("Levelselect"),
// the hub of the three levels. The hub shows each level button as its flag says (picture or
// locked picture, colour or the grey filter, completion mark), asks for an advert break on
// its second and third entry, and lets the unlocked buttons take presses only once its own
// sequencer `str_Mc` has brought them in.
//
// This part also owns what the main clip's own art asks of every screen: `raiseShared`,
// run by each frame's art before the screen's entry action, keeps the clips all screens
// share (menu button, sound toggles, tool cursor, cover) above the screen's own art.
// Kept here: the level select's looks and timing are this recipe's own (a grey filter and a
// sequencer; recipe 3's hub shows icon frames through its cover, recipe 2 has no hub), and so
// is `raiseShared`, which no other recipe's art asks for.
#include <array>
#include <string>

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

class Recipe1;

// The clips every screen of recipe 1 shares, bottom to top as they are raised.
inline constexpr std::array<const char*, 5> kRecipe1SharedClips = {"newmenu", "snd_mc", "snd_mc1", "dragMc", "w_Mc"};

// The level number (1..3) of a level button's instance name "lev1".."lev3", or 0.
[[nodiscard]] int levelButtonNumber(const std::string& name);

class TitleSelect : public PartOf<Recipe1> {
public:
    // Registers the operations the title and level-select art call: `stFun`, `stFun1`,
    // `stFun2`, the sequencers' steps `introFun1`..`introFun5` and `levFun1`..`levFun4`, and
    // `raiseShared`.
    explicit TitleSelect(Recipe1& module);
    // Attaches the entry actions of "startpage" and "Levelselect".
    void attach(Clip& main) override;

private:
    void enterTitle();
    void enterSelect();
    void stFun();
    void stFun1();
    void stFun2();
    void clickFun();
    void selectclick(const PointerEvent& e);
    void introFun1();
    void introFun2();
    void introFun3();
    void introFun4();
    void introFun5();
    void levelIn(int level);
    void menuIn();
    void raiseShared();
    void parkTitleClips();
    void prepareLevelButtons();
    [[nodiscard]] bool unlocked(int level) const;
};

} // namespace dulcora
