/*
 * Tests the garden and the shed of the garden fair in a small engine world: the garden's sound
 * timer and hint, and taking the puzzle and the file into the pack. SetUp adds solid-colour
 * images, registers the room and item classes, fixes the random seed and starts the world from
 * script lines. Each test then moves between rooms with GoRoom and clicks hit boxes, reading back
 * timers, flags, frames and drawn pixels.
 */
#include "content/garden_fair/garden_shed.h"

#include <gtest/gtest.h>

#include "content/items.h"
#include "engine/engine_fixture.h"
#include "platform/random.h"

namespace {

class GardenShedTest : public enginetest::EngineTest {
  protected:
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = EngineTest::Images();
        images.push_back(enginetest::Solid("gar_room", 512, 320, 60));
        images.push_back(enginetest::Solid("gar_shed", 512, 320, 61));
        enginetest::TImageSpec frames = enginetest::Solid("twoframe", 10, 20, 70);
        // Pixel i lies at row i / 10 of the 10-pixel-wide image, so indices 100 to 199 are rows 10
        // to 19. The puzzle drawn at 236,206 in frame 1 therefore puts colour 71 at (240,210), as
        // the puzzle test reads.
        for (size_t i = 100; i < 200; ++i) frames.Pixels[i] = 71;  // frame 1
        images.push_back(frames);
        images.push_back(enginetest::Solid("file_i", 42, 47, 72));
        return images;
    }
    void SetUp() override {
        EngineTest::SetUp();
        onlySomeRooms = true;  // the rooms under test stand in a world of a few rooms
        RegisterGardenShedClasses();
        RegisterItemClasses();
        // A fixed seed makes the random sound delays the same on every run, though the test still
        // checks only their ranges.
        platform::SetRandSeed(7);
        StartWorld({"BEGIN hall", "TESTROOM hall The Hall", "PIC hall",
                    "GARDENROOM GARDEN The Castle Garden", "PIC gar_room", "HINT 3",
                    "FRAMESET PUZZLE twoframe 10 2 236 206",
                    "ROOMSCRIPTBOX PUZZLE 236 206 10 10 TAKE", "GOBOX SHED 392 126 70 100 SHED",
                    "SHEDROOM SHED The Garden Shed", "PIC gar_shed",
                    "FRAMESET FILE twoframe 10 2 300 70", "ROOMSCRIPTBOX FILE 300 70 10 10 TAKE",
                    "RETURNBOX BACK 176 290 160 30"});
        garden = world->FindRoom("GARDEN");
        shed = world->FindRoom("SHED");
    }
    TRoom* garden = nullptr;
    TRoom* shed = nullptr;
};

TEST_F(GardenShedTest, GardenSingsOnItsOwnTimerAndKeepsItsHintUntilTheFileIsFound) {
    world->GoRoom("GARDEN");
    ASSERT_EQ(RoomID(), "GARDEN");
    EXPECT_EQ(garden->HintNumber, 3);
    const int32_t first = garden->TimerRemaining(TGardenRoom::kSoundTimer);
    EXPECT_GE(first, 10);
    EXPECT_LT(first, 60);
    // Stopping the timer first, as happens when it fires, means the time read after SOUND comes
    // from the timer that script sets anew.
    garden->StopTimer(TGardenRoom::kSoundTimer);
    garden->RunScript("", "SOUND");
    const int32_t next = garden->TimerRemaining(TGardenRoom::kSoundTimer);
    EXPECT_GE(next, 20);
    EXPECT_LT(next, 70);

    world->GoRoom("SHED");
    // (305,75) falls inside the FILE box at 300,70, 10 by 10.
    Click(305, 75);
    ASSERT_TRUE(world->PackHas("FILE"));
    world->GoRoom("GARDEN");
    EXPECT_EQ(garden->HintNumber, 0);
}

TEST_F(GardenShedTest, TheFiledPadlockAlsoEndsTheGardensHint) {
    // The flag alone, set before the first entry, is enough to take hint 3 away.
    world->SetFlag(wfPadlockFiled);
    world->GoRoom("GARDEN");
    EXPECT_EQ(garden->HintNumber, 0);
}

TEST_F(GardenShedTest, ThePuzzleAndTheFileAreTakenOnceIntoThePack) {
    world->GoRoom("GARDEN");
    // (240,210) lies inside the PUZZLE box spanning 236 to 246 and 206 to 216.
    Click(240, 210);
    auto* puzzle = dynamic_cast<TPuzzle*>(world->Pack->Find("PUZZLE"));
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->InPack());
    EXPECT_TRUE(garden->FindHitBox("PUZZLE")->Disabled);
    EXPECT_EQ(garden->FrameSets.FindOrRaise("PUZZLE")->CurrentFrame, 1);
    EXPECT_EQ(WorkPixel(240, 210), 71);  // the bench without the puzzle, drawn at once
    Click(240, 210);                     // nothing more to take
    // The box is disabled after the first take, so the second click adds nothing and the pack
    // still holds one item.
    EXPECT_EQ(world->Pack->Count(), 1);

    world->GoRoom("SHED");
    Click(305, 75);
    auto* file = dynamic_cast<TFile*>(world->Pack->Find("FILE"));
    ASSERT_NE(file, nullptr);
    std::string pic;
    // The name is written into the string passed in. "file_i" is the 42 by 47 image added in
    // Images.
    file->GetPicName(pic);
    EXPECT_EQ(pic, "file_i");
    EXPECT_TRUE(shed->FindHitBox("FILE")->Disabled);
    EXPECT_EQ(shed->FrameSets.FindOrRaise("FILE")->CurrentFrame, 1);
}

}  // namespace
