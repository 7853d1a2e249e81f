/*
 * Tests of the Main Street rooms. They cover the type words that build the street, office, chest
 * close-up and museum, and the maze reset and sack filling done on entering the street. They also
 * cover the office manager's speech balloon and nodding, the museum chest opened by three weights,
 * and the chest close-up. Each test builds its own room from TRoomScriptBox hot spots and frame
 * sets, then drives it through Enter and RunScript. MuseumTest shares one museum whose BOOTS frame
 * set records the chest: 0 padlocked, 1 shut, 2 open with boots, 3 open and empty.
 */
#include "content/town/main_street.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content_fixture.h"
#include "content/items.h"
#include "content/town/rat_maze.h"
#include "core/exceptions.h"
#include "engine/cursor_codes.h"
#include "engine/hit_box.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "platform/memory_stream.h"

namespace {

class TownTest : public contenttest::ContentWorldTest {
  protected:
    // Runs before the world is made, so FindRoomType can find MAIN, OFFICE, CHEST and MUSEUM.
    void BeforeWorld() override {
        RegisterItemClasses();
        RegisterMainStreetClasses();
        RegisterRatMazeClasses();
    }
    // The box ID is what RunScript's second argument names, and Script is what its first argument
    // matches, as in RunScript("SPEECH", "MANAGER").
    static void AddBox(TRoom& Room, const std::string& ID, const std::string& Script,
                       const TRect& Rect = TRect{0, 0, 10, 10}) {
        auto* box = new TRoomScriptBox(ID, Rect);
        box->SetScriptName(Script);
        Room.HitBoxes.Add(box);
    }
};

TEST_F(TownTest, TypeWordsMakeTheFourRooms) {
    EXPECT_NE(dynamic_cast<TMainRoom*>((*FindRoomType("MAIN"))("M").get()), nullptr);
    EXPECT_NE(dynamic_cast<TOfficeRoom*>((*FindRoomType("OFFICE"))("O").get()), nullptr);
    EXPECT_NE(dynamic_cast<TChestRoom*>((*FindRoomType("CHEST"))("C").get()), nullptr);
    auto museum = (*FindRoomType("MUSEUM"))("MUSEUM");
    auto* m = dynamic_cast<TMuseumRoom*>(museum.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GfxName, "muse_gfx");
}

// --- Main Street ---

TEST_F(TownTest, MainStreetResetsTheMazeOnEveryEntryAndFillsAFoundSackOnce) {
    auto* street = new TMainRoom("MAINSTREET");
    auto* maze = new TRatRoom("RATMAZE");
    world->AddRoom(street);
    world->AddRoom(maze);
    // Gate 1 at 1, cheese in cell (1,1) and the rat at column 0 all differ from a reset maze, so
    // each check below shows that entering from the hole reset them.
    maze->SetGate(1, 1);
    maze->Cell(1, 1).Cheese[0] = 1;
    maze->RatX = 0;
    maze->PlayerX = 1;
    street->Enter("HOLE");
    EXPECT_EQ(maze->Gate(1), 2);
    EXPECT_FALSE(maze->Cell(1, 1).HasCheese());
    EXPECT_TRUE(RatAt(maze, 2, 2));
    EXPECT_EQ(maze->PlayerX, 1);  // the player's stored cell stays

    auto* sack = new TSantaSack("", "SANTASACK", "sack", TRect{0, 0, 40, 40});
    sack->Click();  // into the pack
    ASSERT_TRUE(world->PackHas("SANTASACK"));
    street->Enter("LIBRARY");  // the sack is not found yet
    EXPECT_FALSE(sack->HasBugle);
    // With wfSackFound set, the entry puts the bugle in and sets the sack wiggling; once
    // wfBugleTaken is set, a cleared HasBugle stays cleared.
    world->SetFlag(wfSackFound);
    street->Enter("LIBRARY");
    EXPECT_TRUE(sack->HasBugle);
    EXPECT_TRUE(sack->Wiggling);
    sack->HasBugle = false;
    world->SetFlag(wfBugleTaken);
    street->Enter("LIBRARY");
    EXPECT_FALSE(sack->HasBugle);
}

TEST_F(TownTest, MainStreetNeedsTheMazeRoom) {
    TMainRoom street("MAINSTREET");
    // Without a maze room in the world, entering from the hole throws AdvException.
    EXPECT_THROW(street.Enter("HOLE"), AdvException);
}

// --- the theatre office ---

TEST_F(TownTest, OfficeBalloonStartsHiddenAndTogglesWhileTheManagerNods) {
    TOfficeRoom office("OFFICE");
    AddBox(office, "MANAGER", "SPEECH");
    AddBox(office, "SPEECH", "SPEECH");
    auto* manager = new TFrameSet("MANAGER", nullptr, "off_man", 100, 2, TPoint{100, 100});
    office.AddFrameSet(manager);
    // Enabled by hand so the test shows that entering hides the balloon again.
    office.FindHitBox("SPEECH")->SetEnabled(true);
    office.Enter("MAINSTREET");
    EXPECT_TRUE(office.FindHitBox("SPEECH")->Disabled);
    // Entering starts timer 10 with a delay that the test only bounds to 0..99.
    const int32_t delay = office.TimerRemaining(10);
    EXPECT_GE(delay, 0);
    EXPECT_LT(delay, 100);

    office.RunScript("SPEECH", "MANAGER");
    EXPECT_FALSE(office.FindHitBox("SPEECH")->Disabled);
    // Stopped so that ANIMATE can be run by hand; each run flips the manager between frames 0 and
    // 1 and restarts timer 10.
    office.StopTimer(10);
    office.RunScript("", "ANIMATE");
    EXPECT_EQ(manager->CurrentFrame, 1);
    EXPECT_GE(office.TimerRemaining(10), 0);
    office.RunScript("", "ANIMATE");
    EXPECT_EQ(manager->CurrentFrame, 0);
    EXPECT_FALSE(office.FindHitBox("SPEECH")->Disabled);  // nodding leaves the balloon up
    office.RunScript("SPEECH", "SPEECH");
    EXPECT_TRUE(office.FindHitBox("SPEECH")->Disabled);
    // A box ID the room does not have makes RunScript throw.
    EXPECT_THROW(office.RunScript("NOPE", "MANAGER"), AdvException);
}

// --- the wax museum ---

class MuseumTest : public TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        museum = std::make_unique<TMuseumRoom>("MUSEUM");
        museum->GfxName.clear();  // no picture library here
        museum->HintNumber = 11;
        // BOOTS, CHEST and CHALT each have a script of their own name, while all six weight boxes
        // share WEIGHT and are told apart by their ID.
        for (const char* id : {"BOOTS", "CHEST", "CHALT"}) AddBox(*museum, id, id);
        for (const char* id : {"WT1", "WT2", "WT3", "WT1A", "WT2A", "WT3A"})
            AddBox(*museum, id, "WEIGHT");
        boots = new TFrameSet("BOOTS", nullptr, "muse_bt", 70, 4, TPoint{205, 200});
        museum->AddFrameSet(boots);
    }
    bool Enabled(const char* ID) { return !museum->FindHitBox(ID)->Disabled; }
    // WTn moves weight n to its second place, and WTnA moves it back to its first.
    void Move(const char* ID) { museum->RunScript("WEIGHT", ID); }

    std::unique_ptr<TMuseumRoom> museum;
    TFrameSet* boots = nullptr;
};

