#pragma once
// The local store in the browser's own storage (localStorage): the whole store is one JSON
// object under one storage key, written in one setItem, so a write is either all there or
// not at all. What the storage holds that is missing, unreadable or not an object reads as
// "all keys absent"; keys this game does not know are kept as they were.
#include "platform/services/LocalStore.hpp"

#include <map>
#include <string>

namespace dulcora {

class WebStore final : public LocalStore {
public:
    explicit WebStore(std::string storageKey = "dulcora");

    [[nodiscard]] std::optional<StoreValue> get(const std::string& key) const override;
    bool set(const std::string& key, StoreValue value) override;
    [[nodiscard]] bool flush() override;
    [[nodiscard]] nlohmann::json onDisk() const override;

private:
    std::string m_key;
    std::map<std::string, StoreValue> m_values;
    nlohmann::json m_foreign = nlohmann::json::object();
};

} // namespace dulcora
