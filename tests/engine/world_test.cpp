// The world: room changes and their failures, going back, the stack, the tick and the mouse road.
#include "engine/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "core/util.h"
#include "engine/room.h"
#include "engine_fixture.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "platform/paint_box.h"

using enginetest::EngineTest;
using enginetest::Log;

namespace {

class WorldTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWorld(enginetest::ThreeRooms());
        Log().clear();
    }
    std::vector<std::string> StackIDs() {
        std::vector<std::string> ids;
        for (TQemNode* n = world->RoomStack.Next(nullptr); n; n = world->RoomStack.Next(n))
            ids.push_back(static_cast<TRoomStackNode*>(n)->Room->ID);
        return ids;
    }
};

}  // namespace

TEST_F(WorldTest, StartEntersTheStartRoomAndShowsIt) {
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_EQ(form->Caption(), "The Hall");
    EXPECT_EQ(WorkPixel(0, 0), 10);
    EXPECT_TRUE(world->WorkData->HasDamage());
    world->Tick(1);  // the damage reaches the view
    EXPECT_FALSE(world->WorkData->HasDamage());
    EXPECT_FALSE(world->HasFlag(wfBusy));
    EXPECT_EQ(world->View->Width(), 512);
    EXPECT_EQ(world->View->Left(), 8);  // 2 x bevel 2 + border 4
    EXPECT_EQ(panel->Width(), 528);
    EXPECT_EQ(world->CarFloor, 1);
    EXPECT_LE(world->FishCode, 728);
}

TEST_F(WorldTest, ClickOnAGoBoxChangesRoomsInTheHooksOrder) {
    Click(120, 120);
    EXPECT_EQ(RoomID(), "KITCHEN");
    const std::vector<std::string> want = {"HALL leave KITCHEN", "KITCHEN enter HALL"};
    EXPECT_EQ(Log(), want);
    EXPECT_EQ(StackIDs(), std::vector<std::string>{"HALL"});
    EXPECT_EQ(WorkPixel(100, 100), 20);
    EXPECT_EQ(form->Caption(), "The Kitchen");
    Click(5, 5);  // the return box
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_TRUE(StackIDs().empty());
}

TEST_F(WorldTest, MissingRoomReportsStageAThenOffersToQuit) {
    backend->QueueAnswer(platform::ModalResult::Ok);
    backend->QueueAnswer(platform::ModalResult::Yes);
    world->GoRoom("NOWHERE");
    const std::vector<std::string> want = {"GoRoom: exception A1 caught",
                                           "Quit game?\r\n\r\nNIL pointer detected"};
    EXPECT_EQ(Messages(), want);
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_FALSE(world->HasFlag(wfBusy));
    EXPECT_TRUE(world->HasFlag(wfQuitRequested));
}

TEST_F(WorldTest, FailingHooksAreReportedAndTheChangeGoesOn) {
    Room("CELLAR")->SetPicName("nosuch");  // Display fails with the archive's error
    world->GoRoom("CELLAR");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Quit game?\r\n\r\nImage \"nosuch\" does not exist");
    EXPECT_EQ(RoomID(), "CELLAR");
    EXPECT_FALSE(world->HasFlag(wfQuitRequested));  // answered No
}

TEST_F(WorldTest, ChangingToTheCurrentRoomLeavesPushesAndEntersIt) {
    world->GoRoom("hall");
    const std::vector<std::string> want = {"HALL leave HALL", "HALL enter HALL"};
    EXPECT_EQ(Log(), want);
    EXPECT_EQ(StackIDs(), std::vector<std::string>{"HALL"});
}

TEST_F(WorldTest, StackKeepsTheNewestTenAndGoingBackDoesNotGrowIt) {
    for (int i = 0; i < 11; ++i) world->GoRoom(i % 2 ? "HALL" : "KITCHEN");
    EXPECT_EQ(world->RoomStack.Count(), 10);
    EXPECT_EQ(RoomID(), "KITCHEN");
    std::string top;
    world->PeekBack(top);
    EXPECT_EQ(top, "HALL");
    EXPECT_EQ(world->RoomStack.Count(), 10);
    world->GoBack();
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_EQ(world->RoomStack.Count(), 9);
    for (int i = 0; i < 20; ++i) world->GoBack();
    EXPECT_EQ(world->RoomStack.Count(), 0);
    world->GoBack();  // empty: nothing
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WorldTest, FailedGoBackPutsTheRoomBackOnTheStack) {
    world->GoRoom("KITCHEN");
    world->GoRoom("CELLAR");
    // Make the way back fail in stage A: emptying the info area fails.
    world->OnInfo = [](const std::string&) { throw AdvException("no info area"); };
    world->GoBack();
    EXPECT_EQ(Messages().front(), "GoRoom: exception A4 caught");
    EXPECT_EQ(RoomID(), "CELLAR");
    EXPECT_EQ(world->RoomStack.Count(), 2);
}

