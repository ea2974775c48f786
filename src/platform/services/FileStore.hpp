#pragma once
// The local store on disk: one JSON object in `dulcora.json` inside the data folder
// ($XDG_DATA_HOME/dulcora, else ~/.local/share/dulcora). A store that is missing, unreadable or
// corrupt reads as all keys absent and is left on disk as it is: only a successful flush
// replaces it, so a bad start never destroys what a good flush wrote.
#include "platform/services/LocalStore.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace dulcora {

class FileStore final : public LocalStore {
public:
    // Opens the store in `folder` (created on the first flush if missing) and reads it.
    explicit FileStore(std::filesystem::path folder);

    // $XDG_DATA_HOME/dulcora when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/
    // dulcora; nothing when neither can be found.
    [[nodiscard]] static std::optional<std::filesystem::path> defaultFolder();
    static constexpr const char* fileName = "dulcora.json";

    [[nodiscard]] std::optional<StoreValue> get(const std::string& key) const override;
    bool set(const std::string& key, StoreValue value) override;
    // Atomic: temporary file, fsync, rename, fsync of the folder. On failure the file on
    // disk is the one before the flush, and the reason is kept in lastError().
    [[nodiscard]] bool flush() override;
    [[nodiscard]] nlohmann::json onDisk() const override;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // Why the last read or flush went wrong; empty after a clean one.
    [[nodiscard]] const std::string& lastError() const { return m_error; }

private:
    void load();

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    std::map<std::string, StoreValue> m_values;
    // Entries of other JSON types are kept as found and written back, never dropped.
    nlohmann::json m_foreign = nlohmann::json::object();
    std::string m_error;
};

} // namespace dulcora
