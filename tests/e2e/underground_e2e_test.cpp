// The underground played through the real window on the shipped world script: the elevator from
// the cave lobby down to the machine room, the translocation device to its twin by the station,
// the tunnels with the rail pass and the trap door, and the den with Santa's sack.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "content/items.h"
#include "content/underground/den_room.h"
#include "content/underground/translocation_device.h"
#include "content/underground/tunnel_room.h"
#include "engine/pack.h"
#include "platform/memory_stream.h"
#include "story_fixture.h"

namespace {

class UndergroundGameTest : public e2e::StoryGameTest {
  protected:
    // The translocation device when it is the current room, else null.
    TTDILRoom* Device() { return dynamic_cast<TTDILRoom*>(World->CurrentRoom); }
    // Clicks a panel control until Done holds (each click moves it one step).
    void Turn(const std::string& Control, const std::function<bool()>& Done, int Pause = 0) {
        for (int i = 0; i < 8 && !Done(); ++i) {
            ClickBox(Control);
            if (Pause) game->Ticks(Pause);
        }
        ASSERT_TRUE(Done()) << Control;
    }
    // The ID of the device's panel control N (T01, T02, ...).
    static std::string Control(int N) {
        char id[8];
        std::snprintf(id, sizeof id, "T%.2d", N);
        return id;
    }
    // Whether the device stands at Stage.
    bool StageIs(int Stage) { return Device() && Device()->Stage == Stage; }
};

TEST_F(UndergroundGameTest, TheElevatorRunsFromTheCaveLobbyDownToTheMachineRoom) {
    GoTo("CAVE_LOBBY");
    Shot("under_lobby_cave");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("ELEVATOR")->Disabled);  // the car is on floor 1
    ClickBox("BUTTON");
    ASSERT_TRUE(WaitFor([] { return !World->CurrentRoom->FindHitBox("ELEVATOR")->Disabled; }, 60));
    EXPECT_EQ(World->CarFloor, 3);
    Shot("under_lobby_open");
    ClickBox("ELEVATOR");
    ASSERT_EQ(game->RoomID(), "ELEVATOR");
    Shot("under_car");
    ClickBox("SELECTOR");  // 3 wraps round to 1
    EXPECT_EQ(World->TargetFloor, 1);
    ClickBox("BUTTON");
    ASSERT_TRUE(WaitFor([] { return World->CarFloor == 1; }, 60));
    ASSERT_TRUE(WaitFor([] { return !World->CurrentRoom->FindHitBox("DOOR")->Disabled; }, 40));
    Shot("under_car_floor1");
    ClickBox("DOOR");
    ASSERT_EQ(game->RoomID(), "MACHINE_LOBBY");
    Shot("under_lobby_machine");
    ClickBox("DOORWAY");
    EXPECT_EQ(game->RoomID(), "TDIL1");
}

TEST_F(UndergroundGameTest, TheDeviceWithItsBarTranslocatesToItsTwinByTheStation) {
    GoTo("TDIL1");
    Shot("under_tdil");
    InstallBar(World->CurrentRoom);
    TTDILRoom* device = Device();
    ASSERT_NE(device, nullptr);
    ClickBox("T01");
    ASSERT_TRUE(WaitFor([this] { return StageIs(2); }, 20));
    Turn(Control(1 + device->TargetA[0]),
         [device] { return device->Slider == device->TargetA[0]; });
    ASSERT_TRUE(WaitFor([this] { return StageIs(3); }, 20));
    Turn("T06", [device] { return device->Dial == device->TargetA[1]; });
    ASSERT_TRUE(WaitFor([this] { return StageIs(4); }, 20));
    ClickBox(Control(6 + device->TargetA[2]));
    ASSERT_TRUE(WaitFor([this] { return StageIs(5); }, 20));
    const uint8_t want[3] = {device->Slider, device->Dial, device->Selector};
    for (int c = 0; c < 3; ++c)
        Turn(
            "T" + std::to_string(13 + c),
            [device, c, &want] { return device->CounterNext[c] == want[c]; }, 3);
    ASSERT_TRUE(WaitFor([this] { return StageIs(7); }, 20));  // the installed bar skips stage 6
    Shot("under_tdil_stage7");
    ClickBox("T17");
    EXPECT_EQ(device->BarState(), 2);
    ASSERT_TRUE(WaitFor([this] { return StageIs(6) && Device()->Powered; }, 60));
    ClickBox("T16");
    EXPECT_EQ(World->InfoText, "Translocating... stand by...");
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "TDIL2"; }, 60));
    EXPECT_EQ(World->FindRoom("TDIL1")->HintNumber, 0);
    ClickBox("DOOR2");
    ASSERT_EQ(game->RoomID(), "TUNNELS_NT");
    Shot("under_tunnels_nt");
    THitBox* station = World->CurrentRoom->FindHitBox("STATION");
    ASSERT_NE(station, nullptr);
    std::string target;
    static_cast<TGoBox*>(station)->GetTarget(target);
    EXPECT_EQ(target, "NT_STATION");
}

