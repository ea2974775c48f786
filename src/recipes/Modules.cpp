#include "recipes/Modules.hpp"

#include "recipes/recipe1/Recipe1.hpp"
#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

void registerRecipeModules(ModuleRegistry& registry) {
    registry.add("recipe1", [] { return std::make_shared<Recipe1>(); });
    registry.add("recipe3", [] { return std::make_shared<Recipe3>(); });
}

} // namespace dulcora
