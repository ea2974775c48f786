#include "platform/web/WebAudioBackend.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace dulcora {

namespace {

// The JavaScript in EM_JS and EM_ASM blocks is not C++: the formatter must leave it as written.
// clang-format off
// Sounds are decoded by the browser, off the page's thread (decodeAudioData), so loading a
// screen's sounds costs the game's start-up nothing; where the browser cannot decode one, the
// program decodes it itself when it is first played. The audio context is made when the first
// sound is asked for or the player first touches the page, whichever comes first.
//
// Every voice the game asked for is kept, also while the context is suspended (before the
// first touch) or its sound is still decoding: it then waits on the wall clock, and when it
// can sound it starts at the place it would have reached by now, so a looping music is heard
// from the first touch on. A one-shot effect asked for more than a second earlier is dropped
// instead: a late click or bounce would only confuse.
EM_JS(void, dulcora_audio_init, (), {
    if (Module.dulcoraAudio) return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    const a = {ctx: null, decoder: null, buffers: new Map(), voices: new Map(), next: 1, nextVoice: 1};
    Module.dulcoraAudio = a;
    if (!Ctx) return;
    a.ensure = () => {
        if (a.ctx) return a.ctx;
        try { a.ctx = new Ctx(); } catch (e) { a.ctx = null; return null; }
        a.master = a.ctx.createGain();
        a.master.connect(a.ctx.destination);
        a.ctx.onstatechange = a.startWaiting;
        return a.ctx;
    };
    a.wall = () => performance.now() / 1000;
    a.total = (v) => v.entry.buffer.duration * (v.loops + 1);
    a.play = (v, offset) => {
        const src = a.ctx.createBufferSource();
        const buffer = v.entry.buffer;
        src.buffer = buffer;
        src.connect(v.gain);
        const now = a.ctx.currentTime;
        if (v.loops > 0) src.loop = true;
        src.start(now, offset % buffer.duration);
        if (v.loops > 0) src.stop(now + a.total(v) - offset);
        v.src = src;
        v.t0 = now - offset;
        src.onended = () => { v.ended = true; if (a.voices.get(v.id) === v) a.voices.delete(v.id); };
    };
    a.drop = (v) => {
        v.ended = true;
        try { v.gain.disconnect(); } catch (e) {}
        a.voices.delete(v.id);
    };
    a.startWaiting = () => {
        if (!a.ctx || a.ctx.state !== 'running') return;
        for (const v of [...a.voices.values()]) {
            if (v.src || !v.entry.buffer) continue;
            const late = a.wall() - v.asked;
            if ((v.loops === 0 && late > 1) || late >= a.total(v)) a.drop(v);
            else a.play(v, late);
        }
    };
    // Browsers let sound start only inside a gesture: any touch, click or key on the page.
    a.unlock = () => {
        const ctx = a.ensure();
        if (ctx && ctx.state !== 'running') ctx.resume().then(a.startWaiting, () => {});
    };
    for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown'])
        addEventListener(type, a.unlock, {capture: true, passive: true});
});

// Hands the encoded bytes to the browser's decoder; the sound's id at once.
EM_JS(int, dulcora_audio_decode, (const unsigned char* bytes, int size), {
    const a = Module.dulcoraAudio;
    if (!a || !a.ensure) return -1;
    if (!a.decoder) {
        const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        try { a.decoder = Offline ? new Offline(1, 1, 44100) : a.ensure(); } catch (e) { a.decoder = a.ensure(); }
        if (!a.decoder) return -1;
    }
    const id = a.next++;
    const entry = {buffer: null, failed: false};
    a.buffers.set(id, entry);
    const copy = HEAPU8.slice(bytes, bytes + size).buffer;
    const done = (buffer) => {
        if (a.buffers.get(id) !== entry) return;
        entry.buffer = buffer;
        a.startWaiting();
    };
    try {
        const p = a.decoder.decodeAudioData(copy, done, () => { entry.failed = true; });
        if (p && p.catch) p.catch(() => { entry.failed = true; });
    } catch (e) {
        entry.failed = true;
    }
    return id;
});

EM_JS(int, dulcora_audio_failed, (int id), {
    const e = Module.dulcoraAudio && Module.dulcoraAudio.buffers.get(id);
    return e && e.failed && !e.buffer ? 1 : 0;
});

// The program's own decoding, for a sound the browser could not decode.
EM_JS(void, dulcora_audio_pcm, (int id, const float* pcm, int frames, int channels, int rate), {
    const a = Module.dulcoraAudio;
    const entry = a && a.buffers.get(id);
    const ctx = a && a.ensure();
    if (!entry || !ctx || frames <= 0) return;
    let buf;
    try { buf = ctx.createBuffer(channels, frames, rate); } catch (e) { return; }
    for (let c = 0; c < channels; ++c) {
        const out = buf.getChannelData(c);
        for (let i = 0; i < frames; ++i) out[i] = HEAPF32[(pcm >> 2) + i * channels + c];
    }
    entry.buffer = buf;
    entry.failed = false;
});

// A voice already playing keeps its own reference to the buffer and plays on.
EM_JS(void, dulcora_audio_unload, (int id), { Module.dulcoraAudio && Module.dulcoraAudio.buffers.delete(id); });

EM_JS(int, dulcora_audio_start, (int id, int loops, double volume), {
    const a = Module.dulcoraAudio;
    const entry = a && a.buffers.get(id);
    if (!entry || !a.ensure()) return -1;
    const gain = a.ctx.createGain();
    gain.gain.value = volume;
    gain.connect(a.master);
    const v = {id: a.nextVoice++, entry, gain, loops: Math.max(0, loops), src: null, t0: 0, asked: a.wall(),
               ended: false};
    a.voices.set(v.id, v);
    if (a.ctx.state === 'running' && entry.buffer) a.play(v, 0);
    return v.id;
});

EM_JS(void, dulcora_audio_volume, (int voice, double volume), {
    const v = Module.dulcoraAudio && Module.dulcoraAudio.voices.get(voice);
    if (v) v.gain.gain.value = volume;
});

EM_JS(void, dulcora_audio_stop, (int voice), {
    const a = Module.dulcoraAudio;
    const v = a && a.voices.get(voice);
    if (!v) return;
    if (v.src) { try { v.src.stop(); } catch (e) {} }
    a.drop(v);
});

EM_JS(void, dulcora_audio_stop_all, (), {
    const a = Module.dulcoraAudio;
    if (!a) return;
    for (const v of [...a.voices.values()]) {
        if (v.src) { try { v.src.stop(); } catch (e) {} }
        a.drop(v);
    }
});

// Repeats still to come; -2 once the voice is over. A voice waiting for the context counts on
// the wall clock, as if it were sounding.
EM_JS(int, dulcora_audio_loops_left, (int voice), {
    const a = Module.dulcoraAudio;
    const v = a && a.voices.get(voice);
    if (!v) return -2;
    if (!v.entry.buffer) return v.loops; // still decoding: its first pass has not begun
    const played = v.src ? a.ctx.currentTime - v.t0 : a.wall() - v.asked;
    if (!v.src && played >= a.total(v)) { a.drop(v); return -2; }
    return Math.max(0, v.loops - Math.floor(played / v.entry.buffer.duration));
});

EM_JS(void, dulcora_audio_unlock, (), {
    const a = Module.dulcoraAudio;
    if (a && a.unlock) a.unlock();
});

EM_JS(int, dulcora_audio_running, (), {
    const a = Module.dulcoraAudio;
    return a && a.ctx && a.ctx.state === 'running' ? 1 : 0;
});

// A file that cannot be opened gives an empty vector, which load() treats like an empty file.
std::vector<unsigned char> readAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

} // namespace

