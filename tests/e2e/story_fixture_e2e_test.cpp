// The story fixture's own clock: Later(n) passes exactly n ticks, each with its tick of the world,
// as while a player waits.
#include <gtest/gtest.h>

#include "content/journey/hansom_room.h"
#include "engine/tick_counter.h"
#include "platform/tick_count.h"
#include "story_fixture.h"

namespace {

class StoryFixtureTest : public e2e::StoryGameTest {};

// The world's clock moves n ticks, the tick count the rooms read n ticks' length, and the cab's
// ride, a chain of one-tick timers, n steps: for one tick, a few, and more than the three seconds
// in which a wait once passed at one jump.
TEST_F(StoryFixtureTest, LaterPassesExactlyItsTicksEachWithItsTick) {
    GoTo("HANSOM");
    auto* cab = dynamic_cast<THansomRoom*>(World->CurrentRoom);
    ASSERT_NE(cab, nullptr);
    Later(4);  // the ride begins three ticks after the entry and then steps each tick
    for (const int n : {1, 7, 56}) {
        SCOPED_TRACE(n);
        const int32_t clock = World->Clock;
        const uint32_t ms = platform::GetTickCount();
        const int scroll = cab->ScrollX;
        ASSERT_GT(scroll, n * THansomRoom::kScrollStep) << "the ride ends too soon";
        Later(n);
        EXPECT_EQ(World->Clock - clock, n);
        EXPECT_EQ(platform::GetTickCount() - ms, uint32_t(n) * TTickCounter::kInterval);
        EXPECT_EQ(scroll - cab->ScrollX, n * THansomRoom::kScrollStep);
    }
}

}  // namespace
