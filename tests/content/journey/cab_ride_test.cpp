/*
 * Checks the ride from the hansom cab through the mountain gate to the cabin and the end room, in
 * a world built from a script. The fixture supplies solid images sized as each room's graphics
 * expect, registers the ride and item classes, and starts the world. Each test then sets the
 * ducats, goes to a room and advances ticks. CabinTest adds helpers that enter the cabin without
 * drawing its balloons and click its speech box directly.
 */
#include "content/journey/cab_ride.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/items.h"
#include "content/journey/cabin_room.h"
#include "content/journey/hansom_room.h"
#include "content/journey/mountain_room.h"
#include "engine/pack.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

using enginetest::Solid;

class CabRideTest : public contenttest::ScriptWorldTest {
  protected:
    // Sizes matter: the cab takes its scene width from cabscene and its sheet height from
    // hans_gfx, as the first test's expectations show.
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = EngineTest::Images();
        for (const char* name : {"hansom", "mountain", "cabin", "end"})
            images.push_back(Solid(name, 512, 320, 2));
        images.push_back(Solid("hans_gfx", 398, 230, 3));
        images.push_back(Solid("cabscene", 1000, 400, 4));
        images.push_back(Solid("mtn_gfx", 733, 204, 5));
        images.push_back(Solid("cbn_gfx", 85, 85, 6));
        images.push_back(Solid("cbn_door", 130, 900, 7));
        images.push_back(Solid("cbn_sled", 240, 390, 8));
        images.push_back(Solid("sleigh", 170, 80, 9));
        return images;
    }
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCabRideClasses();
        RegisterItemClasses();
        platform::SetRandSeed(11);
        // The boxes on the mountain and the cabin supply the GATE, REINDEER, SLEIGH, JUMPIN and
        // SPEECH IDs that the tests check and click.
        StartWorld({"BEGIN hall",
                    "TESTROOM hall The Hall",
                    "PIC hall",
                    "QUIETDISKROOM disk Load and Save",
                    "HANSOMROOM HANSOM The Cab",
                    "PIC hansom",
                    "MOUNTAINROOM MOUNTAIN The Gate",
                    "PIC mountain",
                    "IOE The reindeer's gate. Its coin box asks for one ducat.",
                    "ROOMSCRIPTBOX GATE 91 117 314 200 GATE",
                    "SAYBOX REINDEER 0 117 202 203 \"Ready!\"",
                    "GOBOX SLEIGH 292 116 217 204 hall",
                    "CABINROOM HOME The Cabin",
                    "PIC cabin",
                    "FRAMESET DOOR cbn_door 150 6 360 100",
                    "FRAMESET SLED cbn_sled 130 3 90 140",
                    "ROOMSCRIPTBOX JUMPIN 90 140 240 130 SPEECH",
                    "ROOMSCRIPTBOX SPEECH 0 0 10 10 SPEECH",
                    "TESTROOM END The End",
                    "PIC end"});
        // Any message from building the world fails setup and prints the first one.
        ASSERT_TRUE(Messages().empty()) << Messages()[0];
    }
    // dynamic_cast yields null if the room with that ID is of another class.
    THansomRoom* Hansom() { return dynamic_cast<THansomRoom*>(world->FindRoom("HANSOM")); }
    TMountainRoom* Mountain() { return dynamic_cast<TMountainRoom*>(world->FindRoom("MOUNTAIN")); }
    TCabinRoom* Cabin() { return dynamic_cast<TCabinRoom*>(world->FindRoom("HOME")); }
};

