// The values that the castle's, the fair's and the journey's rooms keep in a saved game are ones
// that play can make: an edited value refuses the load whole and leaves the game as it was,
// while the states that play makes load.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "engine/world_check.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "story_engine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct TEdit {
    const char* What;
    std::function<void()> Change;
    // A part of the fault that the world check names.
    const char* Fault;
};

class SavedValuesTest : public gamedata::StoryEngineTest {
  protected:
    template <class T>
    T& Room(const std::string& ID) {
        T* room = dynamic_cast<T*>(world->FindRoom(ID));
        EXPECT_NE(room, nullptr) << ID;
        if (!room) throw std::runtime_error("no room " + ID);
        return *room;
    }
    void Go(const std::string& ID) {
        world->GoRoom(ID);
        world->Tick(1);
    }
    void Ticks(int N) {
        for (int i = 0; i < N; ++i) world->Tick(1);
    }
    Bytes Saved() {
        platform::MemoryStream stream;
        world->SaveGame(stream);
        return stream.Bytes();
    }
    bool Loads(const Bytes& Game) {
        platform::MemoryStream stream(Game);
        try {
            return world->LoadGame(stream);
        } catch (const platform::StreamException&) {
            return false;
        }
    }
    // From the load/save room: the game as play left it loads; each edit is named by the world
    // check, and its saved game is refused with the game left as it was.
    void Check(const std::vector<TEdit>& Edits) {
        Go("DISK");
        const Bytes good = Saved();
        ASSERT_TRUE(Loads(good)) << "the state play made";
        ASSERT_EQ(Saved(), good);
        for (const TEdit& edit : Edits) {
            SCOPED_TRACE(edit.What);
            edit.Change();
            std::string faults;
            for (const std::string& fault : CheckWorld(*world)) faults += fault + "\n";
            EXPECT_NE(faults.find(edit.Fault), std::string::npos) << faults;
            const Bytes edited = Saved();
            ASSERT_TRUE(Loads(good));
            EXPECT_FALSE(Loads(edited));
            EXPECT_EQ(Saved(), good) << "a refused load changed the game";
        }
    }
    static void RemoveBox(TRoom& Room, const std::string& ID) {
        THitBox* box = Room.HitBoxes.GetBox(ID);
        Room.HitBoxes.Unlink(box);
        std::unique_ptr<THitBox>{box};
    }
};

TEST_F(SavedValuesTest, TheOuterGateKeepsWhatItsLeversCanShow) {
    Go("CASTLEGATE");
    auto& gate = Room<TOutGateRoom>("CASTLEGATE");
    // The code 2 1 0 2 0 1: lever 2 and 6 pulled once, 3 and 5 twice; the portcullis rises.
    for (const char* lever : {"L2", "L3", "L3", "L5", "L5", "L6"}) gate.RunScript("PCLEVER", lever);
    Ticks(10);
    ASSERT_TRUE(gate.LeversMatch());
    Check({
        {"a lever past its three positions", [&] { gate.Lever[0] = 3; }, "position of lever 1"},
        {"a code digit that no lever shows", [&] { gate.Code[2] = 7; }, "code digit of lever 3"},
        {"another code of lever positions", [&] { gate.Code[0] = 0; }, "not its fixed code"},
        {"a lever that shows another position", [&] { gate.Lever[3] = 1; }, "frame of lever 4"},
        {"a portcullis raised past the top", [&] { gate.GatePercent = 101; }, "opening"},
        {"a portcullis below the ground", [&] { gate.GatePercent = -5; }, "opening"},
        {"a half-open portcullis that lets the player through",
         [&] {
             gate.GatePercent = 50;
             gate.GateOpen = true;
         },
         "passable"},
        {"a lever box gone", [&] { RemoveBox(gate, "L3"); }, "no hot spot \"L3\""},
        {"a lever box with another script",
         [&] { dynamic_cast<TRoomScriptBox*>(gate.HitBoxes.GetBox("L2"))->SetScriptName("OTHER"); },
         "does not pull its lever"},
    });
}

TEST_F(SavedValuesTest, TheInnerGateKeepsItsBirdsOnTheirPerchesAndTheirCode) {
    Go("INNERGATE");
    auto& gate = Room<TInGateRoom>("INNERGATE");
    gate.RunScript("PCLEVER", "L1");
    const uint8_t first = gate.BirdPerch[0];
    Check({
        {"a perch past the eleventh", [&] { gate.BirdPerch[0] = 12; }, "perch of bird 1"},
        {"no perch", [&] { gate.BirdPerch[5] = 0; }, "perch of bird 6"},
        {"two birds on one perch", [&] { gate.BirdPerch[1] = first; }, "two birds sit on perch"},
        {"a bird moved away from the code",
         [&] {
             // Bird 1 (digit 1) and bird 5 (digit 0) change perches, and so the code.
             std::swap(gate.BirdPerch[0], gate.BirdPerch[4]);
         },
         "not the one its birds show"},
        {"a code digit above 2", [&] { gate.Code[5] = 3; }, "code digit of lever 6"},
    });
}

