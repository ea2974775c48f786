/*
 * Reads whole files and PNG pictures from the page's file system, and writes files back to it,
 * through C stdio.
 */
#include "platform/web/PageFiles.hpp"

#include <cstdio>

#include "platform/services/ImageCodec.hpp"

namespace dulcora {

std::optional<std::string> PageFiles::read(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::optional<Image> PageFiles::readImage(const std::string& path) {
    auto bytes = read(path);
    if (!bytes) return std::nullopt;
    // The game's own sheets: the caps of built art, not of downloaded pictures.
    ImageLimits limits;
    // 64 MiB, against the 4 MiB default for downloads in WebLimits.
    limits.maxBytes = 64u * 1024 * 1024;
    limits.maxSide = 8192;
    return decodePng({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, limits);
}

bool writePageFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that it runs even after a short write; buffered bytes may fail only
    // here.
    return std::fclose(f) == 0 && ok;
}

} // namespace dulcora
