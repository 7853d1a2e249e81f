// The walks of the lookout's paid time and of the jigsaw laid from the telescope's view, done as
// their pages say through the real window on the shipped world script. Each walk first checks
// that its page still says the words it acts on, so that page and walk change together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/garden_fair/jigsaw_room.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/telescope_room.h"
#include "hint_page.h"
#include "story_fixture.h"

namespace {

class HintPageGameTest : public e2e::StoryGameTest {
  protected:
    // The page still says the words the walk acts on.
    static void Says(const std::string& Page, const std::string& Words) {
        EXPECT_TRUE(e2e::PageSays(Page, Words));
    }
};

// ---------------------------------------------------------------- forest

// LOOKOUT: a ducat in the coin box, the telescope, 30 seconds, and four views by the arrows.
TEST_F(HintPageGameTest, LookoutADucatBuysThirtySecondsOfFourViews) {
    Says("LOOKOUT",
         "Put a ducat in the coin box, then click the telescope: you may look for 30 "
         "seconds. The arrows at the bottom turn it through four views.");
    World->Pack->SetDucats(1);
    GoTo("LOOKOUT");
    ClickBox("COINBOX");
    EXPECT_EQ(World->Pack->Ducats, 0);
    Walk("SCOPE", "SCOPE");
    auto* scope = dynamic_cast<TTelescopeRoom*>(World->CurrentRoom);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Seconds, 30);
    std::vector<std::vector<uint8_t>> views;
    for (int turn = 0; turn < 4; ++turn) {
        if (turn) ClickBox("RIGHT");
        Later(5);
        std::vector<uint8_t> view;
        for (int s = 0; s < TTelescopeRoom::kStrips; ++s) view.push_back(StripVariant(*scope, s));
        views.push_back(view);
    }
    EXPECT_EQ(scope->Direction, 3);
    ClickBox("RIGHT");  // the last view: the arrow turns no further
    EXPECT_EQ(scope->Direction, 3);
    std::sort(views.begin(), views.end());
    EXPECT_EQ(std::unique(views.begin(), views.end()), views.end()) << "four different views";
    // Thirty seconds later the view goes blank and the coin box takes a ducat again.
    scope->StartTick -= 30000;
    Later(3);
    EXPECT_FALSE(World->HasFlag(wfTelescopePaid));
    Walk("BACK", "LOOKOUT");
    EXPECT_TRUE(Enabled("COINBOX"));
}

// LOOKOUTA, JIGSAWA, FISHA: the desk opens on the second click; the piles turn, the places take
// and give back; the picture that the telescope shows now solves it, and the board slides up to
// show three digits.
TEST_F(HintPageGameTest, JigsawaThePictureOfTheTelescopeNowSolvesTheJigsaw) {
    Says("LOOKOUTA",
         "The jigsaw in the music room's desk must show the same scene as the "
         "telescope in the direction it points now.");
    Says("JIGSAWA",
         "Click the desk in the music room to open it, and once more to look at the "
         "jigsaw.");
    Says("JIGSAWA",
         "Click a pile to turn to the next piece, and click a place on the board to "
         "lay the piece down or take it back.");
    Says("FISHA", "When the jigsaw is right, the board slides up and shows three digits.");
    auto* scope = dynamic_cast<TTelescopeRoom*>(World->FindRoom("SCOPE"));
    ASSERT_NE(scope, nullptr);
    // The player looked, and left the telescope turned to its third view.
    World->Pack->SetDucats(1);
    GoTo("LOOKOUT");
    ClickBox("COINBOX");
    Walk("SCOPE", "SCOPE");
    ClickBox("RIGHT");
    ClickBox("RIGHT");
    Later(5);
    std::vector<uint8_t> seen;
    for (int s = 0; s < TTelescopeRoom::kStrips; ++s) seen.push_back(StripVariant(*scope, s));
    Walk("BACK", "LOOKOUT");

    World->SetFlag(wfYuleSpelled);
    GoTo("GREAT_HALL1");
    ClickBox("DOOR");
    Walk("DOOR", "MUSIC");
    ClickBox("DESK");
    EXPECT_EQ(game->RoomID(), "MUSIC");
    Walk("DESK", "JIGSAW");
    auto* jigsaw = dynamic_cast<TJigsawRoom*>(World->CurrentRoom);
    ASSERT_NE(jigsaw, nullptr);
    // A pile turns to its next piece; a place takes the piece and gives it back.
    const uint8_t second = jigsaw->Deck(0, 1);
    ClickBox("D1");
    EXPECT_EQ(jigsaw->Deck(0, 0), second);
    ClickBox("B1");
    EXPECT_EQ(jigsaw->Placed[0], second);
    ClickBox("B1");
    EXPECT_EQ(jigsaw->Placed[0], TJigsawRoom::kEmpty);
    EXPECT_EQ(jigsaw->Deck(0, 0), second);
    for (int c = 0; c < TJigsawRoom::kCells; ++c) {
        const std::string n = std::to_string(c + 1);
        for (int turns = 0; turns < 4 && jigsaw->Deck(c, 0) != seen[c]; ++turns) ClickBox("D" + n);
        ASSERT_EQ(jigsaw->Deck(c, 0), seen[c]);
        ClickBox("B" + n);
    }
    EXPECT_TRUE(World->HasFlag(wfJigsawSolved));
    const QImage board = game->Grab();
    EXPECT_TRUE(WaitFor([&] { return jigsaw->TrayRise == TJigsawRoom::kTrayHeight; }, 200));
    // The tray with its three digits now shows where the board stood.
    EXPECT_GT(Changed(board, game->Grab(), TRect{186, 105, 329, 169}), 2000);
}

}  // namespace
