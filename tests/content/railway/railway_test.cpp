/*
 * Tests the railway content: two station halls, two platforms and the train ride, all built from
 * one world script in SetUp. The fixture gives each picture a solid colour of its own, so one
 * pixel of the view shows which picture drew it. Tests drive the world through Go, Run and Ticks,
 * then read the rooms' fields, hit boxes, messages and pixels. The platform tests also check the
 * byte layout of SaveState and that LoadState refuses states the timetable never reaches.
 * RailwayDrawingTest swaps in noise pictures and compares each drawn step with a full redraw of
 * the room.
 */
#include "content/railway/railway.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/drawn_pieces.h"
#include "content/items.h"
#include "content/railway/platform_room.h"
#include "content/railway/station_room.h"
#include "content/railway/train_room.h"
#include "core/exceptions.h"
#include "core/util.h"
#include "engine/pack.h"
#include "engine/world_check.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

using enginetest::Solid;

// The station sheet with each optional piece in a colour of its own: the street door 31, the
// second turnstile 32, the line map 33, the snack machine 34, the bench 35.
enginetest::TImageSpec StationSheet() {
    // Colour 3 fills whatever the five pieces leave uncovered; fill writes its rectangle row by
    // row at index y * 227 + x, the sheet being 227 wide.
    enginetest::TImageSpec sheet = Solid("stn_gfx", 227, 518, 3);
    auto fill = [&](TRect r, uint8_t color) {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) sheet.Pixels[size_t(y) * 227 + x] = color;
    };
    fill(TRect{0, 0, 95, 275}, 31);
    fill(TRect{95, 0, 204, 250}, 32);
    fill(TRect{0, 275, 96, 385}, 33);
    fill(TRect{82, 385, 172, 518}, 34);
    fill(TRect{96, 250, 227, 378}, 35);
    return sheet;
}

class RailwayTest : public contenttest::ScriptWorldTest {
  protected:
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = EngineTest::Images();
        // The three room pictures are solid 2, so a pixel of 2 in a hall or platform check means
        // the room's own picture shows there.
        for (const char* name : {"station", "platform", "trn_room"})
            images.push_back(Solid(name, 512, 320, 2));
        images.push_back(StationSheet());
        images.push_back(Solid("stn_snak", 26, 130, 4));
        images.push_back(Solid("pfm_sing", 435, 320, 5));
        images.push_back(Solid("pfm_doub", 435, 320, 6));
        images.push_back(Solid("pfm_side", 77, 320, 7));
        images.push_back(Solid("pfm_name", 233, 216, 8));
        images.push_back(Solid("train", 1306, 195, 9));
        enginetest::TImageSpec doors = Solid("trn_door", 139, 254, 11);  // half open: 12
        // 139 * 127 is the first pixel of row 127, so rows 127 to 253, the lower half of the door
        // picture, are 12.
        for (size_t i = size_t(139) * 127; i < doors.Pixels.size(); ++i) doors.Pixels[i] = 12;
        images.push_back(doors);
        enginetest::TImageSpec view = Solid("trn_view", 1600, 200, 0);  // 100 + x div 400
        // Column x of the landscape gets 100 + x / 400: columns 0 to 399 are 100 and 1200 to 1599
        // are 103, so a pixel tells which quarter of the landscape was drawn.
        for (size_t i = 0; i < view.Pixels.size(); ++i)
            view.Pixels[i] = uint8_t(100 + i % 1600 / 400);
        images.push_back(view);
        enginetest::TImageSpec frame = Solid("trn_wind", 400, 150, 0);  // see-through but its rim
        // Only the top row is 13; the rest is 0, which the transparent flag leaves see-through.
        for (int x = 0; x < 400; ++x) frame.Pixels[x] = 13;
        frame.Transparent = true;
        images.push_back(frame);
        return images;
    }
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRailwayClasses();
        RegisterItemClasses();
        // A fixed seed makes every run draw the same random numbers, so the tick counts below
        // hold.
        platform::SetRandSeed(7);
        // Each CUSTOM step configures the room declared above it; the tests below check what each
        // one gives, such as the hall's door, the platform turnstiles and each platform's station
        // and direction.
        StartWorld({"BEGIN hall",
                    "TESTROOM hall The Hall",
                    "PIC hall",
                    "STATIONROOM NT_STN North Terminus Station",
                    "IOE Welcome to the station.",
                    "CUSTOM 1 hall",
                    "CUSTOM 1 NOWHERE",
                    "CUSTOM 2 EAST",
                    "CUSTOM 3 WEST",
                    "CUSTOM 6",
                    "FRAMESET SNACK stn_snak 26 5 340 223",
                    "STATIONROOM FOREST_STN Forest Station",
                    "CUSTOM 2 WEST",
                    "CUSTOM 3",
                    "PLATFORMROOM EAST Platform East",
                    "CUSTOM 1 WEST",
                    "CUSTOM 2 2",
                    "CUSTOM 3 1",
                    "PLATFORMROOM WEST Platform West",
                    "CUSTOM 1 EAST",
                    "CUSTOM 2 1",
                    "CUSTOM 3 0",
                    "TRAINROOM TRAIN On the Train",
                    "PIC trn_room",
                    "ROOMSCRIPTBOX EXIT 462 110 40 100 EXIT"});
        // The script must load without a single message; the first one is printed when it fails.
        ASSERT_TRUE(Messages().empty()) << Messages()[0];
    }

    TStationRoom* Station(const char* ID = "NT_STN") {
        // Null when no room has the ID or the room is not a station hall.
        return dynamic_cast<TStationRoom*>(world->FindRoom(ID));
    }
    TPlatformRoom* Platform(const char* ID) {
        return dynamic_cast<TPlatformRoom*>(world->FindRoom(ID));
    }
    void Run(const std::string& Script, const std::string& Sender) {
        world->CurrentRoom->RunScript(Script, Sender);
    }
    // Counts the cheese items in the pack, as read by the snack tests.
    int CheeseCount() { return world->Pack->CheeseCount(); }
};