TEST_F(UndergroundGameTest, TheTunnelsHideTheRailPassAndTheTrapDoorToTheSack) {
    GoTo("TUNNELS_NT");
    ClickBox("BACK");
    ASSERT_EQ(game->RoomID(), "T76");
    Shot("under_tunnel_dark");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("MIDDLE")->Disabled);  // no light yet
    World->SetLight(true);
    game->Ticks(2);
    Shot("under_tunnel_t76");
    ClickBox("MIDDLE");
    ASSERT_EQ(game->RoomID(), "T66");
    Shot("under_tunnel_t66");
    ClickBox("RAILPASS");
    EXPECT_TRUE(World->PackHas("RAILPASS"));
    EXPECT_TRUE(World->HasFlag(wfTunnelEvent));
    // West along the rails, then south to the trap door.
    for (const char* way : {"MIDDLE", "MIDDLE", "LEFT", "MIDDLE", "LEFT", "RIGHT"}) {
        ClickBox(way);
        Shot("under_tunnel_" + game->RoomID());
    }
    ASSERT_EQ(game->RoomID(), "T53");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("TRAP")->Disabled);  // no key yet
    (new TKey("CAVE", "KEY", "pass_i", TRect{0, 0, 45, 22}))->Click();
    ASSERT_TRUE(World->PackHas("KEY"));
    World->GoRoom("T54");
    World->GoRoom("T53");
    game->Ticks(2);
    ClickBox("TRAP");
    EXPECT_FALSE(World->PackHas("KEY"));
    Shot("under_tunnel_trap_open");
    ClickBox("TRAP");
    ASSERT_EQ(game->RoomID(), "DEN53");
    Shot("under_den");
    auto* den = dynamic_cast<TDenRoom*>(World->CurrentRoom);
    ASSERT_NE(den, nullptr);
    for (int i = 0; i < 5; ++i) ClickBox("MOVE");
    EXPECT_EQ(den->Moved, 5);
    Shot("under_den_moved");
    ClickBox("MOVE");
    EXPECT_TRUE(World->HasFlag(wfSackFound));
    EXPECT_TRUE(World->PackHas("SANTASACK"));
    ClickBox("LADDER");
    ASSERT_EQ(game->RoomID(), "T53");
    EXPECT_EQ(World->CurrentRoom->HintNumber, 0);  // both treasures found
}

TEST_F(UndergroundGameTest, TheSackGetsTheBarInTheCaveLobbyAndTheBarGoesIntoTheDevice) {
    World->SetLight(true);
    GoTo("DEN53");
    auto* den = dynamic_cast<TDenRoom*>(World->CurrentRoom);
    ASSERT_NE(den, nullptr);
    den->Moved = 5;
    den->UpdateHotSpots();
    ClickBox("MOVE");
    auto* sack = dynamic_cast<TSantaSack*>(World->Pack->Find("SANTASACK"));
    ASSERT_NE(sack, nullptr);
    EXPECT_FALSE(sack->HasBar);
    GoTo("CAVE_LOBBY");
    EXPECT_TRUE(sack->HasBar);
    EXPECT_TRUE(sack->IsWiggling());
    ClickInPack("SANTASACK");
    EXPECT_TRUE(World->PackHas("BAR"));
    EXPECT_TRUE(World->HasFlag(wfBarTaken));
    GoTo("TDIL1");
    ASSERT_EQ(Device()->BarState(), 0);
    ClickInPack("BAR");
    EXPECT_FALSE(World->PackHas("BAR"));
    EXPECT_EQ(Device()->BarState(), 1);
    Shot("under_tdil_bar");
    GoTo("CAVE_LOBBY");  // the bar was taken: the sack stays still
    EXPECT_FALSE(sack->HasBar);
}

