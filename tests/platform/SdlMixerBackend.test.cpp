// SDL_mixer on the dummy audio driver (a real mixer with no speaker), and the silent mode
// when no driver will open.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TestImages.hpp"
#include "platform/sdl/SdlMixerBackend.hpp"

using namespace dulcora;

namespace {

// A mono 16-bit 44.1 kHz WAV of `ms` milliseconds of a quiet square wave.
std::string writeWav(const std::string& name, int ms) {
    std::uint32_t frames = 44100u * static_cast<std::uint32_t>(ms) / 1000u;
    std::vector<std::uint8_t> b;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF"), put(36 + frames * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(44100, 4), put(88200, 4), put(2, 2), put(16, 2), tag("data"), put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) put((i / 50) % 2 ? 2000u : static_cast<std::uint16_t>(-2000), 2);
    std::string path = dulcora::test::outputPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

// Picks the audio driver for one test and puts the old choice back after.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (m_old.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

struct FakeClock {
    double ms = 0;
    std::function<double()> fn() {
        return [this] { return ms; };
    }
};

} // namespace

TEST(SdlMixerBackend, PlaysLoopsAndStopsOnTheDummyDevice) {
    AudioDriver driver("dummy");
    FakeClock clock;
    SdlMixerBackend::Options o;
    o.clockMs = clock.fn();
    SdlMixerBackend mixer(o);
    if (mixer.silent()) GTEST_SKIP() << mixer.error();
    EXPECT_GE(mixer.channelCount(), 32);
    int beep = mixer.load(writeWav("beep.wav", 200));
    ASSERT_GT(beep, 0);
    EXPECT_EQ(mixer.load(dulcora::test::outputDir() + "/missing.wav"), -1);

    int v = mixer.start(beep, 1000, 0.5);
    ASSERT_GE(v, 0);
    EXPECT_TRUE(mixer.playing(v));
    EXPECT_EQ(mixer.loopsLeft(v), 1000);
    clock.ms = 450; // two passes done
    EXPECT_EQ(mixer.loopsLeft(v), 998);
    mixer.setVolume(v, 0.1);
    mixer.stop(v);
    EXPECT_FALSE(mixer.playing(v));
    EXPECT_EQ(mixer.loopsLeft(v), 0);
}

// More voices than channels: the mixer grows instead of refusing or cutting a sound off.
TEST(SdlMixerBackend, GrowsPastItsChannelsAndStopsThemAll) {
    AudioDriver driver("dummy");
    SdlMixerBackend mixer;
    if (mixer.silent()) GTEST_SKIP() << mixer.error();
    int hum = mixer.load(writeWav("hum.wav", 100));
    ASSERT_GT(hum, 0);
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(mixer.start(hum, 1000, 1));
    for (int v : voices) EXPECT_TRUE(mixer.playing(v));
    EXPECT_GE(mixer.channelCount(), 40);
    mixer.stopAll();
    for (int v : voices) EXPECT_FALSE(mixer.playing(v));
    int again = mixer.start(hum, 0, 1);
    EXPECT_TRUE(mixer.playing(again));
    mixer.unload(hum);
    EXPECT_FALSE(mixer.playing(again));
}

// No device: everything still loads and times out by the files' lengths.
TEST(SdlMixerBackend, WithoutADeviceRunsSilentButKeepsTime) {
    AudioDriver driver("no-such-driver");
    FakeClock clock;
    SdlMixerBackend::Options o;
    o.clockMs = clock.fn();
    SdlMixerBackend mixer(o);
    ASSERT_TRUE(mixer.silent());
    EXPECT_FALSE(mixer.error().empty());
    int beep = mixer.load(writeWav("beep.wav", 200));
    ASSERT_GT(beep, 0);
    int v = mixer.start(beep, 2, 1);
    ASSERT_GT(v, 0);
    clock.ms = 250;
    EXPECT_TRUE(mixer.playing(v));
    EXPECT_EQ(mixer.loopsLeft(v), 1);
    clock.ms = 600;
    EXPECT_FALSE(mixer.playing(v));
    EXPECT_EQ(mixer.load(dulcora::test::outputDir() + "/missing.wav"), -1);
}
