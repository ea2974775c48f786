#pragma once
// The local store on disk: one JSON object in `dulcora.json` inside the data folder
// ($XDG_DATA_HOME/dulcora, else ~/.local/share/dulcora). A store that is missing, unreadable or
// corrupt reads as all keys absent and is never a crash. A file that is there but could not be
// used is never written over: one that cannot be opened is left alone (flushes fail while it is
// there), and one that is corrupt or far too big is moved aside ("dulcora.json.kept",
// "dulcora.json.kept-2", ...) before the first flush writes a fresh store, so a parent can
// still get the flags back. A store that is valid but too big, or holds entries nested too
// deep or too large to keep, is read in one streaming pass that keeps its flags (and what
// else is small), then moved aside the same way: the child plays on where they were.
#include "platform/services/LocalStore.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace dulcora {

class FileStore final : public LocalStore {
public:
    using Log = std::function<void(const std::string&)>;

    // Opens the store in `folder` (created on the first flush if missing) and reads it. Stale
    // temporary files of earlier, interrupted flushes are removed first. `log` hears what went
    // wrong with the file on disk and what was done about it.
    explicit FileStore(std::filesystem::path folder, Log log = {});

    // $XDG_DATA_HOME/dulcora when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/
    // dulcora; nothing when neither can be found.
    [[nodiscard]] static std::optional<std::filesystem::path> defaultFolder();
    static constexpr const char* fileName = "dulcora.json";
    // Temporary files older than this are left over from a flush that was killed.
    static constexpr int staleTemporarySeconds = 60;

    [[nodiscard]] std::optional<StoreValue> get(const std::string& key) const override;
    bool set(const std::string& key, StoreValue value) override;
    // Atomic: temporary file, fsync, rename, fsync of the folder. On failure the file on
    // disk is the one before the flush, and the reason is kept in lastError().
    [[nodiscard]] bool flush() override;
    [[nodiscard]] nlohmann::json onDisk() const override;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // Why the last read or flush went wrong; empty after a clean one.
    [[nodiscard]] const std::string& lastError() const { return m_error; }
    // Where an unusable store was moved by a flush; empty when none was.
    [[nodiscard]] const std::filesystem::path& keptAside() const { return m_keptAside; }

private:
    // What the start found on disk.
    enum class Found {
        Nothing,    // no file: a first launch
        Good,       // read
        Unusable,   // read, but corrupt or too big: moved aside before the first write
        Unreadable, // there, but could not be opened or read: never written over
    };

    void load();
    void removeStaleTemporaries();
    [[nodiscard]] bool moveAside();
    void note(const std::string& what) const;

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    Log m_log;
    Found m_found = Found::Nothing;
    std::map<std::string, StoreValue> m_values;
    // Entries of other JSON types are kept as found and written back, never dropped.
    nlohmann::json m_foreign = nlohmann::json::object();
    std::string m_error;
    std::filesystem::path m_keptAside;
};

} // namespace dulcora
