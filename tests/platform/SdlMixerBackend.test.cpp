// SDL_mixer on the dummy audio driver (a real mixer with no speaker), and the silent mode
// when no driver will open.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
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

// A mixer on a machine whose sound device does not open, timed by a fake clock.
struct NoDevice {
    AudioDriver driver{"no-such-driver"};
    FakeClock clock;
    SdlMixerBackend mixer{[this] {
        SdlMixerBackend::Options o;
        o.clockMs = clock.fn();
        return o;
    }()};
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

// Music is decoded only while it is heard and for the idle time after; clicks stay decoded.
TEST(SdlMixerBackend, HoldsALongSoundOnlyWhileItIsHeard) {
    AudioDriver driver("dummy");
    FakeClock clock;
    SdlMixerBackend::Options o;
    o.clockMs = clock.fn();
    o.idleMs = 5000;
    SdlMixerBackend mixer(o);
    if (mixer.silent()) GTEST_SKIP() << mixer.error();
    const std::size_t clickBytes = 200 * 882 / 10, musicBytes = 4000 * 882 / 10; // 16-bit mono at 44.1 kHz
    ASSERT_GT(musicBytes, SdlMixerBackend::kKeepBytes);
    int click = mixer.load(writeWav("click.wav", 200));
    std::string musicPath = writeWav("music.wav", 4000);
    int music = mixer.load(musicPath);
    ASSERT_GT(click, 0);
    ASSERT_GT(music, 0);
    EXPECT_EQ(mixer.heldBytes(), clickBytes);

    // Looping music that keeps playing is held however long it has played.
    int v = mixer.start(music, 100, 1);
    ASSERT_GE(v, 0);
    EXPECT_EQ(mixer.heldBytes(), clickBytes + musicBytes);
    clock.ms = 60000;
    mixer.advance(33);
    EXPECT_TRUE(mixer.playing(v));
    EXPECT_EQ(mixer.heldBytes(), clickBytes + musicBytes);
    EXPECT_EQ(mixer.loopsLeft(v), 85);

    // Stopped, it goes once the idle time has passed, and not a moment before.
    mixer.stop(v);
    clock.ms = 64999;
    mixer.advance(33);
    EXPECT_EQ(mixer.heldBytes(), clickBytes + musicBytes);
    clock.ms = 65000;
    mixer.advance(33);
    EXPECT_EQ(mixer.heldBytes(), clickBytes);

    // Let go, it plays again with the same length; stopAll counts as its last hearing too.
    clock.ms = 70000;
    int again = mixer.start(music, 100, 1);
    ASSERT_GE(again, 0);
    EXPECT_EQ(mixer.heldBytes(), clickBytes + musicBytes);
    clock.ms = 80000;
    EXPECT_EQ(mixer.loopsLeft(again), 98);
    mixer.stopAll();
    clock.ms = 84999;
    mixer.start(click, 0, 1); // a start looks for quiet sounds too
    EXPECT_EQ(mixer.heldBytes(), clickBytes + musicBytes);
    clock.ms = 85000;
    mixer.start(click, 0, 1);
    EXPECT_EQ(mixer.heldBytes(), clickBytes);

    // Once let go it is decoded from its file again: gone, the music cannot start; the click
    // still can.
    std::remove(musicPath.c_str());
    EXPECT_EQ(mixer.start(music, 0, 1), -1);
    EXPECT_GE(mixer.start(click, 0, 1), 0);
}

// A sound that ends by itself is timed from its end, even when nobody looked at that moment;
// unloading a playing sound stops it and frees it; bad files fail at load.
TEST(SdlMixerBackend, TimesTheIdleFromANaturalEndAndUnloadsWhilePlaying) {
    AudioDriver driver("dummy");
    FakeClock clock;
    SdlMixerBackend::Options o;
    o.clockMs = clock.fn();
    o.idleMs = 1000;
    o.keepBytes = 0; // every sound is long here, so a short one can end in the test's time
    SdlMixerBackend mixer(o);
    if (mixer.silent()) GTEST_SKIP() << mixer.error();
    int tick = mixer.load(writeWav("tick.wav", 100));
    ASSERT_GT(tick, 0);
    EXPECT_EQ(mixer.heldBytes(), 0u);
    int v = mixer.start(tick, 0, 1);
    ASSERT_GE(v, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.playing(v) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(mixer.playing(v));
    clock.ms = 1099; // ended at 100
    mixer.advance(33);
    EXPECT_EQ(mixer.heldBytes(), 100u * 882 / 10);
    clock.ms = 1100;
    mixer.advance(33);
    EXPECT_EQ(mixer.heldBytes(), 0u);

    int drone = mixer.load(writeWav("drone.wav", 300));
    int a = mixer.start(drone, 1000, 1), b = mixer.start(drone, 1000, 1);
    EXPECT_TRUE(mixer.playing(a) && mixer.playing(b));
    mixer.unload(drone);
    EXPECT_FALSE(mixer.playing(a) || mixer.playing(b));
    EXPECT_EQ(mixer.loopsLeft(a), 0);
    EXPECT_EQ(mixer.heldBytes(), 0u);
    EXPECT_EQ(mixer.start(drone, 0, 1), -1);
    mixer.stop(a);

    std::string broken = dulcora::test::outputPath("broken.wav");
    std::ofstream(broken, std::ios::binary) << "RIFF not really a sound";
    EXPECT_EQ(mixer.load(broken), -1);
    EXPECT_EQ(mixer.load(dulcora::test::outputDir() + "/missing.wav"), -1);
}

// Even with no idle time at all, what is playing stays decoded; what stopped goes at once.
TEST(SdlMixerBackend, WithNoIdleTimeLetsGoOnlyOfWhatIsQuiet) {
    AudioDriver driver("dummy");
    SdlMixerBackend::Options o;
    o.idleMs = 0;
    o.keepBytes = 0;
    SdlMixerBackend mixer(o);
    if (mixer.silent()) GTEST_SKIP() << mixer.error();
    int loop = mixer.load(writeWav("loop.wav", 100));
    int v = mixer.start(loop, 1000, 1);
    mixer.advance(33);
    EXPECT_TRUE(mixer.playing(v));
    EXPECT_EQ(mixer.heldBytes(), 100u * 882 / 10);
    mixer.stop(v);
    mixer.advance(33);
    EXPECT_EQ(mixer.heldBytes(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
// Bytes the allocator hands out now (the sanitizers' count where they run, else glibc's).
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
} // namespace

// No device: everything still loads and times out by the files' lengths.
TEST(SdlMixerBackend, WithoutADeviceRunsSilentButKeepsTime) {
    NoDevice nd;
    FakeClock& clock = nd.clock;
    SdlMixerBackend& mixer = nd.mixer;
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

// A game without a sound device runs for hours: the silent stand-in keeps no record of the
// sounds it was asked to start, so its memory does not grow with play.
TEST(SdlMixerBackend, WithoutADeviceMemoryDoesNotGrowWithEverySound) {
    NoDevice nd;
    FakeClock& clock = nd.clock;
    SdlMixerBackend& mixer = nd.mixer;
    ASSERT_TRUE(mixer.silent());
    int beep = mixer.load(writeWav("a-sound-with-a-long-enough-name.wav", 10));
    ASSERT_GT(beep, 0);
    auto play = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.ms += 20;
            ASSERT_GT(mixer.start(beep, 0, 1), 0);
            mixer.advance(20);
            (void)mixer.playing(0);
        }
    };
    play(1000); // whatever a first stretch of play sets up
    const std::size_t before = allocatedBytes();
    play(20000);
    EXPECT_LT(allocatedBytes(), before + 64 * 1024) << "20,000 sounds must not be kept";
}
