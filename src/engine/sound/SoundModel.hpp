#pragma once
// Which sounds are playing, for whom, on which channel and how loud. The shell and every
// module register their own named assets; stopping everything stops all owners alike.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/sound/SoundBackend.hpp"

namespace dulcora {

using OwnerId = int;

struct PlayingSound {
    int channel;
    OwnerId owner;
    std::string asset;
    double volume;
    int loopsLeft; // -1 when the backend cannot tell
};

class SoundModel {
public:
    explicit SoundModel(SoundBackend* backend = nullptr) : m_backend(backend) {}
    [[nodiscard]] SoundBackend* backend() const { return m_backend; }
    // Registers a named asset of an owner. Its file is loaded through the backend when it is
    // first played, or before by loadPending: a module registers dozens at once as it starts,
    // and reading them all then would hold back the frame that shows its first screen.
    void addAsset(OwnerId owner, const std::string& id, const std::string& path);
    // Loads up to `count` of the assets registered and not loaded yet, oldest first (one a
    // frame, from the stage).
    void loadPending(std::size_t count);
    [[nodiscard]] bool hasAsset(OwnerId owner, const std::string& id) const;
    // Plays an asset once and then `loops` more times. Returns its channel (> 0), or 0 when
    // the owner has no such asset.
    int play(OwnerId owner, const std::string& id, int loops = 0, double volume = 1.0);
    void stop(int channel);
    void setVolume(int channel, double volume);
    [[nodiscard]] std::optional<double> volume(int channel) const;
    [[nodiscard]] bool isPlaying(int channel) const;
    void stopAll();
    void stopOwner(OwnerId owner);
    // Stops the owner's sounds and forgets its assets (a module unloading).
    void unloadOwner(OwnerId owner);
    // What is sounding now, in the order it started.
    [[nodiscard]] std::vector<PlayingSound> playing() const;

private:
    static constexpr int kNotLoaded = -2; // a backend id: not asked for yet (-1: failed)
    struct Asset {
        std::string path;
        int backendId;
    };
    int loaded(Asset& a);
    struct Channel {
        OwnerId owner;
        std::string asset;
        int voice;
        double volume;
    };
    void prune() const;
    SoundBackend* m_backend;
    std::map<std::pair<OwnerId, std::string>, Asset> m_assets;
    std::deque<std::pair<OwnerId, std::string>> m_pending; // registered, perhaps loaded since
    mutable std::map<int, Channel> m_channels;
    int m_nextChannel = 1;
};

} // namespace dulcora
