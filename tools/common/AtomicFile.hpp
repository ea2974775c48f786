#pragma once
// Build outputs are written to a temporary file next to the target and renamed into place,
// so an interrupted or failed run never leaves a half-written sheet or sound that looks
// finished to the build system or the game.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace dulcora::tools {

/// Replaces `path` with `bytes` (temp file, flush, rename). Returns an error message, or an
/// empty string on success.
[[nodiscard]] std::string writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Reads a whole file. Returns false and fills `error` when it cannot.
[[nodiscard]] bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error);

} // namespace dulcora::tools
