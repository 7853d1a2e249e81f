// The load/save room: its drawing, the slots and the Save button, the overwrite prompt, the
// question before a game is abandoned, pressing and dragging, and a game saved and loaded back
// through the room's buttons.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "core/util.h"
#include "engine/form_tlm.h"
#include "engine/music.h"
#include "engine/save_game.h"
#include "media/midi_player.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"
#include "platform/headless_midi_device.h"
#include "save_game_fixture.h"

namespace enginetest {
namespace {

class DiskOpsRoomTest : public SaveGameTest {
  protected:
    // Starts in the hall and opens the load/save room, with the slots given already saved.
    TDiskOpsRoom* OpenDisk(const std::vector<int>& savedSlots = {}) {
        StartWorld(Script());
        world->GoRoom("DISK");
        TDiskOpsRoom* disk = Disk();
        if (savedSlots.size() == 0) return disk;
        // Games are saved from this room, which holds the picture of the game in progress.
        for (int slot : savedSlots) world->SaveGameSlot(char('0' + slot));
        disk->LoadThumbnails();
        disk->UpdateButtons();
        disk->Display(world->WorkData);
        return disk;
    }
    bool Enabled(const char* id) { return !Disk()->FindHitBox(id)->Disabled; }
    TPoint At(const char* id) {
        THitBox* box = Disk()->FindHitBox(id);
        return TPoint{box->Bounds.Left + 30, box->Bounds.Top + 20};
    }
    void Press(const char* id) {
        const TPoint at = At(id);
        Click(at.X, at.Y);
    }

    // Input that arrives while the release of button Started writes or reads a game, from the
    // first handling of pending events inside the slot routine: a second release on that
    // button, a click on Quit, and Return pressed, dragged and released.
    void InputDuringDiskWork(const char* Started) {
        inputArrived = false;
        backend->SetPendingEvents([this, Started] {
            if (inputArrived || !world->HasFlag(wfDiskBusy)) return;
            inputArrived = true;
            const TPoint started = At(Started), quit = At("X"), back = At("R");
            backend->MouseUpOn(*world->View, started.X, started.Y);
            Click(quit.X, quit.Y);
            backend->MouseDownOn(*world->View, back.X, back.Y);
            backend->MouseMoveOn(*world->View, back.X + 1, back.Y);
            backend->MouseUpOn(*world->View, back.X + 1, back.Y);
        });
    }
    // After it: nothing was asked, the player is still in this room and the game goes on.
    void ExpectNoInputReachedTheGame() {
        backend->SetPendingEvents(nullptr);
        EXPECT_TRUE(inputArrived);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(RoomID(), "DISK");
        EXPECT_FALSE(world->HasFlag(wfQuitRequested));
        EXPECT_FALSE(world->IsBusy());
    }
    bool inputArrived = false;
};

TEST_F(DiskOpsRoomTest, DrawsTheScreenFromItsSheetOnItsBackground) {
    TDiskOpsRoom* disk = OpenDisk({2});
    EXPECT_TRUE(disk->HasFlag(rfUtility));
    EXPECT_EQ(WorkPixel(5, 5), 168);     // background
    EXPECT_EQ(WorkPixel(21, 43), 60);    // empty slot 1: pressed
    EXPECT_EQ(WorkPixel(143, 43), 70);   // slot 2 holds a game: raised ...
    EXPECT_EQ(WorkPixel(150, 60), 10);   // ... with the hall's picture inside
    EXPECT_EQ(WorkPixel(30, 250), 10);   // the Save button shows the game in progress
    EXPECT_EQ(WorkPixel(390, 10), 168);  // no Cancel outside the overwrite prompt
    EXPECT_EQ(WorkPixel(25, 22), 80);    // banner strip
    EXPECT_FALSE(Enabled("1"));
    EXPECT_TRUE(Enabled("2"));
    EXPECT_TRUE(Enabled("S"));
    EXPECT_FALSE(Enabled("C"));
}

TEST_F(DiskOpsRoomTest, SaveTakesTheFirstEmptySlot) {
    TDiskOpsRoom* disk = OpenDisk({1, 2});
    EXPECT_FALSE(Enabled("3"));
    Press("S");
    EXPECT_TRUE(std::filesystem::exists("TLM_sg3.dat"));
    EXPECT_FALSE(std::filesystem::exists("TLM_sg4.dat"));
    EXPECT_TRUE(Enabled("3"));
    EXPECT_TRUE(disk->GameSaved);
    EXPECT_EQ(WorkPixel(280, 60), 10);  // slot 3 shows the saved game at once
}

TEST_F(DiskOpsRoomTest, AllSlotsUsedSaveAsksWhichToOverwrite) {
    TDiskOpsRoom* disk = OpenDisk({1, 2, 3, 4, 5, 6, 7, 8});
    const std::vector<uint8_t> old5 = ReadFile("TLM_sg5.dat");
    Press("S");
    EXPECT_TRUE(disk->OverwriteMode);
    EXPECT_FALSE(Enabled("S"));
    EXPECT_TRUE(Enabled("C"));
    EXPECT_NE(disk->FindTimer(TDiskOpsRoom::kFlashTimer), nullptr);
    EXPECT_EQ(WorkPixel(390, 10), 70);  // Cancel is shown
    disk->FireTimers(world->Clock + TDiskOpsRoom::kFlashDelay);
    EXPECT_TRUE(disk->BlinkPhase);
    EXPECT_NE(disk->FindTimer(TDiskOpsRoom::kFlashTimer), nullptr);

    // Cancel ends the prompt without saving.
    Press("C");
    EXPECT_FALSE(disk->OverwriteMode);
    EXPECT_EQ(disk->FindTimer(TDiskOpsRoom::kFlashTimer), nullptr);
    EXPECT_EQ(WorkPixel(390, 10), 168);
    EXPECT_EQ(ReadFile("TLM_sg5.dat"), old5);

    // A slot pressed in the prompt is overwritten.
    world->FindRoom("HALL")->SetTitle("Changed");
    Press("S");
    Press("5");
    EXPECT_FALSE(disk->OverwriteMode);
    EXPECT_TRUE(Enabled("S"));
    EXPECT_NE(ReadFile("TLM_sg5.dat"), old5);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(DiskOpsRoomTest, LoadingAbandonsTheGameOnlyWhenThePlayerAgrees) {
    TDiskOpsRoom* disk = OpenDisk({1});
    TRoom* hall = world->FindRoom("HALL");
    hall->SetTitle("Unsaved");
    backend->QueueAnswer(platform::ModalResult::No);
    Press("1");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], LoadStr(1352));
    EXPECT_EQ(hall->Title.value_or(""), "Unsaved");
    EXPECT_FALSE(disk->GameSaved);

