// Saved games: the file layout, round trips of the world's state, the header checks, damaged
// files that leave the game as it was, and the slot routines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/recreate.h"
#include "engine/thing.h"
#include "engine/world_check.h"
#include "media/xb7_image.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "save_game_fixture.h"

namespace enginetest {
namespace {

class SaveGameFileTest : public SaveGameTest {
  protected:
    // Starts in the hall, walks to the kitchen and opens the load/save room from there.
    void StartInKitchen() {
        StartWorld(Script());
        world->GoRoom("KITCHEN");
        world->GoRoom("DISK");
    }
    void TearDown() override {
        ClearWorldNeeds();
        SaveGameTest::TearDown();
    }
    // Changes every part of the state that a saved game holds; the hall's way to the kitchen
    // stands for a box that a room's code opens and closes.
    void ChangeEverything(int Variant) {
        RegisterWorldNeeds("the hall's door",
                           [](TWorldCheck& Check) { Check.ChangesIn("HALL", "TOKITCHEN"); });
        TRoom* hall = world->FindRoom("HALL");
        hall->SetTitle(Variant ? "Hall B" : "Hall A");
        hall->HintNumber = int16_t(Variant + 3);
        hall->FindHitBox("TOKITCHEN")->SetEnabled(Variant != 0);
        auto* lamp = dynamic_cast<TThing*>(hall->FindHitBox("LAMP"));
        lamp->SetPosition(TPoint{10 + Variant, 20});
        static_cast<TFrameSet*>(hall->FrameSets.Head)->CurrentFrame = Variant;
        world->Pack->Ducats = int16_t(7 + Variant);
        world->Flags.Assign(wfSackFound, Variant != 0);
        world->Flags.Assign(wfLanternUsed, Variant == 0);
        world->TrainDestination = Variant ? "NORTH" : "SOUTH";
        world->TrainDirection = uint8_t(Variant);
        world->TakenBook = uint8_t(2 + Variant);
        world->FishCode = uint16_t(1234 + Variant);
        world->CarFloor = uint8_t(1 + Variant);
        world->TargetFloor = uint8_t(4 - Variant);
        world->SpecialHintsUsed = uint16_t(Variant + 1);
        world->HintsGiven = Variant ? (1u << 2) : ((1u << 1) | (1u << 5) | (1u << 21) | (1u << 25));
    }
};

TEST_F(SaveGameFileTest, FileNamesOfTheSlots) {
    std::string name;
    SaveGameFileName('1', name);
    EXPECT_EQ(name, "TLM_sg1.dat");
    SaveGameFileName('8', name);
    EXPECT_EQ(name, "TLM_sg8.dat");
}

TEST_F(SaveGameFileTest, FileLayoutFromHeaderToHints) {
    StartInKitchen();
    ChangeEverything(0);
    world->SaveGameSlot('2');
    const std::vector<uint8_t> bytes = ReadFile("TLM_sg2.dat");
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("TLM\x0b"));

    // The thumbnail record follows, 102 x 64.
    platform::MemoryStream stream(bytes);
    std::unique_ptr<TXB7Image> picture;
    ASSERT_TRUE(CheckSaveHeader(Disk(), stream, true, picture));
    EXPECT_EQ(picture->Width(), 102);
    EXPECT_EQ(picture->Height(), 64);

