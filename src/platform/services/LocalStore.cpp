/*
 * Reads a stored value under loose rules and converts it to and from JSON. Each reader tries the
 * number, then the boolean, and treats what remains as text, so the final std::get cannot throw.
 */
#include "platform/services/LocalStore.hpp"

#include <cmath>
#include <limits>

namespace dulcora {

double StoreValue::number() const {
    if (const auto* d = std::get_if<double>(&m_value)) return *d;
    if (const auto* b = std::get_if<bool>(&m_value)) return *b ? 1.0 : 0.0;
    return 0.0;
}

bool StoreValue::truthy() const {
    // NaN compares unequal to 0, so it needs its own test to count as false.
    if (const auto* d = std::get_if<double>(&m_value)) return *d != 0.0 && !std::isnan(*d);
    if (const auto* b = std::get_if<bool>(&m_value)) return *b;
    return !std::get<std::string>(m_value).empty();
}

nlohmann::json StoreValue::toJson() const {
    if (const auto* d = std::get_if<double>(&m_value)) {
        // Whole numbers go out as integers so the file reads "jucat1": 1, not 1.0.
        constexpr double exact = 9007199254740992.0; // 2^53
        // 3.0 goes out as 3, while 0.5 stays a double. The bound also keeps infinity, which equals
        // its own truncation, away from the integer cast.
        if (std::trunc(*d) == *d && std::fabs(*d) <= exact) return static_cast<std::int64_t>(*d);
        return *d;
    }
    if (const auto* b = std::get_if<bool>(&m_value)) return *b;
    return std::get<std::string>(m_value);
}

std::optional<StoreValue> StoreValue::fromJson(const nlohmann::json& json) {
    if (json.is_boolean()) return StoreValue(json.get<bool>());
    if (json.is_number()) {
        const double d = json.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return StoreValue(d);
    }
    if (json.is_string()) return StoreValue(json.get<std::string>());
    return std::nullopt;
}

} // namespace dulcora
