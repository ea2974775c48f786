/*
 * Tests the text form of a hit mask and how alpha pixels are gathered into its cells. The table
 * cases turn a cell list into a one-row mask, encode it, compare the text and decode it again with
 * the shared test support. The last test feeds in a small alpha image whose sides do not divide
 * evenly into cells.
 */
#include "artpack/HitMask.hpp"

#include <gtest/gtest.h>

#include "ToolTestSupport.hpp"

namespace dulcora::artpack {
namespace {

struct RleCase {
    const char* name;
    std::vector<std::uint8_t> cells;
    std::string rle;
};

class RleTable : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleTable, EncodesRunsStartingEmptyAndDecodesBack) {
    const RleCase& c = GetParam();
    HitMask mask{static_cast<int>(c.cells.size()), 1, c.cells};
    const std::string rle = encodeRle(mask);
    EXPECT_EQ(rle, c.rle);
    EXPECT_EQ(tooltest::decodeRle(rle, c.cells.size()), c.cells);
}

std::vector<std::uint8_t> repeat(std::uint8_t v, std::size_t n) { return std::vector<std::uint8_t>(n, v); }

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Run lengths are written in base 36 and joined by dots: 36 becomes "10" and 36 * 36 = 1296
// becomes "100".
INSTANTIATE_TEST_SUITE_P(Masks, RleTable,
                         ::testing::Values(RleCase{"AllEmpty", repeat(0, 5), "5"},
                                           RleCase{"AllSetStartsWithAnEmptyZeroRun", repeat(1, 5), "0.5"},
                                           RleCase{"Alternating", {0, 1, 1, 0, 0, 0, 1}, "1.2.3.1"},
                                           RleCase{"LongRunsInBase36", concat(repeat(0, 36), repeat(1, 1296)),
                                                   "10.100"},
                                           RleCase{"EndsEmpty", {1, 0}, "0.1.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitMask, ACellIsSetWhenAnyOfItsPixelsHasAlpha) {
    // 5 x 3 pixels at 2 per unit: 3 x 2 cells, the last column and row only half covered.
    const std::vector<std::uint8_t> alpha = {
        0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 9,
    };
    // The 1 at pixel (3, 1) lands in cell (1, 0), index 1; the 9 at (4, 2) lands in cell (2, 1),
    // index 1 * 3 + 2 = 5.
    const HitMask mask = hitMaskFromAlpha(alpha, 5, 3, 2);
    EXPECT_EQ(mask.w, 3);
    EXPECT_EQ(mask.h, 2);
    EXPECT_EQ(mask.cells, (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 1}));
}

} // namespace
} // namespace dulcora::artpack
