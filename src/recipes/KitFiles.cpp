/*
 * Parses the kit text compiled in for a module and keeps the result under the module id.
 * shippedKitTable returns null on failure, while requireKitTable builds on it and aborts instead.
 */
#include "recipes/KitFiles.hpp"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace dulcora {

const kit::KitTable* shippedKitTable(std::string_view id) {
    // Map nodes never move, so the tables can be kept by reference for the program's life.
    static std::map<std::string, std::optional<kit::KitTable>, std::less<>> tables;
    // Failures are kept too, as an empty optional, so a bad id is neither parsed nor reported a
    // second time.
    if (auto it = tables.find(id); it != tables.end()) return it->second ? &*it->second : nullptr;
    std::optional<kit::KitTable> table;
    if (auto file = shippedKitFile(id)) {
        auto parsed = kit::parseKitTable(std::string(file->fileName), file->text);
        if (parsed && parsed.value().moduleId != id)
            parsed = Expected<kit::KitTable>::failure(std::string(file->fileName) + ": module: names \"" +
                                                      parsed.value().moduleId + "\", not \"" + std::string(id) + "\"");
        if (parsed) table = std::move(parsed.value());
        else std::fprintf(stderr, "dulcora: %s\n", parsed.error().c_str());
    } else {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "dulcora: no kit table recipes/%.*s/%.*s.kit.json in this program\n",
                     static_cast<int>(id.size()), id.data(), static_cast<int>(id.size()), id.data());
    }
    auto& slot = tables[std::string(id)];
    slot = std::move(table);
    return slot ? &*slot : nullptr;
}

const kit::KitTable& requireKitTable(std::string_view id) {
    const kit::KitTable* t = shippedKitTable(id);
    if (!t) std::abort();
    return *t;
}

} // namespace dulcora