TEST_F(RailwayTest, HallBuildsItsHotSpotsFromTheCustomSteps) {
    TStationRoom* nt = Station();
    ASSERT_NE(nt, nullptr);
    EXPECT_EQ(nt->GfxName, "stn_gfx");
    EXPECT_EQ(nt->HintNumber, 5);
    auto* door = dynamic_cast<TGoBox*>(nt->FindHitBox("DOOR"));
    // NT_STN lists two CUSTOM 1 doors, one to hall and one to NOWHERE; the single DOOR box found
    // must lead to hall.
    ASSERT_NE(door, nullptr);  // the door to a missing room is left out
    std::string target;
    door->GetTarget(target);
    EXPECT_EQ(target, "hall");
    EXPECT_EQ(door->Bounds, (TRect{423, 76, 512, 306}));
    EXPECT_TRUE(nt->HasSecondPlatform && nt->HasVendingMachine);
    EXPECT_FALSE(nt->NoSecondPlatform);
    for (const char* id : {"PLATFORM1", "PLATFORM2", "S1", "S4", "SNACK", "INFO1", "INFO4"})
        EXPECT_NE(nt->FindHitBox(id), nullptr) << id;
    EXPECT_EQ(nt->FindHitBox("PLATFORM2")->Cursor, crTurnstile);
    auto* info = dynamic_cast<TSayBox*>(nt->FindHitBox("INFO2"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Text.value_or(""),
              "Click the button below to purchase a refreshing peppermint sucker!");

    TStationRoom* forest = Station("FOREST_STN");
    EXPECT_TRUE(forest->NoSecondPlatform);
    EXPECT_FALSE(forest->HasSecondPlatform);
    EXPECT_EQ(forest->FindHitBox("PLATFORM2"), nullptr);
    EXPECT_EQ(forest->FindHitBox("DOOR"), nullptr);
    // Step 7 is not a step the station takes, so Customize throws.
    EXPECT_THROW(forest->Customize(7, ""), AdvException);
}

TEST_F(RailwayTest, HallDrawsOnlyTheOptionalPiecesItHas) {
    Go("NT_STN");
    EXPECT_EQ(WorkPixel(5, 74), 32);     // second turnstile
    EXPECT_EQ(WorkPixel(305, 135), 34);  // snack machine
    EXPECT_EQ(WorkPixel(420, 50), 2);    // no door picture: the hall itself
    EXPECT_EQ(WorkPixel(290, 110), 2);   // no line map
    // Set before entering, so the drawing done by Go shows the street door and the line map in
    // FOREST_STN.
    Station("FOREST_STN")->ExtraPieceA = true;
    Station("FOREST_STN")->ExtraPieceB = true;
    Go("FOREST_STN");
    EXPECT_EQ(WorkPixel(5, 195), 35);  // the bench in place of the second turnstile
    EXPECT_EQ(WorkPixel(5, 74), 2);
    EXPECT_EQ(WorkPixel(420, 50), 31);
    EXPECT_EQ(WorkPixel(290, 110), 33);
}

// The platform picture from x 77 with the station's plate, the train over it, the tunnel side
// over the train, and the doors of the standing train on its own side.
TEST_F(RailwayTest, PlatformDrawsTrainDoorsSideAndPlate) {
    Go("WEST");  // station 1: the single platform; the train is away
    EXPECT_EQ(WorkPixel(10, 10), 7);
    EXPECT_EQ(WorkPixel(100, 250), 5);
    EXPECT_EQ(WorkPixel(200, 40), 8);  // the plate at (102, 27) of the platform picture
    // Arriving by train, rather than from the hall, makes the platform show the train standing.
    Go("TRAIN");
    Go("WEST");  // the train stands with its doors open
    EXPECT_EQ(WorkPixel(10, 10), 7);
    EXPECT_EQ(WorkPixel(200, 40), 9);
    EXPECT_EQ(WorkPixel(130, 50), 11);
    EXPECT_EQ(WorkPixel(64, 50), 7);
    EXPECT_EQ(WorkPixel(100, 250), 5);
    // The doors show 12, half closed, after 33 ticks and give way to the train's own 9 after 3
    // more, the timing that ArrivingByTrainTheTrainStandsOpenAndLeaves reads from DoorState.
    Ticks(33);  // the doors half close
    EXPECT_EQ(WorkPixel(130, 50), 12);
    Ticks(3);
    EXPECT_EQ(WorkPixel(130, 50), 9);
    Go("TRAIN");
    Go("EAST");  // station 2, from the left: the double platform, the doors further left
    EXPECT_EQ(WorkPixel(100, 250), 6);
    EXPECT_EQ(WorkPixel(64, 50), 7);
    EXPECT_EQ(WorkPixel(80, 50), 11);
    EXPECT_EQ(WorkPixel(210, 50), 9);
}

TEST_F(RailwayTest, TurnstilesWantTheRailPass) {
    for (const char* box : {"PLATFORM1", "PLATFORM2"}) {
        Go("NT_STN");
        // Without the tunnel flag each turnstile answers with message 1616 and leaves the player
        // in the hall.
        world->ClearFlag(wfTunnelEvent);
        Run("TURNSTILE", box);
        EXPECT_EQ(world->MessageText, LoadStr(1616));
        EXPECT_EQ(RoomID(), "NT_STN");
    }
    world->SetFlag(wfTunnelEvent);
    Run("TURNSTILE", "PLATFORM1");
    // With the flag, PLATFORM1 leads to EAST and PLATFORM2 to WEST.
    EXPECT_EQ(RoomID(), "EAST");
    Go("NT_STN");
    Run("TURNSTILE", "PLATFORM2");
    EXPECT_EQ(RoomID(), "WEST");
}

TEST_F(RailwayTest, SnackMachineRefusesAnEmptyPurseAFullTrayAndASecondCheese) {
    Go("NT_STN");
    TFrameSet* tray = Station()->FrameSets.FindOrRaise("SNACK");
    // With no ducats, each button n from 1 to 4 answers with message 1600 + n, and the tray stays
    // at frame 0.
    for (int n = 1; n <= 4; ++n) {
        Run("BUY", "S" + std::to_string(n));
        EXPECT_EQ(world->MessageText, LoadStr(uint16_t(1600 + n)));
    }
    EXPECT_EQ(tray->CurrentFrame, 0);

    world->Pack->SetDucats(3);
    // Three ducats: S3 costs one and puts frame 3 in the tray; a second purchase while the tray is
    // full is refused with 1610 and costs nothing.
    Run("BUY", "S3");
    EXPECT_EQ(tray->CurrentFrame, 3);
    EXPECT_EQ(world->Pack->Ducats, 2);
    Run("BUY", "S2");
    EXPECT_EQ(world->MessageText, LoadStr(1610));
    EXPECT_EQ(tray->CurrentFrame, 3);
    EXPECT_EQ(world->Pack->Ducats, 2);

    // Taking the chips empties the tray back to frame 0, shows 1608 and adds no cheese.
    Run("SNACK", "SNACK");  // the chips are eaten: no item
    EXPECT_EQ(tray->CurrentFrame, 0);
    EXPECT_EQ(world->InfoText, LoadStr(1608));
    EXPECT_EQ(CheeseCount(), 0);

    // S1 leaves three cheeses in the pack, so the purse drops from 2 to 1.
    Run("BUY", "S1");
    Run("SNACK", "SNACK");
    EXPECT_EQ(CheeseCount(), 3);
    EXPECT_EQ(world->Pack->Ducats, 1);
    Run("BUY", "S1");  // no more cheese balls while carrying cheese; the ducat stays
    EXPECT_EQ(world->MessageText, LoadStr(1600));
    EXPECT_EQ(world->Pack->Ducats, 1);
    EXPECT_EQ(tray->CurrentFrame, 0);
}

TEST_F(RailwayTest, CheeseBallsGoIntoThePackAndTheInfoLineComesBack) {
    Go("NT_STN");
    world->Pack->SetDucats(1);
    Run("BUY", "S1");
    Run("SNACK", "SNACK");
    int cheeses = 0;
    for (TQemNode* n = world->Pack->Head; n; n = n->Next) {
        auto* cheese = dynamic_cast<TCheese*>(n);
        if (!cheese) continue;
        ++cheeses;
        EXPECT_EQ(cheese->ID, "CHEESE");
        EXPECT_TRUE(cheese->InPack());
    }
    EXPECT_EQ(cheeses, 3);
    EXPECT_EQ(world->InfoText, LoadStr(1606));
    // The info line keeps 1606 for at least 99 ticks and shows the station's IOE text again by
    // 101.
    Ticks(99);
    EXPECT_EQ(world->InfoText, LoadStr(1606));
    Ticks(2);
    EXPECT_EQ(world->InfoText, "Welcome to the station.");
}

TEST_F(RailwayTest, PlatformTakesItsStationAndDirection) {
    TPlatformRoom* east = Platform("EAST");
    ASSERT_NE(east, nullptr);
    // The EAST script lines give WEST as its destination, 2 as its station index and 1 as its
    // direction, which the checks below read back.
    EXPECT_EQ(east->HintNumber, 5);
    EXPECT_TRUE(east->Direction);
    EXPECT_EQ(east->StationIndex, 2);
    EXPECT_EQ(east->Destination, "WEST");
    std::string target;
    dynamic_cast<TGoBox*>(east->FindHitBox("STATION"))->GetTarget(target);
    EXPECT_EQ(target, "NT_STN");
    dynamic_cast<TGoBox*>(Platform("WEST")->FindHitBox("STATION"))->GetTarget(target);
    EXPECT_EQ(target, "FOREST_STN");
    // Station indices 1 and 2 load from the script; 0 and 5 are refused, as is step 4, which the
    // platform does not take.
    EXPECT_THROW(east->Customize(2, "5"), AdvException);
    EXPECT_THROW(east->Customize(2, "0"), AdvException);
    EXPECT_THROW(east->Customize(4, ""), AdvException);
}

// The arriving train from either side: where it stands each tick, and when the doors open.
TEST_F(RailwayTest, ArrivingTrainStopsExactlyAndOpensItsDoorsOnlyThen) {
    struct Case {
        const char* Room;
        int32_t Stop;
        int32_t Sign;  // +1: moves right
    };
    // Each side's stop position and the sign of its motion, so that beyond below is measured in
    // the direction the train travels.
    for (const Case& c : {Case{"WEST", -445, -1}, Case{"EAST", -530, 1}}) {
        Go("HALL");
        Go(c.Room);
        TPlatformRoom* p = Platform(c.Room);
        // The train waits off at x 512, the right edge of the 512-wide view, with its doors in
        // state 2.
        EXPECT_EQ(p->TrainX, 512);
        EXPECT_EQ(p->DoorState, 2);
        EXPECT_FALSE(p->AtStop);
        EXPECT_EQ(world->TrainDestination, p->Destination);
        EXPECT_EQ(world->TrainDirection, c.Sign > 0 ? 1 : 0);
        // 77 is the width of pfm_side and 1306 that of train, so HiddenX = 77 - 1306 - 10 = -1239,
        // a place where the train is hidden by the tunnel side.
        EXPECT_EQ(p->HiddenX, 77 - 1306 - 10);
        EXPECT_TRUE(p->FindHitBox("TRAIN")->Disabled);
        Ticks(33);  // the first step: the train sets off out of sight
        // A rightward train starts at HiddenX; a leftward one stays at 512.
        EXPECT_EQ(p->TrainX, c.Sign > 0 ? p->HiddenX : 512);
        Ticks(80);
        int beyondTicks = 0;
        int ticks = 0;
        // Arrival ends when Step reaches 1000; the 200-tick cap makes a train that never arrives
        // fail instead of hang.
        while (p->Step < 1000 && ticks < 200) {
            Ticks(1);
            ++ticks;
            // Example: EAST stops at -530 moving right, so TrainX -529 gives beyond 1; at most 2
            // past the stop is allowed, and for at most one tick.
            const int32_t beyond = (p->TrainX - c.Stop) * c.Sign;
            EXPECT_LE(beyond, 2) << c.Room;
            if (beyond > 0) ++beyondTicks;
            EXPECT_TRUE(p->FindHitBox("TRAIN")->Disabled);
        }
        EXPECT_EQ(p->TrainX, c.Stop) << c.Room;
        EXPECT_LE(beyondTicks, 1);
        // 40 ticks after arriving the doors are half open (1); 3 more and they are open (0), and
        // only then is the TRAIN box enabled.
        Ticks(40);  // half open
        EXPECT_EQ(p->DoorState, 1);
        EXPECT_TRUE(p->FindHitBox("TRAIN")->Disabled);
        Ticks(3);
        EXPECT_EQ(p->DoorState, 0);
        EXPECT_FALSE(p->FindHitBox("TRAIN")->Disabled);
        // After 75 ticks of boarding the train is still at its stop; one tick later the doors
        // start closing and the box is disabled again.
        Ticks(75);  // boarding time, then the departure begins
        EXPECT_TRUE(p->AtStop);
        Ticks(1);
        EXPECT_EQ(p->DoorState, 1);
        EXPECT_TRUE(p->FindHitBox("TRAIN")->Disabled);
    }
}

TEST_F(RailwayTest, ArrivingByTrainTheTrainStandsOpenAndLeaves) {
    Go("TRAIN");
    Go("WEST");
    TPlatformRoom* p = Platform("WEST");
    // Off the train, the WEST platform starts at its stop with the doors open and the train box
    // enabled.
    EXPECT_EQ(p->TrainX, -445);
    EXPECT_EQ(p->DoorState, 0);
    EXPECT_TRUE(p->AtStop);
    EXPECT_FALSE(p->FindHitBox("TRAIN")->Disabled);
    Ticks(33);
    EXPECT_EQ(p->DoorState, 1);
    Ticks(3);
    EXPECT_EQ(p->DoorState, 2);
    int ticks = 0;
    // Runs the departure to Step 1000, with a 300-tick cap so a stuck timetable fails.
    while (p->Step < 1000 && ticks < 300) {
        Ticks(1);
        ++ticks;
    }
    EXPECT_LT(p->TrainX, p->HiddenX);  // gone behind the tunnel side
    // After leaving, the platform waits Period ticks, here 200, then starts over with Step 0 and
    // AtStop false, ready for the next arrival.
    EXPECT_EQ(p->Period, 200);
    Ticks(200);
    EXPECT_FALSE(p->AtStop);
    EXPECT_EQ(p->Step, 0);
}

TEST_F(RailwayTest, PlatformStateIsSavedWithTheDoorStateTwice) {
    Go("TRAIN");
    Go("EAST");
    TPlatformRoom* p = Platform("EAST");
    // 40 ticks off the train: the doors shut by 36, so the train is already leaving.
    Ticks(40);  // leaving: doors closed, the train moving
    ASSERT_TRUE(p->AtStop);
    platform::MemoryStream out;
    p->SaveState(out);
    std::vector<uint8_t> bytes = out.Bytes();
    ASSERT_GE(bytes.size(), 11u);
    // The platform's own state is the last 11 bytes; the 16-bit fields are read low byte first.
    const size_t tail = bytes.size() - 11;
    EXPECT_EQ(bytes[tail], p->DoorState);
    EXPECT_EQ(int16_t(bytes[tail + 1] | bytes[tail + 2] << 8), p->TrainX);
    EXPECT_EQ(int16_t(bytes[tail + 3] | bytes[tail + 4] << 8), p->PrevX);
    EXPECT_EQ(int16_t(bytes[tail + 5] | bytes[tail + 6] << 8), p->Period);
    EXPECT_EQ(bytes[tail + 7], 1);
    EXPECT_EQ(bytes[tail + 8], p->DoorState);
    EXPECT_EQ(bytes[tail + 9] | bytes[tail + 10] << 8, p->Step);

    const int16_t x = p->TrainX;
    const uint16_t step = p->Step;
    // The first door byte is zeroed and the fields are cleared in memory, so whatever comes back
    // can only come from the second copy of the door state and from the other bytes.
    bytes[tail] = 0;  // only the second door byte counts
    p->TrainX = 0;
    p->Step = 0;
    p->AtStop = false;
    platform::MemoryStream in(bytes);
    p->LoadState(in);
    EXPECT_EQ(p->DoorState, 2);
    EXPECT_EQ(p->TrainX, x);
    EXPECT_EQ(p->Step, step);
    EXPECT_TRUE(p->AtStop);
}

// The bytes of a platform's own state behind its room part: the door state, TrainX, PrevX,
// Period, AtStop, the door state again, Step.
namespace platformstate {
// Offsets within those 11 bytes: door state 0, TrainX 1 and 2, PrevX 3 and 4, Period 5 and 6,
// AtStop 7, door state 8, Step 9 and 10.
constexpr size_t kSize = 11;
constexpr size_t kTrainX = 1, kPeriod = 5, kAtStop = 7, kDoorState = 8, kStep = 9;
}  // namespace platformstate

TEST_F(RailwayTest, EveryPlatformStateOfTheTimetableLoads) {
    // Both ways round, coming from the hall and off the train, over more than a whole cycle.
    for (const char* from : {"HALL", "TRAIN"})
        for (const char* id : {"EAST", "WEST"}) {
            Go(from);
            Go(id);
            TPlatformRoom* p = Platform(id);
            // 800 ticks per case, enough for an arrival, the standing, a departure and the
            // 200-tick wait.
            for (int tick = 0; tick < 800; ++tick) {
                platform::MemoryStream s;
                p->SaveState(s);
                // Rewinds the stream to load back exactly what was just saved.
                s.SetPosition(0);
                ASSERT_NO_THROW(p->LoadState(s))
                    << id << " from " << from << " at tick " << tick << ": step " << p->Step;
                Ticks(1);
            }
        }
}

TEST_F(RailwayTest, APlatformStateTheTimetableNeverMakesFailsTheLoad) {
    namespace ps = platformstate;
    TPlatformRoom* p = Platform("EAST");  // runs rightwards, stops at -530
    auto saved = [&] {
        platform::MemoryStream s;
        p->SaveState(s);
        return s.Bytes();
    };
    struct TEdit {
        const char* What;
        size_t At;
        int32_t Value;  // a byte, or 16 bits at TrainX, Period and Step
        bool Relative = false;
    };
    auto edited = [&](std::vector<uint8_t> Bytes, const TEdit& Edit) {
        // The edit offset counts from the start of the 11-byte tail, so at = size - 11 + At.
        const size_t at = Bytes.size() - ps::kSize + Edit.At;
        int32_t value = Edit.Value;
        if (Edit.At == ps::kTrainX || Edit.At == ps::kPeriod || Edit.At == ps::kStep) {
            // A relative edit adds to the stored value: TrainX with 2 moves the saved train two
            // pixels off where its steps put it.
            if (Edit.Relative) value += int16_t(Bytes[at] | Bytes[at + 1] << 8);
            Bytes[at] = uint8_t(value);
            Bytes[at + 1] = uint8_t(value >> 8);
        } else {
            Bytes[at] = uint8_t(value);
        }
        return Bytes;
    };
    auto expectRefused = [&](const char* State, const std::vector<uint8_t>& Good,
                             const std::vector<TEdit>& Edits) {
        platform::MemoryStream good(Good);
        ASSERT_NO_THROW(p->LoadState(good)) << State;
        for (const TEdit& edit : Edits) {
            platform::MemoryStream s(edited(Good, edit));
            // Each edit alone must make LoadState throw StreamException, after the unedited bytes
            // have loaded.
            EXPECT_THROW(p->LoadState(s), platform::StreamException) << State << ": " << edit.What;
        }
    };

    Go("TRAIN");
    Go("EAST");
    // 51 ticks off the train: half closed at 33, shut at 36, then 15 ticks of departure.
    Ticks(33 + 3 + 10 + 5);  // the doors shut, the train has set off
    ASSERT_TRUE(p->AtStop);
    ASSERT_GT(p->Step, 3);
    ASSERT_LT(p->Step, 1000);
    expectRefused("leaving", saved(),
                  {{"a door state no door has", ps::kDoorState, 3},
                   {"the doors open while the train runs", ps::kDoorState, 0},
                   {"the train off the place its steps took it to", ps::kTrainX, 2, true},
                   {"a step beyond the departure's last", ps::kStep, 1001},
                   {"no wait before the next step", ps::kPeriod, 0},
                   {"a wait longer than any", ps::kPeriod, 201},
                   {"arriving, yet gone past its stop", ps::kAtStop, 0}});

    Go("HALL");
    Go("EAST");
    // 118 ticks from the hall: 33 before the first step, then 85 into the approach.
    Ticks(33 + 80 + 5);  // coming in
    ASSERT_FALSE(p->AtStop);
    ASSERT_GT(p->Step, 0);
    ASSERT_LT(p->Step, 1000);
    // With stepsLeft steps to go, the first edit puts the train 2 pixels farther than stepsLeft
    // steps of 2 pixels each would cover.
    const int32_t stepsLeft = 1000 - p->Step;
    expectRefused(
        "arriving", saved(),
        {{"farther off than the steps left bring it", ps::kTrainX, -530 - 2 * stepsLeft - 2},
         {"more than 2 beyond its stop", ps::kTrainX, -530 + 3},
         {"a step beyond the arrival's last", ps::kStep, 1003},
         {"standing with the doors open before they opened", ps::kStep, 1002}});
}

TEST_F(RailwayTest, TheRideGoesOnlyWhereAPlatformSendsIt) {
    auto faults = [&] {
        // Checks only the train room's needs; Faults lists every inconsistency found in
        // TrainDestination and TrainDirection.
        TWorldCheck check(*world);
        check.BeginRoom(world->FindRoom("TRAIN"));
        world->FindRoom("TRAIN")->Needs(check);
        return check.Faults();
    };
    EXPECT_TRUE(faults().empty()) << "no train boarded yet";
    // Entering each platform sets the destination and direction, and each of those must pass.
    for (const char* id : {"EAST", "WEST"}) {
        Go(id);
        EXPECT_TRUE(faults().empty()) << id;
    }
    struct TEdit {
        const char* What;
        std::string Destination;
        uint8_t Direction;
    };
    const TEdit edits[] = {
        {"no train boarded, yet a direction", "", 1},
        {"a platform's destination the other way round", "EAST", 1},
        {"a direction no Boolean has", "EAST", 2},
        {"a room no platform sends a train to", "hall", 0},
    };
    for (const TEdit& edit : edits) {
        world->TrainDestination = edit.Destination;
        world->TrainDirection = edit.Direction;
        // Each bad pair must yield exactly one fault.
        EXPECT_EQ(faults().size(), 1u) << edit.What;
    }
}

TEST_F(RailwayTest, RideSpeedsUpTowardTheDirectionAndBrakesOnExit) {
    for (uint8_t direction : {uint8_t(1), uint8_t(0)}) {
        // Boarding at EAST rides with direction 1, boarding at WEST with 0.
        Go(direction ? "EAST" : "WEST");
        Go("TRAIN");
        auto* ride = dynamic_cast<TTrainRoom*>(world->CurrentRoom);
        ASSERT_NE(ride, nullptr);
        EXPECT_TRUE(ride->Running);
        EXPECT_GE(ride->ViewY, 0);
        EXPECT_LT(ride->ViewY, 50);
        // 45 ticks in, the speed has reached 30 in the ride's direction; ScrollX stays within the
        // 1600-wide landscape.
        Ticks(5 + 40);
        EXPECT_EQ(ride->Speed, direction ? 30 : -30);
        EXPECT_GE(ride->ScrollX, 0);
        EXPECT_LE(ride->ScrollX, 1600);
        // EXIT stops the ride; it brakes for 29 ticks down to a speed of 1 and arrives on the
        // 30th.
        Run("EXIT", "EXIT");
        EXPECT_FALSE(ride->Running);
        Ticks(29);
        EXPECT_EQ(RoomID(), "TRAIN");
        EXPECT_EQ(std::abs(ride->Speed), 1);
        Ticks(1);
        // From EAST the ride ends at WEST and the other way round.
        EXPECT_EQ(RoomID(), direction ? "WEST" : "EAST");
    }
}

TEST_F(RailwayTest, RideViewWrapsRoundTheEndOfTheLandscape) {
    Go("EAST");
    Go("TRAIN");
    auto* ride = dynamic_cast<TTrainRoom*>(world->CurrentRoom);
    // ScrollX 1500 with ViewY 0: the window shows landscape columns from 1500 on, 100 of them to
    // the landscape's end.
    ride->ScrollX = 1500;
    ride->ViewY = 0;
    ride->DrawView(world->WorkData);
    // The frame's rim row lands at y 83, so the frame's top-left is at (56, 83).
    EXPECT_EQ(WorkPixel(56, 83), 13);    // the frame's rim
    // Screen x 56 to 155 take columns 1500 to 1599, colour 103; from 156 the landscape wraps to
    // column 0, colour 100, up to 455, the frame being 400 wide.
    EXPECT_EQ(WorkPixel(56, 100), 103);  // columns 1500 to 1599 first
    EXPECT_EQ(WorkPixel(155, 100), 103);
    EXPECT_EQ(WorkPixel(156, 100), 100);  // then the landscape from its start
    EXPECT_EQ(WorkPixel(455, 100), 100);
    EXPECT_EQ(WorkPixel(456, 100), 2);  // the carriage beside the window
    ride->ScrollX = 500;
    // ScrollX 500: screen x 56 shows column 500, colour 101, and 455 shows column 899, colour 102.
    ride->DrawView(world->WorkData);
    EXPECT_EQ(WorkPixel(56, 100), 101);
    EXPECT_EQ(WorkPixel(455, 100), 102);
}

TEST_F(RailwayTest, RideEndsByItselfAfterItsTime) {
    Go("WEST");
    Go("TRAIN");
    // The ride lasts longer than 300 ticks and ends by 331, putting the player at EAST with the
    // train standing at its stop, -530.
    Ticks(300);
    EXPECT_EQ(RoomID(), "TRAIN");
    Ticks(31);
    EXPECT_EQ(RoomID(), "EAST");
    auto* p = Platform("EAST");
    EXPECT_TRUE(p->AtStop);
    EXPECT_EQ(p->TrainX, -530);
}

}  // namespace

