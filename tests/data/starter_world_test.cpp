// The starter world played on the engine with the built data: it loads without a script error,
// starts in its start room, and its boxes lead where the script says.
#include <gtest/gtest.h>

#include "content/content_classes.h"
#include "engine/engine_fixture.h"
#include "game_data.h"

namespace {

class StarterWorldTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterContentClasses();
        library.Close();
        library.Open(gamedata::GamePath("game.xb7"));
        DataDir = gamedata::GamePath("dat/");
        world = std::make_unique<TWorld>(panel.get());
        world->Initialize();
        world->Start();
    }
};

TEST_F(StarterWorldTest, LoadsWithoutErrorsAndWalksThroughItsRooms) {
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(RoomID(), "LIVINGROOM");
    EXPECT_NE(WorkPixel(256, 10), 0);  // the hall's picture is shown
    Click(420, 150);                   // the door
    EXPECT_EQ(RoomID(), "GARDEN");
    Click(437, 200);  // the shed door
    EXPECT_EQ(RoomID(), "SHED");
    Click(256, 300);  // back
    EXPECT_EQ(RoomID(), "GARDEN");
    Click(256, 300);  // back inside
    EXPECT_EQ(RoomID(), "LIVINGROOM");
    world->DiskButton();  // to the load/save room and back
    EXPECT_EQ(RoomID(), "DISK");
    world->DiskButton();
    EXPECT_EQ(RoomID(), "LIVINGROOM");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
