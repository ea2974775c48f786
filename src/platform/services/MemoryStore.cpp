/*
 * Keeps live values apart from a JSON snapshot that plays the disk. set touches only the values,
 * and a successful flush merges them into the snapshot.
 */
#include "platform/services/MemoryStore.hpp"

#include <cmath>

namespace dulcora {

MemoryStore::MemoryStore(const nlohmann::json& disk) {
    if (!disk.is_object()) return;
    // Kept whole, so entries that fromJson refuses still survive later flushes.
    m_disk = disk;
    for (const auto& [key, value] : disk.items())
        if (auto stored = StoreValue::fromJson(value)) m_values.insert_or_assign(key, std::move(*stored));
}

std::optional<StoreValue> MemoryStore::get(const std::string& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::set(const std::string& key, StoreValue value) {
    if (value.isNumber() && !std::isfinite(value.number())) return false;
    m_values.insert_or_assign(key, std::move(value));
    return true;
}

bool MemoryStore::flush() {
    // Counted before the failure switch is tested, so failed flushes are included.
    ++m_flushes;
    if (m_failFlushes) return false;
    // Built on a copy of the old snapshot, so keys without a live value stay.
    nlohmann::json json = m_disk.is_object() ? m_disk : nlohmann::json::object();
    for (const auto& [key, value] : m_values) json[key] = value.toJson();
    m_disk = std::move(json);
    return true;
}

} // namespace dulcora