WebAudioBackend::WebAudioBackend() { dulcora_audio_init(); }

// Voices are shared by the page, so this also stops those started through another instance.
WebAudioBackend::~WebAudioBackend() { stopAll(); }

namespace {

std::string oggPath(const std::string& path) {
    std::string ogg = path;
    if (ogg.size() > 4 && ogg.compare(ogg.size() - 4, 4, ".wav") == 0) ogg.replace(ogg.size() - 4, 4, ".ogg");
    return ogg;
}

} // namespace

int WebAudioBackend::load(const std::string& path) {
    std::string ogg = oggPath(path);
    std::vector<unsigned char> bytes = readAll(ogg);
    if (bytes.empty()) return -1;
    int id = dulcora_audio_decode(bytes.data(), static_cast<int>(bytes.size()));
    if (id >= 0) m_files[id] = ogg;
    return id;
}

// Only for a sound the browser could not decode: stb_vorbis, in the program.
void WebAudioBackend::decodeHere(int id) {
    auto it = m_files.find(id);
    if (it == m_files.end()) return;
    std::vector<unsigned char> bytes = readAll(it->second);
    m_files.erase(it); // tried once, whatever comes of it
    if (bytes.empty()) return;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) return;
    stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    std::vector<float> pcm;
    std::vector<float> chunk(4096 * static_cast<std::size_t>(std::max(1, channels)));
    for (;;) {
        int got = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) break;
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * channels);
    }
    stb_vorbis_close(v);
    if (channels <= 0 || pcm.empty()) return;
    dulcora_audio_pcm(id, pcm.data(), static_cast<int>(pcm.size() / channels), channels,
                      static_cast<int>(info.sample_rate));
}

void WebAudioBackend::unload(int id) {
    m_files.erase(id);
    dulcora_audio_unload(id);
}

int WebAudioBackend::start(int id, int loops, double volume) {
    if (dulcora_audio_failed(id)) decodeHere(id);
    return dulcora_audio_start(id, loops, volume);
}
void WebAudioBackend::setVolume(int voice, double volume) { dulcora_audio_volume(voice, volume); }
void WebAudioBackend::stop(int voice) { dulcora_audio_stop(voice); }
void WebAudioBackend::stopAll() { dulcora_audio_stop_all(); }
bool WebAudioBackend::playing(int voice) const { return dulcora_audio_loops_left(voice) != -2; }

int WebAudioBackend::loopsLeft(int voice) const {
    int left = dulcora_audio_loops_left(voice);
    return left < 0 ? -1 : left;
}

void WebAudioBackend::unlock() { dulcora_audio_unlock(); }
bool WebAudioBackend::running() { return dulcora_audio_running() != 0; }

} // namespace dulcora
// clang-format on
