// A sheet copy with drawings cut ahead: the first unpack of such a rectangle gets the cut made
// ahead (the same bytes the copy gives), once; everything else is asked of the copy itself.
#include <gtest/gtest.h>

#include "engine/render/Sheet.hpp"

using namespace dulcora;

namespace {
// A 64 x 64 copy whose pixel bytes say where they are; counts what it is asked for.
struct CountingCopy : SheetCopy {
    mutable int unpacks = 0;
    bool unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const override {
        ++unpacks;
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > 64 || y + h > 64) return false;
        out.assign(static_cast<std::size_t>(w) * h * 4, 0);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                std::uint8_t* p = &out[(static_cast<std::size_t>(r) * w + c) * 4];
                p[0] = static_cast<std::uint8_t>(x + c), p[1] = static_cast<std::uint8_t>(y + r), p[3] = 255;
            }
        return true;
    }
    int width() const override { return 64; }
    int height() const override { return 64; }
    std::size_t bytes() const override { return 1000; }
};
} // namespace

TEST(CutAheadCopy, ARectangleCutAheadIsHandedOutOnceWithTheCopysOwnBytes) {
    auto inner = std::make_shared<CountingCopy>();
    CutAheadCopy copy(inner);
    ASSERT_TRUE(copy.cutAhead(4, 8, 10, 6));
    EXPECT_TRUE(copy.cutAhead(4, 8, 10, 6)) << "asked twice, cut once";
    EXPECT_FALSE(copy.cutAhead(60, 0, 10, 6)) << "outside the sheet: nothing kept";
    EXPECT_EQ(inner->unpacks, 2);
    EXPECT_EQ(copy.aheadBytes(), 10u * 6 * 4);
    EXPECT_EQ(copy.bytes(), 1000u + 10 * 6 * 4);

    std::vector<std::uint8_t> expected, got;
    ASSERT_TRUE(inner->unpack(4, 8, 10, 6, expected));
    const int before = inner->unpacks;
    struct Ask {
        int x, y, w, h;
        bool fromInner;
    };
    // The cut itself, then the same again (now the copy's), then a rectangle overlapping it.
    for (const Ask& a : {Ask{4, 8, 10, 6, false}, Ask{4, 8, 10, 6, true}, Ask{4, 8, 10, 5, true}}) {
        const int was = inner->unpacks;
        ASSERT_TRUE(copy.unpack(a.x, a.y, a.w, a.h, got));
        EXPECT_EQ(inner->unpacks - was, a.fromInner ? 1 : 0) << a.x << "," << a.y << " " << a.w << "x" << a.h;
        if (a.h == 6) { EXPECT_EQ(got, expected); }
    }
    EXPECT_EQ(inner->unpacks - before, 2);
    EXPECT_EQ(copy.aheadBytes(), 0u) << "nothing is held once the cut is taken";
    EXPECT_FALSE(copy.unpack(60, 60, 10, 10, got));
}
