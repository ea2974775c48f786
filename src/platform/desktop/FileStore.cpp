/*
 * Keeps the store in memory and writes it out as one JSON object on flush. The constructor reads
 * the file once and records in m_found what it met, and that finding decides what flush may do:
 * write, move the old file aside first, or refuse. get and set touch memory only, so changes are
 * lost unless flush succeeds. Entries that are not store values sit in m_foreign and are merged
 * back into each write.
 */
#include "platform/desktop/FileStore.hpp"

#include "platform/desktop/AtomicFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace dulcora {

namespace {

namespace fs = std::filesystem;

// The store holds a few flags; anything far bigger is not ours and is not read into memory.
constexpr std::uintmax_t maxStoreBytes = 1 << 20;
constexpr const char* temporaryPrefix = ".dulcora.json.tmp-";

// Unusable means the content was judged and found bad, so the file may be moved; Unreadable means
// it could not be judged, so it must stay where it is.
struct ReadOutcome {
    enum class Kind { Missing, Good, Unusable, Unreadable } kind = Kind::Missing;
    nlohmann::json json; // the object when Good
    std::string error;   // why, when not Good or Missing
};

ReadOutcome readStoreFile(const fs::path& path) {
    using Kind = ReadOutcome::Kind;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file is the normal first launch. Other errors, such as a folder that may not be
    // searched, must not pass for one, or a later flush would replace a store that is really
    // there.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return {Kind::Unreadable, nullptr, path.string() + ": " + ec.message()};
    if (!fs::exists(status)) return {};
    if (!fs::is_regular_file(status)) return {Kind::Unreadable, nullptr, path.string() + ": not a regular file"};
    const auto size = fs::file_size(path, ec);
    if (ec) return {Kind::Unreadable, nullptr, path.string() + ": " + ec.message()};
    if (size > maxStoreBytes)
        return {Kind::Unusable, nullptr,
                path.string() + ": too large to be a store (" + std::to_string(size) + " bytes)"};
    // O_NONBLOCK keeps the open from hanging if a pipe has taken the file's place since the check
    // above; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {Kind::Unreadable, nullptr, path.string() + ": cannot be opened: " + std::strerror(errno)};
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may change errno.
            const int error = errno;
            ::close(fd);
            return {Kind::Unreadable, nullptr, path.string() + ": cannot be read: " + std::strerror(error)};
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The file can grow after its size was taken, so the limit is checked again on what was
        // really read.
        if (text.size() > maxStoreBytes) {
            ::close(fd);
            return {Kind::Unusable, nullptr, path.string() + ": too large to be a store"};
        }
    }
    ::close(fd);
    // An empty file holds nothing worth keeping: it reads as a first launch.
    if (text.empty()) return {};
    // With exceptions off, broken text yields a discarded value, which is not an object. The next
    // test therefore catches both bad syntax and valid JSON of another shape, such as [1].
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return {Kind::Unusable, nullptr, path.string() + ": not a JSON object"};
    return {Kind::Good, std::move(json), {}};
}

// Renames without ever replacing what is at `to`; false when `to` exists or the rename fails.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without no-replace renames; nothing else writes these names.
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link at `to` counts as taken.
    if (fs::exists(fs::symlink_status(to, ec))) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

FileStore::FileStore(fs::path folder, Log log)
    : m_folder(std::move(folder)), m_path(m_folder / fileName), m_log(std::move(log)) {
    // Both steps may call note(), so they run in the body, once m_log is set. m_path can be built
    // from m_folder because m_folder is declared before it.
    removeStaleTemporaries();
    load();
}

std::optional<fs::path> FileStore::defaultFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "dulcora";
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "dulcora";
    return std::nullopt;
}

void FileStore::note(const std::string& what) const {
    if (m_log) m_log(what);
}

