// Saved games of the story's world whose values of the town's, the shops' and the quiz and
// forest rooms (and the book taken from the library's shelf) are edited one at a time: a value
// that play cannot make refuses the load whole and leaves the game as it was; the edge values
// that play makes load.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "story_engine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One edit of the saved state and whether the load must take it.
struct TEdit {
    const char* What;
    std::function<void()> Change;
    bool Loads;
};

class SavedValuesTest : public gamedata::StoryEngineTest {
  protected:
    void SetUp() override {
        StoryEngineTest::SetUp();
        world->GoRoom("DISK");
        world->Tick(1);
    }

    template <class T>
    T* Room(const std::string& ID) {
        auto* room = dynamic_cast<T*>(world->FindRoom(ID));
        EXPECT_NE(room, nullptr) << ID;
        return room;
    }
    // The first room of class T.
    template <class T>
    T* First() {
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            if (auto* room = dynamic_cast<T*>(node)) return room;
        ADD_FAILURE() << "no room of the kind";
        return nullptr;
    }

    Bytes Saved() {
        platform::MemoryStream stream;
        world->SaveGame(stream);
        return stream.Bytes();
    }

    // Each edit is made on the game as it stands and saved; the game goes back to what it was,
    // and the edited file is loaded: refused with the game unchanged, or taken whole.
    void Check(const std::vector<TEdit>& Edits) {
        const Bytes good = Saved();
        for (const TEdit& edit : Edits) {
            SCOPED_TRACE(edit.What);
            edit.Change();
            const Bytes edited = Saved();
            platform::MemoryStream back(good);
            ASSERT_TRUE(world->LoadGame(back));
            ASSERT_EQ(Saved(), good);
            platform::MemoryStream stream(edited);
            if (edit.Loads) {
                EXPECT_TRUE(world->LoadGame(stream));
                EXPECT_EQ(Saved(), edited);
                platform::MemoryStream again(good);
                ASSERT_TRUE(world->LoadGame(again));
            } else {
                EXPECT_THROW(world->LoadGame(stream), platform::StreamException);
                EXPECT_EQ(Saved(), good) << "the game did not stay as it was";
            }
        }
    }
};

TEST_F(SavedValuesTest, TheLibraryShelfAndTheBookRoom) {
    auto* book = Room<TBookRoom>("BOOK");
    ASSERT_NE(book, nullptr);
    const int pages = book->PageCount(6);
    ASSERT_GT(pages, 0);
    Check({
        {"the sixth book out", [&] { world->TakenBook = 6; }, true},
        {"a seventh book out", [&] { world->TakenBook = 7; }, false},
        {"the book past the shelf", [&] { world->TakenBook = 9; }, false},
        {"the closing spread of book 6",
         [&] {
             world->TakenBook = 6;
             book->BookNumber = 6;
             book->Spread = uint8_t((pages + 1) / 2 + 1);
         },
         true},
        {"a spread past the closing one",
         [&] {
             book->BookNumber = 6;
             book->Spread = uint8_t((pages + 1) / 2 + 2);
         },
         false},
        {"a book number past the shelf", [&] { book->BookNumber = 7; }, false},
    });
}

TEST_F(SavedValuesTest, TheCurioShop) {
    auto* curio = Room<TCurioRoom>("CURIO");
    ASSERT_NE(curio, nullptr);
    Check({
        {"the last chatter line shown",
         [&] {
             curio->Chatter = 7;
             curio->ClerkText = 1638;
         },
         true},
        {"the thanks shown and the doll's label",
         [&] {
             curio->ClerkText = 1625;
             curio->Selected = 'D';
         },
         true},
        {"a chatter line past the last", [&] { curio->Chatter = 8; }, false},
        {"a text the assistant never says", [&] { curio->ClerkText = 1639; }, false},
        {"the chatter base itself", [&] { curio->ClerkText = 1631; }, false},
        {"the label of no curio", [&] { curio->Selected = 'E'; }, false},
        {"the label of a curio sold out",
         [&] {
             curio->FrameSets.FindOrRaise("B")->CurrentFrame = 0;
             curio->Selected = 'B';
         },
         false},
    });
}

TEST_F(SavedValuesTest, ThePostOffice) {
    auto* office = Room<TPORoom>("POSTOFFICE");
    ASSERT_NE(office, nullptr);
    Check({
        {"the clerk's last state", [&] { office->State = 19; }, true},
        {"a state past the clerk's table", [&] { office->State = 20; }, false},
        {"state 255", [&] { office->State = 255; }, false},
    });
}

