#pragma once
// PNG files on disk: the art sheets the build made, and screenshots written atomically.
#include "engine/render/Image.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace dulcora {

// Reads one of the game's own art sheets from disk. Sheets are large (a few thousand pixels a
// side), so the caps are those of built art, not of downloaded pictures.
[[nodiscard]] std::optional<Image> readArtSheet(const std::string& path);

// Writes an RGBA image as a PNG file, atomically (screenshots). False on any failure.
[[nodiscard]] bool writePngFile(const Image& image, const std::filesystem::path& path);

} // namespace dulcora