TEST_F(CabRideTest, TheCabTakesTheFareLocksTheBootsAndStartsAtTheBottomRight) {
    world->Pack->SetDucats(35);
    auto* boots = new TBoots("", "BOOTS", "prop", TRect{0, 0, 8, 8});
    boots->SetLocation("*");
    world->Pack->AddAndLayout(boots);
    Go("HANSOM");
    THansomRoom* cab = Hansom();
    EXPECT_EQ(cab->GfxName, "hans_gfx");
    // 35 ducats less the fare leaves 5, so the fare is 30.
    EXPECT_EQ(world->Pack->Ducats, 5);
    EXPECT_TRUE(boots->Flags & TBoots::kFlagLocked);
    EXPECT_EQ(cab->SceneW, 1000);
    EXPECT_EQ(cab->SheetH, 230);
    // The view starts at the bottom right: 1000 - 398 = 602 across and 400 - 230 = 170 down.
    EXPECT_EQ(cab->ScrollX, 1000 - 398);
    EXPECT_EQ(cab->ScrollY, 400 - 230);
}

TEST_F(CabRideTest, TheViewReachesTheLeftEdgeThenTheCabWaitsAndDrivesOnToTheMountain) {
    world->Pack->SetDucats(31);
    Go("HANSOM");
    THansomRoom* cab = Hansom();
    // The view moves 6 per tick from 602; rounding up, (602 + 5) / 6 = 101 ticks reach 0.
    const int ticks = (1000 - 398 + 5) / 6;  // TICK scripts until ScrollX is 0
    // The first two ticks leave ScrollX at 602 and the third moves it to 596, so after 102 ticks
    // in all it has moved 100 times, to 2.
    Ticks(2);
    EXPECT_EQ(cab->ScrollX, 602);
    Ticks(1);
    EXPECT_EQ(cab->ScrollX, 596);
    Ticks(ticks - 2);
    EXPECT_EQ(cab->ScrollX, 2);
    for (int i = 0; i < 8; ++i) {
        // Bounce is added to ScrollY, but the row shown must stay within 0 to 170.
        const int32_t y = cab->ScrollY + cab->Bounce;
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 400 - 230);
        Ticks(1);
    }
    EXPECT_EQ(cab->ScrollX, 0);
    EXPECT_EQ(cab->ScrollY, 0);
    EXPECT_EQ(RoomID(), "HANSOM");
    // One tick after both scrolls reach 0, the cab drives on to MOUNTAIN.
    Ticks(1);
    EXPECT_EQ(RoomID(), "MOUNTAIN");
}

TEST_F(CabRideTest, BackFromTheLoadAndSaveRoomTheCabNeitherChargesNorResets) {
    world->Pack->SetDucats(40);
    Go("HANSOM");
    Ticks(20);
    THansomRoom* cab = Hansom();
    const int16_t x = cab->ScrollX;
    const int16_t y = cab->ScrollY;
    Go("DISK");
    Go("HANSOM");
    // A visit to the load and save room and back keeps the 10 ducats left of 40 and the scroll
    // position.
    EXPECT_EQ(world->Pack->Ducats, 10);
    EXPECT_EQ(cab->ScrollX, x);
    EXPECT_EQ(cab->ScrollY, y);

    platform::MemoryStream out;
    // SaveState and LoadState must restore the scroll after it is zeroed.
    cab->SaveState(out);
    cab->ScrollX = cab->ScrollY = 0;
    platform::MemoryStream in(out.Bytes());
    cab->LoadState(in);
    EXPECT_EQ(cab->ScrollX, x);
    EXPECT_EQ(cab->ScrollY, y);
}

