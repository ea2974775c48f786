#pragma once
// The desktop's sound: SDL_mixer plays WAV and OGG on 32 or more channels. The engine's
// sound model decides what plays; this only makes the noise and tells when a voice is done.
//
// SDL_mixer repeats a looping chunk by itself, so loops left are worked out from the time
// since the start and the chunk's length. Without an audio device (none there, or the
// driver refuses) the backend runs silent: it still loads, starts and times every sound by
// its file's length, so the game behaves exactly as if it could be heard.
//
// Only short sounds stay decoded for good. A long one (a screen's music) is decoded at load
// just to check it and time it, then let go; it is decoded again when it starts, and let go
// once it has been quiet for `Options::idleMs`. Finished voices are noticed on `advance`
// (each frame) and on `start`.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/sound/SoundBackend.hpp"

namespace dulcora {

class SdlMixerBackend : public SoundBackend {
public:
    // Decoded sounds up to this size stay for good, so a click never costs a decode in the
    // frame: every effect is well under it (about 3 s of mono sound), every screen's music
    // well over.
    static constexpr std::size_t kKeepBytes = std::size_t{256} * 1024;
    // How long a long sound stays decoded after it was last heard: long enough that music
    // stopped and started again by a screen change, or a menu visited twice in a row, is not
    // decoded again; short enough that music left behind does not weigh on the next screen.
    static constexpr double kIdleMs = 8000;

    struct Options {
        int channels = 32; // grows when every channel is busy
        int frequency = 44100;
        int chunkSize = 1024;
        // Milliseconds on a steady clock; tests put their own clock here.
        std::function<double()> clockMs;
        double idleMs = kIdleMs;
        std::size_t keepBytes = kKeepBytes;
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
    // Bytes of decoded sound held now (0 when silent).
    [[nodiscard]] std::size_t heldBytes() const;

    int load(const std::string& path) override;
    void unload(int id) override;
    int start(int id, int loops, double volume) override;
    void setVolume(int voice, double volume) override;
    void stop(int voice) override;
    void stopAll() override;
    [[nodiscard]] bool playing(int voice) const override;
    [[nodiscard]] int loopsLeft(int voice) const override;
    // Forgets finished voices and lets go of long sounds quiet for long enough.
    void advance(double ms) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace dulcora
