#pragma once
// The game's persistent key-value store "dulcora": a handful of flags ("jucat1" ... "jucat5",
// "agree_privacy"). Writes change memory only; `flush` puts the whole store on disk. The game
// reaches it only through this interface; FileStore is the real one, MemoryStore the double.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>

namespace dulcora {

// One stored value: a number, a text or a boolean, as JSON can hold them.
class StoreValue {
public:
    StoreValue(bool value) : m_value(value) {}
    StoreValue(int value) : m_value(static_cast<double>(value)) {}
    StoreValue(double value) : m_value(value) {}
    StoreValue(const char* value) : m_value(std::string(value)) {}
    StoreValue(std::string value) : m_value(std::move(value)) {}

    [[nodiscard]] bool isNumber() const { return std::holds_alternative<double>(m_value); }
    // The value as a number: booleans read as 0 or 1, texts as 0.
    [[nodiscard]] double number() const;
    [[nodiscard]] const std::string* text() const { return std::get_if<std::string>(&m_value); }
    // False for 0, false and the empty text: such a key counts as absent.
    [[nodiscard]] bool truthy() const;
    [[nodiscard]] nlohmann::json toJson() const;
    // Nothing for JSON that is not a finite number, a string or a boolean.
    [[nodiscard]] static std::optional<StoreValue> fromJson(const nlohmann::json& json);

    bool operator==(const StoreValue&) const = default;

private:
    std::variant<bool, double, std::string> m_value;
};

class LocalStore {
public:
    virtual ~LocalStore() = default;

    // The value held in memory, or nothing when the key was never written.
    [[nodiscard]] virtual std::optional<StoreValue> get(const std::string& key) const = 0;
    // Sets `key` in memory (nothing reaches the disk before `flush`). A number that is not
    // finite is refused (false): JSON cannot hold it.
    virtual bool set(const std::string& key, StoreValue value) = 0;
    // Writes the whole store to disk; true only once it is safely there.
    [[nodiscard]] virtual bool flush() = 0;
    // What the disk holds right now, read afresh: the stored JSON object, or null when there
    // is no readable store (for tests and the automation driver).
    [[nodiscard]] virtual nlohmann::json onDisk() const = 0;

    // True when the key holds a value that is not false, 0 or empty; "absent" otherwise.
    [[nodiscard]] bool has(const std::string& key) const {
        const auto value = get(key);
        return value && value->truthy();
    }
};

} // namespace dulcora
