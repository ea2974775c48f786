// The settings reader on arbitrary text: an error naming the place, or settings that hold
// what the checks promise, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "platform/services/Settings.hpp"

using namespace dulcora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsResult r = parseSettings(text, "fuzz.json");
    if (const auto* s = std::get_if<Settings>(&r)) {
        // A promotion server is a base address ending in '/', and the ping is built from it.
        if (!s->promoServer.empty() && s->promoServer.back() != '/') std::abort();
        if (!s->promoServer.empty() && s->link.rfind(s->promoServer, 0) != 0) std::abort();
        // No server, no ping.
        if (s->promoServer.empty() && !s->link.empty()) std::abort();
    } else if (std::get<SettingsError>(r).message.rfind("fuzz.json", 0) != 0) {
        std::abort(); // every error names the file
    }
    return 0;
}
