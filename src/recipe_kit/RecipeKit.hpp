#pragma once
// What a recipe module takes from the kit, in one object made from the module's kit table
// (its `<id>.kit.json`): its sound bank, its tool cursor with the hover feedback, and the
// building blocks of its finished-cake screen. A module owns one as a member, made in its
// constructor from its shipped table (`requireKitTable("<id>")`, recipes/KitFiles.hpp), so the
// players and operations are registered before its art is loaded; its screen parts reach it
// through the module:
//
//     m.kit().bank().start(m.kit().cursor());   // title entry: sounds, music, toggles
//     m.play("toy3sound");                      // any player, by name
//     m.kit().cursor().pickUp(5);               // a tool in hand
//     m.kit().finish().arrive();                // the finished-cake screen's first steps
#include <memory>

#include "recipe_kit/Controls.hpp"
#include "recipe_kit/FinishScreen.hpp"
#include "recipe_kit/KitTables.hpp"
#include "recipe_kit/SoundBank.hpp"
#include "recipe_kit/ToolCursor.hpp"

namespace dulcora {

class RecipeKit {
public:
    // `table` must outlive the kit (the shipped tables live as long as the program).
    RecipeKit(ModuleBase& module, const kit::KitTable& table);
    RecipeKit(ModuleBase& module, kit::KitTable&& table) = delete;
    RecipeKit(const RecipeKit&) = delete;
    RecipeKit& operator=(const RecipeKit&) = delete;

    [[nodiscard]] SoundBank& bank() { return *m_bank; }
    [[nodiscard]] ToolCursor& cursor() { return *m_cursor; }
    [[nodiscard]] FinishScreen& finish() { return *m_finish; }
    [[nodiscard]] const kit::KitTable& table() const { return m_table; }

    // The menu button and the toggles back in their corner slots.
    void placeCorners() const { dulcora::placeCorners(m_module, m_table.sound.toggles); }

    // The kit's own plain fields by name, for the automation driver.
    void fields(nlohmann::json& out) const;

private:
    ModuleBase& m_module;
    const kit::KitTable& m_table;
    // Shared so that stage and clip handlers can hold them weakly.
    std::shared_ptr<SoundBank> m_bank;
    std::shared_ptr<ToolCursor> m_cursor;
    std::shared_ptr<FinishScreen> m_finish;
};

} // namespace dulcora
