#pragma once
// The recipe modules linked into this program.
#include "shell/RecipeModule.hpp"

namespace dulcora {

// Adds every linked recipe module to `registry`.
void registerRecipeModules(ModuleRegistry& registry);

} // namespace dulcora
