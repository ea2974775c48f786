/*
 * Works out how long WAV and Ogg sounds last from their header bytes, and simulates playback with
 * those lengths instead of a device. load() stores a length, taken from setDuration() first and
 * from m_lengthOf otherwise; start() makes a voice that refers to that sound; advance() adds time
 * to the voices and drops the finished ones. Voices find their length through m_sounds, so a sound
 * must stay there while a voice uses it, which unload() ensures by erasing the voices first.
 */
#include "engine/sound/RecordingSoundBackend.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dulcora {

namespace {

constexpr std::size_t kProbe = kSoundProbeBytes;

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t le64(const std::uint8_t* p) { return le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32); }
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct OggPage {
    std::size_t at;
    std::uint64_t granule;
    std::uint32_t serial;
    std::size_t bodyAt;
};

// A page header that fits in `b` from `at`, or nullopt.
std::optional<OggPage> oggPageAt(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (at + 27 > b.size() || !tagIs(&b[at], "OggS") || b[at + 4] != 0) return std::nullopt;
    // The last of the 27 fixed header bytes counts the entries of the segment table that follows;
    // the body starts after that table. The body itself is not checked to fit.
    std::size_t segs = b[at + 26];
    if (at + 27 + segs > b.size()) return std::nullopt;
    return OggPage{at, le64(&b[at + 6]), le32(&b[at + 14]), at + 27 + segs};
}

} // namespace