TEST_F(CabRideTest, TheLastDucatOpensTheGateAndTheReindeerFollow) {
    world->Pack->SetDucats(1);
    Go("MOUNTAIN");
    TMountainRoom* gate = Mountain();
    EXPECT_TRUE(Enabled(gate, "GATE"));
    EXPECT_FALSE(Enabled(gate, "REINDEER"));
    EXPECT_FALSE(Enabled(gate, "SLEIGH"));
    // The coin box takes the last ducat, moves the gate to msPaid and disables GATE.
    world->CurrentRoom->RunScript("GATE", "GATE");
    EXPECT_EQ(world->Pack->Ducats, 0);
    EXPECT_EQ(gate->State, TMountainRoom::msPaid);
    EXPECT_FALSE(Enabled(gate, "GATE"));
    EXPECT_FALSE(Enabled(gate, "SLEIGH"));
    Ticks(8);  // the click came between two ticks: the eighth tick after it is the ninth here
    EXPECT_EQ(gate->State, TMountainRoom::msPaid);
    Ticks(1);
    EXPECT_EQ(gate->State, TMountainRoom::msReady);
    EXPECT_TRUE(Enabled(gate, "REINDEER"));
    EXPECT_TRUE(Enabled(gate, "SLEIGH"));

    platform::MemoryStream out;
    gate->SaveState(out);
    // Once ready, SaveState ends with the state value 2.
    EXPECT_EQ(out.Bytes().back(), 2);
}

TEST_F(CabRideTest, OnceTheDucatIsPaidTheCoinBoxAsksForNoMore) {
    world->Pack->SetDucats(3);
    Go("MOUNTAIN");
    // Before paying, the info text mentions the coin box; afterwards it changes to other,
    // non-empty text.
    EXPECT_NE(world->InfoText.find("coin box"), std::string::npos);
    world->CurrentRoom->RunScript("GATE", "GATE");
    EXPECT_EQ(world->InfoText.find("coin box"), std::string::npos) << world->InfoText;
    EXPECT_NE(world->InfoText, "");
    // Nor when the player comes back to the open gate, or loads a game saved there.
    Go("HALL");
    Go("MOUNTAIN");
    EXPECT_EQ(world->InfoText.find("coin box"), std::string::npos) << world->InfoText;
    platform::MemoryStream saved;
    Mountain()->SaveState(saved);
    saved.SetPosition(0);
    // EntryText is blanked before loading, so the check accepts any text without the coin box,
    // including none.
    Mountain()->SetEntryText("");
    Mountain()->LoadState(saved);
    EXPECT_EQ(Mountain()->EntryText.value_or("").find("coin box"), std::string::npos);
}

TEST_F(CabRideTest, AGateLeftHalfOpenIsReadyTwelveTicksAfterComingBack) {
    world->Pack->SetDucats(1);
    Go("MOUNTAIN");
    world->CurrentRoom->RunScript("GATE", "GATE");
    Go("HALL");
    TMountainRoom* gate = Mountain();
    EXPECT_EQ(gate->State, TMountainRoom::msPaid);
    Go("MOUNTAIN");
    EXPECT_FALSE(Enabled(gate, "SLEIGH"));
    // Coming back restarts the wait at a full 12 ticks, unlike the 9 seen after a click between
    // ticks.
    Ticks(11);
    EXPECT_EQ(gate->State, TMountainRoom::msPaid);
    Ticks(1);
    EXPECT_EQ(gate->State, TMountainRoom::msReady);
}

// The cabin's steps without the balloons being drawn (the test archive has no fonts).
class CabinTest : public CabRideTest {
  protected:
    void Enter() {
        Go("HOME");
        cabin = Cabin();
        cabin->ClearFlag(rfShown);
    }
    // FindOrRaise fails the call if the cabin lacks the named frame set.
    int Frame(const char* ID) { return cabin->FrameSets.FindOrRaise(ID)->CurrentFrame; }
    // A click comes between two ticks: a delay it starts ends one tick later here.
    void Click() { cabin->RunScript("SPEECH", "SPEECH"); }
    TCabinRoom* cabin = nullptr;
};