TEST_F(WorldTest, GoingBackToTheRoomOnTopThatIsAlsoCurrentLeadsOnBackwards) {
    world->GoRoom("KITCHEN");
    world->GoRoom("KITCHEN");  // the kitchen is current and on top of the stack
    world->GoBack();
    EXPECT_EQ(RoomID(), "KITCHEN");
    EXPECT_EQ(StackIDs(), std::vector<std::string>{"HALL"});
    world->GoBack();
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_EQ(world->RoomStack.Count(), 0);
}

TEST_F(WorldTest, TickRunsDueTimersBeforeAdvancingTheClock) {
    TRoom* hall = world->CurrentRoom;
    hall->StartTimer(4, 3);
    hall->StartTimer(5, 12);
    world->Tick(10);
    EXPECT_EQ(world->Clock, 10);
    EXPECT_TRUE(Log().empty());
    world->Tick(10);
    EXPECT_EQ(Log(), std::vector<std::string>{"HALL script ANIM/0"});
    world->Tick(1);
    EXPECT_EQ(Log().back(), "HALL script ANIM/1");
}

TEST_F(WorldTest, LetterStopsTheClockAndAClickOnlyRemovesIt) {
    world->CurrentRoom->StartTimer(4, 0);
    world->SetFlag(wfLetterShown);  // as ShowLetter does (the test archive has no fonts)
    EXPECT_TRUE(world->IsBusy());
    world->Tick(5);
    EXPECT_EQ(world->Clock, 0);
    EXPECT_TRUE(Log().empty());
    Click(120, 120);  // over the go box
    EXPECT_FALSE(world->HasFlag(wfLetterShown));
    EXPECT_EQ(RoomID(), "HALL");
    world->Tick(1);
    EXPECT_EQ(Log(), std::vector<std::string>{"HALL script ANIM/0"});
}

TEST_F(WorldTest, BallTossModeSendsBoxesNamedFxAndEmptyClicks) {
    TRoom* hall = world->CurrentRoom;
    hall->HitBoxes.Add(new TGoBox("F1", TRect{0, 200, 10, 210}));
    auto* longer = new TRoomScriptBox("FAR", TRect{20, 200, 30, 210});
    longer->SetScriptName("T");
    hall->HitBoxes.Add(longer);
    world->SetFlag(wfBallTossMode);
    Click(5, 205);
    Click(300, 300);
    Click(25, 205);
    const std::vector<std::string> want = {"HALL script BALLTOSS/F1", "HALL script BALLTOSS/WORLD",
                                           "HALL script T/FAR"};
    EXPECT_EQ(Log(), want);
    backend->MouseMoveOn(*world->View, 5, 205);
    EXPECT_EQ(world->View->GetCursor(), crBall);
    world->GoRoom("KITCHEN");
    EXPECT_FALSE(world->HasFlag(wfBallTossMode));  // every Leave ends it
}

TEST_F(WorldTest, FileModeFilesWhatTheClickHits) {
    world->SetFlag(wfFileMode);
    backend->MouseMoveOn(*world->View, 300, 300);
    EXPECT_EQ(world->View->GetCursor(), crFile);
    Click(120, 120);
    EXPECT_EQ(RoomID(), "HALL");  // the go box was filed, not clicked
    EXPECT_EQ(world->MessageText, "The file has no effect.");
    EXPECT_FALSE(world->HasFlag(wfFileMode));
}

