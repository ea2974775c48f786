#pragma once
// A sound backend that plays nothing but keeps time: each voice runs on the virtual clock
// moved by `advance`, so the sound model sees sounds end and loops count down exactly as a
// real device would. Tests, the headless mode and the automation driver read what is
// sounding from it; the desktop backend also uses it to stay truthful when there is no
// audio device.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/AssetSource.hpp"
#include "engine/io/RecentList.hpp"
#include "engine/sound/SoundBackend.hpp"

namespace dulcora {

// How long the sound at `path` plays, in milliseconds; nothing when it is missing or is not a
// sound. The platform supplies it: the engine reads no files.
using SoundLength = std::function<std::optional<double>(const std::string& path)>;

// How much of each end of a sound file the length is read from: more than any Ogg page, and
// than any sane WAV header.
constexpr std::size_t kSoundProbeBytes = std::size_t{64} * 1024;
// Length of a WAV or Ogg (Vorbis or Opus) sound from its first and last kSoundProbeBytes
// (or all of it, when shorter) and its size; nullopt when it is not a well-formed sound of
// either kind.
[[nodiscard]] std::optional<double> soundDurationMs(const std::vector<std::uint8_t>& head,
                                                    const std::vector<std::uint8_t>& tail, std::uint64_t size);
// The same from a whole file's bytes.
[[nodiscard]] std::optional<double> soundDurationMs(const std::string& bytes);
// The parts of it: a WAV file's start (through its data chunk header) and full size; an Ogg
// file's start (its first page) and its end (its last page).
[[nodiscard]] std::optional<double> wavDurationMs(const std::vector<std::uint8_t>& head, std::uint64_t fileSize);
[[nodiscard]] std::optional<double> oggDurationMs(const std::vector<std::uint8_t>& head,
                                                  const std::vector<std::uint8_t>& tail);
// Measures sounds by reading them whole through `files` (which must outlive the result).
[[nodiscard]] SoundLength soundLengthFrom(AssetSource& files);

class RecordingSoundBackend : public SoundBackend {
public:
    struct Voice {
        int voice;
        std::string path;
        double volume;
        int loopsLeft; // repeats still to come; 0 on the last pass
    };
    struct Start {
        std::string path;
        int loops;
        double volume;
    };

    // `lengthOf` measures the sounds it loads; given none ({}), only lengths set by
    // setDuration are known. There is no default: every user says where lengths come from.
    // `historyLimit` bounds the record of starts: the last so many are kept.
    explicit RecordingSoundBackend(SoundLength lengthOf, std::size_t historyLimit = kRecentEntries)
        : m_lengthOf(std::move(lengthOf)), m_history(historyLimit) {}

    // Fixes the length of a sound instead of measuring it; call before `load`.
    void setDuration(const std::string& path, double ms);

    // Measures the sound; returns -1 when its length is unknown (no such file, not a sound).
    int load(const std::string& path) override;
    // Forgets the sound; its voices stop, as a device stops a sound whose data is freed.
    void unload(int id) override;
    int start(int id, int loops, double volume) override;
    void setVolume(int voice, double volume) override;
    void stop(int voice) override;
    void stopAll() override;
    [[nodiscard]] bool playing(int voice) const override;
    [[nodiscard]] int loopsLeft(int voice) const override;
    // Moves every voice on by `ms`; voices that reach their end are dropped.
    void advance(double ms) override;

    // What is sounding now, oldest first.
    [[nodiscard]] std::vector<Voice> voices() const;
    // The last starts since construction (or `clearHistory`), in order.
    [[nodiscard]] std::vector<Start> history() const { return m_history.toVector(); }
    void clearHistory() { m_history.clear(); }
    [[nodiscard]] std::optional<double> volume(int voice) const;

private:
    struct Sound {
        std::string path;
        double ms;
    };
    struct Running {
        int sound;
        int loops;
        double volume;
        double elapsed;
    };
    [[nodiscard]] const Running* find(int voice) const;

    SoundLength m_lengthOf;
    std::map<std::string, double> m_told;
    std::map<int, Sound> m_sounds;
    std::map<int, Running> m_voices;
    RecentList<Start> m_history;
    int m_nextSound = 1;
    int m_nextVoice = 1;
};

// The stand-in when there is no sound device: it times every sound as the recorder does, so
// the game behaves as if it could be heard, and keeps no record of what it was asked.
class SilentSoundBackend final : public RecordingSoundBackend {
public:
    explicit SilentSoundBackend(SoundLength lengthOf) : RecordingSoundBackend(std::move(lengthOf), 0) {}
};

} // namespace dulcora
