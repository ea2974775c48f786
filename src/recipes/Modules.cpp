#include "recipes/Modules.hpp"

#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

void registerRecipeModules(ModuleRegistry& registry) {
    registry.add("recipe1", [] { return std::make_shared<Recipe1>(); });
}

} // namespace dulcora
