// Rooms: timers and their walk, the base scripts, drawing, frame sets and the saved state.
#include "engine/room.h"

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "engine/thing.h"
#include "engine_fixture.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"

using enginetest::EngineTest;
using enginetest::Log;

namespace {

// Fixture that starts the three-room world and keeps the hall, so each test works on a room that
// is already displayed and running.
class RoomTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWorld(enginetest::ThreeRooms());
        room = Room("HALL");
        // Clearing after StartWorld drops what entering the hall logged, so Scripts() in each test
        // sees only lines that the test itself caused.
        Log().clear();
    }
    enginetest::TTestRoom* room = nullptr;
};

// Filters the shared log, in the order it was written, to the script lines such as "HALL script
// ANIM/1".
std::vector<std::string> Scripts() {
    std::vector<std::string> out;
    for (const std::string& line : Log())
        if (line.find(" script ") != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace

// Tick(10) walks the timers due at clock 0 and then moves the clock to 10. The next Tick(1) finds
// delays 3, 1 and 10 all due, and fires them in the order they were started rather than by delay
// or id. Fired timers are removed.
TEST_F(RoomTest, TimersFireInStartOrderOnceDue) {
    room->StartTimer(5, 3);  // ANIM 1
    room->StartTimer(4, 1);  // ANIM 0
    room->StartTimer(9, 10);
    // A running id reports its delay left; an id with no timer reports -1.
    EXPECT_EQ(room->TimerRemaining(4), 1);
    EXPECT_EQ(room->TimerRemaining(7), -1);
    world->Tick(10);  // runs what is due at clock 0 (nothing), then the clock is 10
    EXPECT_TRUE(Scripts().empty());
    world->Tick(1);
    const std::vector<std::string> want = {"HALL script ANIM/1", "HALL script ANIM/0",
                                           "HALL script /TICK"};
    EXPECT_EQ(Scripts(), want);
    EXPECT_EQ(room->Timers.Count(), 0);
}

// With two timers of id 6, TimerRemaining and StopTimer act on the one started first (5). Once it
// is stopped, the second (2) is the one found.
TEST_F(RoomTest, StopAndRemainingUseTheEarlierOfTwoTimers) {
    room->StartTimer(6, 5);
    room->StartTimer(6, 2);
    EXPECT_EQ(room->TimerRemaining(6), 5);
    room->StopTimer(6);
    EXPECT_EQ(room->TimerRemaining(6), 2);
    // RestartTimer gives the found timer a new delay instead of adding a third, which is why the
    // count below is 1.
    room->RestartTimer(6, 7);
    EXPECT_EQ(room->TimerRemaining(6), 7);
    room->StopTimer(99);  // nothing
    EXPECT_EQ(room->Timers.Count(), 1);
}

// A timer started from the script of the last due timer in a walk does not fire in that walk, even
// with delay 0. It waits for the next Tick.
TEST_F(RoomTest, TimerStartedByTheLastTimerWaitsForTheNextTick) {
    room->OnScript = [&](const std::string& s, const std::string& sender) {
        if (s == "ANIM" && sender == "0") room->StartTimer(5, 0);
        return false;
    };
    room->StartTimer(4, 0);
    world->Tick(1);
    EXPECT_EQ(Scripts(), std::vector<std::string>{"HALL script ANIM/0"});
    world->Tick(1);
    EXPECT_EQ(Scripts().back(), "HALL script ANIM/1");
}

// Here timer 5 is still pending when timer 4's script starts timer 6. The walk goes on past timer
// 5, which is not due, and reaches the new delay-0 timer in the same tick.
TEST_F(RoomTest, TimerStartedByAnEarlierTimerFiresInTheSameWalk) {
    room->OnScript = [&](const std::string& s, const std::string& sender) {
        if (s == "ANIM" && sender == "0") room->StartTimer(6, 0);
        return false;
    };
    room->StartTimer(4, 0);
    room->StartTimer(5, 5);  // pending, not due
    world->Tick(1);
    const std::vector<std::string> want = {"HALL script ANIM/0", "HALL script ANIM/2"};
    EXPECT_EQ(Scripts(), want);
}

// A GoRoom during the walk stops it, so timer 5 never sends its script. Leaving the hall empties
// its timer list.
TEST_F(RoomTest, TimerScriptThatChangesRoomsEndsTheWalk) {
    room->OnScript = [&](const std::string& s, const std::string&) {
        if (s == "ANIM") world->GoRoom("KITCHEN");
        return false;
    };
    room->StartTimer(4, 0);
    room->StartTimer(5, 0);
    world->Tick(1);
    EXPECT_EQ(RoomID(), "KITCHEN");
    EXPECT_EQ(room->Timers.Count(), 0);
    EXPECT_EQ(Scripts(), std::vector<std::string>{"HALL script ANIM/0"});
}

// Each id is started on its own, with the log cleared first, so the single expected line can be
// compared exactly. The id is added to any failure message.
TEST_F(RoomTest, TimerIdsSendTheirScripts) {
    const std::pair<int, std::string> cases[] = {{6, "HALL script ANIM/2"},
                                                 {10, "HALL script /ANIMATE"},
                                                 {16, "HALL script /RUN ELEV"},
                                                 {26, "HALL script /SOLVESTEP"}};
    for (const auto& [id, want] : cases) {
        Log().clear();
        room->StartTimer(uint8_t(id), 0);
        world->Tick(1);
        EXPECT_EQ(Scripts(), std::vector<std::string>{want}) << id;
    }
    // Id 40 sends an empty script with an empty sender: the base room reports it.
    backend->ClearMessages();
    room->StartTimer(40, 0);
    world->Tick(1);
    ASSERT_EQ(Messages().size(), 1u);
    // The text after the quit prompt is the same one that RunScript's AdvException carries in
    // BaseScripts.
    EXPECT_EQ(Messages()[0],
              "Quit game?\r\n\r\nCaught an attempt to run an unknown script called \"\" "
              "(sender=\"\")");
    Log().clear();
    // Id 0 fires but sends no script at all.
    room->StartTimer(0, 0);
    world->Tick(1);
    EXPECT_TRUE(Scripts().empty());
}

// A plain TRoom accepts ENDOFSOUND, PING and RING_BELL whatever the sender. Any other script
// throws an AdvException naming the script and its sender.
TEST_F(RoomTest, BaseScripts) {
    TRoom plain("plain");
    EXPECT_NO_THROW(plain.RunScript("ENDOFSOUND", "7"));
    EXPECT_NO_THROW(plain.RunScript("PING", "WIGGLE"));
    EXPECT_NO_THROW(plain.RunScript("RING_BELL", "X"));
    try {
        plain.RunScript("DANCE", "BOX1");
        // Reached only if RunScript did not throw.
        FAIL();
    } catch (const AdvException& e) {
        EXPECT_STREQ(
            e.what(),
            "Caught an attempt to run an unknown script called \"DANCE\" (sender=\"BOX1\")");
    }
    try {
        plain.Customize(3, "x");
        FAIL();
    } catch (const AdvException& e) {
        EXPECT_STREQ(e.what(), "Invalid customization step 3.");
    }
}

// SetUp already showed the hall, so its picture colour 10 is at the origin. Leaving for the
// kitchen clears the flag, releases the picture node and fills the 512 x 320 work area with 20, up
// to its last pixel.
TEST_F(RoomTest, DisplayDrawsThePictureAndSetsTheShownFlag) {
    EXPECT_TRUE(room->HasFlag(rfShown));
    EXPECT_EQ(WorkPixel(0, 0), 10);
    world->GoRoom("KITCHEN");
    EXPECT_FALSE(room->HasFlag(rfShown));
    EXPECT_EQ(room->PicNode, nullptr);  // released on leaving
    EXPECT_EQ(WorkPixel(511, 319), 20);
    EXPECT_THROW(room->Display(nullptr), AdvException);
}

// Naming the current picture keeps the loaded node. A different name drops the node, so the next
// Display loads the cellar's colour 25.
TEST_F(RoomTest, SetPicNameKeepsTheSamePictureAndDropsAnother) {
    TImageNode* node = room->PicNode;
    ASSERT_NE(node, nullptr);
    room->SetPicName("hall");
    EXPECT_EQ(room->PicNode, node);
    room->SetPicName("cellar");
    EXPECT_EQ(room->PicNode, nullptr);
    room->Display(world->WorkData);
    EXPECT_EQ(WorkPixel(5, 5), 25);
}

// Only the pixels inside the rect take the kitchen's colour 20. Pixel (25, 15) lies outside it and
// keeps the hall's 10. The clip goes back to the full work area after a successful redraw and also
// after the QemException for a missing picture.
TEST_F(RoomTest, RedrawRectDrawsInsideAndRestoresTheClipEvenOnFailure) {
    room->SetPicName("kitchen");
    room->RedrawRect(world->WorkData, TRect{10, 10, 20, 20});
    EXPECT_EQ(WorkPixel(15, 15), 20);
    EXPECT_EQ(WorkPixel(25, 15), 10);
    EXPECT_EQ(world->WorkData->Clip, (TRect{0, 0, 512, 320}));
    room->SetPicName("nosuch");
    EXPECT_THROW(room->RedrawRect(world->WorkData, TRect{0, 0, 5, 5}), QemException);
    EXPECT_EQ(world->WorkData->Clip, (TRect{0, 0, 512, 320}));
    // Damage is cleared first so that only the overlay redraw of this rect is checked, and it adds
    // none.
    world->WorkData->ClearDamage();
    room->RedrawOverlayRect(world->WorkData, TRect{5, 5, 5, 50});
    EXPECT_FALSE(world->WorkData->HasDamage());
}

// Frame sets from the world script: "FS door" shows frame 0 (colour 30) at 100,50. "FRAMESET late"
// takes a start frame of 1 (colour 31). The "~" in "arr~" draws the frame mirrored.
TEST_F(EngineTest, FrameSetsDrawSwitchMirrorAndIgnoreBadFrames) {
    StartWorld({"BEGIN r", "TESTROOM r", "PIC hall", "FS door door 10 2 100 50",
                "FS arr~ ARROW 1 1 200 50", "FRAMESET late door 10 2 300 50 1"});
    EXPECT_EQ(WorkPixel(100, 50), 30);
    EXPECT_EQ(WorkPixel(300, 50), 31);  // started at frame 1
    EXPECT_EQ(WorkPixel(200, 50), 51);  // mirrored: source column 3 first
    EXPECT_EQ(WorkPixel(203, 50), 50);
    TFrameSet* door = world->CurrentRoom->FrameSets.FindOrRaise("DOOR");
    EXPECT_EQ(door->PicName, "door");
    // SetFrame draws at once, so a pixel inside the door shows frame 1's colour.
    door->SetFrame(world->WorkData, 1);
    EXPECT_EQ(WorkPixel(105, 55), 31);
    // With damage cleared, frames 2 and -1 are outside the door's two frames. Both are ignored:
    // the frame stays 1 and nothing is drawn.
    world->WorkData->ClearDamage();
    door->SetFrame(world->WorkData, 2);
    door->SetFrame(world->WorkData, -1);
    EXPECT_EQ(door->CurrentFrame, 1);
    EXPECT_FALSE(world->WorkData->HasDamage());
    // With drawing off, the frame number is stored as given, even 5 in a two-frame set.
    door->SetFrameMaybeDraw(world->WorkData, 5, false);
    EXPECT_EQ(door->CurrentFrame, 5);
    EXPECT_THROW(world->CurrentRoom->FrameSets.FindOrRaise("none"), AdvException);
    // A picture name longer than eight characters is cut to its first eight.
    TFrameSet longName("x", &library, "abcdefghij", 1, 1, TPoint{});
    EXPECT_EQ(longName.PicName, "abcdefgh");
}

// With both "~" and "^" the frame is rotated: the top-left pixel takes the colour of the frame's
// last row.
TEST_F(EngineTest, FrameSetWithBothMarksIsRotated) {
    StartWorld({"BEGIN r", "TESTROOM r", "PIC hall", "FS d~^ door 20 1 0 0"});
    EXPECT_EQ(WorkPixel(0, 0), 31);  // the bottom rows come first
    EXPECT_EQ(WorkPixel(0, 19), 30);
}

// SaveState writes titles, texts, hint, boxes, things, frame sets and flags. The test then changes
// each of these, loads, and checks that every one is restored.
TEST_F(EngineTest, SavedStateRestoresBoxesThingsFrameSetsAndFlags) {
    StartWorld({"BEGIN r", "TESTROOM r Title", "PIC hall", "IOE Welcome", "HINT 5",
                "GOBOX out 1 2 3 4 r", "THING PROP cup prop 10 10 8 8", "THINGPOS cup 30 40",
                "THING PROP jug prop 50 10 8 8", "FS door door 10 2 100 50", "ROOMFLAG 1"});
    TRoom* r = world->CurrentRoom;
    r->HitBoxes.GetBox("CUP")->SetEnabled(false);
    TFrameSet* door = r->FrameSets.FindOrRaise("DOOR");
    door->SetFrameMaybeDraw(nullptr, 1, false);
    door->Pos = TPoint{7, 8};
    ASSERT_TRUE(r->HasFlag(rfShown));
    platform::MemoryStream stream;
    r->SaveState(stream);

    // Take the jug away, move the door back; then load.
    auto* jug = r->HitBoxes.GetBox("JUG");
    // The jug is unlinked and freed. LoadState makes it anew, bringing the count back to three:
    // out, cup and jug.
    r->HitBoxes.Unlink(jug);
    delete jug;
    door->SetFrameMaybeDraw(nullptr, 0, false);
    door->Pos = TPoint{};
    r->ClearFlag(rfShown);
    r->SetTitle("Other");
    stream.SetPosition(0);
    r->LoadState(stream);
    // The load consumes exactly what the save wrote, with nothing left over.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(r->Title, std::optional<std::string>("Title"));
    EXPECT_EQ(r->EntryText, std::optional<std::string>("Welcome"));
    EXPECT_EQ(r->HintNumber, 5);
    EXPECT_EQ(r->HitBoxes.Count(), 3);
    auto* cup = dynamic_cast<TThing*>(r->HitBoxes.GetBox("CUP"));
    ASSERT_NE(cup, nullptr);
    EXPECT_TRUE(cup->Disabled);
    EXPECT_EQ(cup->Position, (TPoint{30, 40}));
    // The remade cup is linked back to this room's box list.
    EXPECT_EQ(cup->Owner, &r->HitBoxes);
    EXPECT_NE(r->HitBoxes.Find("JUG"), nullptr);
    EXPECT_EQ(door->CurrentFrame, 1);
    EXPECT_EQ(door->Pos, (TPoint{7, 8}));
    EXPECT_TRUE(r->HasFlag(rfShown));
    EXPECT_TRUE(r->HasFlag(rfNoBehaviour));
    EXPECT_EQ(dynamic_cast<TGoBox*>(r->HitBoxes.GetBox("OUT"))->Target,
              std::optional<std::string>("R"));
}

// For each bit, a state saved with that bit flipped is refused with a StreamException, and Flags
// keeps its value from before the load.
TEST_F(EngineTest, SavedStateOfARoomFlagThatPlayDoesNotChangeIsRefused) {
    // Bit 0 and the mirrored picture come from the world script, bit 12 no code uses.
    StartWorld({"BEGIN r", "TESTROOM r", "PIC hall", "ROOMFLAG 1", "ROOMFLAG 4"});
    TRoom* r = world->CurrentRoom;
    const uint16_t flags = r->Flags;
    for (int bit : {int(rfNoBehaviour), int(rfMirrorHorz), 12}) {
        SCOPED_TRACE(bit);
        // The XOR flips just the one bit for the save. Flags is restored before loading, so the
        // stored bit disagrees with the room's.
        r->Flags = uint16_t(flags ^ (1u << bit));
        platform::MemoryStream stream;
        r->SaveState(stream);
        r->Flags = flags;
        stream.SetPosition(0);
        EXPECT_THROW(r->LoadState(stream), platform::StreamException);
        EXPECT_EQ(r->Flags, flags);
    }
}

// The cup's transparent pixel lets the hall's 10 show through while its other pixels draw 40. The
// hidden jug draws nothing and BoxAt finds no box there. Unhide draws the jug.
TEST_F(EngineTest, ThingsAreDrawnTransparentAndHiddenOnesAreNeitherDrawnNorHit) {
    StartWorld({"BEGIN r", "TESTROOM r", "PIC hall", "THING PROP cup prop 10 10 8 8",
                "THINGPOS cup 10 10", "THING PROP jug prop 40 10 8 8", "THINGPOS jug 40 10",
                "HIDE jug"});
    EXPECT_EQ(WorkPixel(10, 10), 10);  // the transparent pixel
    EXPECT_EQ(WorkPixel(11, 10), 40);
    EXPECT_EQ(WorkPixel(41, 11), 10);  // hidden
    EXPECT_EQ(world->CurrentRoom->HitBoxes.BoxAt(41, 11), nullptr);
    auto* cup = dynamic_cast<TThing*>(world->CurrentRoom->HitBoxes.BoxAt(11, 11));
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->GetCursor(11, 11), crTake);
    auto* jug = dynamic_cast<TThing*>(world->CurrentRoom->FindHitBox("JUG"));
    jug->Unhide(world->WorkData);
    EXPECT_EQ(WorkPixel(41, 11), 40);
}