    backend->QueueAnswer(platform::ModalResult::Yes);
    Press("1");
    EXPECT_EQ(hall->Title.value_or(""), "The Hall");
    EXPECT_TRUE(disk->GameSaved);

    // Entered from the title room the game may go without a question.
    backend->ClearMessages();
    disk->Enter("TITLE");
    hall->SetTitle("Unsaved");
    Press("1");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(hall->Title.value_or(""), "The Hall");
}

TEST_F(DiskOpsRoomTest, DraggingOffAButtonRaisesItAndReleasingOutsideDoesNothing) {
    TDiskOpsRoom* disk = OpenDisk({1});
    auto* box = dynamic_cast<TControlBox*>(disk->FindHitBox("X"));
    box->LocalX = 5;
    box->LocalY = 5;
    EXPECT_TRUE(disk->ControlEvent(box, 0));
    EXPECT_EQ(WorkPixel(387, 212), 60);  // Quit pressed
    box->LocalX = -10;
    EXPECT_TRUE(disk->ControlEvent(box, 1));
    EXPECT_EQ(WorkPixel(387, 212), 70);
    box->LocalX = 5;
    disk->ControlEvent(box, 1);
    EXPECT_EQ(WorkPixel(387, 212), 60);
    box->LocalX = -10;
    disk->ControlEvent(box, 1);
    EXPECT_FALSE(disk->ControlEvent(box, 2));
    EXPECT_EQ(Messages(), std::vector<std::string>{});  // no quit question
    EXPECT_EQ(disk->PressedButton, 0);
    EXPECT_FALSE(world->HasFlag(wfQuitRequested));
}

TEST_F(DiskOpsRoomTest, QuitAsksFirst) {
    OpenDisk();
    backend->QueueAnswer(platform::ModalResult::No);
    Press("X");
    EXPECT_FALSE(world->HasFlag(wfQuitRequested));
    backend->QueueAnswer(platform::ModalResult::Yes);
    Press("X");
    EXPECT_EQ(Messages(), (std::vector<std::string>{LoadStr(1348), LoadStr(1348)}));
    EXPECT_TRUE(world->HasFlag(wfQuitRequested));
}

TEST_F(DiskOpsRoomTest, SlotsOfAnotherVersionOrDamagedShowEmpty) {
    OpenDisk({1, 2});
    std::vector<uint8_t> bytes = ReadFile("TLM_sg1.dat");
    bytes[3] = 10;
    WriteFile("TLM_sg1.dat", bytes);
    WriteFile("TLM_sg2.dat", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30));
    world->GoBack();
    world->GoRoom("DISK");
    EXPECT_FALSE(Enabled("1"));
    EXPECT_FALSE(Enabled("2"));
    EXPECT_EQ(WorkPixel(21, 43), 60);
}

