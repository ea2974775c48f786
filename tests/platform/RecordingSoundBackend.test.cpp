// The recorder keeps each voice on the virtual clock: loops count down, sounds end on time,
// and the sound model sees them end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/RecordingSoundBackend.hpp"
#include "engine/sound/SoundModel.hpp"

using namespace dulcora;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as both WAV and Ogg store their numbers: 0x01020304 goes in as 04 03 02 01.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters with no terminator, so short names need their padding, as in "fmt
// ".
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// A PCM WAV of `frames` frames; an odd-sized LIST chunk before the data when `extra`.
Bytes wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames, bool extra = false) {
    // The RIFF size stays 0 below, so the expected lengths have to come from the chunks and not
    // from the total in the header.
    Bytes b;
    tag(b, "RIFF");
    put32(b, 0);
    tag(b, "WAVE");
    if (extra) {
        tag(b, "LIST");
        // The chunk declares 3 bytes but takes up 4: a reader that does not round up to even would
        // look for "fmt " one byte too early.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0}); // padded to even
    }
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, two for each 16-bit sample: 44100 Hz mono gives 88200.
    put32(b, rate * channels * 2);
    put16(b, static_cast<std::uint16_t>(channels * 2));
    put16(b, 16);
    tag(b, "data");
    put32(b, frames * channels * 2);
    b.resize(b.size() + frames * channels * 2, 0);
    return b;
}

