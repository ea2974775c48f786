#pragma once
// Readers for what the tools write (PNG sheets, atlas index, WAV files) and a way to run a
// tool as the build does, with an argument vector. The readers are written independently of
// the tools' own code, so a fault in the tools cannot hide itself in the check.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dulcora::tooltest {

struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

struct Wav {
    std::string riff, wave, fmt, data;
    std::uint32_t riffSize = 0, fmtSize = 0, dataSize = 0;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0, byteRate = 0;
    std::size_t fileSize = 0;
    std::vector<std::int16_t> samples;
};

struct RunResult {
    int exitCode = -1;
    std::string err;
};

[[nodiscard]] std::optional<Png> readPng(const std::filesystem::path& path);
[[nodiscard]] std::optional<Wav> readWav(const std::filesystem::path& path);
[[nodiscard]] nlohmann::json readJson(const std::filesystem::path& path);
[[nodiscard]] std::string readBytes(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);

/// Runs `program` with `args` (no shell) and collects its stderr.
[[nodiscard]] RunResult run(const std::string& program, const std::vector<std::string>& args);

/// A fresh empty folder under the system temp folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Decodes a hit mask's run-length string; empty when it is malformed or does not add up.
[[nodiscard]] std::vector<std::uint8_t> decodeRle(const std::string& rle, std::size_t cells);

} // namespace dulcora::tooltest
