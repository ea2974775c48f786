// The clips each screen of recipe 2 finds by name, so that art missing one fails to load
// instead of leaving a screen that cannot be finished. Drafted from the screens' code and
// the shipped art by tools/needed_clips.py; keep it in step with the screens.
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

void needRecipe2Clips(ModuleBase& m) {
    m.needClips("", {"arrowMc01.nn01", "arrowMc01.nn02", "maskAnim", "screenMc11"});
    m.needClips("startpage", {"model01", "playbut", "tweenmc1"});
    m.needClips("purchasePage", {"clipMc", "ingredientsClip", "ingredientsClip.closeBut", "wrongAnim"});
    m.needClips("page1", {"cut01", "modelmc"});
    m.needClips("page2", {"bowlMc", "bowlMc.hitMc", "modelmc"});
    m.needClips("page3", {"modelmc"});
    m.needClips("page4", {"modelmc", "panMc01"});
    m.needClips("page5", {"knife01", "modelmc", "oven01", "pan01", "plate01"});
    m.needClips("page6", {"modelmc"});
    m.needClips("page7", {"modelmc"});
    m.needClips("page8", {"decoMc", "decoMc.order3", "modelmc", "starmcc"});
    m.needClips("decoPage",
                {"bgMc.mainCake.hitMc", "bgMc.modelMc", "finishBut", "panneldecoMc", "panneldecoMc.arrowClip1",
                 "panneldecoMc.arrowClip2", "panneldecoMc.clearBut", "panneldecoMc.decoslideMc"});
    m.needClips("finalPage", {"bgMc.mainCake.hitMc", "bgMc.modelMc", "dd1", "starmcc"});
}

} // namespace dulcora