// The railway's pictures in noise, so that a piece drawn from or to the wrong place shows, and a
// second picture of the view's size for a full redraw to compare with.
class RailwayDrawingTest : public RailwayTest {
  protected:
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = RailwayTest::Images();
        // The seven pictures listed are swapped for noise of the same size, so a piece copied from
        // or to the wrong place shows in the comparison.
        for (enginetest::TImageSpec& image : images) {
            const std::string name = image.Name;
            if (name != "platform" && name != "pfm_sing" && name != "pfm_doub" &&
                name != "pfm_side" && name != "train" && name != "trn_room" && name != "trn_view")
                continue;
            enginetest::TImageSpec noise = contenttest::NoiseSheet(name, image.Width, image.Height);
            if (name == "train") {  // see-through along its roof, as the pictures are
                // Every third pixel of the train's top 20 rows is 0, for the transparent flag to
                // leave see-through.
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < image.Width; x += 3)
                        noise.Pixels[size_t(y) * image.Width + x] = 0;
                noise.Transparent = true;
            }
            image = noise;
        }
        // The window frame: a rim, a bar between two panes and a rounded corner, see-through
        // elsewhere.
        enginetest::TImageSpec frame = contenttest::NoiseSheet("trn_wind", 400, 150);
        // Inside the rim, from 10 to 389 across and 10 to 139 down, pixels are cleared except the
        // bar at x 196 to 203 and the corner where x + y < 30.
        for (int y = 10; y < 140; ++y)
            for (int x = 10; x < 390; ++x) {
                const bool bar = x >= 196 && x < 204;
                const bool corner = x + y < 30;
                if (!bar && !corner) frame.Pixels[size_t(y) * 400 + x] = 0;
            }
        frame.Transparent = true;
        for (enginetest::TImageSpec& image : images)
            if (image.Name == "trn_wind") image = frame;
        return images;
    }
    // Whether the view, as the room's steps left it, is the room drawn anew in full.
    ::testing::AssertionResult ViewIsAFullRedraw() {
        // A full 512 by 320 picture to draw the whole room into, released again before returning.
        TImageNode* node = library.NewImage("FULL", 512, 320);
        TXB7ImageData* full = library.GetImageData(node);
        // A full redraw takes the train's place as drawn; the steps must not be told so.
        auto* platform = dynamic_cast<TPlatformRoom*>(world->CurrentRoom);
        // PrevX is saved before Display and restored after, because the steps that drew the view
        // rely on it.
        const int16_t prevX = platform ? platform->PrevX : 0;
        world->CurrentRoom->Display(full);
        if (platform) platform->PrevX = prevX;
        ::testing::AssertionResult same = contenttest::SamePicture(*world->WorkData, *full);
        library.ReleaseImageData(node);
        library.ReleaseImage(node);
        return same;
    }
};