    // The world's fields close the file: flags (busy and disk-busy set while saving), train,
    // book, fish code, floors, special hints and the 21 hint bytes.
    std::vector<uint8_t> tail(bytes.end() - 40, bytes.end());
    std::vector<uint8_t> expected = {0x08, 0x00, 0x00, 0x80, 0x01, 5, 'S', 'O', 'U', 'T',
                                     'H',  0,    2,    0xd2, 0x04, 1, 4,   1,   0};
    std::vector<uint8_t> hints(21, 0);
    hints[0] = hints[4] = hints[20] = 1;
    expected.insert(expected.end(), hints.begin(), hints.end());
    EXPECT_EQ(tail, expected);
    EXPECT_FALSE(world->HasFlag(wfBusy));
    EXPECT_FALSE(world->HasFlag(wfDiskBusy));
}

TEST_F(SaveGameFileTest, LoadingRestoresEveryPartOfTheGame) {
    StartInKitchen();
    ChangeEverything(0);
    auto* key = new TInvThing("HALL", "KEY", "prop", TRect{0, 0, 8, 8});
    key->SetLocation("*");
    world->Pack->Add(key);
    world->Pack->AdoptThings();
    world->Pack->Layout();  // the places a load's layout gives the things again
    auto* spoon = new TInvThing("KITCHEN", "SPOON", "prop", TRect{0, 0, 8, 8});
    spoon->SetLocation("*");
    world->Pack->SetAsideList.Add(spoon);
    const std::vector<uint8_t> saved = GameState();
    world->SaveGameSlot('1');

    ChangeEverything(1);
    world->Pack->Clear();
    world->Pack->SetAsideList.Clear();
    world->RoomStack.Clear();
    world->RoomStack.Push(world->FindRoom("CELLAR"));
    ASSERT_NE(GameState(), saved);

    world->LoadGameSlot('1');
    EXPECT_EQ(GameState(), saved);
    TRoom* hall = world->FindRoom("HALL");
    EXPECT_EQ(hall->Title.value_or(""), "Hall A");
    EXPECT_TRUE(hall->FindHitBox("TOKITCHEN")->Disabled);
    auto* lamp = dynamic_cast<TThing*>(hall->FindHitBox("LAMP"));
    ASSERT_NE(lamp, nullptr);
    TPoint at;
    lamp->GetPosition(at);
    EXPECT_EQ(at.X, 10);
    ASSERT_NE(world->Pack->Find("KEY"), nullptr);
    EXPECT_EQ(world->Pack->Ducats, 7);
    EXPECT_EQ(world->Pack->SetAsideList.Count(), 1);
    // Hint 25 was given but only 1 to 21 are kept.
    EXPECT_EQ(world->HintsGiven, (1u << 1) | (1u << 5) | (1u << 21));
    EXPECT_FALSE(world->HasFlag(wfBusy));
    EXPECT_FALSE(world->HasFlag(wfDiskBusy));
    // The room stack: the hall and the kitchen, so Return leads to the kitchen.
    ASSERT_EQ(world->RoomStack.Count(), 2);
    EXPECT_EQ(RoomID(), "DISK");
    world->GoBack();
    EXPECT_EQ(RoomID(), "KITCHEN");
}

TEST_F(SaveGameFileTest, RoomStackOfTenRoomsKeepsItsOrder) {
    StartInKitchen();
    world->RoomStack.Clear();
    const char* order[] = {"HALL", "KITCHEN", "CELLAR"};
    for (int i = 0; i < 10; ++i) world->RoomStack.Push(world->FindRoom(order[i % 3]));
    world->SaveGameSlot('3');
    world->RoomStack.Clear();
    world->LoadGameSlot('3');
    ASSERT_EQ(world->RoomStack.Count(), 10);
    int i = 0;
    for (TQemNode* n = world->RoomStack.Head; n; n = n->Next, ++i)
        EXPECT_EQ(static_cast<TRoomStackNode*>(n)->Room->ID, order[i % 3]);
}

TEST_F(SaveGameFileTest, HeadersThatDoNotCheckChangeNothing) {
    StartInKitchen();
    ChangeEverything(0);
    world->SaveGameSlot('1');
    const std::vector<uint8_t> good = ReadFile("TLM_sg1.dat");
    ChangeEverything(1);
    const std::vector<uint8_t> before = GameState();

    struct Case {
        const char* What;
        size_t Offset;
        uint8_t Value;
    };
    for (const Case& c : {Case{"version 10", 3, 10}, Case{"version 12", 3, 12},
                          Case{"signature", 0, 'X'}, Case{"signature end", 2, 'm'},
                          Case{"thumbnail width", 12, 0}, Case{"thumbnail height", 14, 0}}) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = good;
        bytes[c.Offset] = c.Value;
        platform::MemoryStream stream(bytes);
        std::unique_ptr<TXB7Image> picture;
        EXPECT_FALSE(CheckSaveHeader(Disk(), stream, true, picture));
        EXPECT_EQ(picture, nullptr);
        platform::MemoryStream again(bytes);
        EXPECT_FALSE(world->LoadGame(again));
        EXPECT_EQ(GameState(), before);
    }
    // Fewer than four bytes; a thumbnail cut short.
    for (size_t size : {size_t(2), size_t(20), size_t(200)}) {
        platform::MemoryStream shortFile(std::vector<uint8_t>(good.begin(), good.begin() + size));
        std::unique_ptr<TXB7Image> picture;
        EXPECT_FALSE(CheckSaveHeader(Disk(), shortFile, false, picture)) << size;
    }
}

