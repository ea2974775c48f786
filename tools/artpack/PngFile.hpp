#pragma once
// PNG encoding for the sheets. Nothing time- or machine-dependent goes into the file, so
// the same pixels always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace dulcora::artpack {

/// Encodes straight-alpha RGBA rows (width * height * 4 bytes). Returns false and fills
/// `error` on failure.
[[nodiscard]] bool encodePng(const std::vector<std::uint8_t>& rgba, int width, int height,
                             std::vector<std::uint8_t>& out, std::string& error);

} // namespace dulcora::artpack
