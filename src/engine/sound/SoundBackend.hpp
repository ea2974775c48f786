#pragma once
// The engine keeps the sound model (who plays what, on which channel); a backend makes the
// noise. Desktop: SDL_mixer. Tests and headless runs: a recorder that plays nothing.
#include <string>

namespace dulcora {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Loads a sound file; returns a backend id, or -1 when it cannot be loaded.
    virtual int load(const std::string& path) = 0;
    virtual void unload(int id) = 0;
    // Starts sound `id` on a fresh voice, played once then `loops` more times.
    // Returns a voice number, or -1 when it could not start (the model still counts it).
    virtual int start(int id, int loops, double volume) = 0;
    virtual void setVolume(int voice, double volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void stopAll() = 0;
    // True while the voice is still sounding (a backend without a device may say false).
    virtual bool playing(int voice) const = 0;
    // Repeats still to come on a voice (0 on its last pass); -1 when unknown.
    [[nodiscard]] virtual int loopsLeft(int /*voice*/) const { return -1; }
    // Moves a backend that runs on the virtual clock (the recorder); real devices ignore it.
    virtual void advance(double /*ms*/) {}
};

} // namespace dulcora
