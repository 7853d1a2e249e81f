// The 55 ms tick: whole intervals rounded to the nearest, with no drift.
#include "engine/tick_counter.h"

#include <gtest/gtest.h>

TEST(TickCounter, CountsRoundedIntervalsAndCarriesTheRest) {
    TTickCounter counter;
    EXPECT_EQ(counter.Advance(10000), 0);  // the first event only starts the count
    EXPECT_EQ(counter.LastTick, 10000u);
    struct Step {
        uint32_t now;
        int32_t intervals;
        uint32_t lastTick;
    };
    const Step steps[] = {
        {10080, 1, 10055},  // 80 ms: one interval, 25 ms carried
        {10220, 3, 10220},  // 165 ms after the last counted tick: three
        {10360, 3, 10385},  // 140 ms: rounded up to three, 25 ms ahead of now
        {10390, 0, 10385},  // 30 ms after that: nothing yet
        {10467, 1, 10440},  // 82 ms: one
        {15940, 100, 15940},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(counter.Advance(s.now), s.intervals) << s.now;
        EXPECT_EQ(counter.LastTick, s.lastTick) << s.now;
    }
}

TEST(TickCounter, KeepsInStepOverALongRunOfUnevenEvents) {
    TTickCounter counter;
    counter.Advance(1);
    int64_t total = 0;
    uint32_t now = 1;
    for (int i = 0; i < 10000; ++i) {
        now += (i % 3 == 0) ? 40 : (i % 3 == 1 ? 70 : 55);  // 55 ms on average
        total += counter.Advance(now);
    }
    EXPECT_EQ(total, 10000);
}

TEST(TickCounter, CountsAcrossTheWrapOfTheTickCount) {
    TTickCounter counter;
    counter.Advance(0xFFFFFFF0u);
    EXPECT_EQ(counter.Advance(0xFFFFFFF0u + 110u), 2);  // wraps past zero
}
