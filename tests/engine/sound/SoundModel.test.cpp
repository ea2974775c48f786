// The sound model: channels, volumes, and who is stopped by what.
#include <gtest/gtest.h>

#include <map>

#include "engine/sound/SoundModel.hpp"

using namespace dulcora;

namespace {
// Plays nothing; remembers what it was asked to do.
struct FakeBackend : SoundBackend {
    std::map<int, std::pair<int, double>> voices; // voice -> sound id, volume
    // Sounds and voices draw their ids from this one counter, so a sound id never equals a voice
    // id: if two loads take 0 and 1, the first voice is 2. A sound id passed to stop or playing by
    // mistake therefore matches no voice.
    int next = 0;
    int load(const std::string&) override { return next++; }
    void unload(int) override {}
    int start(int id, int, double v) override {
        voices[next] = {id, v};
        return next++;
    }
    void setVolume(int voice, double v) override { voices[voice].second = v; }
    void stop(int voice) override { voices.erase(voice); }
    void stopAll() override { voices.clear(); }
    bool playing(int voice) const override { return voices.count(voice) > 0; }
};
} // namespace

TEST(SoundModel, StoppingOneChannelStopsOnlyItsSound) {
    FakeBackend be;
    SoundModel m(&be);
    m.addAsset(0, "snd_home", "a.wav");
    m.addAsset(1, "bg1", "b.wav");
    int a = m.play(0, "snd_home", 100);
    int b = m.play(1, "bg1", 5, 0.4);
    m.stop(a);
    ASSERT_EQ(m.playing().size(), 1u);
    EXPECT_EQ(m.playing()[0].asset, "bg1");
    EXPECT_TRUE(m.isPlaying(b));
    EXPECT_DOUBLE_EQ(*m.volume(b), 0.4);
    // A volume above full is capped: 2.0 reads back as 1.0.
    m.setVolume(b, 2.0);
    EXPECT_DOUBLE_EQ(*m.volume(b), 1.0);
}

TEST(SoundModel, StopAllStopsEveryOwnerAndUnloadForgetsOnlyThatOwner) {
    FakeBackend be;
    SoundModel m(&be);
    m.addAsset(0, "snd_home", "a.wav");
    m.addAsset(1, "bg1", "b.wav");
    m.play(0, "snd_home");
    m.play(1, "bg1");
    m.stopAll();
    EXPECT_TRUE(m.playing().empty());
    // stopAll ends the sounds but keeps the assets, so both play again without another addAsset.
    // Each owner needs a live sound here, or unloadOwner(1) would have nothing to spare.
    m.play(0, "snd_home");
    m.play(1, "bg1");
    m.unloadOwner(1);
    ASSERT_EQ(m.playing().size(), 1u);
    EXPECT_EQ(m.playing()[0].owner, 0);
    // The name is now unknown to owner 1, so play answers 0 instead of a channel.
    EXPECT_EQ(m.play(1, "bg1"), 0);
    EXPECT_FALSE(m.hasAsset(1, "bg1"));
}

TEST(SoundModel, ASoundThatEndedIsNoLongerPlaying) {
    FakeBackend be;
    SoundModel m(&be);
    m.addAsset(0, "pop", "p.wav");
    int ch = m.play(0, "pop");
    // The model isn't told of this; isPlaying has to learn it from the backend.
    be.voices.clear(); // the device finished it
    EXPECT_FALSE(m.isPlaying(ch));
    m.stop(ch); // stopping a finished channel is harmless
}

// A module registers all its sounds as it starts; reading every file then would hold back the
// frame that shows its first screen. Each is read when first played, or one a frame before.
TEST(SoundModel, SoundsLoadWhenFirstPlayedOrOneAtATimeNeverAllAsTheyAreRegistered) {
    struct LoadingBackend : FakeBackend {
        std::vector<std::string> loads, unloads;
        int load(const std::string& path) override {
            loads.push_back(path);
            return path == "broken.wav" ? -1 : FakeBackend::load(path);
        }
        void unload(int id) override { unloads.push_back(std::to_string(id)); }
    } be;
    SoundModel m(&be);
    for (const char* id : {"a", "b", "c", "broken"}) m.addAsset(1, id, std::string(id) + ".wav");
    EXPECT_TRUE(be.loads.empty());
    EXPECT_GT(m.play(1, "b"), 0);
    EXPECT_EQ(be.loads, (std::vector<std::string>{"b.wav"}));
    EXPECT_EQ(m.playing().size(), 1u);
    m.loadPending(1); // the oldest not loaded yet
    EXPECT_EQ(be.loads, (std::vector<std::string>{"b.wav", "a.wav"}));
    m.loadPending(5);
    EXPECT_EQ(be.loads, (std::vector<std::string>{"b.wav", "a.wav", "c.wav", "broken.wav"}));
    m.loadPending(5);
    EXPECT_EQ(be.loads.size(), 4u) << "nothing is read twice";
    // A file that would not load plays on no voice and is not read again on every play.
    int ch = m.play(1, "broken");
    EXPECT_GT(ch, 0);
    m.play(1, "broken");
    EXPECT_EQ(be.loads.size(), 4u);
    // Registered again: the old one goes, the new file is read when it is needed.
    m.addAsset(1, "a", "a2.wav");
    EXPECT_EQ(be.unloads.size(), 1u);
    m.addAsset(2, "late", "late.wav");
    m.unloadOwner(1); // only what was loaded is unloaded
    EXPECT_EQ(be.unloads.size(), 3u);
    m.loadPending(5);
    EXPECT_EQ(be.loads.back(), "late.wav") << "an asset that went is not read";
}