TEST_F(SavedValuesTest, TheTwelveDaysMazeKeepsTheWalkOnItsOpenCells) {
    Go("12DAYS");
    auto& maze = Room<TDaysRoom>("12DAYS");
    // From the start: right, two steps, and round to look back.
    for (const char* step : {"T90R", "AHEAD", "AHEAD", "T180R"}) maze.RunScript("GO", step);
    ASSERT_EQ(maze.Col, 19);
    const size_t start = size_t(44 * 12 + 2 * 21);
    Check({
        {"a wall cell", [&] { maze.Col = 0; }, "no open cell"},
        {"a cell outside the maze", [&] { maze.Row = 200; }, "no open cell"},
        {"a fifth direction", [&] { maze.Dir = 4; }, "the direction"},
        {"an exit where none shows", [&] { maze.ExitKind = 2; }, "the exit in view"},
        {"an exit frame without an exit", [&] { maze.ExitFrame = 1; }, "the exit's frame"},
        {"a trail that jumps", [&] { (*maze.Trail)[start] = 3; }, "no step of a walk"},
        {"a trail into a wall", [&] { (*maze.Trail)[start + 1] = 22; }, "no step of a walk"},
        {"half a link", [&] { (*maze.Trail)[0] = 1; }, "no step of a walk"},
    });
}

TEST_F(SavedValuesTest, TheExitOfTheMazeInViewLoads) {
    Go("12DAYS");
    auto& maze = Room<TDaysRoom>("12DAYS");
    maze.RunScript("GO", "T180L");
    Ticks(10);
    ASSERT_EQ(maze.ExitKind, 1);
    ASSERT_EQ(maze.ExitFrame, 2);
    Check({{"an exit that leads the other way", [&] { maze.ExitKind = 2; }, "exit in view"},
           {"an exit drawn past its frames", [&] { maze.ExitFrame = 3; }, "the exit's frame"}});
}

TEST_F(SavedValuesTest, TheYuleTreeKeepsTheWordItsLightsSpell) {
    Go("YULETREE");
    auto& tree = Room<TYuleRoom>("YULETREE");
    tree.RunScript("LOCK", "2");
    ASSERT_EQ(tree.Word, "EFFY");
    Check({
        {"a longer word, which never spells YULE", [&] { tree.Word = "YULEY"; }, "the word"},
        {"a word the lights do not show", [&] { tree.Word = "YULE"; }, "the word"},
        {"a letter the lights have not", [&] { tree.Word = "EFFZ"; }, "the word"},
    });
}

TEST_F(SavedValuesTest, TheMidwayKeepsTheLettersOfItsWords) {
    Go("MIDWAY");
    auto& booth = Room<TMidwayRoom>("MIDWAY");
    booth.RunScript("PUZZLE", "S1");
    booth.RunScript("PUZZLE", "N1");
    ASSERT_EQ(booth.LeftWord, "LINSET");
    Check({
        {"a letter the puzzle has not", [&] { booth.LeftWord = "SILENX"; }, "reordered"},
        {"a letter twice", [&] { booth.RightWord = "NIGHH"; }, "reordered"},
        {"a word cut short", [&] { booth.RightWord = "NIGH"; }, "reordered"},
    });
}

TEST_F(SavedValuesTest, TheFishingBoothKeepsItsBallsHitsAndPrizes) {
    Go("FISH");
    auto& booth = Room<TFishRoom>("FISH");
    booth.RunScript("BALL", "B1");
    booth.RunScript("BALLTOSS", "F4");
    booth.RunScript("BALL", "B2");
    ASSERT_EQ(booth.Hits[1], 4);
    Check({
        {"a fourth ball in hand", [&] { booth.CurrentBall = 4; }, "the ball in hand"},
        {"a ball in hand not taken", [&] { booth.BallUsed[2] = false; }, "is not taken"},
        {"a tenth fish", [&] { booth.Hits[1] = 10; }, "fish hit by throw 1"},
        {"an eleventh prize", [&] { booth.Prize[3] = 11; }, "prize on place 3"},
        {"a fishing code no hits spell", [&] { world->FishCode = 729; }, "the fishing code"},
    });
}

TEST_F(SavedValuesTest, TheJigsawKeepsEveryCellsFourPieces) {
    Go("JIGSAW");
    auto& jigsaw = Room<TJigsawRoom>("JIGSAW");
    jigsaw.RunScript("BOARD", "B2");
    ASSERT_NE(jigsaw.Placed[1], TJigsawRoom::kEmpty);
    Check({
        {"a piece twice in a deck", [&] { jigsaw.Decks[1] = jigsaw.Decks[0]; }, "cell 1"},
        {"a fifth piece", [&] { jigsaw.Decks[12] = 4; }, "cell 4"},
        {"a piece laid that is still in the deck", [&] { jigsaw.Placed[1] = jigsaw.Decks[4]; },
         "cell 2"},
        {"a laid piece with a full deck", [&] { jigsaw.Decks[7] = 3; }, "cell 2"},
        {"a piece laid that the cell has not", [&] { jigsaw.Placed[0] = 9; }, "cell 1"},
    });
}

TEST_F(SavedValuesTest, TheReindeerGateKeepsItsThreeStates) {
    Go("MOUNTAIN");
    auto& mountain = Room<TMountainRoom>("MOUNTAIN");
    mountain.RunScript("", "GATE");
    Ticks(10);
    ASSERT_EQ(mountain.State, TMountainRoom::msReady);
    Check({{"a fourth state, where nothing can be clicked", [&] { mountain.State = 3; },
            "the gate's state"}});
}

}  // namespace
