/*
 * Checks the great halls, the Yule tree and the music room. The halls' switch only works once
 * wfFuseInstalled is set, and its lamps flash through a repeating pattern. The halls' doors open
 * only after the tree spells YULE and sets wfYuleSpelled. The gramophone needs the crank, and the
 * desk leads to the jigsaw and back. The fixture starts the castle world and keeps pointers to the
 * four rooms. Turn runs the tree's LOCK script for one letter group. The rooms share state through
 * world flags and through hall 2's LightOn, which hall 1 reads on entry.
 */
#include "content/castle/great_halls.h"

#include <gtest/gtest.h>

#include "castle_fixture.h"
#include "core/util.h"
#include "platform/memory_stream.h"

namespace {

class GreatHallsTest : public castletest::CastleTest {
  protected:
    void SetUp() override {
        CastleTest::SetUp();
        StartWorld(CastleScript());
        hall1 = CastleRoom<TGreatHall1Room>("GREAT_HALL1");
        hall2 = CastleRoom<TGreatHall2Room>("GREAT_HALL2");
        yule = CastleRoom<TYuleRoom>("YULETREE");
        music = CastleRoom<TMusicRoom>("MUSIC");
        ASSERT_TRUE(hall1 && hall2 && yule && music);
    }
    void Turn(const std::string& Group, int Times = 1) {
        for (int i = 0; i < Times; ++i) yule->RunScript("LOCK", Group);
    }
    int16_t Cursor(TRoom* Room, const char* Box) { return Room->HitBoxes.GetBox(Box)->Cursor; }