TEST_F(CabinTest, StepsRunByTheirDelaysAndWaitForClicksOnTheSpeeches) {
    Enter();
    EXPECT_EQ(cabin->Step, 0);
    EXPECT_EQ(Frame("DOOR"), 0);
    // 49 ticks stop one short of the 30, 10 and 10 tick delays; the fiftieth reaches step 3 and
    // speech 1.
    Ticks(30 + 10 + 10 - 1);
    EXPECT_EQ(cabin->Step, 2);
    Ticks(1);
    EXPECT_EQ(cabin->Step, 3);
    EXPECT_EQ(cabin->SpeechNo, 1);
    EXPECT_EQ(Frame("DOOR"), 2);
    Ticks(200);  // speech 1 waits for its click
    EXPECT_EQ(cabin->Step, 3);
    Click();
    EXPECT_EQ(cabin->SpeechNo, 0);
    Ticks(10 + 1);
    // Speeches 2 to 8 each wait for one click, with no delay timer running.
    for (int speech = 2; speech <= 8; ++speech) {
        EXPECT_EQ(cabin->Step, speech + 3);
        EXPECT_EQ(cabin->SpeechNo, speech);
        EXPECT_EQ(Frame("DOOR"), 3);
        EXPECT_EQ(cabin->TimerRemaining(TCabinRoom::kDelayTimer), -1);
        Click();
    }
    EXPECT_EQ(cabin->Step, 12);
    Ticks(10 + 1);
    EXPECT_EQ(cabin->SpeechNo, 9);
    Click();
    // A 5 and a 10 tick delay, plus the tick a click costs, bring step 16 and the sled's frame 1.
    Ticks(5 + 10 + 1);
    EXPECT_EQ(cabin->Step, 16);
    EXPECT_EQ(cabin->SpeechNo, 10);
    EXPECT_EQ(Frame("SLED"), 1);
    EXPECT_TRUE(Enabled(cabin, "JUMPIN"));
    cabin->RunScript("SPEECH", "JUMPIN");
    // JUMPIN is disabled once clicked, so the sled can be boarded only once.
    EXPECT_FALSE(Enabled(cabin, "JUMPIN"));
    Ticks(5 + 10 + 1);
    EXPECT_EQ(cabin->Step, 19);
    EXPECT_EQ(cabin->SpeechNo, 11);
    // Step 19 holds for 30 ticks before step 20.
    Ticks(29);
    EXPECT_EQ(cabin->Step, 19);
    Ticks(1);
    EXPECT_EQ(cabin->Step, 20);
}

TEST_F(CabinTest, SantaWavesOneTwoThreeTwoOneEveryThreeTicks) {
    Enter();
    // SetStep is called for each step in order, reaching the waving step without waiting for
    // delays.
    for (int s = 1; s <= 19; ++s) cabin->SetStep(s);
    world->Tick(1);
    std::vector<int> waves = {cabin->Wave};
    for (int i = 0; i < 6; ++i) {
        Ticks(2);
        // The wave holds for two ticks and changes on the third.
        EXPECT_EQ(cabin->Wave, waves.back());
        Ticks(1);
        waves.push_back(cabin->Wave);
    }
    EXPECT_EQ(waves, (std::vector<int>{1, 2, 3, 2, 1, 2, 3}));
}

TEST_F(CabinTest, TheSleighFliesOffToTheUpperLeftAndTheGameEnds) {
    Enter();
    for (int s = 1; s <= 21; ++s) cabin->SetStep(s);
    EXPECT_TRUE(cabin->SleighShown);
    EXPECT_EQ(Frame("DOOR"), 5);
    EXPECT_EQ(Frame("SLED"), 2);
    world->Tick(1);
    int ticks = 0;
    int32_t lastX = cabin->SleighX;
    while (RoomID() == "HOME" && ticks < 100) {
        Ticks(1);
        ++ticks;
        if (RoomID() != "HOME") break;
        EXPECT_LE(cabin->SleighX, lastX);
        lastX = cabin->SleighX;
    }
    EXPECT_EQ(RoomID(), "END");
    EXPECT_LT(cabin->SleighX, -170 - 12);
    // The sleigh moves 12 left per tick until it is past -182; from x 155 that takes (155 + 170 +
    // 12) / 12 + 1 = 29 ticks.
    EXPECT_EQ(ticks, (155 + 170 + 12) / 12 + 1);
}

}  // namespace