TEST_F(WorldTest, MouseMoveSetsTheCursorAndLeavingAHotSpotStartsTheTimeout) {
    backend->MouseMoveOn(*world->View, 120, 120);
    EXPECT_EQ(world->View->GetCursor(), crGo);
    world->Say(std::string(60, 'x'));
    backend->MouseMoveOn(*world->View, 300, 300);
    EXPECT_EQ(world->View->GetCursor(), 0);
    EXPECT_EQ(world->CurrentRoom->TimerRemaining(2), 71);
    backend->MouseMoveOn(*world->View, 120, 120);
    backend->MouseMoveOn(*world->View, 300, 300);
    EXPECT_EQ(world->CurrentRoom->TimerRemaining(2), 71);  // the running time-out stays
    for (int i = 0; i < 72; ++i) world->Tick(1);
    EXPECT_FALSE(world->MessageVisible);
    EXPECT_FALSE(world->HasFlag(wfMessageShown));
}

TEST_F(WorldTest, TheCursorFollowsHotSpotsThatChangeUnderAStillMouse) {
    backend->MouseMoveOn(*world->View, 120, 120);
    ASSERT_EQ(form->EffectiveCursor(), crGo);
    THitBox* door = world->CurrentRoom->HitBoxes.GetBox("TOKITCHEN");
    door->SetEnabled(false);  // the door shuts under the mouse
    world->Tick(1);
    EXPECT_EQ(form->EffectiveCursor(), crDefault);
    door->SetEnabled(true);  // and opens again
    world->Tick(1);
    EXPECT_EQ(form->EffectiveCursor(), crGo);
}

// What changes under a resting mouse changes its cursor, but the mouse has left no hot spot and
// entered none: a shown message stays, and no box hovers, until the mouse moves.
TEST_F(WorldTest, AMessageStaysWhileTheMouseRestsWhateverChangesUnderIt) {
    struct Case {
        const char* Name;
        // Shows a message and changes what lies under the mouse at 120, 120 (the hall's door).
        std::function<void()> Change;
        int16_t Cursor;  // what the view shows over the point then
        bool Hovers;     // the box under the point hovers once the mouse moves
    };
    const Case cases[] = {
        {"a timer's room change says a text on arrival",
         [this] {
             Room("HALL")->OnScript = [this](const std::string&, const std::string& Sender) {
                 if (Sender != "TRANSLOCATE") return false;
                 world->GoRoom("KITCHEN");
                 world->Say("Welcome to the kitchen!");
                 return true;
             };
             world->CurrentRoom->StartTimer(24, 3);
             for (int i = 0; i < 5; ++i) world->Tick(1);
             ASSERT_EQ(RoomID(), "KITCHEN");
         },
         crDefault, false},
        {"the door shuts under the mouse",
         [this] {
             world->Say("The door shuts.");
             world->CurrentRoom->HitBoxes.GetBox("TOKITCHEN")->SetEnabled(false);
         },
         crDefault, false},
        {"an answer that hovers comes up under the mouse",
         [this] {
             world->Say("Which one?");
             auto* answer = new TControlBox("ANSWER", TRect{110, 110, 130, 130});
             answer->Hover = true;
             world->CurrentRoom->HitBoxes.Add(answer);
         },
         crAction, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartWorld(enginetest::ThreeRooms());
        backend->MouseMoveOn(*world->View, 120, 120);
        ASSERT_EQ(form->EffectiveCursor(), crGo);
        c.Change();
        Log().clear();
        for (int i = 0; i < 100; ++i) world->Tick(1);
        EXPECT_EQ(form->EffectiveCursor(), c.Cursor);
        EXPECT_TRUE(world->MessageVisible);
        EXPECT_EQ(world->CurrentRoom->TimerRemaining(2), -1);
        EXPECT_EQ(world->CapturedBox, nullptr);
        EXPECT_TRUE(Log().empty());

        // A real move: the door the mouse was over is left, so the time-out starts.
        backend->MouseMoveOn(*world->View, 121, 120);
        EXPECT_GT(world->CurrentRoom->TimerRemaining(2), 0);
        EXPECT_EQ(world->CapturedBox != nullptr, c.Hovers);
        for (int i = 0; i < 100; ++i) world->Tick(1);
        EXPECT_FALSE(world->MessageVisible);
    }
}

TEST_F(WorldTest, ClicksWhileBusyAreIgnored) {
    world->SetFlag(wfBusy);
    Click(120, 120);
    EXPECT_EQ(RoomID(), "HALL");
    world->ClearFlag(wfBusy);
    Click(120, 120);
    EXPECT_EQ(RoomID(), "KITCHEN");
}

TEST_F(WorldTest, DiskButtonGoesToDiskAndBack) {
    // A world without the DISK room loads no more; here it was taken away after the load.
    std::unique_ptr<TQemNode> plainDisk{world->FindRoom("DISK")};
    world->Rooms.Unlink(plainDisk.get());
    world->DiskButton();
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], "GoRoom: exception A1 caught");
    auto* disk = new enginetest::TTestRoom("DISK");
    disk->SetPicName("cellar");
    disk->SetFlag(rfUtility);
    world->AddRoom(disk);
    world->DiskButton();
    EXPECT_EQ(RoomID(), "DISK");
    world->DiskButton();
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_EQ(world->RoomStack.Count(), 0);
}

