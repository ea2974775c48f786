// The clips each screen of recipe 1 finds by name, so that art missing one fails to load
// instead of leaving a screen that cannot be finished. Drafted from the screens' code and
// the shipped art by tools/needed_clips.py; keep it in step with the screens.
#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

void needRecipe1Clips(ModuleBase& m) {
    m.needClips("startpage", {"cakeMc1", "mod2", "playBtn", "sst_Mc", "str_Mc1", "title"});
    m.needClips("Levelselect", {"str_Mc"});
    m.needClips("Level1", {"mod1", "nextBtn", "sst_Mc", "trayMc", "trayMc.str_Mc", "wordsMc"});
    m.needClips("Level2", {"bubMc1", "cream", "cream1", "itemsMc", "itemsMc.a1", "itemsMc.bb3", "lineMc.rubHint",
                           "mod2", "nextBtn", "panMc3", "plateMc", "sst_Mc"});
    m.needClips("Level3", {"cakeMc", "nextBtn", "panMc", "panMc.clrBtn", "star1"});
    m.needClips("final", {"bubMc1", "cakeMc", "savedMc", "sst_Mc"});
}

} // namespace dulcora