// The ride's steps run by hand (a jolt now and then, the landscape scrolled each time), so that
// each picture is compared with the state that drew it.
TEST_F(RailwayDrawingTest, TheRideDrawsEachStepWhatAFullRedrawWould) {
    for (const char* from : {"EAST", "WEST"}) {
        Go(from);
        Go("TRAIN");
        for (int step = 0; step < 200; ++step) {
            // Every seventh step from step 3 runs ANIM 1, a jolt, then each step runs ANIM 0; at
            // step 150 EXIT starts the braking.
            if (step % 7 == 3) Run("ANIM", "1");
            if (step == 150) Run("", "EXIT");
            Run("ANIM", "0");
            // The loop ends once the ride hands the player to a platform, and the check after it
            // confirms that happened within the 200 steps.
            if (RoomID() != "TRAIN") break;
            ASSERT_TRUE(ViewIsAFullRedraw()) << from << ", step " << step;
        }
        EXPECT_NE(RoomID(), "TRAIN");
    }
}

TEST_F(RailwayDrawingTest, ThePlatformDrawsEachTickWhatAFullRedrawWould) {
    for (const char* platform : {"EAST", "WEST"}) {
        Go("HALL");
        Go(platform);
        // The train comes in, stands, leaves and is gone.
        TPlatformRoom* p = Platform(platform);
        int tick = 0;
        // Stops once the train stands again with Step 1000 after the whole cycle, or at 600 ticks,
        // which the check after it counts as failing.
        for (; tick < 600 && !(p->AtStop && p->Step == 1000); ++tick) {
            Ticks(1);
            ASSERT_TRUE(ViewIsAFullRedraw()) << platform << ", tick " << tick;
        }
        EXPECT_LT(tick, 600) << platform;
    }
}