TEST_F(WorldTest, LeavingTheUtilityRoomFlagsTheNextEnterOnly) {
    Room("CELLAR")->SetFlag(rfUtility);
    world->GoRoom("CELLAR");
    world->GoRoom("KITCHEN");
    world->GoRoom("HALL");
    const std::vector<std::string> want = {
        "HALL leave CELLAR",    "CELLAR enter HALL",
        "CELLAR leave KITCHEN", "KITCHEN enter CELLAR (from utility)",
        "KITCHEN leave HALL",   "HALL enter KITCHEN"};
    EXPECT_EQ(Log(), want);
    EXPECT_FALSE(world->HasFlag(wfFromUtilityRoom));
}

// A visit to a utility room where no game is loaded (the picture puzzle) pauses the room it is
// made from: back from it, the room's timers are due as many ticks later as they had left, and
// file mode is on again. Not after a load meanwhile, not back from the load/save room, and not
// for a room that was left for another room before.
TEST_F(WorldTest, AVisitToAUtilityRoomWhereNoGameIsLoadedPausesTheRoomItIsMadeFrom) {
    onlySomeRooms = true;  // a load/save room without its pictures and slots
    StartWorld([] {
        std::vector<std::string> lines = enginetest::ThreeRooms();
        lines.insert(lines.end(), {"QUIETDISKROOM DISK Load and Save"});
        return lines;
    }());
    Room("CELLAR")->SetFlag(rfUtility);
    TRoom* hall = world->FindRoom("HALL");
    const auto pending = [&] {
        std::vector<std::pair<int, int32_t>> timers;
        for (TQemNode* n = hall->Timers.Head; n; n = n->Next) {
            auto* timer = static_cast<TTimerScriptInfo*>(n);
            timers.emplace_back(timer->TimerID, timer->DueTick - world->Clock);
        }
        return timers;
    };
    const std::vector<std::pair<int, int32_t>> left = {{9, 3}, {4, 7}};
    const auto startTimers = [&] {
        hall->StartTimer(9, 5);
        hall->StartTimer(4, 9);
        world->Tick(1);
        world->Tick(1);
        ASSERT_EQ(pending(), left);
    };
    startTimers();
    world->SetFlag(wfFileMode);
    world->GoRoom("CELLAR");
    EXPECT_FALSE(world->HasFlag(wfFileMode));
    for (int i = 0; i < 20; ++i) world->Tick(1);
    world->GoBack();
    ASSERT_EQ(RoomID(), "HALL");
    EXPECT_EQ(pending(), left);
    EXPECT_TRUE(world->HasFlag(wfFileMode));
    world->ClearFlag(wfFileMode);

    // The load/save room opened from the utility room, no game loaded: the pause goes on.
    world->GoRoom("CELLAR");
    world->GoRoom("DISK");
    world->GoBack();
    world->GoBack();
    ASSERT_EQ(RoomID(), "HALL");
    EXPECT_EQ(pending(), left);

    // A load the world refuses leaves the pause as it was; one it takes ends it.
    world->GoRoom("CELLAR");
    world->GoRoom("DISK");
    platform::MemoryStream game;
    world->SaveGame(game);
    std::vector<uint8_t> cut = game.Bytes();
    cut.pop_back();
    platform::MemoryStream damaged(cut);
    EXPECT_THROW(world->LoadGame(damaged), platform::StreamException);
    world->GoBack();
    world->GoBack();
    ASSERT_EQ(RoomID(), "HALL");
    EXPECT_EQ(pending(), left);
    world->GoRoom("CELLAR");
    world->GoRoom("DISK");
    game.SetPosition(0);
    EXPECT_TRUE(world->LoadGame(game));
    world->GoBack();
    world->GoBack();
    ASSERT_EQ(RoomID(), "HALL");
    EXPECT_TRUE(pending().empty());

    startTimers();
    world->GoRoom("DISK");
    world->GoBack();
    ASSERT_EQ(RoomID(), "HALL");
    EXPECT_TRUE(pending().empty());

    startTimers();
    world->GoRoom("KITCHEN");
    world->GoRoom("CELLAR");
    world->GoRoom("HALL");
    EXPECT_TRUE(pending().empty());
}

