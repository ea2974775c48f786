#include "platform/sdl/SdlMixerBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/FileAssetSource.hpp"

namespace dulcora {

namespace {
constexpr int kMaxChannels = 256;

double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

struct SdlMixerBackend::Impl {
    struct Sound {
        std::string path;
        Mix_Chunk* chunk; // null while a long sound is not decoded
        double ms;
        bool keep;        // short: stays decoded for good
        double heard = 0; // when it was last known to be sounding
    };
    struct Voice {
        int channel;
        int sound;
        int loops;
        double started;
    };

    Options o;
    bool audioStarted = false;
    bool open = false;
    std::string error;
    int channels = 0;
    double bytesPerMs = 0;
    std::map<int, Sound> sounds;
    std::map<int, Voice> voices;
    std::vector<int> owner; // voice on each channel, 0 for none
    int nextSound = 1, nextVoice = 1;
    // The silent stand-in, moved on by the clock whenever asked.
    mutable SilentSoundBackend quiet{soundFileDurationMs};
    mutable double quietClock = 0;

    double now() const { return o.clockMs ? o.clockMs() : steadyMs(); }

    void catchUp() const {
        double t = now();
        if (t > quietClock) quiet.advance(t - quietClock);
        quietClock = t;
    }

    bool openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio: ") + SDL_GetError();
            return false;
        }
        audioStarted = true;
        Mix_Init(MIX_INIT_OGG);
        // Every sound is mono and none is panned: a mono mix keeps each decoded sound at half
        // the size a stereo one would (the device spreads it to both speakers).
        if (Mix_OpenAudio(o.frequency, MIX_DEFAULT_FORMAT, 1, o.chunkSize) != 0) {
            error = std::string("no audio device: ") + Mix_GetError();
            return false;
        }
        int freq = 0, ch = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &ch);
        bytesPerMs = freq * ch * (SDL_AUDIO_BITSIZE(format) / 8) / 1000.0;
        channels = Mix_AllocateChannels(std::clamp(o.channels, 1, kMaxChannels));
        owner.assign(static_cast<std::size_t>(channels), 0);
        return bytesPerMs > 0;
    }

    // A channel with nothing on it, growing the mixer when all are busy.
    int freeChannel() {
        for (int ch = 0; ch < channels; ++ch)
            if (!Mix_Playing(ch)) return ch;
        if (channels >= kMaxChannels) return -1;
        int before = channels;
        channels = Mix_AllocateChannels(std::min(kMaxChannels, channels * 2));
        owner.resize(static_cast<std::size_t>(channels), 0);
        return channels > before ? before : -1;
    }

    // Decodes a sound that was let go; false when the file no longer decodes.
    bool decoded(Sound& s) {
        if (!s.chunk) s.chunk = Mix_LoadWAV(s.path.c_str());
        return s.chunk != nullptr;
    }

    // When a voice that is no longer live went quiet: now, or its natural end if that came
    // first (a voice can end between two looks).
    void heardUntil(int voice, double t) {
        const Voice& v = voices.at(voice);
        Sound& s = sounds.at(v.sound);
        double end = v.started + (v.loops + 1.0) * s.ms;
        s.heard = std::max(s.heard, live(voice) ? t : std::min(t, end));
    }

    // Forgets finished voices (so the table does not grow with every click) and lets go of
    // long sounds that have been quiet for the idle time. A sound with a live voice is never
    // let go, however long ago it started.
    void settle() {
        double t = now();
        for (auto it = voices.begin(); it != voices.end();) {
            heardUntil(it->first, t);
            if (live(it->first)) ++it;
            else it = voices.erase(it);
        }
        for (auto& entry : sounds) {
            Sound& s = entry.second;
            if (s.keep || !s.chunk || t - s.heard < o.idleMs) continue;
            int id = entry.first;
            bool busy = std::any_of(voices.begin(), voices.end(), [id](const auto& v) { return v.second.sound == id; });
            if (busy) continue;
            Mix_FreeChunk(s.chunk);
            s.chunk = nullptr;
        }
    }

    const Voice* live(int voice) const {
        auto it = voices.find(voice);
        if (it == voices.end()) return nullptr;
        const Voice& v = it->second;
        if (owner[static_cast<std::size_t>(v.channel)] != voice || !Mix_Playing(v.channel)) return nullptr;
        return &v;
    }
};

