// The values that the home rooms, the elevator, the den, the tunnel cells, the story room and the
// carried items keep in a saved game of the story's world: a game that holds one that play
// cannot make is refused whole and leaves the game as it was; the values play makes load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/covers/covers.h"
#include "content/home/button_lock_room.h"
#include "content/home/living_room.h"
#include "content/items.h"
#include "content/underground/den_room.h"
#include "content/underground/elevator_room.h"
#include "content/underground/lobby_room.h"
#include "content/underground/tunnel_room.h"
#include "engine/frame_set.h"
#include "engine/room.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "saved_values_fixture.h"

namespace {

class HomeUndergroundValuesTest : public gamedata::SavedValuesFixture {
  protected:
    // A game under way in the load/save room, carrying the lantern (unlit) and the sack (empty).
    void SetUp() override {
        SavedValuesFixture::SetUp();
        gamedata::CarryLantern();
        (new TSantaSack("", "SANTASACK", "sack_i", TRect{0, 0, 60, 67}))->Click();
        world->SetFlag(wfSackFound);
        Go("DISK");
    }
    template <class T>
    static void Take(const char* ID, const char* Picture) {
        (new T("", ID, Picture, TRect{0, 0, 40, 40}))->Click();
    }
};

TEST_F(HomeUndergroundValuesTest, AGameHoldingAValuePlayCannotMakeIsRefusedWhole) {
    auto& living = Room<TLivingRoom>("LIVINGROOM");
    auto& bottom = Room<TBottomRoom>("BOTTOM");
    auto& cellarEntrance = Room<TCellarEntranceRoom>("CELLAR_ENTRANCE");
    auto& den = Room<TDenRoom>("DEN53");
    auto& cell = Room<TTunnelRoom>("T48");
    auto& story = Room<TStoryRoom>("STORY");
    const int pages = story.Book->PageCount();
    ASSERT_GT(pages, 1);
    auto unlock = [](TRoom& Room) { Room.SetFlag(7); };
    auto lantern = [&] { return Carried<TLantern>("LANTERN"); };
    auto sack = [&] { return Carried<TSantaSack>("SANTASACK"); };

    Check({
        // The living room: awake, tried once, relaxing, asleep, ready to wake.
        {"living room ready to wake", [&] { living.SleepState = 4; }, Loads},
        {"living room past waking", [&] { living.SleepState = 5; }, Refused},
        {"living room state 255", [&] { living.SleepState = 255; }, Refused},
        // The lock rooms: closed, opening, open, and only once unlocked.
        {"bottom door open, unlocked",
         [&] {
             unlock(bottom);
             bottom.DoorState = 2;
         },
         Loads},
        {"bottom door opening, locked", [&] { bottom.DoorState = 1; }, Refused},
        {"cellar entrance door open, locked", [&] { cellarEntrance.DoorState = 2; }, Refused},
        {"cellar entrance door in state 3, unlocked",
         [&] {
             unlock(cellarEntrance);
             cellarEntrance.DoorState = 3;
         },
         Refused},
        // The den: five crates.
        {"den with all five crates moved", [&] { den.Moved = 5; }, Loads},
        {"den with six crates moved", [&] { den.Moved = 6; }, Refused},
        // A tunnel cell faces one of four directions.
        {"tunnel cell facing 3", [&] { cell.Facing = 3; }, Loads},
        {"tunnel cell facing 4", [&] { cell.Facing = 4; }, Refused},
        // The story room shows a page of its book.
        {"story on its last page", [&] { story.Page = uint8_t(pages); }, Loads},
        {"story on page 0", [&] { story.Page = 0; }, Refused},
        {"story past its last page", [&] { story.Page = uint8_t(pages + 1); }, Refused},
        // The elevator: three floors.
        {"car at floor 3 sent to floor 3",
         [&] {
             world->CarFloor = 3;
             world->TargetFloor = 3;
         },
         Loads},
        {"car at floor 0", [&] { world->CarFloor = 0; }, Refused},
        {"car at floor 4", [&] { world->CarFloor = 4; }, Refused},
        {"car sent to floor 4", [&] { world->TargetFloor = 4; }, Refused},
        // The lantern: two frames, the second while lit.
        {"lantern lit",
         [&] {
             lantern()->Lit = true;
             lantern()->CurrentFrame = 1;
             world->SetLight(true);
         },
         Loads},
        {"lantern lit showing its dark frame", [&] { lantern()->Lit = true; }, Refused},
        {"lantern dark showing its lit frame", [&] { lantern()->CurrentFrame = 1; }, Refused},
        {"lantern of one frame", [&] { lantern()->FrameCount = 1; }, Refused},
        // The sack: three frames; it wiggles while it holds what was not yet taken out.
        {"sack wiggling with the bar in a pose",
         [&] {
             sack()->HasBar = true;
             sack()->Wiggling = true;
             sack()->CurrentFrame = 2;
         },
         Loads},
        {"sack wiggling with nothing", [&] { sack()->Wiggling = true; }, Refused},
        {"sack holding the bugle lying still", [&] { sack()->HasBugle = true; }, Refused},
        {"sack holding the bar taken out before",
         [&] {
             sack()->HasBar = true;
             sack()->Wiggling = true;
             world->SetFlag(wfBarTaken);
         },
         Refused},
        {"sack of 255 frames", [&] { sack()->FrameCount = 255; }, Refused},
        // The story flag of a found thing is set exactly while the pack holds it, but the bar
        // and the box key are used up.
        {"sack carried, not found", [&] { world->ClearFlag(wfSackFound); }, Refused,
         "\"SANTASACK\", but the story flag 8"},
        {"boots found, not carried", [&] { world->SetFlag(wfBootsFound); }, Refused,
         "\"BOOTS\" was taken"},
        {"boots carried, not found", [&] { Take<TBoots>("BOOTS", "boots_i"); }, Refused,
         "\"BOOTS\", but the story flag 9"},
        {"boots and bell carried and found",
         [&] {
             gamedata::FoundTheBoots(false);
             Take<TBell>("BELL", "bell_i");
             world->SetFlag(wfBellFound);
         },
         Loads},
        {"bell found, not carried", [&] { world->SetFlag(wfBellFound); }, Refused,
         "\"BELL\" was taken"},
        {"bar taken out and installed in the device",
         [&] {
             world->SetFlag(wfBarTaken);
             Room<TRoom>("TDIL1").FrameSets.FindOrRaise("BAR")->CurrentFrame = 2;
         },
         Loads},
        {"bar carried, not taken out", [&] { Take<TBar>("BAR", "bar"); }, Refused,
         "\"BAR\", but the story flag 14"},
        {"rail pass taken, not carried", [&] { world->SetFlag(wfTunnelEvent); }, Refused,
         "\"RAILPASS\" was taken"},
        // Any other item keeps its one frame.
        {"key of two frames",
         [&] {
             auto* key = new TKey("", "KEY", "key", TRect{0, 0, 47, 12});
             key->Click();
             key->FrameCount = 2;
         },
         Refused},
    });
}

TEST_F(HomeUndergroundValuesTest, ALobbyOfTheWorldScriptNamesAFloorAndAPictureTheWorldHas) {
    auto faults = [&](const std::string& Part) {
        std::vector<std::string> found;
        for (const std::string& fault : CheckWorld(*world))
            if (fault.find(Part) != std::string::npos) found.push_back(fault);
        return found;
    };
    auto& lobby = Room<TLobbyRoom>("CAVE_LOBBY");
    ASSERT_EQ(CheckWorld(*world), std::vector<std::string>{});
    lobby.Customize(2, "4");
    EXPECT_EQ(faults("floor"),
              std::vector<std::string>{"Room \"CAVE_LOBBY\": the lobby's floor 4, where play makes "
                                       "only 1 to 3"});
    lobby.Customize(2, "3");
    lobby.Customize(1, "elob_caZ");
    EXPECT_EQ(faults("picture").size(), 1u);
    lobby.Customize(1, "elob_cav");
    // The car's selector has one frame a floor, and its picture rows for the three.
    Room<TElevatorRoom>("ELEVATOR").FrameSets.FindOrRaise("SELECTOR")->FrameCount = 4;
    EXPECT_EQ(
        faults("SELECTOR"),
        (std::vector<std::string>{
            "Room \"ELEVATOR\": the frame set \"SELECTOR\" shows the picture \"fs_elsel\", of "
            "150 rows, too few for its 200",
            "Room \"ELEVATOR\": the frame count of the frame set \"SELECTOR\" is 4, where play "
            "makes only 3 to 3"}));
}

}  // namespace