// Walks the RIFF chunks from offset 12 to the data chunk, whose header must lie within `head`.
// With rate 44100, blockAlign 4 and 176400 data bytes there are 44100 frames, so 1000 ms. A data
// chunk met before a usable fmt chunk gives nullopt.
std::optional<double> wavDurationMs(const std::vector<std::uint8_t>& head, std::uint64_t fileSize) {
    if (head.size() < 12 || !tagIs(&head[0], "RIFF") || !tagIs(&head[8], "WAVE")) return std::nullopt;
    std::uint16_t format = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::optional<std::uint32_t> factFrames;
    std::size_t at = 12;
    while (at + 8 <= head.size()) {
        std::uint32_t size = le32(&head[at + 4]);
        const std::uint8_t* body = &head[at + 8];
        std::size_t bodyRoom = head.size() - (at + 8);
        if (tagIs(&head[at], "fmt ")) {
            if (size < 16 || bodyRoom < 16) return std::nullopt;
            format = le16(body);
            rate = le32(body + 4);
            blockAlign = le16(body + 12);
        } else if (tagIs(&head[at], "fact") && size >= 4 && bodyRoom >= 4) {
            factFrames = le32(body);
        } else if (tagIs(&head[at], "data")) {
            if (rate == 0 || blockAlign == 0) return std::nullopt;
            // A streamed or cut file may claim more data than it holds.
            std::uint64_t room = fileSize > at + 8 ? fileSize - (at + 8) : 0;
            std::uint64_t bytes = std::min<std::uint64_t>(size, room);
            bool plain = format == 1 || format == 3 || format == 0xFFFE;
            // Other formats use the fact chunk's frame count when there is one, since a block of
            // compressed audio can hold many frames.
            double frames = (!plain && factFrames) ? *factFrames : static_cast<double>(bytes / blockAlign);
            return frames * 1000.0 / rate;
        }
        // Chunk bodies are padded to an even length: a size of 5 moves on 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

std::optional<double> oggDurationMs(const std::vector<std::uint8_t>& head, const std::vector<std::uint8_t>& tail) {
    auto first = oggPageAt(head, 0);
    if (!first) return std::nullopt;
    const std::uint8_t* pk = head.data() + first->bodyAt;
    std::size_t room = head.size() - first->bodyAt;
    double rate = 0, skip = 0;
    if (room >= 16 && pk[0] == 1 && std::memcmp(pk + 1, "vorbis", 6) == 0) {
        rate = le32(pk + 12);
    } else if (room >= 19 && std::memcmp(pk, "OpusHead", 8) == 0) {
        rate = 48000; // Opus positions always count 48 kHz samples
        // The pre-skip counts samples that are decoded but not played, yet included in the final
        // position. A granule of 96312 with 312 skipped leaves 96000 samples, or 2000 ms.
        skip = le16(pk + 10);
    }
    if (rate <= 0) return std::nullopt;
    // The last complete page of the same stream carries the total sample count.
    for (std::size_t at = tail.size() < 27 ? 0 : tail.size() - 27 + 1; at-- > 0;) {
        auto page = oggPageAt(tail, at);
        // A granule of all ones marks a page on which no packet ends, so it gives no position. The
        // scan runs backwards from the last offset where 27 bytes fit, so the first page accepted
        // is the latest one.
        if (!page || page->serial != first->serial || page->granule == ~std::uint64_t{0}) continue;
        double samples = static_cast<double>(page->granule) - skip;
        return std::max(0.0, samples) * 1000.0 / rate;
    }
    return std::nullopt;
}

std::optional<double> soundDurationMs(const std::vector<std::uint8_t>& head, const std::vector<std::uint8_t>& tail,
                                      std::uint64_t size) {
    if (head.size() >= 4 && tagIs(head.data(), "RIFF")) return wavDurationMs(head, size);
    if (head.size() >= 4 && tagIs(head.data(), "OggS")) return oggDurationMs(head, tail);
    return std::nullopt;
}

std::optional<double> soundDurationMs(const std::string& bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    std::vector<std::uint8_t> head(b, b + std::min(n, kProbe));
    // A sound of up to kProbe bytes is whole in both buffers; at 100 KiB the tail starts at 36 KiB
    // and overlaps the head.
    std::vector<std::uint8_t> tail(b + (n > kProbe ? n - kProbe : 0), b + n);
    return soundDurationMs(head, tail, n);
}

SoundLength soundLengthFrom(AssetSource& files) {
    return [&files](const std::string& path) -> std::optional<double> {
        auto bytes = files.read(path);
        return bytes ? soundDurationMs(*bytes) : std::nullopt;
    };
}

void RecordingSoundBackend::setDuration(const std::string& path, double ms) { m_told[path] = std::max(0.0, ms); }

int RecordingSoundBackend::load(const std::string& path) {
    std::optional<double> ms;
    if (auto it = m_told.find(path); it != m_told.end()) ms = it->second;
    else if (m_lengthOf) ms = m_lengthOf(path);
    if (!ms) return -1;
    int id = m_nextSound++;
    // The length is copied here, so a later setDuration() affects only sounds loaded after it.
    m_sounds[id] = {path, *ms};
    return id;
}

void RecordingSoundBackend::unload(int id) {
    std::erase_if(m_voices, [id](const auto& v) { return v.second.sound == id; });
    m_sounds.erase(id);
}

int RecordingSoundBackend::start(int id, int loops, double volume) {
    auto s = m_sounds.find(id);
    if (s == m_sounds.end()) return -1;
    loops = std::max(0, loops);
    volume = std::clamp(volume, 0.0, 1.0);
    m_history.push_back({s->second.path, loops, volume});
    int voice = m_nextVoice++;
    // A sound of no length is over as soon as it starts.
    if (s->second.ms > 0) m_voices[voice] = {id, loops, volume, 0.0};
    return voice;
}

void RecordingSoundBackend::setVolume(int voice, double volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = std::clamp(volume, 0.0, 1.0);
}

void RecordingSoundBackend::stop(int voice) { m_voices.erase(voice); }

void RecordingSoundBackend::stopAll() { m_voices.clear(); }

const RecordingSoundBackend::Running* RecordingSoundBackend::find(int voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

bool RecordingSoundBackend::playing(int voice) const { return find(voice) != nullptr; }

int RecordingSoundBackend::loopsLeft(int voice) const {
    const Running* r = find(voice);
    if (!r) return 0;
    double len = m_sounds.at(r->sound).ms;
    // The length is above zero because start() stores no voice for an empty sound. At 1000 ms with
    // 2 loops, 1500 ms elapsed means one pass done and one repeat left.
    int passesDone = static_cast<int>(std::floor(r->elapsed / len));
    return std::max(0, r->loops - passesDone);
}

void RecordingSoundBackend::advance(double ms) {
    if (ms <= 0) return;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Running& r = it->second;
        r.elapsed += ms;
        // The first pass comes on top of the loops: 1000 ms with 2 loops ends at 3000 ms. Adding
        // 1.0 as a double avoids overflow at the largest int.
        double total = m_sounds.at(r.sound).ms * (static_cast<double>(r.loops) + 1.0);
        if (r.elapsed >= total) it = m_voices.erase(it);
        else ++it;
    }
}

std::vector<RecordingSoundBackend::Voice> RecordingSoundBackend::voices() const {
    std::vector<Voice> out;
    for (const auto& [v, r] : m_voices) out.push_back({v, m_sounds.at(r.sound).path, r.volume, loopsLeft(v)});
    return out;
}

std::optional<double> RecordingSoundBackend::volume(int voice) const {
    const Running* r = find(voice);
    return r ? std::optional<double>(r->volume) : std::nullopt;
}

} // namespace dulcora
