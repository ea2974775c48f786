/*
 * Serves asset bytes, images and packed sheets straight from disk paths, and measures a sound's
 * length without loading all of it. Missing or unreadable files come back as nullopt from the two
 * file-reading functions here, so callers test the result rather than catch an error.
 */
#include "platform/desktop/FileAssetSource.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/PngFile.hpp"
#include "platform/services/ImageCodec.hpp"

namespace dulcora {

// An empty file gives an empty string, not nullopt.
std::optional<std::string> FileAssetSource::read(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a half-read
    // file is not passed off as whole.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::optional<Image> FileAssetSource::readImage(const std::string& path) { return readArtSheet(path); }

std::shared_ptr<const SheetCopy> FileAssetSource::readCompact(const std::string& path) {
    // The build's tiles where they are there; a sheet without them is packed as it is read.
    if (auto tiles = readPackedTiles(path)) return tiles;
    return readArtSheetPacked(path);
}

std::optional<double> soundFileDurationMs(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    auto readAt = [f](long from, std::size_t n) {
        std::vector<std::uint8_t> b(n);
        if (std::fseek(f, from, SEEK_SET) != 0) return std::vector<std::uint8_t>{};
        // Shrinks to what was really read, so a short read leaves no zero bytes that look like
        // file content.
        b.resize(std::fread(b.data(), 1, n, f));
        return b;
    };
    std::optional<double> ms;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long end = std::ftell(f);
        // ftell gives -1 on failure, and an empty file has no ends to probe; both leave the result
        // nullopt.
        if (end > 0) {
            const auto size = static_cast<std::uint64_t>(end);
            const auto probe = static_cast<long>(kSoundProbeBytes);
            auto head = readAt(0, static_cast<std::size_t>(std::min(end, probe)));
            // With a probe of P bytes, a file of 3P gives a head of 0 to P and a tail of 2P to 3P;
            // a file of P or less gives the whole file twice.
            const long tailAt = end > probe ? end - probe : 0;
            auto tail = readAt(tailAt, static_cast<std::size_t>(end - tailAt));
            ms = soundDurationMs(head, tail, size);
        }
    }
    std::fclose(f);
    return ms;
}

} // namespace dulcora
