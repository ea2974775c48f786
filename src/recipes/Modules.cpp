#include "recipes/Modules.hpp"

#include "recipes/recipe1/Recipe1.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

void registerRecipeModules(ModuleRegistry& registry) {
    registry.add("recipe1", [] { return std::make_shared<Recipe1>(); });
    registry.add("recipe2", [] { return std::make_shared<Recipe2>(); });
}

} // namespace dulcora
