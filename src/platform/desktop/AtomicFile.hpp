#pragma once
// Writing files so that a crash, a full disk or a killed process never leaves a half-written
// store or picture where a good one was. Used by the local store, the save dialogs and the
// screenshot writer.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace dulcora {

// Replaces `target` with `bytes` atomically: a temporary file in the same folder is written,
// synced and renamed over the target, then the folder is synced. On any failure the old
// target is untouched, the temporary file is removed and false is returned (with the reason
// in `error` when given). The folder must exist.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                       unsigned mode = 0600, std::string* error = nullptr);

// Writes `bytes` into `folder` under `name` without ever replacing an existing file: when
// "Name.jpg" exists, "Name (2).jpg", "Name (3).jpg" ... are tried. Returns the path written,
// or nothing on failure (no partial file is left behind).
[[nodiscard]] std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder,
                                                                const std::string& name,
                                                                std::span<const std::uint8_t> bytes,
                                                                unsigned mode = 0644);

// The n-th candidate name for writeNewFile: n = 1 is the name itself, n >= 2 inserts " (n)"
// before the last extension.
[[nodiscard]] std::string numberedName(const std::string& name, int n);

} // namespace dulcora
