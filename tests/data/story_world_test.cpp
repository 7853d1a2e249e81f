// The story's world script played on the engine with the built data and the story's rooms: it
// loads without a script error and starts on the title page.
#include <gtest/gtest.h>

#include "content/content_classes.h"
#include "engine/engine_fixture.h"
#include "game_data.h"

namespace {

class StoryWorldTest : public enginetest::EngineTest {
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

TEST_F(StoryWorldTest, LoadsWithoutErrorsAndOpensOnTheTitlePage) {
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(RoomID(), "TITLE");
    world->DiskButton();  // to the load/save room and back
    EXPECT_EQ(RoomID(), "DISK");
    world->DiskButton();
    EXPECT_EQ(RoomID(), "TITLE");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
