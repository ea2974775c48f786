// The window's texture caches find an entry by its whole key: two keys that hash alike are
// still two entries, and a new sheet is never taken for an old one.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/TextureCache.hpp"

using namespace dulcora;

namespace {

// Every key in one bucket: only the equality check tells them apart.
struct OneBucket {
    std::size_t operator()(const ProcessedKey&) const { return 42; }
};

} // namespace

TEST(TextureCache, KeysThatHashAlikeStayApart) {
    TextureCache<ProcessedKey, std::string, OneBucket> cache;
    ProcessedKey plain{{7, 0, 0, 10, 10, 0}, {}, std::nullopt};
    ProcessedKey tinted = plain;
    tinted.color.rm = 0.5;
    ProcessedKey filtered = plain;
    filtered.matrix = ColorMatrix::adjust(0, 0, -100, 0);
    ProcessedKey otherSheet = plain;
    otherSheet.drawing.sheet = 8;
    ProcessedKey half = plain;
    half.drawing.level = 1;
    cache.insert(plain, "plain", 1);
    cache.insert(tinted, "tinted", 1);
    cache.insert(filtered, "filtered", 1);
    cache.insert(otherSheet, "other sheet", 1);
    cache.insert(half, "half", 1);
    EXPECT_EQ(cache.size(), 5u);
    for (auto [key, want] : {std::pair{plain, "plain"}, std::pair{tinted, "tinted"}, std::pair{filtered, "filtered"},
                             std::pair{otherSheet, "other sheet"}, std::pair{half, "half"}}) {
        std::string* got = cache.find(key, 2);
        ASSERT_TRUE(got) << want;
        EXPECT_EQ(*got, want);
    }
    // A NaN in the colour matches itself, so it does not make a new entry every frame.
    ProcessedKey odd = plain;
    odd.color.ga = std::nan("");
    cache.insert(odd, "odd", 2);
    EXPECT_TRUE(cache.find(odd, 3));
}

TEST(TextureCache, OldEntriesGoThroughTheDropper) {
    TextureCache<DrawingKey, int, DrawingKeyHash> cache;
    cache.insert({1, 0, 0, 4, 4, 0}, 10, 1);
    cache.insert({2, 0, 0, 4, 4, 0}, 20, 5);
    int dropped = 0;
    cache.evict(
        10, [](const int&, std::uint64_t unused) { return unused > 6; }, [&](int& v) { dropped += v; });
    EXPECT_EQ(dropped, 10);
    EXPECT_FALSE(cache.find({1, 0, 0, 4, 4, 0}, 10));
    EXPECT_TRUE(cache.find({2, 0, 0, 4, 4, 0}, 10));
}