TEST_F(SavedValuesTest, TheRatMaze) {
    auto* maze = Room<TRatRoom>("RATMAZE");
    ASSERT_NE(maze, nullptr);
    Check({
        {"every lever pulled, cheese in a cell, the rat and player in corners",
         [&] {
             for (int l = 1; l <= 5; ++l) {
                 TMazeCell& c = l == 1   ? maze->Cell(0, 3)
                                : l == 2 ? maze->Cell(3, 0)
                                : l == 3 ? maze->Cell(3, 2)
                                         : maze->Cell(2, 0);
                 (l == 2 || l == 4 ? c.LeftLever : c.RightLever) = 2;
                 maze->ApplyLever(l);
             }
             maze->Cell(1, 2).Cheese[0] = maze->Cell(1, 2).Cheese[2] = 1;
             maze->PlayerX = maze->PlayerY = 0;
             maze->RatX = maze->RatY = 3;
             maze->Facing = 0;
         },
         true},
        {"the player off the grid", [&] { maze->PlayerX = 4; }, false},
        {"the rat off the grid", [&] { maze->RatY = 200; }, false},
        {"a facing past west", [&] { maze->Facing = 4; }, false},
        {"a lever position 3", [&] { maze->Cell(2, 0).RightLever = 3; }, false},
        {"a lever at rest", [&] { maze->Cell(0, 3).RightLever = 0; }, false},
        {"a lever in a cell that has none", [&] { maze->Cell(1, 1).LeftLever = 1; }, false},
        {"a gate that no lever set", [&] { maze->SetGate(5, 1); }, false},
        {"a gate closed on one side only", [&] { maze->Cell(1, 1).Sides[2 * 3 + 1] = 1; }, false},
        {"a gate in a passage that has none", [&] { maze->Cell(1, 1).Sides[2 * 0 + 1] = 2; },
         false},
        {"a wall knocked down", [&] { maze->Cell(1, 0).Sides[2 * 0] = 1; }, false},
        {"a wall put up", [&] { maze->Cell(1, 1).Sides[2 * 0] = 0; }, false},
        {"two cheese balls in a slot", [&] { maze->Cell(1, 2).Cheese[1] = 2; }, false},
        {"cheese on the pitted floor", [&] { maze->Cell(3, 0).Cheese[0] = 1; }, false},
    });
}

TEST_F(SavedValuesTest, TheForestPaths) {
    auto* path = Room<TForestRoom>("F30");    // views 1 and 4
    auto* fork = Room<TForestRoom>("F31");    // a junction shows no view
    auto* castle = Room<TForestRoom>("F35");  // views 7 and 3
    ASSERT_TRUE(path && fork && castle);
    Check({
        {"the view of the second exit", [&] { path->View = 4; }, true},
        {"the view of the first exit", [&] { castle->View = 7; }, true},
        {"no view", [&] { castle->View = 0; }, true},
        {"a view neither exit has", [&] { path->View = 2; }, false},
        {"a view past the pictures", [&] { path->View = 9; }, false},
        {"a view in a junction", [&] { fork->View = 1; }, false},
        {"an exit's view past the pictures", [&] { castle->ExitView[2] = 9; }, false},
    });
}

TEST_F(SavedValuesTest, TheTelescope) {
    auto* scope = Room<TTelescopeRoom>("SCOPE");
    ASSERT_NE(scope, nullptr);
    Check({
        {"pointing west with the paid seconds",
         [&] {
             scope->Direction = 3;
             scope->Seconds = 30;
             world->SetFlag(wfTelescopePaid);
         },
         true},
        {"a fifth direction", [&] { scope->Direction = 4; }, false},
        {"more seconds than a coin buys", [&] { scope->Seconds = 31; }, false},
        {"a variant past the four", [&] { scope->Variants[0][2] = 4; }, false},
        {"a variant shown in two directions",
         [&] { scope->Variants[1][5] = scope->Variants[0][5]; }, false},
    });
}

TEST_F(SavedValuesTest, TheQuizShow) {
    auto* quiz = First<TQuizRoom>();
    ASSERT_NE(quiz, nullptr);
    auto midMatch = [quiz] {
        quiz->OpponentPicture = 3;
        quiz->FirstNameID = 1888;
        quiz->SurnameID = 2016;
        quiz->Step = 10;
        quiz->PendingStep = 10;
        quiz->PlayerScore = 4;
        quiz->OpponentScore = 3;
        quiz->JudgedAnswer = quiz->LastJudged = quiz->OpponentPick = 4;
        quiz->QuestionIndex = 49;
        quiz->QuestionDraws[49] = 49;
        quiz->AnswerCodes[0] = 2 | 2 << 3 | 2 << 6;
    };
    Check({
        {"a match at its end", midMatch, true},
        {"a first name of her list",
         [&] {
             quiz->OpponentPicture = 1;
             quiz->FirstNameID = 1951;
             quiz->SurnameID = 1984;
         },
         true},
        {"a first name of the other picture's list",
         [&] {
             quiz->OpponentPicture = 0;
             quiz->FirstNameID = 1856;
             quiz->SurnameID = 1984;
         },
         false},
        {"a surname past the list",
         [&] {
             midMatch();
             quiz->SurnameID = 2017;
         },
         false},
        {"a name without a surname",
         [&] {
             midMatch();
             quiz->SurnameID = 0;
         },
         false},
        {"a fifth opponent picture",
         [&] {
             midMatch();
             quiz->OpponentPicture = 4;
         },
         false},
        {"a step past the end", [&] { quiz->Step = 11; }, false},
        {"a pending step past the end", [&] { quiz->PendingStep = 11; }, false},
        {"a score past the win", [&] { quiz->OpponentScore = 5; }, false},
        {"a fifth answer slot", [&] { quiz->OpponentPick = 5; }, false},
        {"a judged slot past the four", [&] { quiz->LastJudged = 9; }, false},
        {"a question past the file's fifty", [&] { quiz->QuestionIndex = 50; }, false},
        {"a question before the first", [&] { quiz->QuestionIndex = -2; }, false},
        {"a shuffle draw past its place", [&] { quiz->QuestionDraws[3] = 4; }, false},
        {"an answer draw of 3", [&] { quiz->AnswerCodes[7] = 3 << 6; }, false},
        {"an answer code of more than three draws", [&] { quiz->AnswerCodes[0] = 1 << 9; }, false},
    });
}

}  // namespace
