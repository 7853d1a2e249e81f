// The values that the castle's, the fair's and the journey's rooms keep in a saved game are ones
// that play can make: an edited value refuses the load whole and leaves the game as it was,
// while the states that play makes load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "content/castle/castle_gates.h"
#include "content/castle/great_halls.h"
#include "content/castle/twelve_days.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/jigsaw_room.h"
#include "content/garden_fair/midway_room.h"
#include "content/journey/mountain_room.h"
#include "engine/hit_box.h"
#include "engine/room.h"
#include "engine/world.h"
#include "saved_values_fixture.h"

namespace {

// Each Check entry pairs a description and an edit of the room's fields with the expected outcome,
// Refused or Loads. A refusal also carries a text that names the rejected value.
class CastleFairJourneyValuesTest : public gamedata::SavedValuesFixture {
  protected:
    // The rooms beyond the turnstiles and inside the castle, as play comes to them.
    void SetUp() override {
        // The base SetUp runs first so that the world exists before play is taken inside the
        // castle.
        SavedValuesFixture::SetUp();
        gamedata::InsideTheCastle();
    }
    void Ticks(int N) {
        // The world is advanced one tick per call, N times.
        for (int i = 0; i < N; ++i) world->Tick(1);
    }
    static void RemoveBox(TRoom& Room, const std::string& ID) {
        THitBox* box = Room.HitBoxes.GetBox(ID);
        Room.HitBoxes.Unlink(box);
        // Once unlinked, the box no longer belongs to the room's list. The unnamed unique_ptr
        // deletes it at the end of the statement.
        std::unique_ptr<THitBox>{box};
    }
};

TEST_F(CastleFairJourneyValuesTest, TheOuterGateKeepsWhatItsLeversCanShow) {
    Go("CASTLEGATE");
    // Room<T> gives the room as its own class, so the edits below can reach its fields directly.
    auto& gate = Room<TOutGateRoom>("CASTLEGATE");
    // The code 2 1 0 2 0 1: lever 2 and 6 pulled once, 3 and 5 twice; the portcullis rises.
    for (const char* lever : {"L2", "L3", "L3", "L5", "L5", "L6"}) gate.RunScript("PCLEVER", lever);
    // The ticks let the portcullis move before the check that the levers match the code.
    Ticks(10);
    ASSERT_TRUE(gate.LeversMatch());
    Check({
        {"a lever past its three positions", [&] { gate.Lever[0] = 3; }, Refused,
         "position of lever 1"},
        {"a code digit that no lever shows", [&] { gate.Code[2] = 7; }, Refused,
         "code digit of lever 3"},
        {"another code of lever positions", [&] { gate.Code[0] = 0; }, Refused,
         "not its fixed code"},
        {"a lever that shows another position", [&] { gate.Lever[3] = 1; }, Refused,
         "frame of lever 4"},
        {"a portcullis raised past the top", [&] { gate.GatePercent = 101; }, Refused, "opening"},
        {"a portcullis below the ground", [&] { gate.GatePercent = -5; }, Refused, "opening"},
        {"a half-open portcullis that lets the player through",
         [&] {
             // Both fields change together, so the gate is only half raised while marked open, a
             // pairing that play does not produce.
             gate.GatePercent = 50;
             gate.GateOpen = true;
         },
         Refused, "passable"},
        {"a lever box gone", [&] { RemoveBox(gate, "L3"); }, Refused, "no hot spot \"L3\""},
        {"a lever box with another script",
         [&] { dynamic_cast<TRoomScriptBox*>(gate.HitBoxes.GetBox("L2"))->SetScriptName("OTHER"); },
         Refused, "the hot spot \"L2\" has another action"},
    });
}

TEST_F(CastleFairJourneyValuesTest, TheInnerGateKeepsItsBirdsOnTheirPerchesAndTheirCode) {
    Go("INNERGATE");
    auto& gate = Room<TInGateRoom>("INNERGATE");
    gate.RunScript("PCLEVER", "L1");
    // Bird 1's perch is kept after one lever pull so the third case can put bird 2 on the same
    // perch.
    const uint8_t first = gate.BirdPerch[0];
    Check({
        {"a perch past the eleventh", [&] { gate.BirdPerch[0] = 12; }, Refused, "perch of bird 1"},
        {"no perch", [&] { gate.BirdPerch[5] = 0; }, Refused, "perch of bird 6"},
        {"two birds on one perch", [&] { gate.BirdPerch[1] = first; }, Refused,
         "two birds sit on perch"},
        {"a bird moved away from the code",
         [&] {
             // Bird 1 (digit 1) and bird 5 (digit 0) change perches, and so the code.
             std::swap(gate.BirdPerch[0], gate.BirdPerch[4]);
         },
         Refused, "not the one its birds show"},
        {"a code digit above 2", [&] { gate.Code[5] = 3; }, Refused, "code digit of lever 6"},
    });
}

TEST_F(CastleFairJourneyValuesTest, TheTwelveDaysMazeKeepsTheWalkOnItsOpenCells) {
    Go("12DAYS");
    auto& maze = Room<TDaysRoom>("12DAYS");
    // From the start: right, two steps, and round to look back.
    for (const char* step : {"T90R", "AHEAD", "AHEAD", "T180R"}) maze.RunScript("GO", step);
    ASSERT_EQ(maze.Col, 19);
    // 44 * 12 + 2 * 21 = 570. The trail cases edit this entry and the next, 571.
    const size_t start = size_t(44 * 12 + 2 * 21);
    Check({
        {"a wall cell", [&] { maze.Col = 0; }, Refused, "no open cell"},
        {"a cell outside the maze", [&] { maze.Row = 200; }, Refused, "no open cell"},
        {"a fifth direction", [&] { maze.Dir = 4; }, Refused, "the direction"},
        {"an exit where none shows", [&] { maze.ExitKind = 2; }, Refused, "the exit in view"},
        {"an exit frame without an exit", [&] { maze.ExitFrame = 2; }, Loads},
        {"a frame past the exit's, without an exit", [&] { maze.ExitFrame = 3; }, Refused,
         "the exit's frame"},
        {"a trail that jumps", [&] { (*maze.Trail)[start] = 3; }, Refused, "no step of a walk"},
        {"a trail into a wall", [&] { (*maze.Trail)[start + 1] = 22; }, Refused,
         "no step of a walk"},
        {"half a link", [&] { (*maze.Trail)[0] = 1; }, Refused, "no step of a walk"},
    });
}

TEST_F(CastleFairJourneyValuesTest, TheExitOfTheMazeInViewLoads) {
    Go("12DAYS");
    auto& maze = Room<TDaysRoom>("12DAYS");
    // Turning round at the start brings the exit into view, and ten ticks draw it to frame 2.
    maze.RunScript("GO", "T180L");
    Ticks(10);
    ASSERT_EQ(maze.ExitKind, 1);
    ASSERT_EQ(maze.ExitFrame, 2);
    Check(
        {{"an exit that leads the other way", [&] { maze.ExitKind = 2; }, Refused, "exit in view"},
         {"an exit drawn past its frames", [&] { maze.ExitFrame = 3; }, Refused,
          "the exit's frame"}});
}

// Out through the exit and in again: the maze starts afresh, with no exit in view and none
// half drawn, and the game saved there loads.
TEST_F(CastleFairJourneyValuesTest, TheMazeEnteredAgainAfterItsExitLoads) {
    Go("12DAYS");
    auto& maze = Room<TDaysRoom>("12DAYS");
    maze.RunScript("GO", "T180L");
    Ticks(10);
    ASSERT_EQ(maze.ExitFrame, 2);
    // Going through the exit moves play to MUSIC, and entering again resets the exit kind and
    // frame to 0.
    maze.RunScript("GO", "EXIT");
    ASSERT_EQ(world->CurrentRoom, world->FindRoom("MUSIC"));
    Go("12DAYS");
    EXPECT_EQ(maze.ExitKind, 0);
    EXPECT_EQ(maze.ExitFrame, 0);
    // With no edits, the check only requires that the unchanged game loads.
    Check({});
}

TEST_F(CastleFairJourneyValuesTest, TheYuleTreeKeepsTheWordItsLightsSpell) {
    Go("YULETREE");
    auto& tree = Room<TYuleRoom>("YULETREE");
    tree.RunScript("LOCK", "2");
    // After LOCK with 2 the lights spell EFFY. Each edit swaps in a word that those lights do not
    // show.
    ASSERT_EQ(tree.Word, "EFFY");
    Check({
        {"a longer word, which never spells YULE", [&] { tree.Word = "YULEY"; }, Refused,
         "the word"},
        {"a word the lights do not show", [&] { tree.Word = "YULE"; }, Refused, "the word"},
        {"a letter the lights have not", [&] { tree.Word = "EFFZ"; }, Refused, "the word"},
    });
}

TEST_F(CastleFairJourneyValuesTest, TheMidwayKeepsTheLettersOfItsWords) {
    Go("MIDWAY");
    auto& booth = Room<TMidwayRoom>("MIDWAY");
    booth.RunScript("PUZZLE", "S1");
    booth.RunScript("PUZZLE", "N1");
    // Two puzzle moves change the left word to LINSET. The edits then add a foreign letter, repeat
    // a letter or drop one.
    ASSERT_EQ(booth.LeftWord, "LINSET");
    Check({
        {"a letter the puzzle has not", [&] { booth.LeftWord = "SILENX"; }, Refused, "reordered"},
        {"a letter twice", [&] { booth.RightWord = "NIGHH"; }, Refused, "reordered"},
        {"a word cut short", [&] { booth.RightWord = "NIGH"; }, Refused, "reordered"},
    });
}

TEST_F(CastleFairJourneyValuesTest, TheFishingBoothKeepsItsBallsHitsAndPrizes) {
    Go("FISH");
    auto& booth = Room<TFishRoom>("FISH");
    booth.RunScript("BALL", "B1");
    booth.RunScript("BALLTOSS", "F4");
    booth.RunScript("BALL", "B2");
    // Ball 1 is thrown at F4, which puts 4 in the second slot of Hits, and ball 2 is then taken in
    // hand.
    ASSERT_EQ(booth.Hits[1], 4);
    Check({
        {"a fourth ball in hand", [&] { booth.CurrentBall = 4; }, Refused, "the ball in hand"},
        {"a ball in hand not taken", [&] { booth.BallUsed[2] = false; }, Refused, "is not taken"},
        {"a tenth fish", [&] { booth.Hits[1] = 10; }, Refused, "fish hit by throw 1"},
        {"an eleventh prize", [&] { booth.Prize[3] = 11; }, Refused, "prize on place 3"},
        {"a fishing code no hits spell", [&] { world->FishCode = 729; }, Refused,
         "the fishing code"},
    });
}

TEST_F(CastleFairJourneyValuesTest, TheJigsawKeepsEveryCellsFourPieces) {
    Go("JIGSAW");
    auto& jigsaw = Room<TJigsawRoom>("JIGSAW");
    jigsaw.RunScript("BOARD", "B2");
    // Playing B2 lays a piece in the second cell. The edits then break the rule that each cell's
    // pieces are split between its deck and its laid slot.
    ASSERT_NE(jigsaw.Placed[1], TJigsawRoom::kEmpty);
    Check({
        {"a piece twice in a deck", [&] { jigsaw.Decks[1] = jigsaw.Decks[0]; }, Refused, "cell 1"},
        {"a fifth piece", [&] { jigsaw.Decks[12] = 4; }, Refused, "cell 4"},
        {"a piece laid that is still in the deck", [&] { jigsaw.Placed[1] = jigsaw.Decks[4]; },
         Refused, "cell 2"},
        {"a laid piece with a full deck", [&] { jigsaw.Decks[7] = 3; }, Refused, "cell 2"},
        {"a piece laid that the cell has not", [&] { jigsaw.Placed[0] = 9; }, Refused, "cell 1"},
    });
}

TEST_F(CastleFairJourneyValuesTest, TheReindeerGateKeepsItsThreeStates) {
    gamedata::FoundTheMagicItems(false);
    Go("MOUNTAIN");
    auto& mountain = Room<TMountainRoom>("MOUNTAIN");
    // The script is run with an empty name and GATE, and ten ticks bring the gate to its ready
    // state.
    mountain.RunScript("", "GATE");
    Ticks(10);
    ASSERT_EQ(mountain.State, TMountainRoom::msReady);
    // A state value of 3 lies past the states that the check accepts and is refused.
    Check({{"a fourth state, where nothing can be clicked", [&] { mountain.State = 3; }, Refused,
            "the gate's state"}});
}

}  // namespace
