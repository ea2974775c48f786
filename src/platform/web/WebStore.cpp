#include "platform/web/WebStore.hpp"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

namespace dulcora {

namespace {

constexpr std::size_t kMaxStoreBytes = 64 * 1024;

// The JavaScript in EM_JS and EM_ASM blocks is not C++: the formatter must leave it as written.
// clang-format off
// The stored text, or null when there is none or the storage is out of reach (private mode,
// storage switched off).
EM_JS(char*, dulcora_storage_read, (const char* key), {
    try {
        const s = window.localStorage.getItem(UTF8ToString(key));
        if (s === null) return 0;
        const n = lengthBytesUTF8(s) + 1;
        const p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

// True only when the storage took the text and gives the same text back.
EM_JS(int, dulcora_storage_write, (const char* key, const char* text), {
    try {
        const k = UTF8ToString(key), t = UTF8ToString(text);
        window.localStorage.setItem(k, t);
        return window.localStorage.getItem(k) === t ? 1 : 0;
    } catch (e) {
        return 0; // over the quota, or no storage at all
    }
});

nlohmann::json readStore(const std::string& key) {
    char* raw = dulcora_storage_read(key.c_str());
    if (!raw) return nullptr;
    std::string text(raw);
    std::free(raw);
    if (text.size() > kMaxStoreBytes) return nullptr;
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    return json.is_object() ? json : nlohmann::json(nullptr);
}

} // namespace

WebStore::WebStore(std::string storageKey) : m_key(std::move(storageKey)) {
    const nlohmann::json json = readStore(m_key);
    if (!json.is_object()) return;
    for (const auto& [key, value] : json.items()) {
        if (auto stored = StoreValue::fromJson(value)) m_values.insert_or_assign(key, std::move(*stored));
        else m_foreign[key] = value;
    }
}

std::optional<StoreValue> WebStore::get(const std::string& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool WebStore::set(const std::string& key, StoreValue value) {
    if (value.isNumber() && !std::isfinite(value.number())) return false;
    m_foreign.erase(key);
    m_values.insert_or_assign(key, std::move(value));
    return true;
}

bool WebStore::flush() {
    nlohmann::json json = m_foreign;
    for (const auto& [key, value] : m_values) json[key] = value.toJson();
    const std::string text = json.dump();
    if (text.size() > kMaxStoreBytes) return false;
    return dulcora_storage_write(m_key.c_str(), text.c_str()) != 0;
}

nlohmann::json WebStore::onDisk() const { return readStore(m_key); }

} // namespace dulcora
// clang-format on
