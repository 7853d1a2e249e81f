/*
 * Exercises the underground elevator rooms through one shared fixture. Each test builds a lobby,
 * the car or the den, makes it the world's current room and enters it. It then drives the room by
 * running scripts and advancing ticks, and checks frames, enabled boxes and the world's CarFloor
 * and TargetFloor. The floors are world fields, so a lobby and the car share one ride. The den
 * tests use a derived fixture that keeps one den for each test and destroys it before the world
 * goes.
 */
#include "content/underground/elevator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "engine/hit_box.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "platform/memory_stream.h"

namespace {

class ElevatorTest : public contenttest::ContentWorldTest {
  protected:
    void BeforeWorld() override { RegisterElevatorClasses(); }
    void SetUp() override {
        ContentWorldTest::SetUp();
        // Equal car and target floors mean no ride is pending when a test begins; tests that need
        // another floor set both fields before building their room.
        world->CarFloor = world->TargetFloor = 1;
    }
    // A room made current without pictures, so its rules run without drawing.
    template <class T>
    std::unique_ptr<T> Current(std::unique_ptr<T> Room) {
        Room->GfxName.clear();
        world->CurrentRoom = Room.get();
        Room->Enter("");
        return Room;
    }
    std::unique_ptr<TLobbyRoom> Lobby(uint8_t Floor) {
        auto lobby = std::make_unique<TLobbyRoom>("CAVE_LOBBY");
        // Customize slot 2 takes the floor number as text, so Lobby(3) yields a lobby on floor 3;
        // the type-word test shows that slot 1 sets the hot image name and that slot 3 throws.
        lobby->Customize(2, std::to_string(Floor));
        return Current(std::move(lobby));
    }
    std::unique_ptr<TElevatorRoom> Car() {
        auto car = std::make_unique<TElevatorRoom>("ELEVATOR");
        // The tests read these frame sets back by name through Frame, so each name the rules step
        // must exist here.
        car->AddFrameSet(new TFrameSet("INDICATOR", nullptr, "x", 10, 5, TPoint{}));
        car->AddFrameSet(new TFrameSet("SELECTOR", nullptr, "x", 10, 3, TPoint{}));
        car->AddFrameSet(new TFrameSet("BUTTON", nullptr, "x", 10, 2, TPoint{}));
        car->AddFrameSet(new TFrameSet("DOOR", nullptr, "x", 10, 3, TPoint{}));
        // Only these three boxes are needed: the car tests enable, disable and run scripts on
        // DOOR, SELECTOR and BUTTON alone.
        for (const char* id : {"DOOR", "SELECTOR", "BUTTON"})
            car->HitBoxes.Add(new TRoomScriptBox(id, TRect{0, 0, 10, 10}));
        return Current(std::move(car));
    }
};

TEST_F(ElevatorTest, TypeWordsMakeTheRooms) {
    for (const char* word : {"LOBBY", "ELEVATOR", "DEN"}) ASSERT_TRUE(FindRoomType(word)) << word;
    EXPECT_NE(dynamic_cast<TLobbyRoom*>((*FindRoomType("LOBBY"))("L").get()), nullptr);
    EXPECT_NE(dynamic_cast<TElevatorRoom*>((*FindRoomType("ELEVATOR"))("E").get()), nullptr);
    auto den = (*FindRoomType("DEN"))("DEN53");
    ASSERT_NE(dynamic_cast<TDenRoom*>(den.get()), nullptr);
    EXPECT_TRUE(den->HasFlag(rfDark));
    TLobbyRoom lobby("X");
    EXPECT_EQ(lobby.PicName.value_or(""), "lobby");
    lobby.Customize(1, "elob_cav");
    EXPECT_EQ(lobby.HotImageName, "elob_cav");
    EXPECT_THROW(lobby.Customize(3, ""), std::exception);
}

TEST_F(ElevatorTest, CallingTheCarFromTheTopFloorStepsItUpAndOpensTheDoors) {
    auto lobby = Lobby(3);
    EXPECT_FALSE(Enabled(*lobby, "ELEVATOR"));
    EXPECT_TRUE(Enabled(*lobby, "BUTTON"));
    EXPECT_EQ(Frame(*lobby, "ELEVATOR"), 0);
    lobby->RunScript("BUTTON", "BUTTON");
    EXPECT_EQ(Frame(*lobby, "BUTTON"), 1);
    EXPECT_FALSE(Enabled(*lobby, "BUTTON"));
    EXPECT_EQ(world->TargetFloor, 3);
    // Timing of a call from floor 3 with the car at floor 1: after 11 ticks it is at floor 2 with
    // indicator frame 1. After 10 more it stands at floor 3 and the button light goes out. The
    // doors then open one frame per 5 ticks, and ELEVATOR is enabled only once they reach frame 2.
    Advance(*lobby, 11);
    EXPECT_EQ(world->CarFloor, 2);
    EXPECT_EQ(Frame(*lobby, "INDICATOR"), 1);
    Advance(*lobby, 10);
    EXPECT_EQ(world->CarFloor, 3);
    EXPECT_EQ(Frame(*lobby, "BUTTON"), 0);
    EXPECT_FALSE(Enabled(*lobby, "ELEVATOR"));
    Advance(*lobby, 5);
    EXPECT_EQ(Frame(*lobby, "ELEVATOR"), 1);
    EXPECT_FALSE(Enabled(*lobby, "ELEVATOR"));
    Advance(*lobby, 5);
    EXPECT_EQ(Frame(*lobby, "ELEVATOR"), 2);
    EXPECT_TRUE(Enabled(*lobby, "ELEVATOR"));
}

TEST_F(ElevatorTest, LobbyWithTheCarStandingThereHasItsDoorsOpen) {
    world->CarFloor = world->TargetFloor = 2;
    auto lobby = Lobby(2);
    EXPECT_EQ(Frame(*lobby, "ELEVATOR"), 2);
    EXPECT_EQ(Frame(*lobby, "INDICATOR"), 1);
    EXPECT_TRUE(Enabled(*lobby, "ELEVATOR"));
    EXPECT_FALSE(Enabled(*lobby, "BUTTON"));
}

TEST_F(ElevatorTest, LeavingWhileTheCarTravelsCompletesTheRide) {
    auto lobby = Lobby(3);
    lobby->RunScript("BUTTON", "BUTTON");
    Advance(*lobby, 11);
    // Leaving mid-ride does not strand the car between floors: Leave completes the pending move,
    // so CarFloor reaches the target 3.
    lobby->Leave("CAVE");
    EXPECT_EQ(world->CarFloor, 3);
}

TEST_F(ElevatorTest, RideFromTheBottomToTheTopFloor) {
    auto car = Car();
    EXPECT_TRUE(Enabled(*car, "DOOR"));
    EXPECT_TRUE(Enabled(*car, "SELECTOR"));
    EXPECT_FALSE(Enabled(*car, "BUTTON"));  // the selector starts at the car's floor
    // Each selector press raises the target one floor from the car's floor 1, so two presses give
    // selector frame 2 and target floor 3, which enables BUTTON.
    car->RunScript("", "SELECTOR");
    car->RunScript("", "SELECTOR");
    EXPECT_EQ(Frame(*car, "SELECTOR"), 2);
    EXPECT_EQ(world->TargetFloor, 3);
    EXPECT_TRUE(Enabled(*car, "BUTTON"));
    car->RunScript("", "BUTTON");
    EXPECT_FALSE(Enabled(*car, "SELECTOR"));
    EXPECT_FALSE(Enabled(*car, "BUTTON"));
    // The button starts shutting the doors: frame 1 after 6 ticks, shut at frame 2 after 5 more,
    // with SELECTOR and BUTTON disabled throughout the ride.
    Advance(*car, 6);
    EXPECT_EQ(Frame(*car, "DOOR"), 1);
    EXPECT_FALSE(Enabled(*car, "DOOR"));
    Advance(*car, 5);
    EXPECT_EQ(Frame(*car, "DOOR"), 2);
    // 10 ticks after the doors shut the car starts, half a floor every 5 ticks.
    const int expected[] = {1, 2, 3, 4};
    const uint8_t floors[] = {1, 2, 2, 3};
    // The indicator counts half floors, so frames 1 to 4 pass while CarFloor goes 1, 2, 2, 3; the
    // floor changes only on the second and fourth half step.
    Advance(*car, 10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame(*car, "INDICATOR"), expected[i]) << i;
        EXPECT_EQ(world->CarFloor, floors[i]) << i;
        Advance(*car, 5);
    }
    Advance(*car, 5);  // 10 ticks after arrival the doors start opening
    EXPECT_EQ(Frame(*car, "DOOR"), 1);
    Advance(*car, 5);
    EXPECT_EQ(Frame(*car, "DOOR"), 0);
    EXPECT_EQ(Frame(*car, "BUTTON"), 0);
    EXPECT_TRUE(Enabled(*car, "DOOR"));
    EXPECT_TRUE(Enabled(*car, "SELECTOR"));
}

