#include "recipes/Modules.hpp"

#include "recipes/KitFiles.hpp"
#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

void registerRecipeModules(ModuleRegistry& registry) {
    // A module whose kit table does not read is left out (its fault is on stderr).
    if (shippedKitTable("recipe1")) registry.add("recipe1", [] { return std::make_shared<Recipe1>(); });
}

} // namespace dulcora
