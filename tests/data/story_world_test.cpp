// The story's world script played on the engine with the built data and the story's rooms: it
// loads without a script error and starts on the title page.
#include <gtest/gtest.h>

#include "story_engine_fixture.h"

namespace {

using StoryWorldTest = gamedata::StoryEngineTest;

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
