#include "recipes/Modules.hpp"

#include "recipes/KitFiles.hpp"
#include "recipes/recipe1/Recipe1.hpp"
#include "recipes/recipe2/Recipe2.hpp"
#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

void registerRecipeModules(ModuleRegistry& registry) {
    // A module whose kit table does not read is left out (its fault is on stderr).
    if (shippedKitTable("recipe1")) registry.add("recipe1", [] { return std::make_shared<Recipe1>(); });
    if (shippedKitTable("recipe2")) registry.add("recipe2", [] { return std::make_shared<Recipe2>(); });
    if (shippedKitTable("recipe3")) registry.add("recipe3", [] { return std::make_shared<Recipe3>(); });
}

} // namespace dulcora
