/*
 * Tests the home rooms: the bottom room's five-button lock and its door, the cellar entrance's
 * tune names, the living room's sleep sequence and fire, the cave's dark and lit states, and the
 * cellar lamp. The fixture builds a world without pictures and adds quiet rooms where the rooms
 * under test lead. Make creates each room, Box and Frames give it hit boxes and frame sets by
 * hand, and Enter makes it current. Tests drive rooms through RunScript with a box ID as sender
 * and through Advance, then check Said, Frame, flags and saved streams.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content_fixture.h"
#include "content/home/button_lock_room.h"
#include "content/home/cave_room.h"
#include "content/home/cellar_room.h"
#include "content/home/living_room.h"
#include "content/items.h"
#include "core/util.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/world.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

// The living room's timers: DELAY, MUSIC and FLASH.
constexpr uint8_t kDelayTimer = 12;
constexpr uint8_t kMusicTimer = 13;
constexpr uint8_t kFlashTimer = 15;

using contenttest::TQuietRoom;

// A world without pictures, the room under test made current by hand (its Enter run directly)
// and quiet rooms for the places it leads to.
class HomeRoomsTest : public contenttest::ContentWorldTest {
  protected:
    // Item classes are registered and the seed fixed before the world is made, so random draws in
    // the rooms repeat from run to run.
    void BeforeWorld() override {
        RegisterItemClasses();
        platform::SetRandSeed(7);
    }
    void SetUp() override {
        ContentWorldTest::SetUp();
        // These are where the rooms under test lead: waking goes to LIVINGROOM2, the open door to
        // CELLAR and the lit tunnel to T48, as Here() checks.
        for (const char* id : {"LIVINGROOM2", "CELLAR", "T48"}) world->AddRoom(new TQuietRoom(id));
    }

    template <class T>
    T* Make(const std::string& ID) {
        auto* room = new T(ID);
        // Casting to TRoom* first lets the dynamic_cast work for any T derived from TRoom. Only
        // rooms that are a TAuxGfxRoom have their picture name cleared.
        if (auto* aux = dynamic_cast<TAuxGfxRoom*>(static_cast<TRoom*>(room)))
            aux->GfxName.clear();  // no picture library here
        world->AddRoom(room);
        return room;
    }
    void Box(TRoom* Room, const std::string& ID, const TRect& R = TRect{0, 0, 20, 20}) {
        // Every box defaults to the same 20 by 20 rectangle. Tests reach boxes by sender ID
        // through RunScript, never by position.
        Room->HitBoxes.Add(new TRoomScriptBox(ID, R));
    }
    void Frames(TRoom* Room, const std::string& ID, int16_t Count) {
        // The frame set has no picture, frames 10 wide, and Count frames. Frame(room, ID) reads
        // its current frame back.
        Room->AddFrameSet(new TFrameSet(ID, nullptr, "x", 10, Count, TPoint{0, 0}));
    }
    void Enter(TRoom* Room) {
        // The room is made current by hand before its Enter runs, because GoRoom is not used and
        // Here() reads CurrentRoom.
        world->CurrentRoom = Room;
        Room->Enter("");
    }
    // Returns an empty string when no room is current.
    std::string Here() const { return world->CurrentRoom ? world->CurrentRoom->ID : ""; }
};

// --- button-lock doors ---

class LockRoomTest : public HomeRoomsTest {
  protected:
    void SetUp() override {
        HomeRoomsTest::SetUp();
        room = Make<TBottomRoom>("BOTTOM");
        Box(room, "DOOR");
        Box(room, "COIN");
        for (int n = 0; n < 5; ++n) Box(room, "LOCKBTN" + std::to_string(n));
        Frames(room, "DOOR", 3);
        Frames(room, "COIN", 2);
        room->HintNumber = 3;
        Enter(room);
    }
    void Press(int N) { room->RunScript("LOCKBUTTON", "LOCKBTN" + std::to_string(N)); }
    // Counts the true entries in ButtonDown.
    int DownCount() const {
        int n = 0;
        for (bool d : room->ButtonDown) n += d;
        return n;
    }
    // Presses the right run 0 to 4, then advances 6 ticks so every button's timer runs out.
    void Unlock() {
        for (int n = 0; n < 5; ++n) Press(n);
        Advance(room, 6);
        ASSERT_TRUE(room->Unlocked());
    }
    TBottomRoom* room = nullptr;
};

TEST_F(LockRoomTest, TheRightRunKeepsItsButtonsDownAndUnlocksWhenATimerRunsOut) {
    for (int n = 0; n < 5; ++n) {
        Press(n);
        // Progress holds the last right button as a character, so after button n it is '0' + n.
        EXPECT_EQ(room->Progress, '0' + n);
    }
    EXPECT_EQ(DownCount(), 5);
    EXPECT_FALSE(room->Unlocked());
    Advance(room, 6);
    EXPECT_EQ(DownCount(), 0);
    EXPECT_TRUE(room->Unlocked());
    // After unlocking, Progress returns to 0, the door box takes the go cursor and bit 3 of
    // HintsGiven is set, matching HintNumber 3.
    EXPECT_EQ(room->Progress, 0);
    EXPECT_EQ(room->HitBoxes.GetBox("DOOR")->Cursor, crGo);
    EXPECT_TRUE((world->HintsGiven >> 3) & 1);
}

TEST_F(LockRoomTest, AWrongButtonForgetsTheRunAndReleasesThemAll) {
    // Pressing 0 then 2 breaks the run: Progress falls to 0, yet both buttons stay down until
    // their timers run out.
    Press(0);
    Press(2);
    EXPECT_EQ(room->Progress, 0);
    EXPECT_EQ(DownCount(), 2);
    Advance(room, 6);
    EXPECT_EQ(DownCount(), 0);
    EXPECT_FALSE(room->Unlocked());
    // A run cannot begin with another button.
    Press(1);
    EXPECT_EQ(room->Progress, 0);
}

TEST_F(LockRoomTest, AButtonThatIsDownIgnoresClicksAndTheTuneEndNeedsACompleteRun) {
    Press(0);
    Press(0);
    EXPECT_EQ(room->Progress, '0');
    // Timer 4 is the bottom room's tune, TuneBase 4. "XT4" is its ScriptPrefix plus TuneBase, the
    // tune end. With the run incomplete, that end does not unlock the door.
    EXPECT_NE(room->FindTimer(4), nullptr);
    room->RunScript("", "XT4");
    EXPECT_FALSE(room->Unlocked());
    // Senders that name no button do nothing.
    room->RunScript("LOCKBUTTON", "LOCKBTN9");
    room->RunScript("LOCKBUTTON", "LOCK");
    // Neither "LOCKBTN9" nor "LOCK" names a button from 0 to 4, so only button 0 stays down.
    EXPECT_EQ(DownCount(), 1);
}

TEST_F(LockRoomTest, TheTuneEndAlsoUnlocksAfterTheLastButton) {
    for (int n = 0; n < 5; ++n) Press(n);
    // With all five buttons down, the tune end unlocks at once, before the button timers have run
    // out.
    room->RunScript("", "XT4");
    EXPECT_TRUE(room->Unlocked());
    EXPECT_EQ(DownCount(), 5);  // they come up with their timers
}

TEST_F(LockRoomTest, UnlockedButtonsPopUpOneByOne) {
    Unlock();
    // Once the room is unlocked, presses no longer build Progress. Each button comes up only when
    // its own timer runs out.
    Press(3);
    Press(1);
    EXPECT_EQ(DownCount(), 2);
    EXPECT_EQ(room->Progress, 0);
    Advance(room, 6);
    EXPECT_EQ(DownCount(), 0);
}

TEST_F(LockRoomTest, TheDoorOpensInTwoStepsAndLeadsToTheCellar) {
    // DoorState goes from 0 (closed) to 1 (opening, frame 1) on a click, then to 2 (open, frame 2)
    // after 4 ticks. A further click leads to CELLAR, and while locked a click only says the door
    // is locked.
    room->RunScript("", "DOOR");
    EXPECT_EQ(Said(), "The door is locked.");
    EXPECT_EQ(room->DoorState, 0);
    Unlock();
    EXPECT_EQ(Said(), "") << "the door is no longer locked";
    room->RunScript("", "DOOR");
    EXPECT_EQ(room->DoorState, 1);
    EXPECT_EQ(Frame(room, "DOOR"), 1);
    Advance(room, 4);
    EXPECT_EQ(room->DoorState, 2);
    EXPECT_EQ(Frame(room, "DOOR"), 2);
    room->RunScript("", "DOOR");
    EXPECT_EQ(Here(), "CELLAR");
}

TEST_F(LockRoomTest, ASecondClickWhileOpeningGoesThroughAtOnce) {
    Unlock();
    room->RunScript("", "DOOR");
    // A click while DoorState is 1 skips the wait, sets 2 and goes through.
    room->RunScript("", "DOOR");
    EXPECT_EQ(room->DoorState, 2);
    EXPECT_EQ(Here(), "CELLAR");
}

TEST_F(LockRoomTest, EntryClosesTheDoorAndForgetsTheRunButTheLockStaysOpen) {
    Unlock();
    room->RunScript("", "DOOR");
    Press(2);
    // Plain entry sets the door back to closed and lifts every button, but Unlocked stays true.
    room->Enter("");
    EXPECT_EQ(room->DoorState, 0);
    EXPECT_EQ(DownCount(), 0);
    EXPECT_TRUE(room->Unlocked());

    // From the load/save room everything stays.
    room->DoorState = 1;
    world->SetFlag(wfFromUtilityRoom);
    room->Enter("");
    EXPECT_EQ(room->DoorState, 1);
}

TEST_F(LockRoomTest, ADoorOpeningAndButtonsDownWhenTheLoadSaveRoomIsVisitedGoOn) {
    // ClearTimers removes every timer before the visit. The test expects the pressed buttons to
    // unlock and the opening door to reach 2 after the visit, so entry from the utility room must
    // set them going again.
    auto visit = [&] {
        room->ClearTimers();
        world->SetFlag(wfFromUtilityRoom);
        room->Enter("DISK");
        world->ClearFlag(wfFromUtilityRoom);
    };
    for (int n = 0; n < 5; ++n) Press(n);
    visit();
    Advance(room, 6);
    EXPECT_TRUE(room->Unlocked());
    EXPECT_EQ(DownCount(), 0);
    room->RunScript("", "DOOR");
    visit();
    Advance(room, 4);
    EXPECT_EQ(room->DoorState, 2);
}

TEST_F(LockRoomTest, CoinAndSavedState) {
    // Taking the coin disables its box, shows frame 1 of COIN and adds one ducat.
    room->RunScript("", "COIN");
    EXPECT_TRUE(room->CoinTaken);
    EXPECT_TRUE(room->HitBoxes.GetBox("COIN")->Disabled);
    EXPECT_EQ(Frame(room, "COIN"), 1);
    EXPECT_EQ(world->Pack->Ducats, 1);
    Unlock();
    room->DoorState = 2;

    platform::MemoryStream stream;
    room->SaveState(stream);
    stream.SetPosition(0);
    TBottomRoom copy("BOTTOM");
    // The copy gets the same boxes and frame sets as the room before LoadState reads into it.
    // Position equal to Size then shows the load consumed exactly what SaveState wrote.
    Box(&copy, "DOOR");
    Box(&copy, "COIN");
    for (int n = 0; n < 5; ++n) Box(&copy, "LOCKBTN" + std::to_string(n));
    Frames(&copy, "DOOR", 3);
    Frames(&copy, "COIN", 2);
    copy.LoadState(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_TRUE(copy.Unlocked());
    EXPECT_TRUE(copy.CoinTaken);
    EXPECT_EQ(copy.DoorState, 2);
}

TEST(CellarEntranceRoomTest, UsesItsOwnTunesAndTuneEnd) {
    TCellarEntranceRoom room("CELLAR_ENTRANCE");
    // Each lock room builds its tune-end script name from ScriptPrefix and TuneBase, so "XT4" in
    // the tests above is the bottom room's and "WW9" would be the entrance's.
    EXPECT_EQ(room.ScriptPrefix, "WW");
    EXPECT_EQ(room.TuneBase, 9);
    TBottomRoom bottom("BOTTOM");
    EXPECT_EQ(bottom.ScriptPrefix, "XT");
    EXPECT_EQ(bottom.TuneBase, 4);
}

// --- living room ---

class LivingRoomTest : public HomeRoomsTest {
  protected:
    void SetUp() override {
        HomeRoomsTest::SetUp();
        // The portrait room carries the SCRAWL frame set that the sleep sequence turns to frame 1.
        portrait = Make<TQuietRoom>("PORTRAIT");
        Frames(portrait, "SCRAWL", 2);
        room = Make<TLivingRoom>("LIVINGROOM");
        for (const char* id :
             {"ARMCHAIR", "ARMCHAIR2", "SLEEPING", "PICTURE", "SACK", "BELL", "BOOTS"})
            Box(room, id);
        Frames(room, "FIRE", 4);
        room->HintNumber = -1;
        Enter(room);
    }
    bool Enabled(const char* ID) { return !room->HitBoxes.GetBox(ID)->Disabled; }
    TLivingRoom* room = nullptr;
    TRoom* portrait = nullptr;
};

TEST_F(LivingRoomTest, TheArmchairTwiceThenTimeSendsTheElfToSleep) {
    EXPECT_EQ(room->HitBoxes.GetBox("ARMCHAIR")->Cursor, crExamine);
    EXPECT_FALSE(Enabled("SLEEPING"));
    // The first chair click examines and sets SleepState 1. The second, on ARMCHAIR2 with the
    // action cursor, sets 2, and a later ARMCHAIR click leaves it at 2.
    room->RunScript("ARMCHAIR", "ARMCHAIR");
    EXPECT_EQ(room->SleepState, 1);
    EXPECT_EQ(Said(), LoadStr(2384));
    EXPECT_EQ(room->HitBoxes.GetBox("ARMCHAIR2")->Cursor, crAction);
    room->RunScript("ARMCHAIR", "ARMCHAIR2");
    EXPECT_EQ(room->SleepState, 2);
    EXPECT_EQ(Said(), LoadStr(2385));
    room->RunScript("ARMCHAIR", "ARMCHAIR");
    EXPECT_EQ(room->SleepState, 2);

    // After 31 ticks the delay ends: SleepState becomes 3, the sleep text is set both as entry
    // text and as info text, and the hint becomes -5. The flicker timer is removed and the room's
    // boxes are disabled.
    Advance(room, 31);
    EXPECT_EQ(room->SleepState, 3);
    EXPECT_EQ(room->EntryText.value_or(""), "You appear to have fallen asleep.");
    EXPECT_EQ(world->InfoText, "You appear to have fallen asleep.");
    EXPECT_EQ(Frame(portrait, "SCRAWL"), 1);
    EXPECT_EQ(room->HintNumber, -5);
    EXPECT_EQ(room->FindTimer(kFlashTimer), nullptr);
    for (const char* id : {"ARMCHAIR", "ARMCHAIR2", "PICTURE", "SACK", "BELL", "BOOTS"})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled("SLEEPING"));

    // After 41 more ticks SleepState becomes 4 and only then is SLEEPING enabled. Waking through
    // it goes to LIVINGROOM2.
    Advance(room, 41);
    EXPECT_EQ(room->SleepState, 4);
    EXPECT_TRUE(Enabled("SLEEPING"));
    room->RunScript("WAKE", "SLEEPING");
    EXPECT_EQ(Here(), "LIVINGROOM2");
}

TEST_F(LivingRoomTest, EnteringAsleepWakesAtOnceAndEnteringWhileRelaxingRestartsTheDelay) {
    // Entering in state 3 moves straight to state 4.
    room->SleepState = 3;
    room->Enter("");
    EXPECT_EQ(room->SleepState, 4);
    EXPECT_TRUE(Enabled("SLEEPING"));

    // Entering in state 2 restarts a 30-tick delay and the music timer, even after ClearTimers.
    room->SleepState = 2;
    room->ClearTimers();
    room->Enter("");
    EXPECT_EQ(room->TimerRemaining(kDelayTimer), 30);
    EXPECT_NE(room->FindTimer(kMusicTimer), nullptr);
}

TEST_F(LivingRoomTest, TheFireFlickersAndTheStateIsSaved) {
    Advance(room, 40);
    EXPECT_NE(room->FindTimer(kFlashTimer), nullptr);
    // The fire has 4 frames, so its current frame stays in 0 to 3.
    EXPECT_LT(Frame(room, "FIRE"), 4);

    room->SleepState = 3;
    platform::MemoryStream stream;
    room->SaveState(stream);
    stream.SetPosition(0);
    TLivingRoom copy("LIVINGROOM");
    Frames(&copy, "FIRE", 4);
    copy.LoadState(stream);
    EXPECT_EQ(copy.SleepState, 3);
    EXPECT_EQ(stream.Position(), stream.Size());
}

// --- cave and cellar ---

class CaveRoomTest : public HomeRoomsTest {
  protected:
    void SetUp() override {
        HomeRoomsTest::SetUp();
        room = Make<TCaveRoom>("CAVE");
        for (const char* id : {"COIN", "KEY", "MAT", "TUNNEL"}) Box(room, id);
        room->HintNumber = -3;
        Enter(room);
    }
    bool Enabled(const char* ID) { return !room->HitBoxes.GetBox(ID)->Disabled; }
    TCaveRoom* room = nullptr;
};

TEST_F(CaveRoomTest, InTheDarkOnlyTheTunnelAnswers) {
    // While dark, COIN, KEY and MAT are disabled. The tunnel only speaks and leaves the player in
    // the cave.
    EXPECT_TRUE(room->HasFlag(rfDark));
    EXPECT_FALSE(Enabled("COIN"));
    EXPECT_FALSE(Enabled("KEY"));
    EXPECT_FALSE(Enabled("MAT"));
    room->RunScript("", "TUNNEL");
    EXPECT_EQ(Said(), LoadStr(2386));
    EXPECT_EQ(Here(), "CAVE");
}

TEST_F(CaveRoomTest, TheLanternLightsTheCaveAndOpensTheTunnel) {
    auto* lantern = new TLantern("", "LANTERN", "lantern", TRect{0, 0, 26, 46});
    // The first click does not light the lantern; only after the second does the cave lose its
    // hint and enable its boxes.
    lantern->Click();
    lantern->Click();  // lit: the world tells the dark room
    EXPECT_EQ(room->HintNumber, 0);
    EXPECT_TRUE(Enabled("COIN"));
    EXPECT_TRUE(Enabled("KEY"));
    EXPECT_TRUE(Enabled("MAT"));
    EXPECT_EQ(room->HitBoxes.GetBox("MAT")->Bounds, (TRect{110, 249, 196, 278}));

    room->RunScript("", "MAT");
    // Moving the mat shifts its box from 110,249 to 191,215, and a second MAT click moves it back.
    EXPECT_TRUE(room->MatMoved);
    EXPECT_EQ(room->HitBoxes.GetBox("MAT")->Bounds, (TRect{191, 215, 277, 244}));
    room->RunScript("", "KEY");
    EXPECT_TRUE(room->KeyTaken);
    EXPECT_TRUE(world->PackHas("KEY"));
    EXPECT_FALSE(Enabled("KEY"));
    room->RunScript("", "COIN");
    EXPECT_EQ(world->Pack->Ducats, 1);
    EXPECT_FALSE(Enabled("COIN"));
    room->RunScript("", "MAT");
    EXPECT_FALSE(room->MatMoved);

    room->RunScript("", "TUNNEL");
    EXPECT_EQ(Here(), "T48");
}

TEST_F(CaveRoomTest, TheKeyCanBeTakenWithTheMatInPlaceAndTheStateIsSaved) {
    // With wfLightOn set and the hot spots updated, the key can be taken without the lantern and
    // before the mat is moved.
    world->SetFlag(wfLightOn);
    room->UpdateHotSpots();
    EXPECT_TRUE(Enabled("KEY"));
    room->RunScript("", "KEY");
    room->RunScript("", "MAT");

    platform::MemoryStream stream;
    room->SaveState(stream);
    stream.SetPosition(0);
    TCaveRoom copy("CAVE");
    // The cave copy needs no boxes to load. KeyTaken, CoinTaken and MatMoved round-trip, and the
    // load reads the whole stream.
    copy.LoadState(stream);
    EXPECT_TRUE(copy.KeyTaken);
    EXPECT_FALSE(copy.CoinTaken);
    EXPECT_TRUE(copy.MatMoved);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(CaveRoomTest, AfterTheLanternWasUsedTheCaveHasNoHint) {
    room->HintNumber = -3;
    // wfLanternUsed at entry clears the cave's hint of -3.
    world->SetFlag(wfLanternUsed);
    room->Enter("");
    EXPECT_EQ(room->HintNumber, 0);
}

TEST_F(HomeRoomsTest, TheCellarLampBecomesTheLantern) {
    auto* cellar = Make<TCellarRoom>("CELLAR2");
    Box(cellar, "LAMP");
    Frames(cellar, "LAMP", 2);
    Enter(cellar);
    // Taking the lamp puts a TLantern named LANTERN into the pack, disables the lamp box and shows
    // frame 1 of LAMP.
    cellar->RunScript("", "LAMP");
    EXPECT_TRUE(world->PackHas("LANTERN"));
    EXPECT_NE(dynamic_cast<TLantern*>(world->Pack->Find("LANTERN")), nullptr);
    EXPECT_TRUE(cellar->HitBoxes.GetBox("LAMP")->Disabled);
    EXPECT_EQ(Frame(cellar, "LAMP"), 1);
}

}  // namespace