SdlMixerBackend::SdlMixerBackend() : SdlMixerBackend(Options{}) {}

SdlMixerBackend::SdlMixerBackend(Options options) : m(std::make_unique<Impl>()) {
    m->o = std::move(options);
    m->open = m->openDevice();
    m->quietClock = m->now();
}

SdlMixerBackend::~SdlMixerBackend() {
    if (m->open) {
        Mix_HaltChannel(-1);
        for (auto& [id, s] : m->sounds)
            if (s.chunk) Mix_FreeChunk(s.chunk);
        Mix_CloseAudio();
    }
    if (m->audioStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixerBackend::silent() const { return !m->open; }
const std::string& SdlMixerBackend::error() const { return m->error; }
int SdlMixerBackend::channelCount() const { return m->channels; }

std::size_t SdlMixerBackend::heldBytes() const {
    std::size_t n = 0;
    for (const auto& [id, s] : m->sounds)
        if (s.chunk) n += s.chunk->alen;
    return n;
}

int SdlMixerBackend::load(const std::string& path) {
    if (!m->open) return m->quiet.load(path);
    // Decoded once to check it and to know its length, which stays when the chunk goes.
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return -1;
    int id = m->nextSound++;
    bool keep = c->alen <= m->o.keepBytes;
    double ms = c->alen / m->bytesPerMs;
    if (!keep) {
        Mix_FreeChunk(c);
        c = nullptr;
    }
    m->sounds[id] = {path, c, ms, keep};
    return id;
}

void SdlMixerBackend::unload(int id) {
    if (!m->open) return m->quiet.unload(id);
    auto it = m->sounds.find(id);
    if (it == m->sounds.end()) return;
    for (auto v = m->voices.begin(); v != m->voices.end();) {
        if (v->second.sound == id) {
            if (m->live(v->first)) Mix_HaltChannel(v->second.channel);
            v = m->voices.erase(v);
        } else {
            ++v;
        }
    }
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    m->sounds.erase(it);
}

int SdlMixerBackend::start(int id, int loops, double volume) {
    loops = std::max(0, loops);
    volume = std::clamp(volume, 0.0, 1.0);
    if (!m->open) {
        m->catchUp();
        return m->quiet.start(id, loops, volume);
    }
    auto it = m->sounds.find(id);
    if (it == m->sounds.end()) return -1;
    int ch = m->freeChannel();
    if (ch < 0 || !m->decoded(it->second)) return -1;
    // Volume first, so the first samples are not heard at the channel's old level.
    Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, it->second.chunk, loops) < 0) return -1;
    int voice = m->nextVoice++;
    m->owner[static_cast<std::size_t>(ch)] = voice;
    m->voices[voice] = {ch, id, loops, m->now()};
    m->settle();
    return voice;
}

void SdlMixerBackend::setVolume(int voice, double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    if (!m->open) return m->quiet.setVolume(voice, volume);
    if (const auto* v = m->live(voice)) Mix_Volume(v->channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::stop(int voice) {
    if (!m->open) return m->quiet.stop(voice);
    if (m->voices.count(voice)) m->heardUntil(voice, m->now());
    if (const auto* v = m->live(voice)) Mix_HaltChannel(v->channel);
    m->voices.erase(voice);
}

void SdlMixerBackend::stopAll() {
    if (!m->open) return m->quiet.stopAll();
    double t = m->now();
    for (const auto& [voice, v] : m->voices) m->heardUntil(voice, t);
    Mix_HaltChannel(-1);
    m->voices.clear();
}

bool SdlMixerBackend::playing(int voice) const {
    if (!m->open) {
        m->catchUp();
        return m->quiet.playing(voice);
    }
    return m->live(voice) != nullptr;
}

int SdlMixerBackend::loopsLeft(int voice) const {
    if (!m->open) {
        m->catchUp();
        return m->quiet.loopsLeft(voice);
    }
    const auto* v = m->live(voice);
    if (!v) return 0;
    double ms = m->sounds.at(v->sound).ms;
    if (ms <= 0) return 0;
    int passes = static_cast<int>(std::floor((m->now() - v->started) / ms));
    return std::clamp(v->loops - passes, 0, v->loops);
}

// The silent stand-in keeps its own time through the clock, so it has nothing to do here.
void SdlMixerBackend::advance(double /*ms*/) {
    if (m->open) m->settle();
}

} // namespace dulcora
