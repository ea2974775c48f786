// The desktop's band painters: every band once per frame, frame after frame, and none after
// run returns.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/sdl/BandPool.hpp"

using namespace dulcora;

TEST(BandPool, PaintsEveryBandOnceAndWaitsForAll) {
    for (int helpers : {0, 1, 3}) {
        BandPool pool(helpers);
        EXPECT_EQ(pool.threads(), helpers + 1);
        for (int frame = 0; frame < 200; ++frame) {
            const int bands = 1 + frame % 9;
            std::vector<std::atomic<int>> painted(static_cast<std::size_t>(bands));
            pool.run(bands, [&](int k) { painted[static_cast<std::size_t>(k)]++; });
            for (int k = 0; k < bands; ++k) ASSERT_EQ(painted[static_cast<std::size_t>(k)].load(), 1) << frame;
        }
        pool.run(0, [](int) { FAIL(); });
    }
}