// One Ogg page carrying `body`.
Bytes oggPage(std::uint64_t granule, std::uint32_t serial, const Bytes& body) {
    Bytes b;
    tag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    // After the serial come the page sequence number and the checksum, both left at 0.
    put32(b, serial);
    put32(b, 0);
    put32(b, 0);
    // One segment, whose length is the single byte that follows. A body must stay below 255 bytes,
    // since 255 would mean that the packet goes on; the bodies used here have 30 and 40.
    b.push_back(1);
    b.push_back(static_cast<std::uint8_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The length is the last granule position of stream 7 over the rate: 96000 samples at 48000 Hz
// make 2000 ms. The page of stream 8 stands last in the file with a granule nine times as high, so
// taking the final page without checking its serial would give 18000 ms.
Bytes vorbisFile(std::uint32_t rate, std::uint64_t samples) {
    // The identification header: packet type 1, the name, a four-byte version of 0 and 2 channels.
    // That is 12 bytes, so the rate lands at offset 12, and the rest is zero up to the full 30.
    Bytes id{1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    put32(id, rate);
    id.resize(30, 0);
    Bytes f = oggPage(0, 7, id);
    Bytes audio(40, 0x55);
    Bytes mid = oggPage(samples / 2, 7, audio);
    Bytes other = oggPage(samples * 9, 8, audio); // another stream's page must be ignored
    Bytes last = oggPage(samples, 7, audio);
    f.insert(f.end(), mid.begin(), mid.end());
    f.insert(f.end(), last.begin(), last.end());
    f.insert(f.end(), other.begin(), other.end());
    return f;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

} // namespace

// `ms` is empty where no length can be read from the bytes.
struct DurationCase {
    const char* name;
    Bytes bytes;
    std::optional<double> ms;
};

class SoundFileDuration : public ::testing::TestWithParam<DurationCase> {};

// The presence check is an ASSERT because the comparison after it dereferences the expected value.
TEST_P(SoundFileDuration, IsReadFromTheHeaders) {
    auto ms = soundDurationMs(text(GetParam().bytes));
    ASSERT_EQ(ms.has_value(), GetParam().ms.has_value());
    if (ms) { EXPECT_NEAR(*ms, *GetParam().ms, 1e-6); }
}

// Expected lengths are frames over rate: 4410 / 44100 is 100 ms and 11025 / 22050 is 500 ms,
// whatever the number of channels.
INSTANTIATE_TEST_SUITE_P(Files, SoundFileDuration,
                         ::testing::Values(DurationCase{"monoWav", wav(44100, 1, 4410), 100.0},
                                           DurationCase{"stereoWavAfterOddChunk", wav(22050, 2, 11025, true), 500.0},
                                           DurationCase{"wavLongerThanItsProbedEnds", wav(44100, 2, 44100), 1000.0},
                                           DurationCase{"cutWavCountsWhatIsThere",
                                                        [] {
                                                            // 800 mono frames are 1600 bytes. Cutting 800 leaves
                                                            // 400 frames, 50 ms at 8000 Hz, while the header
                                                            // still announces 1600 bytes.
                                                            Bytes b = wav(8000, 1, 800);
                                                            b.resize(b.size() - 800);
                                                            return b;
                                                        }(),
                                                        50.0},
                                           DurationCase{"vorbis", vorbisFile(48000, 96000), 2000.0},
                                           DurationCase{"notASound", Bytes{'h', 'e', 'l', 'l', 'o'}, std::nullopt},
                                           DurationCase{"wavWithoutFormat",
                                                        [] {
                                                            // Sound data with no "fmt " chunk: without a rate
                                                            // its bytes cannot be turned into time.
                                                            Bytes b;
                                                            tag(b, "RIFF");
                                                            put32(b, 0);
                                                            tag(b, "WAVE");
                                                            tag(b, "data");
                                                            put32(b, 4);
                                                            put32(b, 0);
                                                            return b;
                                                        }(),
                                                        std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The members depend on their order of declaration: `rec` takes its lengths from `files`,
// `tickPath` adds the file to it, and `tick` loads that path. Moving one above what it uses would
// read a member not yet built.
class Recorder : public ::testing::Test {
protected:
    std::string put(const std::string& path, const Bytes& b) {
        files.add(path, text(b));
        return path;
    }
    MemoryAssetSource files;
    RecordingSoundBackend rec{soundLengthFrom(files)};
    std::string tickPath = put("sounds/tick.wav", wav(44100, 1, 4410)); // 100 ms
    int tick = rec.load(tickPath);
};

// Two loops mean three passes of 100 ms. The checks fall at 99, 100, 250, 299 and 300 ms, on both
// sides of the first pass's end and of the last one's. At 250 the voice still plays with no loops
// left, so a count of 0 does not mean that it has ended.
TEST_F(Recorder, LoopsCountDownAndTheVoiceEndsAfterTheLastPass) {
    ASSERT_GT(tick, 0);
    int v = rec.start(tick, 2, 0.5);
    EXPECT_EQ(rec.loopsLeft(v), 2);
    rec.advance(99);
    EXPECT_EQ(rec.loopsLeft(v), 2);
    rec.advance(1);
    EXPECT_EQ(rec.loopsLeft(v), 1);
    rec.advance(150);
    EXPECT_TRUE(rec.playing(v));
    EXPECT_EQ(rec.loopsLeft(v), 0);
    rec.advance(49);
    EXPECT_TRUE(rec.playing(v));
    rec.advance(1);
    EXPECT_FALSE(rec.playing(v));
    EXPECT_TRUE(rec.voices().empty());
}

TEST_F(Recorder, StopOneStopAllAndVolume) {
    int a = rec.start(tick, 1000, 1.0);
    int b = rec.start(tick, 1000, 0.4);
    int c = rec.start(tick, 0, 0.8);
    // Above the range on purpose: the volume is expected to be held at 1.0.
    rec.setVolume(b, 1.7);
    rec.stop(a);
    auto now = rec.voices();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].voice, b);
    EXPECT_DOUBLE_EQ(now[0].volume, 1.0);
    EXPECT_EQ(now[1].voice, c);
    EXPECT_NE(now[1].path.find("tick.wav"), std::string::npos);
    rec.stopAll();
    EXPECT_FALSE(rec.playing(b));
    EXPECT_FALSE(rec.playing(c));
    // The history counts starts, so the stopped voices remain in it.
    EXPECT_EQ(rec.history().size(), 3u);
}

// The recorder lives as long as the headless game: it keeps the last starts, not all of them.
TEST_F(Recorder, KeepsOnlyTheLastStartsAndTheSilentOneNone) {
    // The volume serves as a serial number for the start, which lets the check below tell the
    // newest entry from older ones. Advancing 200 ms outlasts the 100 ms tick, so voices do not
    // pile up.
    for (int i = 0; i < 3 * static_cast<int>(kRecentEntries); ++i) {
        rec.start(tick, 0, i / 10000.0);
        rec.advance(200);
    }
    const auto history = rec.history();
    ASSERT_EQ(history.size(), kRecentEntries);
    EXPECT_DOUBLE_EQ(history.back().volume, (3 * kRecentEntries - 1) / 10000.0) << "the newest is kept";

    SilentSoundBackend silent{soundLengthFrom(files)};
    const int id = silent.load(tickPath);
    const int v = silent.start(id, 1, 1);
    // 150 ms is inside the second of two passes, hence playing with no loops left; the next 100 ms
    // go past the end at 200.
    silent.advance(150);
    EXPECT_TRUE(silent.playing(v)) << "it still keeps time";
    EXPECT_EQ(silent.loopsLeft(v), 0);
    silent.advance(100);
    EXPECT_FALSE(silent.playing(v));
    EXPECT_TRUE(silent.history().empty());
}

// The id is dead after unloading: its voice stops at once and a new start with it returns -1.
TEST_F(Recorder, UnloadingASoundSilencesItsVoices) {
    int v = rec.start(tick, 5, 1);
    rec.unload(tick);
    EXPECT_FALSE(rec.playing(v));
    EXPECT_EQ(rec.start(tick, 0, 1), -1);
}

TEST_F(Recorder, ToldDurationsNeedNoFile) {
    // The length is told before the load, which succeeds although `files` has no such path. The
    // other path has neither a file nor a told length, so its load gives -1.
    rec.setDuration("sounds/bg.ogg", 1000);
    int bg = rec.load("sounds/bg.ogg");
    ASSERT_GT(bg, 0);
    EXPECT_EQ(rec.load("sounds/none.wav"), -1);
    int v = rec.start(bg, 0, 1);
    rec.advance(999);
    EXPECT_TRUE(rec.playing(v));
    rec.advance(1);
    EXPECT_FALSE(rec.playing(v));
}

// The model prunes channels whose voice has ended, and reads the loops left through.
TEST_F(Recorder, TheSoundModelSeesSoundsEnd) {
    // `music` runs four passes, 400 ms, and `click` a single one. At 150 ms the click is over and
    // the music is in its second pass with 2 loops left; 250 ms more bring it exactly to its end.
    SoundModel model(&rec);
    model.addAsset(1, "tick", tickPath);
    int music = model.play(1, "tick", 3, 0.8);
    int click = model.play(1, "tick");
    rec.advance(150);
    EXPECT_FALSE(model.isPlaying(click));
    ASSERT_TRUE(model.isPlaying(music));
    auto now = model.playing();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].loopsLeft, 2);
    EXPECT_DOUBLE_EQ(now[0].volume, 0.8);
    rec.advance(250);
    EXPECT_FALSE(model.isPlaying(music));
}
