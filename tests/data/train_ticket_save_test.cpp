// The story's train in saved games: the destination and direction the last platform gave the
// world load when play made them and are refused, with the game left as it was, when edited.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/world.h"
#include "saved_values_fixture.h"

namespace {

// The direction byte stands before the book, the fish code, the two floors, the special hints
// used and the 21 hint bytes at the file's end.
constexpr size_t kDirectionFromEnd = 1 + 1 + 2 + 1 + 1 + 2 + 21;

class TrainTicketSaveTest : public gamedata::SavedValuesFixture {
  protected:
    // The platforms lie beyond the turnstiles, which the rail pass opens.
    void SetUp() override {
        SavedValuesFixture::SetUp();
        gamedata::FoundTheRailPass();
    }
};

TEST_F(TrainTicketSaveTest, ADirectionNoPlatformGaveTheTrainFailsTheLoad) {
    auto direction = [](uint8_t To) {
        return [To](Bytes& Game) { Game[Game.size() - kDirectionFromEnd] = To; };
    };
    for (const char* platform : {"MAIN_PFM_E", "MAIN_PFM_W"}) {
        SCOPED_TRACE(platform);
        world->GoRoom("MAIN_STN");
        Go(platform);
        Go("DISK");
        const Bytes good = Saved();
        ASSERT_EQ(good[good.size() - kDirectionFromEnd], world->TrainDirection);
        Check({
            {"the other direction", {}, Refused, nullptr, {}, direction(world->TrainDirection ^ 1)},
            {"a third direction", {}, Refused, nullptr, {}, direction(2)},
        });
    }
}

}  // namespace
