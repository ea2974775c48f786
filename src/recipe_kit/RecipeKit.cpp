/*
 * Wires a module's sound bank, tool cursor and finish screen together from one table.
 */
#include "recipe_kit/RecipeKit.hpp"

namespace dulcora {

// Members are built in the order the header declares them; the cursor needs the bank and the
// finish screen needs both, so keep that order.
RecipeKit::RecipeKit(ModuleBase& module, const kit::KitTable& table)
    : m_table(table), m_bank(std::make_shared<SoundBank>(module, table.sound)),
      m_cursor(std::make_shared<ToolCursor>(module, *m_bank, table.cursor)),
      m_finish(std::make_shared<FinishScreen>(module, *m_bank, *m_cursor, table.finish)) {}

void RecipeKit::fields(nlohmann::json& out) const {
    auto over = m_cursor->overMc();
    out["overMc"] = over ? nlohmann::json(over->name()) : nlohmann::json(nullptr);
}

} // namespace dulcora
