#pragma once
// The desktop's sound: SDL_mixer plays WAV and OGG on 32 or more channels. The engine's
// sound model decides what plays; this only makes the noise and tells when a voice is done.
//
// SDL_mixer repeats a looping chunk by itself, so loops left are worked out from the time
// since the start and the chunk's length. Without an audio device (none there, or the
// driver refuses) the backend runs silent: it still loads, starts and times every sound by
// its file's length, so the game behaves exactly as if it could be heard.
#include <functional>
#include <memory>
#include <string>

#include "engine/sound/SoundBackend.hpp"

namespace dulcora {

class SdlMixerBackend : public SoundBackend {
public:
    struct Options {
        int channels = 32; // grows when every channel is busy
        int frequency = 44100;
        int chunkSize = 1024;
        // Milliseconds on a steady clock; tests put their own clock here.
        std::function<double()> clockMs;
    };

    SdlMixerBackend();
    explicit SdlMixerBackend(Options options);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // True when no device could be opened; `error` says why.
    [[nodiscard]] bool silent() const;
    [[nodiscard]] const std::string& error() const;
    [[nodiscard]] int channelCount() const;

    int load(const std::string& path) override;
    void unload(int id) override;
    int start(int id, int loops, double volume) override;
    void setVolume(int voice, double volume) override;
    void stop(int voice) override;
    void stopAll() override;
    [[nodiscard]] bool playing(int voice) const override;
    [[nodiscard]] int loopsLeft(int voice) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace dulcora
