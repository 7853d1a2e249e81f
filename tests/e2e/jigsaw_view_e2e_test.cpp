// The jigsaw and the telescope's later turns, played from games the story's play-through saved:
// the jigsaw is solved or not as the last piece is laid, whatever view the telescope turns to
// afterwards, and every game saved on the way loads again, in the game and in a fresh one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/garden_fair/jigsaw_room.h"
#include "content/quiz_forest/telescope_room.h"
#include "hint_walk.h"

namespace {

class JigsawFromStoryTest : public e2e::HintWalkTest {
  protected:
    // From the jigsaw back through the castle and the forest to the lookout, and into the
    // telescope.
    void ToTheTelescope() {
        Walk("BACK", "MUSIC");
        ClickBox("HALL");
        if (game->RoomID() == "GREAT_HALL2") Walk("HALL1", "GREAT_HALL1");
        Walk("OUT", "DRAWBRIDGE");
        Walk("BACK", "INNERGATE");
        Walk("BACK", "CASTLEGATE");
        GoVia({"F35", "F34", "F32", "F31", "F30", "FOREST"});
        Walk("LOOKOUT", "LOOKOUT");
        Walk("SCOPE", "SCOPE");
    }
    // Saves the game here and loads it again, in this game and in a fresh one (which goes on).
    void SavedHereLoads(const std::string& Where) {
        const std::string room = game->RoomID();
        e2e::SaveLoadSweep sweep(*game);
        const std::vector<uint8_t> saved = sweep.Visit(room, Where);
        ASSERT_FALSE(saved.empty());
        LoadsInAFreshGame(saved, room, "the game saved " + Where);
    }
};

// The story solves the jigsaw; the player goes back to the telescope and turns it: the jigsaw
// stays solved, and the games saved at the telescope, the lookout and in the forest load.
TEST_F(JigsawFromStoryTest, ASolvedJigsawStaysSolvedWhenTheTelescopeTurnsLater) {
    FromStory("play_jigsaw");
    ASSERT_TRUE(World->HasFlag(wfJigsawSolved));
    ASSERT_NO_FATAL_FAILURE(ToTheTelescope());
    ClickBox("LEFT");
    Later(5);
    EXPECT_TRUE(World->HasFlag(wfJigsawSolved));
    ASSERT_NO_FATAL_FAILURE(SavedHereLoads("at the telescope turned after the jigsaw"));
    Walk("BACK", "LOOKOUT");
    ASSERT_NO_FATAL_FAILURE(SavedHereLoads("at the lookout"));
    Walk("BACK", "FOREST");
    ASSERT_NO_FATAL_FAILURE(SavedHereLoads("in the forest"));
    EXPECT_TRUE(World->HasFlag(wfJigsawSolved));
}

// The board laid from the view the telescope showed first, before the story turned it twice, is
// not solved; turned back to that view, the telescope shows what the board shows, the jigsaw is
// still unsolved and the game saved there loads.
TEST_F(JigsawFromStoryTest, ABoardLaidFromAnEarlierViewStaysUnsolvedWhenTheTelescopeTurnsBack) {
    FromStory("play_telescope");
    Later(5);
    const std::vector<int> first = TelescopeView();
    for (int s = 0; s < TTelescopeRoom::kStrips; ++s)
        ASSERT_GE(first[size_t(s)], 0) << "strip " << s;

    ASSERT_NO_FATAL_FAILURE(Restart());
    FromStory("play_yule");
    ASSERT_NO_FATAL_FAILURE(ToTheJigsaw());
    ASSERT_NO_FATAL_FAILURE(LayTheJigsaw(first));
    EXPECT_FALSE(World->HasFlag(wfJigsawSolved));
    ASSERT_NO_FATAL_FAILURE(ToTheTelescope());
    ClickBox("LEFT");
    ClickBox("LEFT");
    Later(5);
    EXPECT_EQ(TelescopeView(), first);
    EXPECT_FALSE(World->HasFlag(wfJigsawSolved));
    ASSERT_NO_FATAL_FAILURE(SavedHereLoads("at the telescope turned back to the board's view"));
    EXPECT_FALSE(World->HasFlag(wfJigsawSolved));
}

}  // namespace
