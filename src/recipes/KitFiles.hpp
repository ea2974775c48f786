#pragma once
// The recipe modules' kit tables as shipped: each module's `assets/recipes/<id>/<id>.kit.json`,
// compiled into the program so that a module has its sound players before its art is read.
#include <optional>
#include <string_view>

#include "recipe_kit/KitTables.hpp"

namespace dulcora {

struct ShippedKitFile {
    std::string_view fileName; // as it lies in the data folder: "recipes/<id>/<id>.kit.json"
    std::string_view text;
};

// The shipped kit file of module `id`, or nothing.
[[nodiscard]] std::optional<ShippedKitFile> shippedKitFile(std::string_view id);

// The shipped table of module `id`, read and checked the first time it is asked for. Null,
// with the fault written to stderr once, when there is no such file or it does not read.
[[nodiscard]] const kit::KitTable* shippedKitTable(std::string_view id);

// The same, for a module that cannot be made without its table: a missing or faulty one ends
// the program with the fault. The module list registers only modules whose table reads, so
// the game never gets here with a faulty one.
[[nodiscard]] const kit::KitTable& requireKitTable(std::string_view id);

} // namespace dulcora
