#pragma once
// The local store for tests and headless runs: values in memory, a "disk" that is a snapshot
// taken at each successful flush, and a switch that makes flushes fail like a full disk.
#include "platform/services/LocalStore.hpp"

#include <map>

namespace dulcora {

class MemoryStore final : public LocalStore {
public:
    MemoryStore() = default;
    // Starts as if `disk` (a JSON object) had been read from the device.
    explicit MemoryStore(const nlohmann::json& disk);

    [[nodiscard]] std::optional<StoreValue> get(const std::string& key) const override;
    bool set(const std::string& key, StoreValue value) override;
    [[nodiscard]] bool flush() override;
    [[nodiscard]] nlohmann::json onDisk() const override { return m_disk; }

    // Later flushes fail (and leave the snapshot alone) while `fail` is true.
    void failFlushes(bool fail) { m_failFlushes = fail; }
    // Flushes asked for so far, failed ones included.
    [[nodiscard]] int flushCount() const { return m_flushes; }

private:
    std::map<std::string, StoreValue> m_values;
    nlohmann::json m_disk; // null until the first successful flush
    bool m_failFlushes = false;
    int m_flushes = 0;
};

} // namespace dulcora
