#pragma once
// PNG files on disk: the art sheets the build made, and screenshots written atomically.
#include "engine/render/Image.hpp"
#include "platform/render/PackedSheet.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace dulcora {

// Reads one of the game's own art sheets from disk. Sheets are large (a few thousand pixels a
// side), so the caps are those of built art, not of downloaded pictures.
[[nodiscard]] std::optional<Image> readArtSheet(const std::string& path);
// The same sheet read straight into its packed form, a band of rows at a time, so it is never
// whole in memory. Null when the file is missing, broken or over the caps, or interlaced
// (which cannot be read by rows; readArtSheet takes those).
[[nodiscard]] std::shared_ptr<const PackedSheet> readArtSheetPacked(const std::string& path);

// The packed sheet the build wrote beside the PNG at `path` (`name.tiles` for `name.png`),
// so start-up reads tiles instead of decoding and packing; null when there is none, it is
// older than the PNG, or it is not whole.
[[nodiscard]] std::shared_ptr<const PackedSheet> readPackedTiles(const std::string& pngPath);
// Where that file lies.
[[nodiscard]] std::string packedTilesPath(const std::string& pngPath);

// Writes an RGBA image as a PNG file, atomically (screenshots). False on any failure.
[[nodiscard]] bool writePngFile(const Image& image, const std::filesystem::path& path);

} // namespace dulcora
