// Games the story's play-through saved, each with one value edited as a player could edit the
// file, into a game play cannot make: a room of the stack that the rest of the game cannot leave
// or could not have reached, a carried thing of another class than its ID's, a story flag that
// the pack and the rooms do not bear out, a room's picture that its code never shows. Each is
// refused for that reason, and the game in play stays byte for byte as it was.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/recreate.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/room_stack.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "story_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One edit: the story's game it is made in, what it changes of the world in the load/save room,
// and a part of the world check's reason for refusing it.
struct Edit {
    const char* Name;
    const char* Story;
    std::function<void()> Change;
    const char* Fault;
};

void PrintTo(const Edit& E, std::ostream* Out) {
    *Out << E.Name;
}

// The room the load/save room returns to.
void OnTop(const char* ID) {
    static_cast<TRoomStackNode*>(World->RoomStack.Tail)->Room = World->FindRoom(ID);
}

void CarriedClass(const char* ID, uint8_t Kind) {
    World->Pack->Find(ID)->Kind = Kind;
}

void Enable(const char* Room, const char* ID) {
    World->FindRoom(Room)->FindHitBox(ID)->SetEnabled(true);
}

void Picture(const char* Room, const char* Name) {
    World->FindRoom(Room)->PicName = Name;
}

const Edit kEdits[] = {
    // Rooms that only the boots lead out of, before the boots are found, and after the cab
    // locked them.
    {"HugeViewWithoutBoots", "play_mainstreet", [] { OnTop("BLUR"); }, "\"BLUR\", but the boots"},
    {"HoleCloseUpWithoutBoots", "play_mainstreet", [] { OnTop("HOLE_CU"); },
     "\"HOLE_CU\", but the boots"},
    {"RatMazeWithoutBoots", "play_mainstreet", [] { OnTop("RATMAZE"); },
     "\"RATMAZE\", but the boots"},
    {"HugeViewWithTheBootsLocked", "play_mountain", [] { OnTop("BLUR"); },
     "\"BLUR\", but the cab has locked the boots"},
    // The story book, whose game button does not come back once the story was left by it.
    {"StoryBookOnceSeen", "play_living", [] { OnTop("STORY"); },
     "is gone back to, but the story was left"},
    // Rooms beyond the turnstiles before the rail pass was found.
    {"CastleGateFromHome", "play_living", [] { OnTop("CASTLEGATE"); },
     "\"CASTLEGATE\", but it lies beyond the turnstiles"},
    {"MainStreetFromTheCave", "play_cave", [] { OnTop("MAINSTREET"); },
     "\"MAINSTREET\", but it lies beyond the turnstiles"},
    // Rooms behind the castle's door and gates before they were opened.
    {"GreatHallFromTheDen", "play_den_sack", [] { OnTop("GREAT_HALL1"); },
     "\"GREAT_HALL1\", but the castle door opens only"},
    {"InnerGateBeforeTheOuterOpened", "play_castlegate", [] { OnTop("INNERGATE"); },
     "\"INNERGATE\", but the outer gate it lies behind is shut"},
    {"DrawbridgeBeforeTheGatesOpened", "play_castlegate", [] { OnTop("DRAWBRIDGE"); },
     "\"DRAWBRIDGE\", but the inner gate it lies behind is shut"},
    // The study before the maze led into it, the puzzle's room before the puzzle was found.
    {"StudyBeforeTheMaze", "play_boots", [] { OnTop("STUDY"); }, "the house's way into it is shut"},
    {"PuzzleRoomWithoutThePuzzle", "play_mainstreet", [] { OnTop("PUZZLE"); },
     "\"PUZZLE\", but the puzzle it opens from is not carried"},
    // A carried thing's class byte one off: it would act as the other class.
    {"BootsAsTheFile", "play_boots", [] { CarriedClass("BOOTS", cidFile); },
     "\"BOOTS\" as a thing of class 21"},
    {"BugleAsTheCheese", "play_mainstreet", [] { CarriedClass("BUGLE", cidCheese); },
     "\"BUGLE\" as a thing of class 18"},
    {"CheeseAsTheFuse", "play_ratmaze", [] { CarriedClass("CHEESE", cidFuse); },
     "\"CHEESE\" as a thing of class 19"},
    // The padlock's story flag against the file that files it and the chest it opens.
    {"PadlockFiledWithoutTheFile", "play_mainstreet", [] { World->SetFlag(wfPadlockFiled); },
     "Room \"SHED\": the hot spot \"FILE\" is enabled, but the file was taken"},
    {"PadlockNotFiledWithTheChestOpen", "play_boots", [] { World->ClearFlag(wfPadlockFiled); },
     "the chest is open, but its padlock was never filed"},
    // Things that a room gives once, offered again while carried.
    {"FileInTheShedAgain", "play_museum", [] { Enable("SHED", "FILE"); },
     "\"FILE\" is enabled, but the file was taken"},
    {"LanternInTheCellarAgain", "play_cave", [] { Enable("CELLAR", "LAMP"); },
     "\"LAMP\" is enabled, but the lantern was taken"},
    {"PuzzleInTheGardenAgain", "play_fair", [] { Enable("GARDEN", "PUZZLE"); },
     "\"PUZZLE\" is enabled, but the puzzle was taken"},
    // A room's picture that its code never shows.
    {"ForestForkShowingTheTitlePage", "play_mainstreet", [] { Picture("F31", "titlebg"); },
     "Room \"F31\": the picture \"titlebg\" is not one the room shows"},
    {"PathShowingAnotherPathsView", "play_telescope", [] { Picture("F35", "for_clr"); },
     "Room \"F35\": the picture \"for_clr\" is not one the room shows"},
};

class SavedGameEditsFromStoryTest : public e2e::StoryGameTest,
                                    public ::testing::WithParamInterface<Edit> {
  protected:
    static Bytes Saved() {
        platform::MemoryStream stream;
        World->SaveGame(stream);
        return stream.Bytes();
    }
    // Whether the game loads; a refused one throws the load's error.
    static bool Loads(const Bytes& Game) {
        platform::MemoryStream stream(Game);
        try {
            return World->LoadGame(stream);
        } catch (const platform::StreamException&) {
            return false;
        }
    }
};

TEST_P(SavedGameEditsFromStoryTest, IsRefusedAndLeavesTheGameAsItWas) {
    const Edit& edit = GetParam();
    FromStory(edit.Story);
    World->DiskButton();
    game->Ticks(1);
    ASSERT_EQ(game->RoomID(), "DISK");
    const Bytes good = Saved();
    ASSERT_TRUE(Loads(good)) << "the story's game itself";
    ASSERT_EQ(Saved(), good);

    edit.Change();
    std::string faults;
    for (const std::string& fault : CheckWorld(*World)) faults += fault + "\n";
    EXPECT_NE(faults.find(edit.Fault), std::string::npos)
        << "the world check does not name \"" << edit.Fault << "\" in:\n"
        << faults;
    const Bytes edited = Saved();
    ASSERT_NE(edited, good);
    ASSERT_TRUE(Loads(good)) << "the edit was not undone";
    ASSERT_EQ(Saved(), good);

    EXPECT_FALSE(Loads(edited));
    EXPECT_EQ(Saved(), good) << "a refused game changed the game in play";
    EXPECT_TRUE(game->Messages.empty()) << game->Messages.front();
}

std::string EditName(const ::testing::TestParamInfo<Edit>& Info) {
    return Info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Edits, SavedGameEditsFromStoryTest, ::testing::ValuesIn(kEdits), EditName);

}  // namespace
