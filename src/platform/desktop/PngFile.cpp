#include "platform/desktop/PngFile.hpp"

#include "platform/desktop/AtomicFile.hpp"
#include "platform/services/ImageCodec.hpp"

#include <cstdio>
#include <vector>

namespace dulcora {

std::optional<Image> readArtSheet(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    ImageLimits limits;
    limits.maxBytes = std::size_t{64} * 1024 * 1024;
    limits.maxSide = 8192;
    return decodePng(bytes, limits);
}

bool writePngFile(const Image& image, const std::filesystem::path& path) {
    const auto bytes = encodePng(image);
    return bytes && writeFileAtomically(path, *bytes, 0644);
}

} // namespace dulcora
