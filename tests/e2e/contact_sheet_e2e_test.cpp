// A picture of every room of the shipped world, for a person to look over: not a check, so it is
// disabled; run it with
//   e2e_tests --gtest_also_run_disabled_tests --gtest_filter='*ContactSheet*'
// and it writes one PNG a room (and one a state where a room has several) of the real window into
// contact_sheet/ beside the install folder, or into the folder TLM_E2E_SHOTS names.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "content/quiz_forest/quiz_room.h"
#include "content/shops/post_office_room.h"
#include "content/town/rat_maze.h"
#include "engine/world_flag.h"
#include "story_fixture.h"

namespace {

class ContactSheetGameTest : public e2e::StoryGameTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("TLM_E2E_SHOTS");
        folder_ = dir ? dir : std::string(TLM_GAME_DIR) + "/../contact_sheet";
        QDir().mkpath(QString::fromStdString(folder_));
        setenv("TLM_E2E_SHOTS", folder_.c_str(), 1);
        StoryGameTest::SetUp();
    }
    // Enters a room (or stays in it), lets it settle and saves the window as NUMBER_ID[_State].
    void Sheet(const std::string& ID, const std::string& State = "") {
        if (game->RoomID() != ID) World->GoRoom(ID);
        game->Ticks(3);
        char number[16];
        std::snprintf(number, sizeof number, "%03d_", ++count_);
        Shot(number + ID + (State.empty() ? "" : "_" + State));
    }

    std::string folder_;
    int count_ = 0;
};

TEST_F(ContactSheetGameTest, DISABLED_EveryRoomOfTheWorld) {
    std::vector<std::string> rooms;
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next)
        rooms.push_back(static_cast<TIDNode*>(n)->ID);
    for (const auto& id : rooms) Sheet(id);
    // The dark places with the light on.
    World->SetFlag(wfLightOn);
    for (const auto& id : rooms)
        if (World->FindRoom(id)->HasFlag(rfDark)) Sheet(id, "lit");
    // What the story has changed by its end: the magic things found, the bar, bugle, padlock,
    // fuse, tree and jigsaw done.
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfBarTaken, wfBugleTaken,
                         wfPadlockFiled, wfBoxKeyTaken, wfMidwaySolved, wfFuseInstalled,
                         wfYuleSpelled, wfJigsawSolved, wfShoehornWon, wfCastlePassWon})
        World->SetFlag(f);
    for (const auto& id : rooms) Sheet(id, "later");
}

// The texts as a player reads them: the first story page, a balloon with accented letters and
// the second special hint in the message area, lit in the first tunnel cell.
TEST_F(ContactSheetGameTest, DISABLED_TextsAsTheyRead) {
    Sheet("STORY", "page1");
    GoTo("T48");
    World->SetFlag(wfLightOn);
    World->CurrentRoom->RunScript("LIGHT", "WORLD");
    World->CurrentRoom->ShowBalloon(World->WorkData,
                                    "Gr\xFC\xDF"
                                    "e! No\xEBl, na\xEFve Za\xFF"
                                    "de: \xE9\xE8\xEA\xEB "
                                    "\xFC\xFB\xF9\xFA \xFF\xFD \xE4\xE2\xE0\xE1\xE5\xE3 "
                                    "\xC4\xD6\xDC\xC9\xC5 \xE7\xF1 n\xEEght night",
                                    TPoint{360, 260}, 0, 240, false, false);
    Sheet("T48", "balloon");
    World->SpecialHintsUsed = 1;
    World->HintButton();
    Sheet("T48", "second_special_hint");
}

// Every view of the rat maze: each cell in each facing, with every gate open and then shut, the
// rat kept out of sight in the player's own cell.
TEST_F(ContactSheetGameTest, DISABLED_EveryViewOfTheRatMaze) {
    GoTo("RATMAZE");
    auto& maze = *dynamic_cast<TRatRoom*>(World->CurrentRoom);
    for (uint8_t gates : {1, 2})
        for (uint8_t x = 0; x < 4; ++x)
            for (uint8_t y = 0; y < 4; ++y)
                for (uint8_t facing = 0; facing < 4; ++facing) {
                    for (int g = 1; g <= 6; ++g) maze.SetGate(g, gates);
                    maze.PlayerX = maze.RatX = x;
                    maze.PlayerY = maze.RatY = y;
                    maze.Facing = facing;
                    maze.UpdateHotSpots();
                    maze.Display(World->WorkData);
                    Sheet("RATMAZE", std::string(gates == 1 ? "open" : "shut") + "_" +
                                         std::to_string(x) + std::to_string(y) + "_" +
                                         "NESW"[facing]);
                }
}

// The rooms whose pictures stand beside their balloons: the quiz show at its welcome and at a
// question, and the post office clerk in each of her states.
TEST_F(ContactSheetGameTest, DISABLED_BalloonsBesideTheirPictures) {
    GoTo("HALL");
    auto& quiz = *dynamic_cast<TQuizRoom*>(World->CurrentRoom);
    quiz.StartQuiz();
    Sheet("HALL", "welcome");
    for (int i = 0; i < 2; ++i) quiz.NextStep(0);
    Sheet("HALL", "question");
    GoTo("POSTOFFICE");
    auto& post = *dynamic_cast<TPORoom*>(World->CurrentRoom);
    for (uint8_t s = 0; s < TPORoom::kStateCount; ++s) {
        post.SetState(s);
        post.Display(World->WorkData);
        Sheet("POSTOFFICE", "state" + std::to_string(s));
    }
}

}  // namespace