TEST_F(DiskOpsRoomTest, AFailedLoadKeepsTheGameAndTellsThePlayer) {
    TDiskOpsRoom* disk = OpenDisk({1});
    const std::vector<uint8_t> bytes = ReadFile("TLM_sg1.dat");
    WriteFile("TLM_sg1.dat", std::vector<uint8_t>(bytes.begin(), bytes.end() - 5));
    world->FindRoom("HALL")->SetTitle("Kept");
    disk->GameSaved = true;
    Press("1");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], LoadStr(kLoadFailed));  // "The saved game could not be loaded."
    EXPECT_EQ(world->FindRoom("HALL")->Title.value_or(""), "Kept");
}

// A game in progress that is not saved stays so when the player agreed to abandon it but the
// load failed, and when a save failed: the next load asks again.
TEST_F(DiskOpsRoomTest, AFailedLoadOrSaveLeavesTheGameUnsaved) {
    TDiskOpsRoom* disk = OpenDisk({1, 2});
    std::filesystem::resize_file("TLM_sg1.dat", 100);
    TRoom* hall = world->FindRoom("HALL");
    hall->SetTitle("Unsaved");
    ASSERT_FALSE(disk->GameSaved);
    const std::vector<std::string> askedAgain{LoadStr(1352)};

    backend->QueueAnswer(platform::ModalResult::Yes);
    Press("1");
    EXPECT_EQ(Messages(), (std::vector<std::string>{LoadStr(1352), LoadStr(kLoadFailed)}));
    EXPECT_FALSE(disk->GameSaved);
    backend->ClearMessages();
    Press("2");  // answered No
    EXPECT_EQ(Messages(), askedAgain);
    EXPECT_EQ(hall->Title.value_or(""), "Unsaved");

    backend->ClearMessages();
    {
        FileSizeLimit full(1);
        Press("S");
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind(LoadStr(kSaveFailed), 0), 0u) << Messages()[0];
    EXPECT_FALSE(disk->GameSaved);
    backend->ClearMessages();
    Press("2");
    EXPECT_EQ(Messages(), askedAgain);
    EXPECT_EQ(hall->Title.value_or(""), "Unsaved");
}

TEST_F(DiskOpsRoomTest, SaveChangeLoadAndReturnToTheSavedRoom) {
    OpenDisk();
    Press("S");  // saved in the hall
    Press("R");
    EXPECT_EQ(RoomID(), "HALL");
    Click(120, 120);  // to the kitchen
    EXPECT_EQ(RoomID(), "KITCHEN");
    world->FindRoom("HALL")->SetTitle("Later");
    world->DiskButton();
    EXPECT_EQ(RoomID(), "DISK");
    backend->QueueAnswer(platform::ModalResult::Yes);
    Press("1");
    EXPECT_EQ(world->FindRoom("HALL")->Title.value_or(""), "The Hall");
    Press("R");
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_EQ(WorkPixel(256, 10), 10);
}

// The disk fills up just before the end of a game that overwrites another: only the last
// buffered block fails. The old game stays as it was, byte for byte, and the player is told.
TEST_F(DiskOpsRoomTest, AFullDiskKeepsTheOldGameAndSaysSo) {
    TDiskOpsRoom* disk = OpenDisk({1, 2, 3, 4, 5, 6, 7, 8});
    const std::vector<uint8_t> old5 = ReadFile("TLM_sg5.dat");
    world->FindRoom("HALL")->SetTitle("Changed");
    disk->GameSaved = false;
    Press("S");
    platform::MemoryStream game;
    world->SaveGame(game);
    {
        FileSizeLimit full(game.Size() - 1);
        Press("5");
    }
    EXPECT_EQ(ReadFile("TLM_sg5.dat"), old5);
    EXPECT_EQ(FilesBeside("TLM_sg5.dat"), std::vector<std::string>{});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind(LoadStr(kSaveFailed) + "\r\n\r\n", 0), 0u) << Messages()[0];
    EXPECT_FALSE(disk->GameSaved);
}