TEST_F(WorldTest, ShiftIsMirroredAndDebugNeedsTheRoom) {
    backend->SetShiftDown(true);
    world->Tick(1);
    EXPECT_TRUE(world->HasFlag(wfShiftDown));
    auto* disk = new enginetest::TTestRoom("DISK");
    disk->SetPicName("cellar");
    world->AddRoom(disk);
    world->DiskButton();
    EXPECT_EQ(RoomID(), "DISK");  // no DEBUG room
    world->GoRoom("HALL");
    world->GoRoom("KITCHEN");  // the stack's top is no longer DISK
    auto* debug = new enginetest::TTestRoom("DEBUG");
    debug->SetPicName("kitchen");
    world->AddRoom(debug);
    world->DiskButton();
    EXPECT_EQ(RoomID(), "DEBUG");
}

TEST_F(WorldTest, HintsCostOnceAndRunOut) {
    const auto hint = [&](int16_t n) {
        std::string text;
        world->HintText(n, text);
        return text;
    };
    EXPECT_EQ(hint(0), LoadStr(1359));
    EXPECT_EQ(hint(5), "Your first special hint out of three for this game:\\n" + LoadStr(1455));
    EXPECT_EQ(hint(5), LoadStr(1455));
    hint(6);
    hint(7);
    EXPECT_EQ(world->SpecialHintsUsed, 3);
    EXPECT_EQ(hint(8), "You have used all of your 3 special hints, but don't give up! ");
    EXPECT_EQ(hint(-5), LoadStr(1445));
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved}) world->SetFlag(f);
    EXPECT_EQ(hint(9), LoadStr(1446));
}

TEST_F(WorldTest, SetLightRedrawsADarkRoomOnlyOnChange) {
    world->CurrentRoom->SetFlag(rfDark);
    EXPECT_FALSE(world->CanSee());
    world->SetLight(true);
    world->SetLight(true);
    EXPECT_EQ(Log(), std::vector<std::string>{"HALL script LIGHT/WORLD"});
    EXPECT_TRUE(world->CanSee());
    EXPECT_TRUE(world->HasFlag(wfLanternUsed));
}

TEST_F(WorldTest, SoundEndsReachTheCurrentRoom) {
    world->SoundFinished(7);
    EXPECT_EQ(Log(), std::vector<std::string>{"HALL script ENDOFSOUND/7"});
}

TEST(WorldFlags, BitsLiveInTheirBytes) {
    TWorldFlags flags;
    flags.Set(wfLanternUsed);
    flags.Set(wfQuitRequested);
    EXPECT_EQ(flags.Bytes[4], 1);
    EXPECT_EQ(flags.Bytes[0], 4);
    flags.Clear(wfQuitRequested);
    EXPECT_FALSE(flags.Has(wfQuitRequested));
}

TEST_F(WorldTest, HoverBoxTakesTheMouseAndACaptureOutlivesARoomChange) {
    auto* hover = new TControlBox("HOVER", TRect{300, 0, 350, 50});
    hover->Hover = true;
    world->CurrentRoom->HitBoxes.Add(hover);
    backend->MouseMoveOn(*world->View, 310, 10);
    EXPECT_EQ(world->CapturedBox, hover);
    EXPECT_EQ(Log(), std::vector<std::string>{"HALL control HOVER 4"});
    world->GoRoom("KITCHEN");
    Log().clear();
    world->Tick(1);  // the captured box still gets its hold and drag events
    backend->MouseMoveOn(*world->View, 400, 10);
    EXPECT_EQ(Log().front(), "KITCHEN control HOVER 3");
    EXPECT_EQ(Log().back(), "KITCHEN control HOVER 1");
    backend->MouseDownOn(*world->View, 400, 300);  // the next press clears it
    EXPECT_EQ(world->CapturedBox, nullptr);
}
