// The clips each screen of recipe 3 finds by name, so that art missing one fails to load
// instead of leaving a screen that cannot be finished. Drafted from the screens' code and
// the shipped art by tools/needed_clips.py; keep it in step with the screens.
#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

void needRecipe3Clips(ModuleBase& m) {
    m.needClips("", {"dragMc.knife1", "screenClip"});
    m.needClips("startPage",
                {"bgMc.mainCake", "bgMc.mainCake.hitMc", "bgMc.modelMc", "bgMc.tableclip", "playBut", "titleMc"});
    m.needClips("level1",
                {"arrowMc1", "backgroundMc", "bgArrow", "dreamClip1", "menuBut", "modelMc3", "pannelClip1",
                 "pannelClip1.nextBut2", "purchaseBg", "tralleyMc", "tralleyMc.starEff", "veilMc", "wrongMc"});
    m.needClips("level2", {"arrowMc1", "arrowMc1.hitMc1", "dreamMc1", "itemMc1", "itemMc3", "itemMc4", "mainItem1",
                           "mainItem1.blender.mc.onMc1", "menuBut", "mixsudCtrl", "modelClip1"});
    m.needClips("level3", {"arrowMc1", "dreamMc1", "foodMc1", "foodMc2", "foodMc4", "menuBut", "modelClip1"});
    m.needClips("level4", {"arrowMc1", "arrowMc1.hitMc1", "dreamMc1", "itemMc1", "itemMc3", "mainItem3",
                           "mainItem3.blender.mc.onMc1", "menuBut", "mixsudCtrl", "modelClip1"});
    m.needClips("level5", {"arrowMc1", "dreamMc1", "menuBut", "modelClip1", "spoonMc"});
    m.needClips("level6", {"arrowMc1", "dreamMc1", "menuBut", "modelClip1"});
    m.needClips("level7", {"arrowMc1", "dreamMc1", "menuBut", "modelClip1"});
    m.needClips("level8", {"arrowMc1", "arrowMc1.hitMc1", "bakeMc", "clockmc", "ctrlMc7", "dreamMc1", "menuBut",
                           "modelClip1", "ovenMc", "ovenMc.onBut", "ovenMc.panbake", "ovenMc.panbake.mc", "skipBut"});
    m.needClips("level9",
                {"arrowMc1", "arrowMc1.hitMc1", "cakeFlour", "dreamMc1", "instMc", "menuBut", "modelClip1", "tableMc"});
    m.needClips("level10", {"arrowMc1", "arrowMc1.hitMc1", "backgroundMc", "dreamMc1", "knifeMc1", "lineMc",
                            "lineMc.arrowhit1", "lineMc.arrowhit4", "mainCake2", "menuBut", "modelClip1", "pannelClip1",
                            "pannelClip1.nextBut2", "plateMc1", "veilMc"});
    m.needClips("decoPage", {"bgMc.mainCake", "bgMc.mainCake.hitMc", "bgMc.modelMc", "bgMc.tableclip", "finishBut",
                             "menuBut1", "panneldecoMc"});
    m.needClips("finalPage", {"bgMc.mainCake", "bgMc.mainCake.hitMc", "bgMc.modelMc", "bgMc.tableclip"});
}

} // namespace dulcora
