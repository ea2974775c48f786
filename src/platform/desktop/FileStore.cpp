#include "platform/desktop/FileStore.hpp"

#include "platform/desktop/AtomicFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace dulcora {

namespace {

namespace fs = std::filesystem;

// The store holds a few flags; anything bigger than this is not one the game wrote. Such a file
// is still read for the game's flags, as a stream that skips everything else, and then kept
// aside.
constexpr std::uintmax_t maxStoreBytes = 1 << 20;
// A store the game writes is one flat object. Other programs' nested entries are kept while
// they stay this shallow and small (they are parsed and written back whole); deeper or bigger
// ones are skipped without being built, so no nesting can exhaust the stack or the memory.
constexpr int maxKeptDepth = 16;
constexpr std::size_t maxKeptNestedBytes = std::size_t{16} * 1024;
// All that is kept of one file, keys included: what a whole store of the size limit holds.
constexpr std::size_t maxKeptBytes = maxStoreBytes;
constexpr std::size_t maxKeyBytes = 1024;
constexpr const char* temporaryPrefix = ".dulcora.json.tmp-";

// json's destructor may allocate (it takes nesting apart without recursion); running out of
// memory there ends the program whatever is done.
struct ReadOutcome { // NOLINT(bugprone-exception-escape)
    enum class Kind { Missing, Good, Partial, Unusable, Unreadable } kind = Kind::Missing;
    nlohmann::json json;              // what was kept, when Good or Partial
    std::string error;                // why, when not Good or Missing
    std::vector<std::string> dropped; // what a Partial read left out, and why
};

// Reads the file a buffer at a time, so a store of any size costs the same memory.
class ByteStream {
public:
    explicit ByteStream(int fd) : m_fd(fd) {}
    // The next byte without taking it, or -1 at the end (or on an error, see failed()).
    int peek() {
        if (m_pos == m_len && !fill()) return -1;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    int get() {
        const int c = peek();
        if (c >= 0) ++m_pos;
        return c;
    }
    void skipSpace() {
        for (int c = peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = peek()) ++m_pos;
    }
    [[nodiscard]] int failedErrno() const { return m_errno; }
    [[nodiscard]] std::uint64_t taken() const { return m_before + m_pos; }

private:
    bool fill() {
        if (m_errno != 0) return false;
        for (;;) {
            const ssize_t n = ::read(m_fd, m_buffer, sizeof m_buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) m_errno = errno;
            m_before += m_len;
            m_pos = 0;
            m_len = n > 0 ? static_cast<std::size_t>(n) : 0;
            return m_len > 0;
        }
    }

    int m_fd;
    char m_buffer[16384];
    std::size_t m_pos = 0, m_len = 0;
    std::uint64_t m_before = 0;
    int m_errno = 0;
};

// One pass over a JSON object that builds only what it keeps: scalar entries (the game's
// flags) and nested entries within the limits above. Nesting is counted, never recursed into.
class StoreScanner {
public:
    explicit StoreScanner(ByteStream& in) : m_in(in) {}

    // False on a syntax error, or when the top level is not an object.
    bool scan(nlohmann::json& out, std::vector<std::string>& dropped) {
        out = nlohmann::json::object();
        m_in.skipSpace();
        if (m_in.get() != '{') return false;
        m_in.skipSpace();
        if (m_in.peek() == '}') {
            m_in.get();
            return atEnd();
        }
        for (;;) {
            m_in.skipSpace();
            std::string keyText, key;
            bool keyWhole = true;
            if (!quoted(keyText, maxKeyBytes, keyWhole)) return false;
            if (keyWhole) {
                const nlohmann::json k = nlohmann::json::parse(keyText, nullptr, false);
                if (!k.is_string()) return false;
                key = k.get<std::string>();
            }
            m_in.skipSpace();
            if (m_in.get() != ':') return false;
            m_in.skipSpace();
            std::string raw;
            Value v = value(raw);
            if (v == Value::Bad) return false;
            const std::size_t cost = key.size() + raw.size() + 16;
            if (!keyWhole) dropped.push_back("an entry whose name is too long");
            else if (v == Value::TooDeep)
                dropped.push_back("'" + key + "': nested more than " + std::to_string(maxKeptDepth) + " levels deep");
            else if (v == Value::TooBig || m_kept + cost > maxKeptBytes)
                dropped.push_back("'" + key + "': too large to keep");
            else {
                nlohmann::json parsed = nlohmann::json::parse(raw, nullptr, false);
                if (parsed.is_discarded()) return false;
                out[key] = std::move(parsed);
                m_kept += cost;
            }
            m_in.skipSpace();
            const int c = m_in.get();
            if (c == '}') return atEnd();
            if (c != ',') return false;
        }
    }

private:
    enum class Value { Kept, TooDeep, TooBig, Bad };

    bool atEnd() {
        m_in.skipSpace();
        return m_in.peek() < 0;
    }

    // One value's JSON text into `raw`, or only its extent when it is past the limits.
    Value value(std::string& raw) {
        const int c = m_in.peek();
        if (c == '"') {
            bool whole = true;
            std::string text;
            if (!quoted(text, maxKeptBytes, whole)) return Value::Bad;
            raw = std::move(text);
            return whole ? Value::Kept : Value::TooBig;
        }
        if (c == '{' || c == '[') return nested(raw);
        // A number or a literal: a short run of letters, digits and signs, checked by the parse.
        while (raw.size() <= 64) {
            const int d = m_in.peek();
            if (d < 0 || !(std::isalnum(d) || d == '-' || d == '+' || d == '.')) break;
            raw.push_back(static_cast<char>(m_in.get()));
        }
        return raw.empty() || raw.size() > 64 ? Value::Bad : Value::Kept;
    }