// Entering at floor 2 shows indicator frame 2, selector frame 1 and open doors; leaving with a
// different target still moves the car there, as in the lobby case.
TEST_F(ElevatorTest, CarEntryStartsWithOpenDoorsAtTheCarsFloor) {
    world->CarFloor = world->TargetFloor = 2;
    auto car = Car();
    EXPECT_EQ(Frame(*car, "INDICATOR"), 2);
    EXPECT_EQ(Frame(*car, "SELECTOR"), 1);
    EXPECT_EQ(Frame(*car, "DOOR"), 0);
    world->TargetFloor = 3;
    car->Leave("CAVE_LOBBY");
    EXPECT_EQ(world->CarFloor, 3);
}

// CheckWorld reports a bad car floor as one fault for the whole world, and only once a lobby or
// the car exists.
TEST_F(ElevatorTest, TheCarsFloorsAreOneNeedOfTheWorldNotOneOfEachRoom) {
    auto floorFaults = [&] {
        const std::vector<std::string> faults = CheckWorld(*world);
        return std::count_if(faults.begin(), faults.end(), [](const std::string& Fault) {
            return Fault.find("the car's floor") != std::string::npos;
        });
    };
    // Without a lobby or the car, the floor fields are nobody's concern.
    world->CarFloor = 4;
    EXPECT_EQ(floorFaults(), 0);
    for (int floor = 1; floor <= 3; ++floor) {
        auto* lobby = new TLobbyRoom("LOBBY" + std::to_string(floor));
        lobby->Customize(2, std::to_string(floor));
        world->AddRoom(lobby);
    }
    world->AddRoom(new TElevatorRoom("ELEVATOR"));
    // Three lobbies on floors 1 to 3 plus the car, with CarFloor 4, give one fault and not four;
    // floor 2 clears it.
    EXPECT_EQ(floorFaults(), 1);
    world->CarFloor = 2;
    EXPECT_EQ(floorFaults(), 0);
}

