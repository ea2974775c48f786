/*
 * Reads game files from disk with C stdio and leaves picture decoding to readArtSheet.
 */
#include "platform/services/FileAssetSource.hpp"

#include <cstdio>

#include "platform/services/ImageCodec.hpp"

namespace dulcora {

std::optional<std::string> FileAssetSource::read(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    // fread returns 0 both at the end and on an error, so ferror must tell them apart before the
    // file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return std::nullopt;
    return bytes;
}

std::optional<Image> FileAssetSource::readImage(const std::string& path)
{
    return readArtSheet(path);
}

} // namespace dulcora