    // A string's JSON text, quotes and escapes as they stand.
    bool quoted(std::string& text, std::size_t limit, bool& whole) {
        if (m_in.get() != '"') return false;
        text = "\"";
        for (;;) {
            const int c = m_in.get();
            if (c < 0x20) return false; // the end of the file, or a raw control character
            if (whole) text.push_back(static_cast<char>(c));
            if (c == '\\') {
                const int e = m_in.get();
                if (e < 0) return false;
                if (whole) text.push_back(static_cast<char>(e));
            } else if (c == '"') {
                return true;
            }
            if (whole && text.size() > limit) {
                whole = false;
                text.clear();
            }
        }
    }

    // An array or object, kept as text while it is shallow and small enough; past that only
    // its depth is counted to find its end. Brackets are matched while the text is kept (the
    // parse checks it); past the limits, only their count.
    Value nested(std::string& raw) {
        bool whole = true;
        int depth = 0;
        int deepest = 0;
        do {
            const int c = m_in.peek();
            if (c < 0) return Value::Bad;
            if (c == '"') {
                std::string text;
                bool fits = whole;
                if (!quoted(text, maxKeptNestedBytes, fits)) return Value::Bad;
                if (whole && fits && raw.size() + text.size() <= maxKeptNestedBytes) raw += text;
                else whole = false;
                continue;
            }
            m_in.get();
            if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
            else if (c == '}' || c == ']') --depth;
            if (whole) raw.push_back(static_cast<char>(c));
            if (raw.size() > maxKeptNestedBytes || deepest > maxKeptDepth) whole = false;
            if (!whole) raw.clear();
        } while (depth > 0);
        if (deepest > maxKeptDepth) return Value::TooDeep;
        return whole ? Value::Kept : Value::TooBig;
    }

    ByteStream& m_in;
    std::size_t m_kept = 0;
};

ReadOutcome readStoreFile(const fs::path& path) {
    using Kind = ReadOutcome::Kind;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return {Kind::Unreadable, nullptr, path.string() + ": " + ec.message(), {}};
    if (!fs::exists(status)) return {};
    if (!fs::is_regular_file(status)) return {Kind::Unreadable, nullptr, path.string() + ": not a regular file", {}};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {Kind::Unreadable, nullptr, path.string() + ": cannot be opened: " + std::strerror(errno), {}};
    ByteStream in(fd);
    // An empty file holds nothing worth keeping: it reads as a first launch.
    in.skipSpace();
    if (in.peek() < 0 && in.failedErrno() == 0) {
        const bool empty = in.taken() == 0;
        ::close(fd);
        if (empty) return {};
        return {Kind::Unusable, nullptr, path.string() + ": not a JSON object", {}};
    }
    ReadOutcome out;
    StoreScanner scanner(in);
    const bool parsed = scanner.scan(out.json, out.dropped);
    const int readErrno = in.failedErrno();
    const std::uint64_t size = in.taken();
    ::close(fd);
    if (readErrno != 0)
        return {Kind::Unreadable, nullptr, path.string() + ": cannot be read: " + std::strerror(readErrno), {}};
    if (!parsed) return {Kind::Unusable, nullptr, path.string() + ": not a JSON object", {}};
    if (size > maxStoreBytes) {
        out.kind = Kind::Partial;
        out.error = path.string() + ": too large to be a store (" + std::to_string(size) + " bytes)";
    } else if (!out.dropped.empty()) {
        out.kind = Kind::Partial;
        out.error = path.string() + ": holds entries too deep or too large to keep";
    } else {
        out.kind = Kind::Good;
    }
    return out;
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
    case ReadOutcome::Kind::Partial:
        // The flags are read; the whole file is kept aside before the first write.
        m_found = Found::Unusable;
        note(m_error + "; its flags are read, the file will be kept aside");
        for (const std::string& what : read.dropped) note("left out " + what);
        break;
    case ReadOutcome::Kind::Good: m_found = Found::Good; break;
    }
    for (const auto& [key, value] : read.json.items()) {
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
    if (m_found == Found::Unreadable) {
        m_error = m_path.string() + ": could not be read at start, so it is not written over";
        return false;
    }
    nlohmann::json json = m_foreign;
    for (const auto& [key, value] : m_values) json[key] = value.toJson();
    // Compact: the size follows the content, however a kept entry is nested.
    const std::string text = json.dump() + "\n";

    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec) {
        m_error = m_folder.string() + ": " + ec.message();
        return false;
    }
    if (m_found == Found::Unusable) {
        if (!moveAside()) return false;
        m_found = Found::Nothing;
    }
    m_error.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!writeFileAtomically(m_path, {bytes, text.size()}, 0600, &m_error)) return false;
    m_found = Found::Good;
    return true;
}

nlohmann::json FileStore::onDisk() const {
    ReadOutcome got = readStoreFile(m_path);
    const bool read = got.kind == ReadOutcome::Kind::Good || got.kind == ReadOutcome::Kind::Partial;
    return read ? std::move(got.json) : nlohmann::json(nullptr);
}

} // namespace dulcora
