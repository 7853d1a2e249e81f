// The pseudo-random generator and the tick count.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/random.h"
#include "platform/tick_count.h"

namespace {

// Checks that reseeding with one value repeats the draws, that Random(n) stays within 0..n-1 with
// every value common, that n of one or less gives 0, that Randomize changes the sequence, and that
// the tick count follows real milliseconds unless a test installs its own source.
TEST(Random, SeedRepeatsTheSequenceAndValuesStayInRange) {
    std::vector<int32_t> first, second;
    platform::SetRandSeed(1234);
    for (int i = 0; i < 50; ++i) first.push_back(platform::Random(6));
    platform::SetRandSeed(1234);
    for (int i = 0; i < 50; ++i) second.push_back(platform::Random(6));
    EXPECT_EQ(first, second);
    int counts[6] = {};
    for (int i = 0; i < 6000; ++i) {
        int32_t v = platform::Random(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++counts[v];
    }
    // 6000 draws over 6 values average 1000 each, so a floor of 800 catches a value that is
    // skipped or much rarer than the rest.
    for (int c : counts) EXPECT_GT(c, 800);
    EXPECT_EQ(platform::Random(1), 0);
    EXPECT_EQ(platform::Random(0), 0);
    EXPECT_EQ(platform::Random(-5), 0);
    EXPECT_LT(platform::Random(INT32_MAX), INT32_MAX);
}

TEST(Random, RandomizeChangesTheSequence) {
    platform::Randomize();
    int32_t a = platform::Random(1 << 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    platform::Randomize();
    int32_t b = platform::Random(1 << 30);
    EXPECT_NE(a, b);
}

// The capture-free lambda reads this global on each call, so setting it after installing the
// source still counts.
uint32_t fakeTicks = 0;

TEST(TickCount, CountsMillisecondsAndCanBeDrivenByATest) {
    uint32_t start = platform::GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint32_t elapsed = platform::GetTickCount() - start;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);

    platform::SetTickCountSource([] { return fakeTicks; });
    // A value near the top of uint32_t shows the source's count is returned unchanged.
    fakeTicks = 4000000000u;
    EXPECT_EQ(platform::GetTickCount(), 4000000000u);
    // nullptr puts the real clock back, and the count again measures from start, so at least the
    // 30 ms slept are seen.
    platform::SetTickCountSource(nullptr);
    EXPECT_GE(platform::GetTickCount() - start, 30u);
}

}  // namespace
