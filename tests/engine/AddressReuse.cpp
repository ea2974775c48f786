// A clip's identity must not be its address. Here a clip is moved out of its timeline parent,
// the parent dies and a new timeline clip is made at the very address the parent had; when the
// moved clip is added to the new one by code, the new clip must treat it as code's, not as an
// instance of its own timeline. This runs as a program of its own: it has to tell the address
// sanitizer to hand freed memory out again at once, which no other test should have to bear.
#include <gtest/gtest.h>

#include <cstdint>

#include "Fixture.hpp"

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }
#endif

using namespace dulcora;
using namespace dulcora::test;

TEST(ClipIdentity, ANewClipAtAReusedAddressDoesNotAdoptAMovedTimelineChild) {
    Stage stage;
    auto lib = loadFixture(R"({"symbols":{
        "old":  {"frames": 2, "layers": [{"placements": [{"symbol": "box", "name": "moved", "frames": [1, 1]}]}]},
        "twin": {"frames": 2, "layers": [{"placements": [{"symbol": "box", "name": "own", "frames": [1, 2]}]}]}}})");
    ASSERT_TRUE(lib);

    ClipPtr moved;
    std::uintptr_t oldAddress = 0;
    {
        ClipPtr parent = lib->instantiate(stage, "old", 0);
        parent->stop();
        stage.root()->addChild(parent);
        moved = parent->child("moved");
        ASSERT_TRUE(moved);
        ClipPtr holder = stage.makeClip();
        stage.root()->addChild(holder);
        holder->addChild(moved);
        oldAddress = reinterpret_cast<std::uintptr_t>(parent.get());
        stage.root()->removeChild(parent);
    }

    // Keeps every miss alive, so each try gets fresh memory until the old address comes back.
    // Its room is taken first: a buffer grown in the loop could take the old address itself.
    std::vector<ClipPtr> misses;
    misses.reserve(100000);
    ClipPtr twin;
    for (int i = 0; i < 100000 && !twin; ++i) {
        ClipPtr c = lib->instantiate(stage, "twin", 0);
        if (reinterpret_cast<std::uintptr_t>(c.get()) == oldAddress) twin = c;
        else misses.push_back(c);
    }
    ASSERT_TRUE(twin) << "the old address never came back";
    stage.root()->addChild(twin);
    twin->addChild(moved);

    stage.advance(1000.0 / 30 + 1); // twin plays on to frame 2
    ASSERT_EQ(twin->currentFrame(), 2);
    EXPECT_EQ(moved->parent(), twin.get()) << "the clip code added stays";
    int own = 0;
    for (const ClipPtr& c : twin->children()) own += c->name() == "own";
    EXPECT_EQ(own, 1) << "no second copy of the twin's own instance";
    EXPECT_EQ(twin->numChildren(), 2u);
}
