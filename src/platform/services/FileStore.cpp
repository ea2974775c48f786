/*
 * Keeps key-value settings in memory, backed by one JSON file. The constructor loads the file
 * once; get and set then work on memory alone, and changes reach the disk only through flush.
 * Entries that StoreValue cannot represent are held apart in m_foreign and written back by flush,
 * so they are not lost.
 */
#include "platform/services/FileStore.hpp"

#include "platform/services/AtomicFile.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace dulcora {

namespace {

// The store holds a few flags; anything far bigger is not ours and is not read into memory.
constexpr std::uintmax_t maxStoreBytes = 1 << 20;

// The stored object, or null when the file is missing, unreadable, oversized or not an object.
nlohmann::json readStoreFile(const std::filesystem::path& path, std::string* error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        // A missing file is the normal first run and leaves no error text; other failures do.
        if (error && ec != std::errc::no_such_file_or_directory)
            *error = path.string() + ": " + ec.message();
        return nullptr;
    }
    if (size > maxStoreBytes) {
        if (error)
            *error = path.string() + ": too large to be a store";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        if (error)
            *error = path.string() + ": cannot be read";
        return nullptr;
    }
    // With exceptions off, bad JSON yields a discarded value, which fails the object check below.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        if (error)
            *error = path.string() + ": not a JSON object";
        return nullptr;
    }
    return json;
}

} // namespace

FileStore::FileStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_path(m_folder / fileName)
{
    load();
}

// An unset, empty or relative XDG_DATA_HOME falls through to HOME, held to the same test; nothing
// when neither fits.
std::optional<std::filesystem::path> FileStore::defaultFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "dulcora";
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / "dulcora";
    return std::nullopt;
}

void FileStore::load()
{
    const nlohmann::json json = readStoreFile(m_path, &m_error);
    if (!json.is_object())
        return;
    for (const auto& [key, value] : json.items()) {
        if (auto stored = StoreValue::fromJson(value))
            m_values.insert_or_assign(key, std::move(*stored));
        else
            m_foreign[key] = value;
    }
}

std::optional<StoreValue> FileStore::get(const std::string& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool FileStore::set(const std::string& key, StoreValue value)
{
    // JSON has no form for NaN or infinity, so such a number is refused and the old value stays.
    if (value.isNumber() && !std::isfinite(value.number()))
        return false;
    // A key lives in one of the two maps, so the new value replaces a foreign entry.
    m_foreign.erase(key);
    m_values.insert_or_assign(key, std::move(value));
    return true;
}

bool FileStore::flush()
{
    nlohmann::json json = m_foreign;
    for (const auto& [key, value] : m_values)
        json[key] = value.toJson();
    const std::string text = json.dump(2) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        m_error = m_folder.string() + ": " + ec.message();
        return false;
    }
    m_error.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Mode 0600 lets only the owner read and write the file; a failed write leaves its reason in
    // m_error.
    return writeFileAtomically(m_path, {bytes, text.size()}, 0600, &m_error);
}

// Reads the file afresh, so changes not yet flushed do not show.
nlohmann::json FileStore::onDisk() const
{
    return readStoreFile(m_path, nullptr);
}

} // namespace dulcora