TEST_F(SaveGameFileTest, DamagedFilesLeaveTheGameAsItWasAndSaySo) {
    StartInKitchen();
    ChangeEverything(0);
    world->SaveGameSlot('1');
    const std::vector<uint8_t> good = ReadFile("TLM_sg1.dat");
    ChangeEverything(1);
    const std::vector<uint8_t> before = GameState();

    std::vector<std::vector<uint8_t>> damaged;
    for (size_t cut : {good.size() - 1, good.size() - 30, good.size() / 2, size_t(2000)})
        if (cut < good.size()) damaged.emplace_back(good.begin(), good.begin() + cut);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    damaged.push_back(longer);
    for (const std::vector<uint8_t>& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        WriteFile("TLM_sg4.dat", bytes);
        EXPECT_THROW(world->LoadGameSlot('4'), platform::StreamException);
        EXPECT_EQ(GameState(), before);
        EXPECT_FALSE(world->HasFlag(wfBusy));
        EXPECT_FALSE(world->HasFlag(wfDiskBusy));
    }
}

TEST_F(SaveGameFileTest, AFailedLoadPutsBackTheRoomFlagsAndHintsThatLoadingAloneWouldNot) {
    StartInKitchen();
    TRoom* hall = world->FindRoom("HALL");
    hall->SetFlag(rfNoBehaviour);  // a room flag that the file holds otherwise
    world->SaveGameSlot('1');
    std::vector<uint8_t> bytes = ReadFile("TLM_sg1.dat");
    bytes.pop_back();
    WriteFile("TLM_sg1.dat", bytes);
    hall->ClearFlag(rfNoBehaviour);
    world->HintsGiven = (1u << 3) | (1u << 25);  // hint 25 is not stored
    const std::vector<uint8_t> before = GameState();

    EXPECT_THROW(world->LoadGameSlot('1'), platform::StreamException);
    EXPECT_FALSE(hall->HasFlag(rfNoBehaviour));
    EXPECT_EQ(world->HintsGiven, (1u << 3) | (1u << 25));
    EXPECT_EQ(GameState(), before);
}

TEST_F(SaveGameFileTest, AFrameSetRecordOfAnotherClassIsRefused) {
    StartInKitchen();
    world->SaveGameSlot('1');
    std::vector<uint8_t> bytes = ReadFile("TLM_sg1.dat");
    const std::vector<uint8_t> door = {cidFrameSet, 4, 'D', 'O', 'O', 'R'};
    auto at = std::search(bytes.begin(), bytes.end(), door.begin(), door.end());
    ASSERT_NE(at, bytes.end());
    *at = cidHitBox;
    WriteFile("TLM_sg1.dat", bytes);
    const std::vector<uint8_t> before = GameState();
    EXPECT_THROW(world->LoadGameSlot('1'), platform::StreamException);
    EXPECT_EQ(GameState(), before);
}

TEST_F(SaveGameFileTest, AGameWhoseFlagsSayTheSackWasFoundButHoldsNoSackIsRefused) {
    StartInKitchen();
    world->SetFlag(wfSackFound);
    world->SaveGameSlot('1');
    world->ClearFlag(wfSackFound);
    const std::vector<uint8_t> before = GameState();
    EXPECT_THROW(world->LoadGameSlot('1'), platform::StreamException);
    EXPECT_EQ(GameState(), before);
    // With the sack in the pack the same flags load.
    auto* sack = new TInvThing("KITCHEN", "SANTASACK", "prop", TRect{0, 0, 8, 8});
    sack->SetLocation("*");
    world->Pack->Add(sack);
    world->Pack->AdoptThings();
    world->SetFlag(wfSackFound);
    world->SaveGameSlot('1');
    world->ClearFlag(wfSackFound);
    world->LoadGameSlot('1');
    EXPECT_TRUE(world->HasFlag(wfSackFound));
}

