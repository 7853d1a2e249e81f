// Saved games of the story's world whose values of the town's, the shops' and the quiz and
// forest rooms (and the book taken from the library's shelf) are edited one at a time: a value
// that play cannot make refuses the load whole and leaves the game as it was; the edge values
// that play makes load.
#include <gtest/gtest.h>

#include <cstdint>

#include "content/quiz_forest/forest_room.h"
#include "content/quiz_forest/quiz_room.h"
#include "content/quiz_forest/telescope_room.h"
#include "content/shops/book_room.h"
#include "content/shops/curio_room.h"
#include "content/shops/post_office_room.h"
#include "content/town/rat_maze.h"
#include "engine/frame_set.h"
#include "engine/room.h"
#include "engine/world.h"
#include "saved_values_fixture.h"

namespace {

// Adds First<T>() to the saved-values fixture, for a room found by its class rather than by the ID
// that Room<T>() takes; the quiz test reaches its room this way.
class TownShopsQuizValuesTest : public gamedata::SavedValuesFixture {
  protected:
    // The first room of class T.
    template <class T>
    T* First() {
        // Walks the world's room list (Next(nullptr) gives the first node, a null result ends it)
        // and returns the first node whose dynamic type is T or derives from it.
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            if (auto* room = dynamic_cast<T*>(node)) return room;
        // The failure is recorded but the test goes on, so a caller must check for nullptr itself,
        // as TheQuizShow does with ASSERT_NE.
        ADD_FAILURE() << "no room of the kind";
        return nullptr;
    }
};

TEST_F(TownShopsQuizValuesTest, TheLibraryShelfAndTheBookRoom) {
    auto& book = Room<TBookRoom>("BOOK");
    // The spread limits below are worked out from this count, so a zero count would leave the edge
    // cases meaningless; the assertion stops the test first.
    const int pages = book.PageCount(6);
    ASSERT_GT(pages, 0);
    // Each case gives a name, the edit made to the world before saving, and whether the load of
    // that saved game must succeed (Loads) or be refused (Refused).
    Check({
        {"the sixth book out", [&] { world->TakenBook = 6; }, Loads},
        {"a seventh book out", [&] { world->TakenBook = 7; }, Refused},
        {"the book past the shelf", [&] { world->TakenBook = 9; }, Refused},
        {"the closing spread of book 6",
         [&] {
             world->TakenBook = 6;
             book.BookNumber = 6;
             // The closing spread is (pages + 1) / 2 + 1: with 5 pages it is 6 / 2 + 1 = 4, and
             // with 6 pages it is 7 / 2 + 1 = 4 as well; the next case's + 2 gives 5, one past it.
             book.Spread = uint8_t((pages + 1) / 2 + 1);
         },
         Loads},
        {"a spread past the closing one",
         [&] {
             book.BookNumber = 6;
             book.Spread = uint8_t((pages + 1) / 2 + 2);
         },
         Refused},
        {"a book number past the shelf", [&] { book.BookNumber = 7; }, Refused},
    });
}

TEST_F(TownShopsQuizValuesTest, TheCurioShop) {
    auto& curio = Room<TCurioRoom>("CURIO");
    Check({
        {"the last chatter line shown",
         [&] {
             // Chatter 7 with text 1638 is the edge that must load; the cases below bracket it
             // with Chatter 8 and text 1639, which must not.
             curio.Chatter = 7;
             curio.ClerkText = 1638;
         },
         Loads},
        {"the thanks shown and the doll's label",
         [&] {
             curio.ClerkText = 1625;
             curio.Selected = 'D';
         },
         Loads},
        {"a chatter line past the last", [&] { curio.Chatter = 8; }, Refused},
        {"a text the assistant never says", [&] { curio.ClerkText = 1639; }, Refused},
        {"the chatter base itself", [&] { curio.ClerkText = 1631; }, Refused},
        {"the label of no curio", [&] { curio.Selected = 'E'; }, Refused},
        {"the label of a curio sold out",
         [&] {
             // Frame set "B" is put at frame 0 before 'B' is selected, and the case expects the
             // load refused, so the frame set's current frame counts as well as the letter's
             // range.
             curio.FrameSets.FindOrRaise("B")->CurrentFrame = 0;
             curio.Selected = 'B';
         },
         Refused},
    });
}

TEST_F(TownShopsQuizValuesTest, ThePostOffice) {
    auto& office = Room<TPORoom>("POSTOFFICE");
    // 19 is the last state that loads; 20 and 255 are the first and the widest values past it.
    Check({
        {"the clerk's last state", [&] { office.State = 19; }, Loads},
        {"a state past the clerk's table", [&] { office.State = 20; }, Refused},
        {"state 255", [&] { office.State = 255; }, Refused},
    });
}

TEST_F(TownShopsQuizValuesTest, TheRatMaze) {
    auto& maze = Room<TRatRoom>("RATMAZE");
    Check({
        {"every lever pulled, cheese in a cell, the rat and player in corners",
         [&] {
             // Lever l is set in a fixed cell: l = 1 in (0,3), 2 in (3,0), 3 in (3,2), and 4 and 5
             // both in (2,0); levers 2 and 4 use the left side, the others the right.
             for (int l = 1; l <= 5; ++l) {
                 TMazeCell& c = l == 1   ? maze.Cell(0, 3)
                                : l == 2 ? maze.Cell(3, 0)
                                : l == 3 ? maze.Cell(3, 2)
                                         : maze.Cell(2, 0);
                 (l == 2 || l == 4 ? c.LeftLever : c.RightLever) = 2;
                 // ApplyLever is called after the lever's position is written, so the gates agree
                 // with the levers in the saved game; a gate that no lever set is refused below.
                 maze.ApplyLever(l);
             }
             // Slots 0 and 2 of one cell hold a ball each; a value of 2 in a slot is refused
             // below.
             maze.Cell(1, 2).Cheese[0] = maze.Cell(1, 2).Cheese[2] = 1;
             // Player at (0,0) and rat at (3,3) are the grid's opposite corners; the player at X 4
             // and the rat at Y 200 are refused.
             maze.PlayerX = maze.PlayerY = 0;
             maze.RatX = maze.RatY = 3;
             maze.Facing = 0;
         },
         Loads},
        {"the player off the grid", [&] { maze.PlayerX = 4; }, Refused},
        {"the rat off the grid", [&] { maze.RatY = 200; }, Refused},
        {"a facing past west", [&] { maze.Facing = 4; }, Refused},
        {"a lever position 3", [&] { maze.Cell(2, 0).RightLever = 3; }, Refused},
        {"a lever at rest", [&] { maze.Cell(0, 3).RightLever = 0; }, Refused},
        {"a lever in a cell that has none", [&] { maze.Cell(1, 1).LeftLever = 1; }, Refused},
        {"a gate that no lever set", [&] { maze.SetGate(5, 1); }, Refused},
        {"a gate closed on one side only", [&] { maze.Cell(1, 1).Sides[2 * 3 + 1] = 1; }, Refused},
        {"a gate in a passage that has none", [&] { maze.Cell(1, 1).Sides[2 * 0 + 1] = 2; },
         Refused},
        {"a wall knocked down", [&] { maze.Cell(1, 0).Sides[2 * 0] = 1; }, Refused},
        {"a wall put up", [&] { maze.Cell(1, 1).Sides[2 * 0] = 0; }, Refused},
        {"two cheese balls in a slot", [&] { maze.Cell(1, 2).Cheese[1] = 2; }, Refused},
        {"cheese on the pitted floor", [&] { maze.Cell(3, 0).Cheese[0] = 1; }, Refused},
    });
}

TEST_F(TownShopsQuizValuesTest, TheForestPaths) {
    auto& path = Room<TForestRoom>("F30");    // views 1 and 4
    auto& fork = Room<TForestRoom>("F31");    // a junction shows no view
    auto& castle = Room<TForestRoom>("F35");  // views 7 and 3
    Check({
        {"the view of the second exit", [&] { path.View = 4; }, Loads},
        {"the view of the first exit, with its picture",
         [&] {
             // View 7 loads only together with this picture name; the next case sets the view
             // alone and expects a refusal.
             castle.View = 7;
             castle.PicName = "for_l2";
         },
         Loads},
        {"the view of the first exit, with the picture of none", [&] { castle.View = 7; }, Refused},
        {"no view", [&] { castle.View = 0; }, Loads},
        {"a view neither exit has", [&] { path.View = 2; }, Refused},
        {"a view past the pictures", [&] { path.View = 9; }, Refused},
        {"a view in a junction", [&] { fork.View = 1; }, Refused},
        // The views of the ways in are the world script's: the world keeps its own.
        {"an exit's view past the pictures", [&] { castle.ExitView[2] = 9; }, Refused, nullptr,
         [&] { castle.ExitView[2] = 3; }},
    });
}

TEST_F(TownShopsQuizValuesTest, TheTelescope) {
    auto& scope = Room<TTelescopeRoom>("SCOPE");
    Check({
        {"pointing west with the paid seconds",
         [&] {
             // Direction 3 is the last that loads and 4 is refused; 30 seconds needs the paid flag
             // set with it, while 31 is refused.
             scope.Direction = 3;
             scope.Seconds = 30;
             world->SetFlag(wfTelescopePaid);
         },
         Loads},
        {"a fifth direction", [&] { scope.Direction = 4; }, Refused},
        {"more seconds than a coin buys", [&] { scope.Seconds = 31; }, Refused},
        {"a variant past the four", [&] { scope.Variants[0][2] = 4; }, Refused},
        {"a variant shown in two directions", [&] { scope.Variants[1][5] = scope.Variants[0][5]; },
         Refused},
    });
}

TEST_F(TownShopsQuizValuesTest, TheQuizShow) {
    auto* quiz = First<TQuizRoom>();
    ASSERT_NE(quiz, nullptr);
    // A consistent late-match state, reused as the start of later cases so that each of those
    // leaves exactly one field out of range; the quiz pointer is captured by value.
    auto midMatch = [quiz] {
        quiz->OpponentPicture = 3;
        quiz->FirstNameID = 1888;
        quiz->SurnameID = 2016;
        quiz->Step = 10;
        quiz->PendingStep = 10;
        quiz->PlayerScore = 4;
        quiz->OpponentScore = 3;
        // One value, 4, goes to three fields at once; OpponentPick 5 and LastJudged 9 are refused
        // below.
        quiz->JudgedAnswer = quiz->LastJudged = quiz->OpponentPick = 4;
        quiz->QuestionIndex = 49;
        // The draw at place 49 is 49; the case with draw 4 at place 3 expects a draw larger than
        // its place to be refused.
        quiz->QuestionDraws[49] = 49;
        // Three draws of 2 packed at bits 0, 3 and 6, giving 2 + 16 + 128 = 146; a draw of 3 at
        // bit 6 and anything at bit 9 are refused below.
        quiz->AnswerCodes[0] = 2 | 2 << 3 | 2 << 6;
    };
    Check({
        {"a match at its end", midMatch, Loads},
        {"a first name of her list",
         [&] {
             // Picture 1 with first name 1951 loads, while picture 0 with 1856 is refused, so the
             // first names allowed depend on the opponent picture.
             quiz->OpponentPicture = 1;
             quiz->FirstNameID = 1951;
             quiz->SurnameID = 1984;
         },
         Loads},
        {"a first name of the other picture's list",
         [&] {
             quiz->OpponentPicture = 0;
             quiz->FirstNameID = 1856;
             quiz->SurnameID = 1984;
         },
         Refused},
        {"a surname past the list",
         [&] {
             midMatch();
             // 2016 in midMatch is the last surname that loads; 2017 is the first one past it.
             quiz->SurnameID = 2017;
         },
         Refused},
        {"a name without a surname",
         [&] {
             midMatch();
             quiz->SurnameID = 0;
         },
         Refused},
        {"a fifth opponent picture",
         [&] {
             midMatch();
             quiz->OpponentPicture = 4;
         },
         Refused},
        {"a step past the end", [&] { quiz->Step = 11; }, Refused},
        {"a pending step past the end", [&] { quiz->PendingStep = 11; }, Refused},
        {"a score past the win", [&] { quiz->OpponentScore = 5; }, Refused},
        {"a fifth answer slot", [&] { quiz->OpponentPick = 5; }, Refused},
        {"a judged slot past the four", [&] { quiz->LastJudged = 9; }, Refused},
        {"a question past the file's fifty", [&] { quiz->QuestionIndex = 50; }, Refused},
        {"a question before the first", [&] { quiz->QuestionIndex = -2; }, Refused},
        {"a shuffle draw past its place", [&] { quiz->QuestionDraws[3] = 4; }, Refused},
        {"an answer draw of 3", [&] { quiz->AnswerCodes[7] = 3 << 6; }, Refused},
        {"an answer code of more than three draws", [&] { quiz->AnswerCodes[0] = 1 << 9; },
         Refused},
    });
}

}  // namespace