// Holds one den with the boxes its rules toggle: the MOVE and REPLACE script boxes and the OBBO
// and LADDER go boxes.
class DenTest : public ElevatorTest {
  protected:
    void SetUp() override {
        ElevatorTest::SetUp();
        auto room = std::make_unique<TDenRoom>("DEN53");
        for (const char* id : {"MOVE", "REPLACE"})
            room->HitBoxes.Add(new TRoomScriptBox(id, TRect{0, 0, 10, 10}));
        room->HitBoxes.Add(new TGoBox("OBBO", TRect{0, 0, 10, 10}));
        room->HitBoxes.Add(new TGoBox("LADDER", TRect{0, 0, 10, 10}));
        den = Current(std::move(room));
    }
    // The den is destroyed before the base tear-down, while the world it was made current in still
    // exists.
    void TearDown() override {
        den.reset();
        ElevatorTest::TearDown();
    }
    std::unique_ptr<TDenRoom> den;
};

TEST_F(DenTest, WithoutLightOnlyTheSecretWayCanOpenWithTwoCratesMoved) {
    for (uint8_t moved = 0; moved <= 5; ++moved) {
        den->Moved = moved;
        den->UpdateHotSpots();
        EXPECT_FALSE(Enabled(*den, "MOVE"));
        EXPECT_FALSE(Enabled(*den, "REPLACE"));
        EXPECT_FALSE(Enabled(*den, "LADDER"));
        // In the dark the crates cannot be moved or put back and the ladder is hidden; OBBO opens
        // only at exactly two moved crates, so 0, 1 and 3 to 5 keep it shut.
        EXPECT_EQ(Enabled(*den, "OBBO"), moved == 2) << int(moved);
    }
}

