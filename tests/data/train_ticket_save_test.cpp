// The story's train in saved games: the destination and direction the last platform gave the
// world load when play made them and are refused, with the game left as it was, when edited.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "story_engine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The direction byte stands before the book, the fish code, the two floors, the special hints
// used and the 21 hint bytes at the file's end.
constexpr size_t kDirectionFromEnd = 1 + 1 + 2 + 1 + 1 + 2 + 21;

class TrainTicketSaveTest : public gamedata::StoryEngineTest {
  protected:
    Bytes Saved() {
        platform::MemoryStream stream;
        world->SaveGame(stream);
        return stream.Bytes();
    }
};

TEST_F(TrainTicketSaveTest, ADirectionNoPlatformGaveTheTrainFailsTheLoad) {
    for (const char* platform : {"MAIN_PFM_E", "MAIN_PFM_W"}) {
        SCOPED_TRACE(platform);
        world->GoRoom("MAIN_STN");
        world->GoRoom(platform);
        world->Tick(1);
        world->GoRoom("DISK");
        const Bytes good = Saved();
        ASSERT_EQ(good[good.size() - kDirectionFromEnd], world->TrainDirection);
        platform::MemoryStream again(good);
        EXPECT_TRUE(world->LoadGame(again));
        for (uint8_t direction : {uint8_t(world->TrainDirection ^ 1), uint8_t(2)}) {
            Bytes bad = good;
            bad[bad.size() - kDirectionFromEnd] = direction;
            platform::MemoryStream stream(bad);
            EXPECT_THROW(world->LoadGame(stream), platform::StreamException) << int(direction);
            EXPECT_EQ(Saved(), good) << "the game did not stay as it was";
        }
    }
}

}  // namespace
