/*
 * Tests the rectangle packer mostly by rules its result must keep, not by exact positions. The
 * table cases draw random sizes, put them in packing order and hand the result to a checker of
 * bounds and gutters. The other tests use hand-picked sizes to pin down the choice of sheet, the
 * report of a rectangle that cannot fit and the cropped sheet size.
 */
#include "artpack/Packer.hpp"

#include <gtest/gtest.h>

#include <random>

namespace dulcora::artpack {
namespace {

// Checks every promise the sheets rely on: inside the sheet, a full gutter to the sheet's
// edges and to every other rectangle on the same sheet.
void expectSound(const std::vector<PackSize>& sizes, const PackResult& r, PackLimits limits) {
    // Places are matched to sizes by index, so the counts must agree before the loop. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(r.places.size(), sizes.size());
    const int g = limits.gutter;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const PackPlace& p = r.places[i];
        ASSERT_LT(p.sheet, static_cast<int>(r.sheets.size()));
        const PackSheet& sheet = r.sheets[static_cast<std::size_t>(p.sheet)];
        EXPECT_LE(sheet.width, limits.maxSide);
        EXPECT_LE(sheet.height, limits.maxSide);
        EXPECT_GE(p.x, g) << i;
        EXPECT_GE(p.y, g) << i;
        EXPECT_LE(p.x + sizes[i].w + g, sheet.width) << i;
        EXPECT_LE(p.y + sizes[i].h + g, sheet.height) << i;
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const PackPlace& q = r.places[j];
            if (q.sheet != p.sheet) continue;
            // A free gutter on one axis is enough. With a gutter of 2, a box 10 wide at x = 2
            // needs its right-hand neighbour at x = 14 or later.
            const bool apart = p.x + sizes[i].w + g <= q.x || q.x + sizes[j].w + g <= p.x ||
                               p.y + sizes[i].h + g <= q.y || q.y + sizes[j].h + g <= p.y;
            EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap or touch";
        }
    }
}

// The fixed seed repeats the same sizes on a given standard library. Sides start at 1, so no empty
// rectangle comes up.
std::vector<PackSize> randomSizes(unsigned seed, int count, int maxSide) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> side(1, maxSide);
    std::vector<PackSize> sizes;
    for (int i = 0; i < count; ++i) sizes.push_back({side(rng), side(rng)});
    return sizes;
}

struct PackCase {
    const char* what;
    unsigned seed;
    int count;
    int maxRect;
    int maxSide;
};

class PackerTable : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackerTable, RectanglesStayInsideWithGuttersAndNeverOverlap) {
    const PackCase c = GetParam();
    const PackLimits limits{c.maxSide, 2};
    const std::vector<PackSize> sizes = randomSizes(c.seed, c.count, c.maxRect);
    std::vector<PackSize> ordered;
    // The checker must get this reordered list too, because places follow the order given to
    // pack().
    for (std::size_t i : packingOrder(sizes)) ordered.push_back(sizes[i]);
    const std::optional<PackResult> r = pack(ordered, limits);
    ASSERT_TRUE(r);
    expectSound(ordered, *r, limits);
}

INSTANTIATE_TEST_SUITE_P(Mixes, PackerTable,
                         ::testing::Values(PackCase{"ManySmallDrawings", 1, 200, 120, 4096},
                                           PackCase{"StageSizedPictures", 2, 40, 1600, 4096},
                                           PackCase{"ManySheets", 3, 300, 60, 256},
                                           PackCase{"SingleDrawing", 4, 1, 252, 256}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Packer, OverflowGoesToANewSheetAndEarlierSheetsStillTakeSmallOnes) {
    const PackLimits limits{100, 2};
    // Two 90-wide boxes cannot share a 100 sheet; the small one fits beside neither but
    // below the first.
    const std::vector<PackSize> sizes = {{90, 60}, {90, 60}, {30, 20}};
    // Beside the first box the small one would need 2 + 90 + 2 + 30 + 2 = 126 of width; below it,
    // 2 + 60 + 2 + 20 + 2 = 86 of height is enough.
    const std::optional<PackResult> r = pack(sizes, limits);
    ASSERT_TRUE(r);
    expectSound(sizes, *r, limits);
    EXPECT_EQ(r->sheets.size(), 2u);
    EXPECT_EQ(r->places[0].sheet, 0);
    EXPECT_EQ(r->places[1].sheet, 1);
    EXPECT_EQ(r->places[2].sheet, 0);
}

TEST(Packer, ARectangleLargerThanASheetIsNamed) {
    // 99 is no valid index here, so the test can tell that pack() wrote one. The second box misses
    // by one: 97 + 2 * 2 = 101 against 100.
    std::size_t tooLarge = 99;
    EXPECT_FALSE(pack({{10, 10}, {97, 10}}, {100, 2}, &tooLarge));
    EXPECT_EQ(tooLarge, 1u);
}

TEST(Packer, SheetsAreCroppedToWhatTheyUse) {
    const std::optional<PackResult> r = pack({{10, 6}}, {4096, 2});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->places[0].x, 2);
    EXPECT_EQ(r->places[0].y, 2);
    EXPECT_EQ(r->sheets[0].width, 14);
    EXPECT_EQ(r->sheets[0].height, 10);
    // The largest drawing a sheet holds leaves exactly one gutter on each side.
    const std::optional<PackResult> full = pack({{252, 252}}, {256, 2});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->sheets[0].width, 256);
    EXPECT_EQ(full->sheets[0].height, 256);
}

} // namespace
} // namespace dulcora::artpack