TEST_F(UndergroundGameTest, TheTunnelsBeginAtTheCaveAndTheLobbiesLeadHome) {
    World->SetLight(true);
    GoTo("CAVE");
    GoTo("T48");
    Shot("under_tunnel_t48");
    EXPECT_EQ(static_cast<TTunnelRoom*>(World->CurrentRoom)->Facing, 3);
    ClickBox("BACK");
    EXPECT_EQ(game->RoomID(), "CAVE");
    GoTo("CAVE_LOBBY");
    ClickBox("DOORWAY");
    EXPECT_EQ(game->RoomID(), "CAVE");
    GoTo("CELLAR_LOBBY");
    Shot("under_lobby_cellar");
    ClickBox("DOORWAY");
    EXPECT_EQ(game->RoomID(), "CELLAR");
}

TEST_F(UndergroundGameTest, TheUndergroundRoomsKeepTheirStateInASavedGame) {
    // The lantern taken in the cellar and lit, as play comes into the tunnels.
    GoTo("CELLAR");
    ClickBox("LAMP");
    ClickInPack("LANTERN");
    GoTo("T54");
    GoTo("T53");  // facing 2
    auto* trap = dynamic_cast<TTunnelRoom*>(World->FindRoom("T53"));
    auto* den = dynamic_cast<TDenRoom*>(World->FindRoom("DEN53"));
    auto* device = dynamic_cast<TTDILRoom*>(World->FindRoom("TDIL1"));
    ASSERT_TRUE(trap && den && device);
    trap->TrapOpen = true;
    den->Moved = 3;
    device->InstallBar();  // the bar, taken out of the sack
    World->SetFlag(wfBarTaken);
    World->CarFloor = World->TargetFloor = 2;
    GoTo("CELLAR_LOBBY");
    GoTo("DISK");  // games are saved from the load/save room
    platform::MemoryStream saved;
    World->SaveGame(saved);
    trap->TrapOpen = false;
    trap->Facing = 0;
    den->Moved = 0;
    device->FrameSets.FindOrRaise("BAR")->CurrentFrame = 0;
    World->CarFloor = World->TargetFloor = 1;
    saved.Seek(0, platform::SeekOrigin::Begin);
    ASSERT_TRUE(World->LoadGame(saved));
    game->Ticks(2);
    EXPECT_TRUE(trap->TrapOpen);
    EXPECT_EQ(trap->Facing, 2);
    EXPECT_EQ(den->Moved, 3);
    EXPECT_EQ(device->BarState(), 1);
    EXPECT_EQ(World->CarFloor, 2);
}

TEST_F(UndergroundGameTest, TheSecretWayFromTheDarkDenLeadsToObbo) {
    GoTo("DEN53");
    Shot("under_den_dark");
    auto* den = dynamic_cast<TDenRoom*>(World->CurrentRoom);
    ASSERT_NE(den, nullptr);
    den->Moved = 2;
    den->UpdateHotSpots();
    ClickBox("OBBO");
    ASSERT_EQ(game->RoomID(), "OBBO63");
    World->SetLight(true);
    game->Ticks(2);
    EXPECT_FALSE(World->CurrentRoom->FindHitBox("SPEECH")->Disabled);
    Shot("under_obbo");
    // The light going off takes the balloon away with the lit picture under it.
    World->SetLight(false);
    game->Ticks(2);
    Shot("under_obbo_dark");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("SPEECH")->Disabled);
    EXPECT_EQ(World->CurrentRoom->SaveUnderNode, nullptr);
    World->SetLight(true);
    game->Ticks(2);
    ClickBox("SPEECH");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("SPEECH")->Disabled);
    ClickBox("RIGHT");
    EXPECT_EQ(game->RoomID(), "WELK62");
    Shot("under_welk");
}

}  // namespace
