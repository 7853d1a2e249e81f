// The forest, the lookout and the quiz show played through the real window on the shipped world
// script: through the maze to the fuse, a ducat's worth of telescope, and one quiz game won.
#include <gtest/gtest.h>

#include "content/items.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/quiz_room.h"
#include "content/quiz_forest/telescope_room.h"
#include "engine/hit_box.h"
#include "engine/thing.h"
#include "story_fixture.h"

namespace {

class QuizForestGameTest : public e2e::StoryGameTest {};

TEST_F(QuizForestGameTest, ThroughTheForestToTheFuseAndTheTelescope) {
    GoTo("FOREST");
    game->SaveView("forest_edge");
    Walk("PATH", "F30");
    game->SaveView("forest_lane");
    Walk("GO", "F31");
    game->SaveView("forest_fork");
    Walk("LEFT", "F32");
    Walk("GO", "F34");
    Walk("RIGHT", "F36");
    game->SaveView("forest_grove");
    ClickBox("FUSE");
    EXPECT_NE(dynamic_cast<TFuse*>(World->Pack->Find("FUSE")), nullptr);
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("FUSE")->Disabled);
    // Back the way we came: the exits of a fork turn with the way in.
    Walk("BACK", "F34");
    Walk("LEFT", "F32");  // entered from F36, exit 3: left is exit 1
    Walk("GO", "F31");
    Walk("RIGHT", "F30");  // entered from F32, exit 2: right is exit 1
    Walk("GO", "FOREST");
    // On to the castle: from Fox Trail the fork's left way is the castle road.
    Walk("PATH", "F30");
    Walk("GO", "F31");
    Walk("LEFT", "F32");
    Walk("GO", "F34");
    Walk("LEFT", "F35");
    if (World->FindRoom("CASTLEGATE")) Walk("GO", "CASTLEGATE");

    GoTo("FOREST");
    World->Pack->SetDucats(1);
    Walk("LOOKOUT", "LOOKOUT");
    game->SaveView("lookout");
    ClickBox("COINBOX");
    EXPECT_TRUE(World->HasFlag(wfTelescopePaid));
    EXPECT_EQ(World->Pack->Ducats, 0);
    Walk("SCOPE", "SCOPE");
    auto* scope = dynamic_cast<TTelescopeRoom*>(World->CurrentRoom);
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(World->HasFlag(wfTelescopeViewed));
    game->SaveView("telescope_0");
    const uint8_t before = StripVariant(*scope, 0);
    ClickBox("RIGHT");
    EXPECT_EQ(scope->Direction, 1);
    Later(5);
    EXPECT_FALSE(scope->Turning);
    EXPECT_NE(StripVariant(*scope, 0), before);
    game->SaveView("telescope_1");
    Walk("BACK", "LOOKOUT");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("COINBOX")->Disabled);  // time is left
    Walk("BACK", "FOREST");
}

TEST_F(QuizForestGameTest, OneQuizGameWonGivesTheCastlePass) {
    GoTo("STUDIO");
    game->SaveView("studio");
    Walk("CURTAIN", "HALL");
    auto* quiz = dynamic_cast<TQuizRoom*>(World->CurrentRoom);
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->Questions.size(), 24u);
    Later(20);  // the quizmaster's welcome
    ASSERT_NE(quiz->SpeechText, nullptr);
    game->SaveView("quiz_welcome");
    bool shotQuestion = false;
    for (int guard = 0; guard < 200 && game->RoomID() == "HALL"; ++guard) {
        const uint8_t next = quiz->PendingStep;
        if ((next == 5 || next == 6) && quiz->Step != 9) {
            if (!shotQuestion) game->SaveView("quiz_question");
            shotQuestion = true;
            const std::string box = "ANS" + std::to_string(quiz->CurrentQuestion()->CorrectSlot);
            const TPoint p = Centre(World->CurrentRoom->FindHitBox(box)->Bounds);
            game->MoveInView(p.X, p.Y);
            game->Ticks(1);
            ClickBox(box);
        } else {
            if (quiz->Step == 9) {
                // The rival misses, so the match ends four to nothing.
                const int correct = quiz->CurrentQuestion()->CorrectSlot;
                quiz->OpponentPick = uint8_t(
                    correct % 4 + 1 == quiz->LastJudged ? (correct + 1) % 4 + 1 : correct % 4 + 1);
            }
            if (next == 10) game->SaveView("quiz_prize");
            ClickBox("SPEECH");
        }
        ASSERT_TRUE(game->Messages.empty()) << game->Messages.front();
    }
    EXPECT_EQ(game->RoomID(), "STUDIO");
    EXPECT_EQ(quiz->PlayerScore, 4);
    EXPECT_TRUE(World->HasFlag(wfCastlePassWon));
    EXPECT_NE(dynamic_cast<TCastlePass*>(World->Pack->Find("CPASS")), nullptr);
    Walk("OFFICE", "OFFICE");
}

}  // namespace
