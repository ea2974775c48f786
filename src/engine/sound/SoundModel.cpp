/*
 * Keeps named assets and numbered channels in step with an optional sound backend. Registering
 * only queues an asset; the backend loads it on its first play or when loadPending reaches it,
 * whichever comes first. Channel numbers are the model's own and stand apart from the backend's
 * voice numbers, so channels work even with no backend. The channel queries first drop channels
 * whose sound has ended.
 */
#include "engine/sound/SoundModel.hpp"

#include <algorithm>

namespace dulcora {

void SoundModel::addAsset(OwnerId owner, const std::string& id, const std::string& path) {
    auto key = std::make_pair(owner, id);
    auto it = m_assets.find(key);
    // Registering an id again replaces its asset, so the old backend sound is released first;
    // negative ids hold nothing to release.
    if (it != m_assets.end() && m_backend && it->second.backendId >= 0) m_backend->unload(it->second.backendId);
    m_assets[key] = {path, m_backend ? kNotLoaded : -1};
    if (m_backend) m_pending.push_back(key);
}

// Asks the backend once: the result replaces kNotLoaded, so a failed load stays -1 and is not
// tried again until the asset is registered anew.
int SoundModel::loaded(Asset& a) {
    if (a.backendId == kNotLoaded) a.backendId = m_backend->load(a.path);
    return a.backendId;
}

void SoundModel::loadPending(std::size_t count) {
    while (count > 0 && !m_pending.empty()) {
        auto it = m_assets.find(m_pending.front());
        m_pending.pop_front();
        // An entry is stale when its asset was unloaded, already played or queued twice. Skipping
        // it leaves count alone, so loadPending(1) over one stale and one fresh entry still loads
        // the fresh one.
        if (it == m_assets.end() || it->second.backendId != kNotLoaded) continue;
        loaded(it->second);
        --count;
    }
}

bool SoundModel::hasAsset(OwnerId owner, const std::string& id) const { return m_assets.count({owner, id}) > 0; }

int SoundModel::play(OwnerId owner, const std::string& id, int loops, double volume) {
    auto it = m_assets.find({owner, id});
    if (it == m_assets.end()) return 0;
    volume = std::clamp(volume, 0.0, 1.0);
    // An asset that failed to load still gets a channel, with voice -1.
    int voice = (m_backend && loaded(it->second) >= 0)
                    ? m_backend->start(it->second.backendId, std::max(0, loops), volume)
                    : -1;
    // Numbers are not reused, so an old channel number cannot reach a newer sound.
    int ch = m_nextChannel++;
    m_channels[ch] = {owner, id, voice, volume};
    return ch;
}

void SoundModel::stop(int channel) {
    auto it = m_channels.find(channel);
    if (it == m_channels.end()) return;
    if (m_backend && it->second.voice >= 0) m_backend->stop(it->second.voice);
    m_channels.erase(it);
}

void SoundModel::setVolume(int channel, double volume) {
    auto it = m_channels.find(channel);
    if (it == m_channels.end()) return;
    it->second.volume = std::clamp(volume, 0.0, 1.0);
    if (m_backend && it->second.voice >= 0) m_backend->setVolume(it->second.voice, it->second.volume);
}

std::optional<double> SoundModel::volume(int channel) const {
    prune();
    auto it = m_channels.find(channel);
    if (it == m_channels.end()) return std::nullopt;
    return it->second.volume;
}

bool SoundModel::isPlaying(int channel) const {
    prune();
    return m_channels.count(channel) > 0;
}

void SoundModel::stopAll() {
    for (auto& [ch, c] : m_channels)
        if (m_backend && c.voice >= 0) m_backend->stop(c.voice);
    m_channels.clear();
    if (m_backend) m_backend->stopAll();
}

void SoundModel::stopOwner(OwnerId owner) {
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        if (it->second.owner == owner) {
            if (m_backend && it->second.voice >= 0) m_backend->stop(it->second.voice);
            it = m_channels.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundModel::unloadOwner(OwnerId owner) {
    // Voices stop before the sounds they play from are unloaded.
    stopOwner(owner);
    for (auto it = m_assets.begin(); it != m_assets.end();) {
        if (it->first.first == owner) {
            if (m_backend && it->second.backendId >= 0) m_backend->unload(it->second.backendId);
            it = m_assets.erase(it);
        } else {
            ++it;
        }
    }
}

// A channel whose sound has ended on the backend is no longer playing. Without a working
// voice (silent machine) the model keeps the channel, as the game still believes it plays.
void SoundModel::prune() const {
    if (!m_backend) return;
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        if (it->second.voice >= 0 && !m_backend->playing(it->second.voice)) it = m_channels.erase(it);
        else ++it;
    }
}

std::vector<PlayingSound> SoundModel::playing() const {
    prune();
    std::vector<PlayingSound> out;
    // The map is sorted by channel number, which rises with each play, hence the starting order.
    for (const auto& [ch, c] : m_channels) {
        int left = (m_backend && c.voice >= 0) ? m_backend->loopsLeft(c.voice) : -1;
        out.push_back({ch, c.owner, c.asset, c.volume, left});
    }
    return out;
}

} // namespace dulcora