    TGreatHall1Room* hall1 = nullptr;
    TGreatHall2Room* hall2 = nullptr;
    TYuleRoom* yule = nullptr;
    TMusicRoom* music = nullptr;
};

TEST_F(GreatHallsTest, TheSwitchDoesNothingButSpeakUntilTheFuseIsIn) {
    world->GoRoom("GREAT_HALL1");
    // Hall scripts here are run with an empty first argument and the box name as the second.
    hall1->RunScript("", "SWITCH");
    EXPECT_FALSE(hall1->LightOn);
    // The text is string resource 2320, and the switch leaves no flash timer running.
    EXPECT_EQ(world->MessageText, LoadStr(2320));
    EXPECT_EQ(hall1->TimerRemaining(TGreatHall1Room::kFlashTimer), -1);
}

TEST_F(GreatHallsTest, HallOnesSwitchLightsBothHallsAndStartsTheLampsFromStepZero) {
    world->SetFlag(wfFuseInstalled);
    world->GoRoom("GREAT_HALL1");
    // A stale step, so the test shows that the switch starts again from 0.
    hall1->FlashStep = 9;
    hall1->RunScript("", "SWITCH");
    EXPECT_TRUE(hall1->LightOn);
    EXPECT_TRUE(hall2->LightOn);
    EXPECT_EQ(hall1->FlashStep, 0);
    // As with the gate timers, a remaining count of n fires on tick n + 1.
    EXPECT_EQ(hall1->TimerRemaining(TGreatHall1Room::kFlashTimer), 2);
    // Step 0 lights lamp 1 only; each FLASH moves one step and waits 5 ticks.
    EXPECT_TRUE(hall1->LampLit(1));
    EXPECT_FALSE(hall1->LampLit(2));
    Ticks(3);
    EXPECT_EQ(hall1->FlashStep, 1);
    EXPECT_TRUE(hall1->LampLit(2));
    EXPECT_EQ(hall1->TimerRemaining(TGreatHall1Room::kFlashTimer), 4);
    // LampLit reads lamp bits from the pattern value at FlashStep.
    hall1->FlashStep = 27;  // pattern value 15: all four
    for (int lamp = 1; lamp <= 4; ++lamp) EXPECT_TRUE(hall1->LampLit(lamp));
    // Step 55 wraps to 55 - 43 = 12.
    hall1->FlashStep = 43 + 12;  // the pattern repeats after 43 steps: value 0
    for (int lamp = 1; lamp <= 4; ++lamp) EXPECT_FALSE(hall1->LampLit(lamp));

    hall1->RunScript("", "SWITCH");
    EXPECT_FALSE(hall1->LightOn);
    EXPECT_FALSE(hall2->LightOn);
    EXPECT_EQ(hall1->TimerRemaining(TGreatHall1Room::kFlashTimer), -1);
    hall1->FlashStep = 27;
    EXPECT_FALSE(hall1->LampLit(1));  // dark while the light is off
}

// Hall 1 takes hall 2's light on entry and then restarts its flashing from step 0.
TEST_F(GreatHallsTest, HallTwosSwitchChangesOnlyItsOwnLightWhichHallOneReadsOnEntry) {
    world->SetFlag(wfFuseInstalled);
    world->GoRoom("GREAT_HALL2");
    hall2->RunScript("", "SWITCH");
    EXPECT_TRUE(hall2->LightOn);
    EXPECT_FALSE(hall1->LightOn);
    world->GoRoom("GREAT_HALL1");
    EXPECT_TRUE(hall1->LightOn);
    EXPECT_EQ(hall1->FlashStep, 0);
    EXPECT_EQ(hall1->TimerRemaining(TGreatHall1Room::kFlashTimer), 2);
}

TEST_F(GreatHallsTest, TheDoorStaysLockedUntilTheTreeSpellsTheWordThenOpensAndLeads) {
    world->GoRoom("GREAT_HALL1");
    // Before the tree is spelled the door only examines, and using it shows string 2321.
    EXPECT_EQ(Cursor(hall1, "DOOR"), crExamine);
    hall1->RunScript("", "DOOR");
    EXPECT_FALSE(hall1->DoorOpen);
    EXPECT_EQ(world->MessageText, LoadStr(2321));

    world->SetFlag(wfYuleSpelled);
    world->GoRoom("GREAT_HALL2");
    EXPECT_EQ(Cursor(hall2, "DOOR"), crAction);
    // The first use opens the door and the cursor turns right; the next use leads to MUSIC and
    // records hall 2 as the way back.
    hall2->RunScript("", "DOOR");
    EXPECT_TRUE(hall2->DoorOpen);
    EXPECT_EQ(Cursor(hall2, "DOOR"), crRight);
    hall2->RunScript("", "DOOR");
    EXPECT_EQ(RoomID(), "MUSIC");
    EXPECT_EQ(music->ReturnHall, 2);

    world->GoRoom("GREAT_HALL1");
    EXPECT_FALSE(hall1->DoorOpen);  // every visit finds it shut again
    // With the word spelled, one use opens hall 1's door again and sets the cursor to going.
    hall1->RunScript("", "DOOR");
    EXPECT_EQ(Cursor(hall1, "DOOR"), crGo);
}

TEST_F(GreatHallsTest, TheHallsSaveTheirLightOnly) {
    hall2->LightOn = true;
    platform::MemoryStream s;
    hall2->SaveState(s);
    platform::MemoryStream base;
    hall2->TAuxGfxRoom::SaveState(base);
    // One byte more than TAuxGfxRoom's part.
    EXPECT_EQ(s.Size(), base.Size() + 1);
    TGreatHall2Room back("GREAT_HALL2");
    s.Seek(0, platform::SeekOrigin::Begin);
    back.LoadState(s);
    EXPECT_TRUE(back.LightOn);
}

TEST_F(GreatHallsTest, TheTreeStartsAtElfyAndSpellingYuleSetsTheFlagAndFreesTheHint) {
    world->GoRoom("YULETREE");
    EXPECT_EQ(yule->Word, "ELFY");
    // Y O U R S E L F: E is frame 5, L 6, F 7, Y 0; YULE is frames 0, 2, 6, 5.
    Turn("1", 3);  // E -> L -> F -> Y
    EXPECT_EQ(yule->Word, "YLFY");
    Turn("2", 4);  // L -> F -> Y -> O -> U
    Turn("3", 7);  // F -> ... -> L
    EXPECT_FALSE(world->HasFlag(wfYuleSpelled));
    Turn("4", 5);  // Y -> O -> U -> R -> S -> E
    EXPECT_EQ(yule->Word, "YULE");
    EXPECT_TRUE(world->HasFlag(wfYuleSpelled));
    // With sound off the click is said, and the room's hint 7 is marked as given.
    EXPECT_EQ(Said(), "Click-clack!");  // sound off
    EXPECT_TRUE(world->HintsGiven & (1u << 7));
    EXPECT_EQ(yule->FrameSets.FindOrRaise("4")->CurrentFrame, 5);
    // Group 2 moves from U (2) to R (3).
    Turn("2");  // another word clears the flag again
    EXPECT_EQ(yule->Word, "YRLE");
    EXPECT_FALSE(world->HasFlag(wfYuleSpelled));
    EXPECT_EQ(Said(), "Click-clack!");  // what was heard stays heard
}

TEST_F(GreatHallsTest, TheTreeSavesItsWordAsAShortText) {
    yule->Word = "YULE";
    platform::MemoryStream s;
    yule->SaveState(s);
    platform::MemoryStream base;
    yule->TRoom::SaveState(base);
    // Five more bytes than TRoom's part, for the four-letter word.
    EXPECT_EQ(s.Size(), base.Size() + 5);
    TYuleRoom back("YULETREE");
    // The fresh room gets the four letter frame sets the script would give it before LoadState.
    for (int i = 1; i <= 4; ++i)
        back.AddFrameSet(new TFrameSet(std::to_string(i), &library, "letters", 40, 8, TPoint{}));
    s.Seek(0, platform::SeekOrigin::Begin);
    back.LoadState(s);
    EXPECT_EQ(back.Word, "YULE");
}

TEST_F(GreatHallsTest, TheGramophonePlaysOnlyAfterTheCrankAndOpensTheDoorAtStepThree) {
    world->GoRoom("MUSIC");
    EXPECT_FALSE(Enabled(music, "DOOR"));
    // Before the crank the button only answers with the no-response message.
    music->RunScript("", "BUTTON");
    EXPECT_EQ(world->MessageText, "The gramophone does not respond.");
    EXPECT_EQ(music->HintNumber, 0);
    world->Say("");
    music->RunScript("", "CRANK");
    EXPECT_TRUE(music->CrankWound);
    EXPECT_EQ(music->FrameSets.FindOrRaise("CRANK")->CurrentFrame, 1);
    music->RunScript("", "BUTTON");
    EXPECT_NE(world->MessageText, "The gramophone does not respond.");
    // Each animation step fires on the timer. At step 3 the door is enabled and the timer stops.
    EXPECT_EQ(music->TimerRemaining(TMusicRoom::kAnimateTimer), 5);
    Ticks(6);
    EXPECT_EQ(music->PlayStep, 1);
    EXPECT_FALSE(Enabled(music, "DOOR"));
    Ticks(8);
    EXPECT_EQ(music->PlayStep, 3);
    EXPECT_TRUE(Enabled(music, "DOOR"));
    EXPECT_EQ(music->TimerRemaining(TMusicRoom::kAnimateTimer), -1);
    // The button refuses again only because the tune has played, not because the crank is unwound.
    music->RunScript("", "BUTTON");  // once played, the button no longer answers
    EXPECT_EQ(world->MessageText, "The gramophone does not respond.");
    music->RunScript("", "DOOR");
    EXPECT_EQ(RoomID(), "12DAYS");
}

TEST_F(GreatHallsTest, TheTunesAnimationGoesOnAfterAVisitToTheJigsaw) {
    world->GoRoom("MUSIC");
    music->RunScript("", "DESK");  // the desk opens
    music->RunScript("", "CRANK");
    music->RunScript("", "BUTTON");
    Ticks(6);
    ASSERT_EQ(music->PlayStep, 1);
    music->RunScript("", "DESK");
    ASSERT_EQ(RoomID(), "JIGSAW");
    // GoBack returns to the music room without a fresh entry, so the pending animation timer
    // carries on.
    world->GoBack();
    Ticks(8);
    EXPECT_EQ(music->PlayStep, 3);
    EXPECT_TRUE(Enabled(music, "DOOR"));
}

TEST_F(GreatHallsTest, TheDeskOpensFirstThenLeadsToTheJigsawAndTheRoomKeepsItsStateThere) {
    world->GoRoom("GREAT_HALL1");
    world->GoRoom("MUSIC");
    // Coming from hall 1 sets ReturnHall to 1, which HALL uses below.
    EXPECT_EQ(music->ReturnHall, 1);
    EXPECT_EQ(Cursor(music, "DESK"), crAction);
    // The first use only opens the desk and changes its cursor to examining.
    music->RunScript("", "DESK");
    EXPECT_EQ(music->FrameSets.FindOrRaise("DESK")->CurrentFrame, 1);
    EXPECT_EQ(Cursor(music, "DESK"), crExamine);
    EXPECT_EQ(RoomID(), "MUSIC");
    music->RunScript("", "CRANK");
    music->PlayStep = 3;
    music->HitBoxes.GetBox("DOOR")->SetEnabled(true);
    music->RunScript("", "DESK");
    EXPECT_EQ(RoomID(), "JIGSAW");
    world->GoBack();
    EXPECT_EQ(RoomID(), "MUSIC");
    EXPECT_TRUE(music->CrankWound);
    EXPECT_EQ(music->PlayStep, 3);
    EXPECT_TRUE(Enabled(music, "DOOR"));
    EXPECT_EQ(music->FrameSets.FindOrRaise("DESK")->CurrentFrame, 1);

    // Any other way in starts afresh; HALL leads back to the hall the player came from.
    music->RunScript("", "HALL");
    EXPECT_EQ(RoomID(), "GREAT_HALL1");
    // A normal entry resets the crank, the step, the door box and the desk.
    world->GoRoom("MUSIC");
    EXPECT_FALSE(music->CrankWound);
    EXPECT_EQ(music->PlayStep, 0);
    EXPECT_FALSE(Enabled(music, "DOOR"));
    EXPECT_EQ(music->FrameSets.FindOrRaise("DESK")->CurrentFrame, 0);
    EXPECT_EQ(Cursor(music, "DESK"), crAction);
}

}  // namespace