// Files under a slot's name that are no game: another version, a folder, a named pipe, a file
// far too large. They show empty, Save never takes them for free slots and never waits on them,
// and only the overwrite prompt may replace them.
TEST_F(DiskOpsRoomTest, SlotFilesThatAreNoGameAreKeptUntilOverwritten) {
    TDiskOpsRoom* disk = OpenDisk({1});
    std::vector<uint8_t> other = ReadFile("TLM_sg1.dat");
    other[3] = 12;
    WriteFile("TLM_sg2.dat", other);
    std::filesystem::create_directory("TLM_sg3.dat");
    ASSERT_EQ(::mkfifo("TLM_sg4.dat", 0600), 0);
    WriteFile("TLM_sg5.dat", {});
    std::filesystem::resize_file("TLM_sg5.dat", kMaxSaveGameSize + 1);
    world->GoBack();
    world->GoRoom("DISK");
    for (const char* id : {"2", "3", "4", "5"}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(WorkPixel(143, 43), 60);  // slot 2 drawn empty

    Press("S");
    EXPECT_TRUE(std::filesystem::exists("TLM_sg6.dat"));
    EXPECT_EQ(ReadFile("TLM_sg2.dat"), other);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    Press("S");
    Press("S");
    ASSERT_FALSE(disk->OverwriteMode);
    Press("S");
    ASSERT_TRUE(disk->OverwriteMode);
    for (const char* id : {"2", "3", "4", "5"}) EXPECT_TRUE(Enabled(id)) << id;
    Press("2");
    EXPECT_NE(ReadFile("TLM_sg2.dat"), other);
    EXPECT_TRUE(Enabled("2"));
    EXPECT_THROW(world->LoadGameSlot('5'), platform::FileException);
}

TEST_F(DiskOpsRoomTest, ASaveTakesNoInputWhileItRuns) {
    OpenDisk();
    TRoom* hall = world->FindRoom("HALL");
    hall->SetTitle("Saved");
    InputDuringDiskWork("S");
    Press("S");
    ExpectNoInputReachedTheGame();
    hall->SetTitle("Later");
    world->LoadGameSlot('1');
    EXPECT_EQ(hall->Title.value_or(""), "Saved");
    Press("R");
    EXPECT_EQ(RoomID(), "HALL");
}

// The second release lands on the slot being overwritten: it neither asks to abandon the game
// for it nor loads it.
TEST_F(DiskOpsRoomTest, AnOverwriteTakesNoInputWhileItRuns) {
    TDiskOpsRoom* disk = OpenDisk({1, 2, 3, 4, 5, 6, 7, 8});
    TRoom* hall = world->FindRoom("HALL");
    hall->SetTitle("Saved");
    Press("S");
    ASSERT_TRUE(disk->OverwriteMode);
    InputDuringDiskWork("5");
    Press("5");
    ExpectNoInputReachedTheGame();
    EXPECT_TRUE(disk->GameSaved);
    hall->SetTitle("Later");
    world->LoadGameSlot('5');
    EXPECT_EQ(hall->Title.value_or(""), "Saved");
}

TEST_F(DiskOpsRoomTest, ALoadTakesNoInputWhileItRuns) {
    TDiskOpsRoom* disk = OpenDisk({1});
    TRoom* hall = world->FindRoom("HALL");
    hall->SetTitle("Later");
    disk->GameSaved = true;
    InputDuringDiskWork("1");
    Press("1");
    ExpectNoInputReachedTheGame();
    EXPECT_EQ(hall->Title.value_or(""), "The Hall");
    Press("R");
    EXPECT_EQ(RoomID(), "HALL");
}

// A game whose flags say no save ran (an edited file) leaves the load that reads it busy to its
// end, also while the rooms are read back after the file failed: once the world is not busy,
// the load is over.
TEST_F(DiskOpsRoomTest, AFileWithoutTheBusyFlagsKeepsItsLoadBusy) {
    OpenDisk({1});
    std::vector<uint8_t> bytes = ReadFile("TLM_sg1.dat");
    // The flag bytes, then an empty train destination, 8 bytes of fields and 21 hints.
    const size_t flags = bytes.size() - 21 - 8 - 1 - 5;
    for (TWorldFlag bit : {wfBusy, wfDiskBusy}) {
        ASSERT_TRUE(bytes[flags + bit / 8] & (1u << (bit % 8)));
        bytes[flags + bit / 8] &= uint8_t(~(1u << (bit % 8)));
    }
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged after the flags" : "whole");
        std::vector<uint8_t> file = bytes;
        if (damaged) file.resize(file.size() - 3);
        WriteFile("TLM_sg1.dat", file);
        Disk()->GameSaved = true;
        std::string busy;  // at each handling of pending events from the load's start: B or -
        backend->SetPendingEvents([&] {
            if (busy.empty() && !world->HasFlag(wfDiskBusy)) return;
            busy += world->IsBusy() ? 'B' : '-';
        });
        backend->ClearMessages();
        Press("1");
        backend->SetPendingEvents(nullptr);
        EXPECT_GT(busy.size(), 2u);
        EXPECT_EQ(busy.find('B', busy.find('-')), std::string::npos) << busy;
        EXPECT_FALSE(world->IsBusy());
        EXPECT_EQ(Messages().size(), damaged ? 1u : 0u);
    }
}

