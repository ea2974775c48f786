#pragma once
// The desktop's asset source: the game's files as they lie on disk, art sheets decoded with
// the caps of built art.
#include "platform/services/AssetSource.hpp"

namespace dulcora {

class FileAssetSource : public AssetSource {
public:
    std::optional<std::string> read(const std::string& path) override;
    std::optional<Image> readImage(const std::string& path) override;
};

// Length of the WAV or Ogg file at `path` in milliseconds, from its two ends only (a sound
// backend's SoundLength on the desktop); nullopt when it is missing or not a sound.
[[nodiscard]] std::optional<double> soundFileDurationMs(const std::string& path);

} // namespace dulcora
