/*
 * Writes whole files and removes what it made when writing fails. writeFileAtomically() fills a
 * temporary file, syncs it and renames it over the target, while writeNewFile() leaves existing
 * files alone and tries numbered names until one is free. Both use writeAll() and fsync for the
 * contents, then syncFolder() for the new directory entry.
 */
#include "platform/desktop/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace dulcora {

namespace {

// write() may take fewer bytes than asked, so the loop goes on from `done`; a call interrupted by
// a signal is repeated.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync folders
    ::close(fd);
    return ok;
}

void setError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned mode,
                         std::string* error) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The temporary file shares the target's folder because rename() cannot cross file systems.
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot create a temporary file in " + folder.string());
        return false;
    }
    // mkostemp gives access to the owner only, so the mode is set here, unaffected by the umask.
    // Syncing before the rename keeps the target name from pointing at unwritten data after a
    // power cut. The chain stops at the first failure, whose errno goes into the message.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) setError(error, "cannot write " + std::string(name.data()));
    // The descriptor is closed even after a failure, but then the earlier message stands.
    if (::close(fd) != 0 && ok) {
        setError(error, "cannot close " + std::string(name.data()));
        ok = false;
    }
    if (ok && ::rename(name.data(), target.c_str()) != 0) {
        setError(error, "cannot rename over " + target.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    if (!syncFolder(folder)) {
        // The new contents are in place; only their survival of a power cut is in doubt.
        setError(error, "cannot sync " + folder.string());
        // Callers get false here although the target has already been replaced.
        return false;
    }
    return true;
}

std::string numberedName(const std::string& name, int n) {
    if (n <= 1) return name;
    const std::size_t dot = name.rfind('.');
    // A leading dot does not start an extension: with n = 2, ".profile" becomes ".profile (2)",
    // while "a.tar.gz" becomes "a.tar (2).gz".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + " (" + std::to_string(n) + ")" + extension;
}

std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, const std::string& name,
                                                  std::span<const std::uint8_t> bytes, unsigned mode) {
    for (int n = 1; n <= 9999; ++n) {
        const std::filesystem::path candidate = folder / numberedName(name, n);
        // O_EXCL makes "does it exist" and "create it" one step, so two savers never collide.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            // Only a taken name moves on to the next number; another error ends the search.
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !ok) {
            ::unlink(candidate.c_str());
            return std::nullopt;
        }
        syncFolder(folder);
        return candidate;
    }
    return std::nullopt;
}

} // namespace dulcora
