#pragma once
// Sound on Web Audio. Files are read from the page's file system and decoded by the browser
// (off the page's thread) into buffers the audio context plays, or with stb_vorbis where the
// browser cannot; a file named .wav is looked for as .ogg first, since the browser build ships
// its sounds as Ogg. Browsers keep audio silent until the player
// first touches the page: the context is resumed then (any touch, click or key, and
// unlock()), and the sounds asked for before it start at the place they would have reached,
// except one-shot effects more than a second old, which are dropped.
#include <string>
#include <unordered_map>

#include "engine/sound/SoundBackend.hpp"

namespace dulcora {

class WebAudioBackend final : public SoundBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;

    int load(const std::string& path) override;
    void unload(int id) override;
    int start(int id, int loops, double volume) override;
    void setVolume(int voice, double volume) override;
    void stop(int voice) override;
    void stopAll() override;
    bool playing(int voice) const override;
    [[nodiscard]] int loopsLeft(int voice) const override;

    // Resumes the audio context; works only inside a touch, click or key handler.
    static void unlock();
    // True once the context is running.
    static bool running();

private:
    void decodeHere(int id);
    std::unordered_map<int, std::string> m_files; // sounds the program may still decode itself
};

} // namespace dulcora
