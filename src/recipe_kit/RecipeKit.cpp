/*
 * Builds a module's sound bank, tool cursor and finish screen from one table, and lists the clips
 * its art must have for them.
 */
#include "recipe_kit/RecipeKit.hpp"

namespace dulcora {

// Members are built in declaration order, which must stay bank, cursor, finish: the cursor's
// initialiser dereferences m_bank, and the finish screen's both earlier pointers.
RecipeKit::RecipeKit(ModuleBase& module, const kit::KitTable& table)
    : m_module(module), m_table(table), m_bank(std::make_shared<SoundBank>(module, table.sound)),
      m_cursor(std::make_shared<ToolCursor>(module, *m_bank, table.cursor)),
      m_finish(std::make_shared<FinishScreen>(module, *m_bank, *m_cursor, table.finish)) {
    // The clips every module's art must have for the kit (docs/recipe-kit.md).
    if (table.sound.toggles == kit::ToggleStyle::MusicAndEffects)
        module.needClips("", {"snd_mc", "snd_mc.snd1_mc", "snd_mc1", "snd_mc1.snd1_mc1"});
    else module.needClips("", {"snd_mc"});
    module.needClips("", {"newmenu", "dragMc", "dragMc.hitMc"});
    const kit::FinishTable& f = table.finish;
    module.needClips(f.label, {f.replayButton, f.saveButton, f.printButton, f.pictureClip});
}

void RecipeKit::fields(nlohmann::json& out) const {
    // Without a clip the key is still written, as null.
    auto over = m_cursor->overMc();
    out["overMc"] = over ? nlohmann::json(over->name()) : nlohmann::json(nullptr);
}

} // namespace dulcora