// A flush killed between creating its temporary file and renaming it leaves the file behind.
// Only old ones go: a young one may belong to another copy of the game flushing right now.
void FileStore::removeStaleTemporaries() {
    std::error_code ec;
    fs::directory_iterator it(m_folder, ec);
    if (ec) return;
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::seconds(staleTemporarySeconds);
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches only at the start of the name, so a file with the prefix
        // further in is left alone.
        if (name.rfind(temporaryPrefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        const auto written = entry.last_write_time(ec);
        if (ec || written > cutoff) continue;
        if (fs::remove(entry.path(), ec))
            note("removed " + entry.path().string() + ", left over from an interrupted write");
    }
}

void FileStore::load() {
    ReadOutcome read = readStoreFile(m_path);
    m_error = read.error;
    switch (read.kind) {
    case ReadOutcome::Kind::Missing: m_found = Found::Nothing; return;
    case ReadOutcome::Kind::Unusable:
        m_found = Found::Unusable;
        note(m_error + "; starting afresh, the file will be kept aside");
        return;
    case ReadOutcome::Kind::Unreadable:
        m_found = Found::Unreadable;
        note(m_error + "; starting afresh, the file will not be written over");
        return;
    case ReadOutcome::Kind::Good: break;
    }
    m_found = Found::Good;
    for (const auto& [key, value] : read.json.items()) {
        // Each key goes into just one of the two maps. A foreign key reads as absent in get but
        // survives the next flush.
        if (auto stored = StoreValue::fromJson(value)) m_values.insert_or_assign(key, std::move(*stored));
        else m_foreign[key] = value;
    }
}

std::optional<StoreValue> FileStore::get(const std::string& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool FileStore::set(const std::string& key, StoreValue value) {
    // JSON has no form for NaN or infinity, so they are refused and the old value stays.
    if (value.isNumber() && !std::isfinite(value.number())) return false;
    // The new value takes over from a foreign entry of the same name, which keeps a key from being
    // in both maps.
    m_foreign.erase(key);
    m_values.insert_or_assign(key, std::move(value));
    return true;
}

bool FileStore::moveAside() {
    const std::string base = m_path.string() + ".kept";
    // An earlier kept file is not replaced: if "dulcora.json.kept" is there and the rename reports
    // EEXIST, "dulcora.json.kept-2" is next, up to "-99".
    for (int n = 1; n <= 99; ++n) {
        const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (renameNoReplace(m_path, target)) {
            m_keptAside = target;
            note("kept the unusable store aside as " + target.string());
            return true;
        }
        if (errno == ENOENT) {
            // Gone since the start (a parent deleted it): nothing is left to keep.
            std::error_code ec;
            if (!fs::exists(fs::symlink_status(m_path, ec))) return true;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) break;
    }
    m_error = m_path.string() + ": cannot be kept aside (" + std::strerror(errno) + "), so it is not written over";
    return false;
}

bool FileStore::flush() {
    // The finding made at start is used here; the file is not tried again.
    if (m_found == Found::Unreadable) {
        m_error = m_path.string() + ": could not be read at start, so it is not written over";
        return false;
    }
    // Starts from a copy of the foreign entries and lays the stored values over them.
    nlohmann::json json = m_foreign;
    for (const auto& [key, value] : m_values) json[key] = value.toJson();
    const std::string text = json.dump(2) + "\n";

    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec) {
        m_error = m_folder.string() + ": " + ec.message();
        return false;
    }
    if (m_found == Found::Unusable) {
        // On failure m_found stays Unusable, so the next flush tries the move again before it
        // writes anything.
        if (!moveAside()) return false;
        // Recorded before the write, so that if the write fails the next flush does not try to
        // move a file that is already gone.
        m_found = Found::Nothing;
    }
    m_error.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!writeFileAtomically(m_path, {bytes, text.size()}, 0600, &m_error)) return false;
    m_found = Found::Good;
    return true;
}

nlohmann::json FileStore::onDisk() const {
    ReadOutcome read = readStoreFile(m_path);
    // Reads the file afresh and leaves the state alone, so values set but not yet flushed are not
    // in it. Anything but a good store gives null.
    return read.kind == ReadOutcome::Kind::Good ? std::move(read.json) : nlohmann::json(nullptr);
}

} // namespace dulcora