// Without wfPadlockFiled, the chest can only be examined and the hint stays at 11.
TEST_F(MuseumTest, PadlockedChestCanOnlyBeExamined) {
    museum->Enter("MAINSTREET");
    EXPECT_EQ(boots->CurrentFrame, 0);
    EXPECT_EQ(museum->HintNumber, 11);
    EXPECT_TRUE(Enabled("CHEST"));
    EXPECT_EQ(museum->FindHitBox("CHEST")->Cursor, crExamine);
    for (const char* id : {"BOOTS", "CHALT", "WT1", "WT2", "WT3", "WT1A"})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(MuseumTest, FiledPadlockLetsThreeWeightsOpenTheChest) {
    world->SetFlag(wfPadlockFiled);
    museum->Enter("CHEST");
    // With the padlock filed, entering clears the hint and shows frame 1; each WTn is offered
    // while WTnA is not.
    EXPECT_EQ(museum->HintNumber, 0);
    EXPECT_EQ(boots->CurrentFrame, 1);
    EXPECT_FALSE(Enabled("CHEST"));
    EXPECT_TRUE(Enabled("WT2"));
    EXPECT_FALSE(Enabled("WT2A"));

    Move("WT1");
    Move("WT2");
    // WeightCount counts the moved weights: after WT1 and WT2 it is 2, and the chest still waits
    // for the third.
    EXPECT_EQ(museum->WeightCount(), 2);
    EXPECT_FALSE(Enabled("WT1"));
    EXPECT_TRUE(Enabled("WT1A"));
    EXPECT_FALSE(Enabled("CHEST"));
    Move("WT2A");  // back to its first place
    // Weights is indexed 1..3, so Weights[2] is the weight moved by WT2 and WT2A.
    EXPECT_FALSE(museum->Weights[2]);
    Move("WT2");
    Move("WT3");
    EXPECT_TRUE(Enabled("CHEST"));
    EXPECT_EQ(museum->FindHitBox("CHEST")->Cursor, crTake);

    // Taking the chest lifts the lid to frame 2 and offers the boots and the lid box CHALT.
    museum->RunScript("TAKE", "CHEST");
    EXPECT_EQ(boots->CurrentFrame, 2);
    EXPECT_TRUE(Enabled("BOOTS"));
    EXPECT_TRUE(Enabled("CHALT"));
    EXPECT_FALSE(Enabled("CHEST"));
    EXPECT_FALSE(Enabled("WT1A"));  // the weights stay put while the lid is open
}

TEST_F(MuseumTest, BootsTakenLeaveAnEmptyChestThatOpensAndShuts) {
    world->SetFlag(wfPadlockFiled);
    museum->Enter("CHEST");
    for (const char* id : {"WT1", "WT2", "WT3"}) Move(id);
    museum->RunScript("TAKE", "CHEST");
    museum->RunScript("TAKE", "BOOTS");
    EXPECT_TRUE(world->HasFlag(wfBootsFound));
    EXPECT_EQ(boots->CurrentFrame, 3);
    EXPECT_FALSE(Enabled("BOOTS"));
    auto* item = dynamic_cast<TBoots*>(world->Pack->Find("BOOTS"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->PicName.value_or(""), "boots_i");

    // Shutting the lid returns to frame 1 and offers the chest again; with the boots gone, it
    // reopens at frame 3 with BOOTS still disabled.
    museum->RunScript("SHUT", "CHALT");
    EXPECT_EQ(boots->CurrentFrame, 1);
    EXPECT_FALSE(Enabled("CHALT"));
    EXPECT_TRUE(Enabled("CHEST"));
    museum->RunScript("TAKE", "CHEST");
    EXPECT_EQ(boots->CurrentFrame, 3);
    EXPECT_FALSE(Enabled("BOOTS"));
    EXPECT_TRUE(Enabled("CHALT"));
}

TEST_F(MuseumTest, SavedStateAddsTheThreeWeights) {
    museum->Weights[1] = true;
    museum->Weights[3] = true;
    platform::MemoryStream s;
    museum->SaveState(s);
    platform::MemoryStream plain;
    museum->TRoom::SaveState(plain);
    // The museum's state is exactly three bytes longer than the base room's own state.
    EXPECT_EQ(s.Size(), plain.Size() + 3);
    TMuseumRoom back("MUSEUM");
    back.AddFrameSet(new TFrameSet("BOOTS", nullptr, "muse_bt", 70, 4, TPoint{205, 200}));
    s.Seek(0, platform::SeekOrigin::Begin);
    back.LoadState(s);
    EXPECT_TRUE(back.Weights[1]);
    EXPECT_FALSE(back.Weights[2]);
    EXPECT_TRUE(back.Weights[3]);
    // Loading consumes all that was saved, weights included.
    EXPECT_EQ(s.Position(), s.Size());
}

// --- the chest close-up ---

TEST_F(TownTest, FiledPadlockOpensTheChestCloseUp) {
    TChestRoom chest("CHEST");
    chest.HintNumber = 12;
    auto* body = new TFrameSet("CHEST", nullptr, "chs_body", 100, 2, TPoint{0, 0});
    auto* lock = new TFrameSet("LOCK", nullptr, "chs_lock", 50, 2, TPoint{0, 0});
    chest.AddFrameSet(body);
    chest.AddFrameSet(lock);
    // OPEN clears the hint and moves both the body and the lock to frame 1, while running CLOSE
    // throws.
    chest.RunScript("", "OPEN");
    EXPECT_EQ(chest.HintNumber, 0);
    EXPECT_EQ(body->CurrentFrame, 1);
    EXPECT_EQ(lock->CurrentFrame, 1);
    EXPECT_THROW(chest.RunScript("", "CLOSE"), AdvException);
}

}  // namespace