// With the light on, the MOVE box sits on the next crate to move, crate 5 first, and REPLACE
// brings Moved back to 0, seen here from 1.
TEST_F(DenTest, CratesMoveOneAtATimeAndTheSixthMoveTakesTheSack) {
    world->SetFlag(wfLightOn);
    den->UpdateHotSpots();
    EXPECT_TRUE(Enabled(*den, "LADDER"));
    EXPECT_FALSE(Enabled(*den, "REPLACE"));
    EXPECT_EQ(den->HitBoxes.GetBox("MOVE")->Bounds, (TRect{297, 180, 392, 295}));  // crate 5
    den->RunScript("", "MOVE");
    EXPECT_EQ(den->Moved, 1);
    EXPECT_EQ(den->HitBoxes.GetBox("MOVE")->Bounds, (TRect{243, 196, 344, 281}));  // crate 4
    EXPECT_EQ(den->HitBoxes.GetBox("REPLACE")->Bounds, (TRect{23, 265, 167, 320}));
    den->RunScript("", "REPLACE");
    EXPECT_EQ(den->Moved, 0);
    EXPECT_FALSE(Enabled(*den, "REPLACE"));
    for (int i = 0; i < 5; ++i) den->RunScript("", "MOVE");
    EXPECT_EQ(den->Moved, 5);
    EXPECT_TRUE(Enabled(*den, "MOVE"));
    EXPECT_EQ(den->HitBoxes.GetBox("MOVE")->Bounds, (TRect{302, 178, 390, 256}));  // the sack
    EXPECT_FALSE(world->HasFlag(wfSackFound));
    // After five crates the MOVE box covers the sack; a sixth MOVE sets wfSackFound without
    // raising Moved past 5, then disables MOVE and leaves REPLACE enabled.
    den->RunScript("", "MOVE");
    EXPECT_TRUE(world->HasFlag(wfSackFound));
    EXPECT_EQ(den->Moved, 5);
    EXPECT_FALSE(Enabled(*den, "MOVE"));
    EXPECT_TRUE(Enabled(*den, "REPLACE"));
}

TEST_F(DenTest, MovedCratesAreSavedWithTheRoom) {
    den->Moved = 3;
    platform::MemoryStream stream;
    den->SaveState(stream);
    stream.Seek(0, platform::SeekOrigin::Begin);
    TDenRoom loaded("DEN53");
    // The loaded den gets boxes with the same IDs as the saved one; their bounds stay empty, since
    // only Moved and the dark flag are checked.
    for (const char* id : {"MOVE", "REPLACE", "OBBO", "LADDER"})
        loaded.HitBoxes.Add(new THitBox(id, TRect{}));
    loaded.LoadState(stream);
    EXPECT_EQ(loaded.Moved, 3);
    EXPECT_TRUE(loaded.HasFlag(rfDark));
}

}  // namespace
