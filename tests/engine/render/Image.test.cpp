// Pictures carry an identity that caches can key on without being fooled by a reused address.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/render/Image.hpp"

using namespace dulcora;

TEST(ImageIdentity, CopiesAreNewPicturesMovesTakeTheirsAlongAndNoneComesBack) {
    Image a(2, 2);
    Image copy = a;
    EXPECT_NE(copy.id(), a.id());
    const auto aId = a.id();
    Image moved = std::move(a);
    EXPECT_EQ(moved.id(), aId);
    EXPECT_NE(a.id(), aId) << "the emptied image is another picture now";
    EXPECT_TRUE(a.empty());
    copy = moved;
    EXPECT_NE(copy.id(), moved.id());

    // Made and dropped over and over, as sheets are when modules come and go.
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        auto sheet = std::make_unique<Image>(4, 4);
        EXPECT_TRUE(seen.insert(sheet->id()).second);
    }
}
