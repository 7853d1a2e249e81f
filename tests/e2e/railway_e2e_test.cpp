// The railway played through the real window on the shipped world script: in through a station
// front, the turnstile, the cheese balls from the snack machine, and a train ride to the next
// station.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/content_classes.h"
#include "content/platform_room.h"
#include "engine/pack.h"
#include "game_driver.h"

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

TPoint Centre(const TRect& R) {
    return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

class RailwayGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterContentClasses();
        game = std::make_unique<e2e::GameDriver>(TestName(), e2e::GameDriver::Script::Story);
        ASSERT_TRUE(game->Start());
        ASSERT_TRUE(game->Messages.empty()) << game->Messages.front();
    }
    void TearDown() override { game.reset(); }

    void GoTo(const std::string& ID) {
        World->GoRoom(ID);
        game->Ticks(2);
        ASSERT_EQ(game->RoomID(), ID);
    }
    void ClickBox(const std::string& ID) {
        THitBox* box = World->CurrentRoom->FindHitBox(ID);
        ASSERT_NE(box, nullptr) << ID;
        const TPoint p = Centre(box->Bounds);
        game->ClickView(p.X, p.Y);
    }
    void Shot(const std::string& Name) {
        if (const char* dir = std::getenv("TLM_SHOT_DIR"))
            game->Grab().save(QString::fromStdString(std::string(dir) + "/" + Name + ".png"));
    }
    // Waits (at most Limit ticks) until the platform's train stands with open doors.
    bool WaitForOpenDoors(int Limit) {
        auto* platform = dynamic_cast<TPlatformRoom*>(World->CurrentRoom);
        for (int waited = 0; platform && waited < Limit; waited += 5) {
            if (platform->DoorState == 0) return true;
            game->Ticks(5);
        }
        return false;
    }

    std::unique_ptr<e2e::GameDriver> game;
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

}  // namespace
