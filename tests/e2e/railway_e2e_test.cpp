// The railway and the journey to Santa played through the real window on the shipped world
// script: in through a station front, the turnstile, the cheese balls from the snack machine and
// a train ride to the next station; the cab ride, the reindeer gate, the sleigh flight by the
// North Star (with a wrong turn and a landing in the snow), the talk in Santa's cabin and the end.
#include <gtest/gtest.h>

#include "content/items.h"
#include "content/journey/cabin_room.h"
#include "content/journey/end_room.h"
#include "content/railway/platform_room.h"
#include "engine/pack.h"
#include "story_fixture.h"

namespace {

class RailwayGameTest : public e2e::StoryGameTest {
  protected:
    // Waits (at most Limit ticks) until the platform's train stands with open doors.
    bool WaitForOpenDoors(int Limit) {
        auto* platform = dynamic_cast<TPlatformRoom*>(World->CurrentRoom);
        for (int waited = 0; platform && waited < Limit; waited += 5) {
            if (platform->DoorState == 0) return true;
            game->Ticks(5);
        }
        return false;
    }
};

TEST_F(RailwayGameTest, CheeseBallsFromTheSnackMachine) {
    GoTo("MAIN_STATION");
    Shot("rail_front");
    ClickBox("IN");
    ASSERT_EQ(game->RoomID(), "MAIN_STN");
    World->Pack->SetDucats(2);
    ClickBox("S1");
    Shot("rail_hall_snack");
    ClickBox("SNACK");
    int cheeses = 0;
    for (const std::string& id : game->PackIDs()) cheeses += id == "CHEESE";
    EXPECT_EQ(cheeses, 3);
    EXPECT_EQ(World->Pack->Ducats, 1);
}

TEST_F(RailwayGameTest, ATrainRideFromMainStreetToFairtown) {
    GoTo("MAIN_STATION");
    ClickBox("IN");
    ASSERT_EQ(game->RoomID(), "MAIN_STN");
    Shot("rail_hall");
    ClickBox("PLATFORM1");
    EXPECT_EQ(game->RoomID(), "MAIN_STN");  // no rail pass yet
    EXPECT_EQ(World->MessageText,
              "You need to obtain a railway pass before you can take the train.");

    World->SetFlag(wfTunnelEvent);
    ClickBox("PLATFORM1");
    ASSERT_EQ(game->RoomID(), "MAIN_PFM_E");
    Shot("rail_platform_empty");
    ASSERT_TRUE(WaitForOpenDoors(400));
    Shot("rail_platform_train");
    ClickBox("TRAIN");
    ASSERT_EQ(game->RoomID(), "TRAIN");
    game->Ticks(20);
    Shot("rail_ride");
    ClickBox("EXIT");  // brakes: the ride ends when the train stands still
    for (int i = 0; i < 20 && game->RoomID() == "TRAIN"; ++i) game->Ticks(5);
    ASSERT_EQ(game->RoomID(), "FAIR_PFM");
    EXPECT_EQ(dynamic_cast<TPlatformRoom*>(World->CurrentRoom)->DoorState, 0);
    Shot("rail_arrived");
    ClickBox("STATION");
    EXPECT_EQ(game->RoomID(), "FAIR_STN");
    Shot("rail_hall_fair");
}

class JourneyGameTest : public e2e::StoryGameTest {
  protected:
    // Rings the bell carried in the pack.
    void RingBell() {
        THitBox* bell =
            World->Pack->Find("BELL") ? dynamic_cast<THitBox*>(World->Pack->Find("BELL")) : nullptr;
        ASSERT_NE(bell, nullptr);
        const TPoint p = Centre(bell->Bounds);
        game->ClickPack(p.X, p.Y);
    }
    // Lets the game run until the current room is ID (at most Limit ticks).
    bool WaitForRoom(const std::string& ID, int Limit) {
        for (int waited = 0; waited < Limit && game->RoomID() != ID; waited += 5) game->Ticks(5);
        return game->RoomID() == ID;
    }
};

TEST_F(JourneyGameTest, FromTheCabToTheEnd) {
    World->Pack->SetDucats(31);
    World->Pack->AddAndLayout(new TBell("", "BELL", "chsbal1", TRect{0, 0, 21, 22}));
    static_cast<TThing*>(World->Pack->Find("BELL"))->SetLocation("*");

    GoTo("HANSOM");
    EXPECT_EQ(World->Pack->Ducats, 1);  // the fare
    game->Ticks(30);
    Shot("journey_cab");
    ASSERT_TRUE(WaitForRoom("MOUNTAIN", 200));
    Shot("journey_gate");
    ClickBox("GATE");
    EXPECT_EQ(World->Pack->Ducats, 0);
    game->Ticks(12);
    Shot("journey_reindeer");
    ClickBox("SLEIGH");
    ASSERT_EQ(game->RoomID(), "RUNWAY");
    Shot("journey_runway");

    RingBell();
    EXPECT_EQ(game->RoomID(), "TAKEOFF0");
    ASSERT_TRUE(WaitForRoom("SKY1", 20));
    Shot("journey_sky1");
    ClickBox("L");  // a wrong turn, and back
    EXPECT_EQ(game->RoomID(), "SKY1LEFT");
    Shot("journey_sky1left");
    ClickBox("R");
    EXPECT_EQ(game->RoomID(), "SKY1");
    ClickBox("D");  // down into the snow
    EXPECT_EQ(game->RoomID(), "SNOWFIELD1");
    Shot("journey_snowfield");
    RingBell();
    ASSERT_TRUE(WaitForRoom("SKY1", 20));
    ClickBox("P");
    EXPECT_EQ(game->RoomID(), "SKY2");
    ClickBox("P");
    EXPECT_EQ(game->RoomID(), "SKY3");
    Shot("journey_sky3");
    ClickBox("P");
    ASSERT_EQ(game->RoomID(), "HOME");

    auto* cabin = dynamic_cast<TCabinRoom*>(World->CurrentRoom);
    ASSERT_NE(cabin, nullptr);
    // The talk: every speech waits for a click on its balloon; the sleigh waits to be boarded.
    for (int guard = 0; guard < 40 && game->RoomID() == "HOME" && cabin->Step < 21; ++guard) {
        THitBox* speech = cabin->FindHitBox("SPEECH");
        THitBox* jump = cabin->FindHitBox("JUMPIN");
        if (cabin->Step == 3) Shot("journey_cabin_santa");
        if (cabin->Step == 6) Shot("journey_cabin_mrs");
        if (cabin->Step == 16) {
            Shot("journey_cabin_sleigh");
            ASSERT_FALSE(jump->Disabled);
            ClickBox("JUMPIN");
        } else if (!speech->Disabled) {
            ClickBox("SPEECH");
        } else {
            if (cabin->Step == 19) Shot("journey_cabin_wave");
            game->Ticks(5);
        }
    }
    ASSERT_TRUE(WaitForRoom("END", 80));
    auto* end = dynamic_cast<TEndRoom*>(World->CurrentRoom);
    ASSERT_NE(end, nullptr);
    game->Ticks(40);
    EXPECT_GT(end->PathStep, 5);
    Shot("journey_end_path");
    for (int i = 0; i < 30 && end->CreditStep < 1; ++i) game->Ticks(5);
    EXPECT_GE(end->CreditStep, 1);
    Shot("journey_end_credits");
}

}  // namespace
