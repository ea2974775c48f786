#include "common/AtomicFile.hpp"

#include "platform/desktop/AtomicFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace dulcora::tools {

namespace {

std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

// The game's own atomic write (temporary file, fsync, rename), so the tools and the local
// store share one careful implementation.
std::string writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::string error;
    if (dulcora::writeFileAtomically(path, bytes, 0644, &error)) return {};
    return error.empty() ? "cannot write " + path.string() : error;
}

bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = systemError("cannot open", path);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = systemError("cannot read", path);
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

} // namespace dulcora::tools
