#pragma once
// The desktop's asset source: the game's files as they lie on disk, art sheets decoded with
// the caps of built art and kept packed (PackedSheet: a 16 MB sheet in well under 1 MB), read
// a band of rows at a time, so a module's art costs memory for what is on screen rather than
// for every sheet it has, even while it loads.
#include "engine/io/AssetSource.hpp"

namespace dulcora {

class FileAssetSource : public AssetSource {
public:
    std::optional<std::string> read(const std::string& path) override;
    std::optional<Image> readImage(const std::string& path) override;
    std::shared_ptr<const SheetCopy> readCompact(const std::string& path) override;
};

// Length of the WAV or Ogg file at `path` in milliseconds, from its two ends only (a sound
// backend's SoundLength on the desktop); nullopt when it is missing or not a sound.
[[nodiscard]] std::optional<double> soundFileDurationMs(const std::string& path);

} // namespace dulcora