// The end of a sound (its slot number as the sender), an animation timer and a sender that only
// begins like a button press nothing: no question, no load, no overwrite.
TEST_F(DiskOpsRoomTest, OnlyItsOwnButtonsAct) {
    TDiskOpsRoom* disk = OpenDisk({1, 2, 3, 4, 5, 6, 7, 8});
    const std::vector<uint8_t> old1 = ReadFile("TLM_sg1.dat");
    TRoom* hall = world->FindRoom("HALL");
    hall->SetTitle("Unsaved");
    const std::pair<const char*, const char*> others[] = {
        {"ENDOFSOUND", "1"}, {"ENDOFSOUND", "12"}, {"ANIM", "1"}, {"BUTTON", "1X"}, {"", "S"}};
    for (bool fromTitle : {false, true}) {
        disk->GameSaved = fromTitle;
        for (const auto& [script, sender] : others) disk->RunScript(script, sender);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(hall->Title.value_or(""), "Unsaved");
    EXPECT_FALSE(disk->OverwriteMode);

    Press("S");
    ASSERT_TRUE(disk->OverwriteMode);
    world->SoundFinished(1);
    EXPECT_TRUE(disk->OverwriteMode);
    EXPECT_EQ(ReadFile("TLM_sg1.dat"), old1);
}

// Music switched off and on again in the room plays the song that was playing.
TEST_F(DiskOpsRoomTest, MusicSwitchedOnAgainPlaysTheSongAgain) {
    std::ofstream("12days.mid", std::ios::binary) << "MThd";
    platform::HeadlessMidiDevice device;
    TMidiPlayer player(device, true);
    MidiPlayer = &player;
    struct Unset {
        ~Unset() { MidiPlayer = nullptr; }
    } unset;
    OpenDisk();
    PlayMusic(2);
    Press("M");
    EXPECT_FALSE(MusicEnabled());
    EXPECT_EQ(device.Mode(), platform::MidiMode::NotOpen);
    device.ClearCalls();
    Press("M");
    EXPECT_TRUE(MusicEnabled());
    EXPECT_EQ(device.OpenPath(), "12days.mid");
    EXPECT_EQ(device.Mode(), platform::MidiMode::Playing);
}

// A song asked for while music is off, switched off here or off from the start (the player then
// made without its device check), is what switching music on plays; one stopped while music is
// off stays stopped.
TEST_F(DiskOpsRoomTest, MusicSwitchedOnPlaysTheSongAskedForWhileItWasOff) {
    std::ofstream("12days.mid", std::ios::binary) << "MThd";
    std::ofstream("sleigh.mid", std::ios::binary) << "MThd";
    struct Unset {
        ~Unset() { MidiPlayer = nullptr; }
    } unset;
    TDiskOpsRoom* disk = OpenDisk();
    for (bool offFromStart : {false, true}) {
        SCOPED_TRACE(offFromStart ? "off from the start" : "switched off");
        platform::HeadlessMidiDevice device;
        TMidiPlayer player(device, !offFromStart);
        MidiPlayer = &player;
        disk->UpdateButtons();
        if (!offFromStart) {
            PlayMusic(3);
            Press("M");
        }
        ASSERT_FALSE(MusicEnabled());
        PlayMusic(2);
        EXPECT_EQ(device.Mode(), platform::MidiMode::NotOpen);
        Press("M");
        EXPECT_TRUE(MusicEnabled());
        EXPECT_EQ(device.OpenPath(), "12days.mid");
        EXPECT_EQ(device.Mode(), platform::MidiMode::Playing);

        Press("M");
        StopMusic();
        Press("M");
        EXPECT_TRUE(MusicEnabled());
        EXPECT_EQ(device.Mode(), platform::MidiMode::NotOpen);
    }
}

}  // namespace
}  // namespace enginetest