TEST_F(SaveGameFileTest, AGameWhoseTrainGoesToNoRoomIsRefused) {
    StartInKitchen();
    world->TrainDestination = "ATTIC";
    world->SaveGameSlot('1');
    world->TrainDestination = "NORTH";
    const std::vector<uint8_t> before = GameState();
    EXPECT_THROW(world->LoadGameSlot('1'), platform::StreamException);
    EXPECT_EQ(GameState(), before);
}

TEST_F(SaveGameFileTest, AStackRoomThatThisWorldLacksIsRefused) {
    StartInKitchen();
    // The kitchen, renamed in the file, is no room of this world.
    world->SaveGameSlot('1');
    std::vector<uint8_t> bytes = ReadFile("TLM_sg1.dat");
    const std::string kitchen = "KITCHEN";
    auto at = std::search(bytes.rbegin(), bytes.rend(), kitchen.rbegin(), kitchen.rend());
    ASSERT_NE(at, bytes.rend());
    *at = 'X';  // the last letter of the last "KITCHEN" in the file: the room stack's
    WriteFile("TLM_sg1.dat", bytes);
    const std::vector<uint8_t> before = GameState();
    EXPECT_THROW(world->LoadGameSlot('1'), platform::StreamException);
    EXPECT_EQ(GameState(), before);
}

TEST_F(SaveGameFileTest, SavingReplacesTheSlotAndAFailedSaveKeepsTheOldGame) {
    StartInKitchen();
    ChangeEverything(0);
    world->SaveGameSlot('1');
    ChangeEverything(1);
    world->SaveGameSlot('1');
    const std::vector<uint8_t> second = ReadFile("TLM_sg1.dat");
    // The flags are written while the save runs, so busy and disk-busy are set in the file.
    world->SetFlag(wfBusy);
    world->SetFlag(wfDiskBusy);
    platform::MemoryStream stream;
    world->SaveGame(stream);
    world->ClearFlag(wfBusy);
    world->ClearFlag(wfDiskBusy);
    EXPECT_EQ(second, stream.Bytes());
    EXPECT_EQ(FilesBeside("TLM_sg1.dat"), std::vector<std::string>{});

    // The disk is full: the save fails and the old file stays whole.
    ChangeEverything(0);
    {
        FileSizeLimit full(100);
        EXPECT_THROW(world->SaveGameSlot('1'), platform::FileException);
    }
    EXPECT_EQ(ReadFile("TLM_sg1.dat"), second);
    EXPECT_EQ(FilesBeside("TLM_sg1.dat"), std::vector<std::string>{});
    EXPECT_FALSE(world->HasFlag(wfDiskBusy));
    EXPECT_FALSE(world->HasFlag(wfBusy));
}

// What another user may plant beside the slots in a shared folder, at the name a save once
// wrote first, neither receives the game nor stops the save nor stays stuck to the slot.
TEST_F(SaveGameFileTest, WhatLiesBesideTheSlotChangesNothing) {
    StartInKitchen();
    world->SaveGameSlot('2');
    const std::vector<uint8_t> game = ReadFile("TLM_sg2.dat");
    WriteFile("other", {'o', 't', 'h', 'e', 'r'});
    std::filesystem::create_symlink("other", "TLM_sg1.dat.new~");
    ASSERT_EQ(::mkfifo("TLM_sg3.dat.new~", 0600), 0);
    std::filesystem::create_directory("TLM_sg4.dat.new~");
    for (char slot : {'1', '3', '4'}) {
        world->SaveGameSlot(slot);
        const std::string name = std::string("TLM_sg") + slot + ".dat";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name)));
        EXPECT_EQ(ReadFile(name), game) << name;
        EXPECT_EQ(FilesBeside(name), std::vector<std::string>{name + ".new~"});
    }
    EXPECT_EQ(ReadFile("other"), (std::vector<uint8_t>{'o', 't', 'h', 'e', 'r'}));
    EXPECT_TRUE(std::filesystem::is_symlink("TLM_sg1.dat.new~"));
    world->LoadGameSlot('1');
}

TEST_F(SaveGameFileTest, NoSaveOrLoadWhileAnotherRuns) {
    StartInKitchen();
    world->SaveGameSlot('1');
    world->SetFlag(wfDiskBusy);
    world->SaveGameSlot('2');
    EXPECT_FALSE(std::filesystem::exists("TLM_sg2.dat"));
    ChangeEverything(1);
    const std::vector<uint8_t> before = GameState();
    world->LoadGameSlot('1');
    EXPECT_EQ(GameState(), before);
    EXPECT_TRUE(world->HasFlag(wfDiskBusy));
}

// The mouse resting on an answer that hovers holds it on the way to the load/save room. A load
// frees every room's boxes and makes them anew, also when it is refused and puts the game back:
// the world holds none of the old ones after it, and the next tick sends no hold to a freed box
// (the sanitizer build reports a use of freed memory otherwise).
TEST_F(SaveGameFileTest, ALoadGoodOrRefusedLetsGoOfTheBoxThatHeldTheMouse) {
    StartWorld(Script());
    world->DiskButton();
    world->SaveGameSlot('1');
    std::vector<uint8_t> damaged = ReadFile("TLM_sg1.dat");
    damaged.pop_back();
    WriteFile("TLM_sg2.dat", damaged);
    world->DiskButton();
    for (char slot : {'1', '2'}) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(RoomID(), "HALL");
        auto* answer = new TControlBox("ANSWER", TRect{200, 200, 260, 220});
        answer->Hover = true;
        world->CurrentRoom->HitBoxes.Add(answer);
        backend->MouseMoveOn(*world->View, 210, 210);
        ASSERT_EQ(world->CapturedBox, answer);
        world->DiskButton();
        ASSERT_EQ(world->CapturedBox, answer);  // the hold outlives the room change

        if (slot == '1')
            world->LoadGameSlot(slot);
        else
            EXPECT_THROW(world->LoadGameSlot(slot), platform::StreamException);
        EXPECT_EQ(world->CapturedBox, nullptr);
        world->Tick(1);
        backend->MouseMoveOn(*world->View, 211, 210);
        world->Tick(1);
        world->DiskButton();
    }
}

TEST_F(SaveGameFileTest, MissingSlotFileIsAnError) {
    StartInKitchen();
    EXPECT_THROW(world->LoadGameSlot('7'), platform::FileException);
    EXPECT_FALSE(world->HasFlag(wfDiskBusy));
}

// The player is told only that the game could not be loaded; the log says why, in the words of
// the check that refused it or of the read that failed.
TEST_F(SaveGameFileTest, ARefusedLoadWritesWhyToTheLog) {
    StartInKitchen();
    world->SaveGameSlot('1');
    const std::vector<uint8_t> good = ReadFile("TLM_sg1.dat");
    world->TrainDestination = "ATTIC";
    world->SaveGameSlot('2');
    world->TrainDestination = "";
    std::vector<uint8_t> newer = good;
    newer[3] = 12;
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::string Reason;
    } cases[] = {
        {"a rule of the world check", ReadFile("TLM_sg2.dat"),
         "the train's destination is \"ATTIC\", which names no room"},
        {"a file cut short", std::vector<uint8_t>(good.begin(), good.end() - 1),
         "Stream read error"},
        {"a byte after the end",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }(),
         "data after the end"},
        {"another version", newer, "its signature, version or picture does not check"},
    };
    std::vector<std::string> logged;
    platform::SetLogSink([&logged](const std::string& Line) { logged.push_back(Line); });
    struct SinkBack {
        ~SinkBack() { platform::SetLogSink(nullptr); }
    } sinkBack;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        logged.clear();
        WriteFile("TLM_sg3.dat", c.Bytes);
        EXPECT_THROW(world->LoadGameSlot('3'), platform::StreamException);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], "Saved game not loaded: " + c.Reason);
    }
    logged.clear();
    EXPECT_THROW(world->LoadGameSlot('7'), platform::FileException);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("TLM_sg7.dat"), std::string::npos) << logged[0];
    logged.clear();
    world->LoadGameSlot('1');
    EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace enginetest
