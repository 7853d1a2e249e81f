/*
 * Exercises TMidiPlayer against a headless MIDI device that records each call in a text log and
 * only ends or notifies a song when the test asks. The fixture writes four tiny .mid files to a
 * temporary folder and builds a player that checks the device at once. It points the player at the
 * folder and records CurrentSong whenever the end-of-song callback fires. The tests cover the song
 * table, replay, repeated requests, name truncation, switching music on and off, files that are
 * refused, and device failures. The last test runs the platform device and is skipped on machines
 * that have an audio output.
 */
#include "media/midi_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/temp_dir.h"
#include "platform/audio/qt_midi_device.h"
#include "platform/headless_midi_device.h"

namespace {

class MidiPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"platypus", "sleigh", "xt4", "longname"}) {
            // Each file holds only four bytes. These tests check which path is opened and in what
            // order, not what is heard.
            std::ofstream(dir_.Path() / (std::string(name) + ".mid")) << "MThd";
        }
        // The second argument makes the constructor query the device at once: CreateWithDevice
        // finds one sequencer already created.
        player_ = std::make_unique<TMidiPlayer>(device_, true);
        player_->SetFolder(dir_.Path().string());
        player_->SetOnNotify([this] { ends_.push_back(player_->CurrentSong); });
        // Clearing the log here keeps the constructor's device calls out of every test's CallText.
        device_.ClearCalls();
    }
    // Ends the player while the device and the temporary folder it uses still exist.
    void TearDown() override { player_.reset(); }
    std::string File(const std::string& name) const {
        return (dir_.Path() / (name + ".mid")).string();
    }

    TempDir dir_;
    platform::HeadlessMidiDevice device_;
    std::unique_ptr<TMidiPlayer> player_;
    std::vector<int32_t> ends_;
};

// Song numbers index a fixed table. Numbers outside it, such as 14 and -1, give an empty name.
TEST(MidiSongs, Table) {
    EXPECT_EQ(SongName(0), "platypus");
    EXPECT_EQ(SongName(2), "12days");
    EXPECT_EQ(SongName(3), "sleigh");
    EXPECT_EQ(SongName(8), "xt4");
    EXPECT_EQ(SongName(13), "ww4");
    EXPECT_EQ(SongName(14), "");
    EXPECT_EQ(SongName(-1), "");
}

TEST_F(MidiPlayerTest, CreateWithDevice) {
    EXPECT_TRUE(player_->Available);
    EXPECT_TRUE(player_->Enabled);
    EXPECT_EQ(player_->CurrentSong, -1);
    EXPECT_EQ(player_->PlayerTag, -1);
    EXPECT_EQ(device_.Sequencers(), 1);
    // SetFolder adds a trailing slash to the folder it is given.
    EXPECT_EQ(player_->Folder, dir_.Path().string() + "/");
}

TEST_F(MidiPlayerTest, PlaysAndNotifiesTheOwnerAtTheEnd) {
    player_->PlaySong("sleigh", 3);
    // The path is the folder plus the name plus ".mid", opened and then played with notification.
    EXPECT_EQ(device_.CallText(), "open " + File("sleigh") + ", play notify");
    EXPECT_EQ(device_.Mode(), platform::MidiMode::Playing);
    EXPECT_EQ(player_->PlayerTag, 3);
    EXPECT_TRUE(device_.EndSong());
    EXPECT_TRUE(ends_.empty());  // the notification comes from the event loop
    EXPECT_TRUE(device_.DeliverNotify());
    EXPECT_EQ(ends_, (std::vector<int32_t>{3}));
}

// A kSongReplay request with an empty name closes the finished song and reopens the current one.
TEST_F(MidiPlayerTest, ReplayAfterTheEndReopensTheCurrentSong) {
    player_->PlaySong("sleigh", 3);
    device_.EndSong();
    device_.ClearCalls();
    player_->PlaySong("", kSongReplay);
    EXPECT_EQ(device_.CallText(), "close, open " + File("sleigh") + ", play notify");
    EXPECT_EQ(player_->CurrentSong, 3);
    EXPECT_EQ(player_->CurrentName, "sleigh");
    EXPECT_EQ(device_.Mode(), platform::MidiMode::Playing);
}

// Asking again for the song already playing causes no device calls at all.
TEST_F(MidiPlayerTest, TheSongThatPlaysIsNotRestarted) {
    player_->PlaySong("sleigh", 3);
    device_.ClearCalls();
    player_->PlaySong("sleigh", 3);
    EXPECT_EQ(device_.CallText(), "");
    // Another song while one plays: recorded, not started.
    player_->PlaySong("platypus", 0);
    EXPECT_EQ(player_->CurrentSong, 0);
    EXPECT_EQ(player_->CurrentName, "platypus");
    // The device keeps playing "sleigh", and PlayerTag keeps 3, even though the current song is
    // now recorded as platypus (0).
    EXPECT_EQ(device_.OpenPath(), File("sleigh"));
    EXPECT_EQ(device_.Mode(), platform::MidiMode::Playing);
    EXPECT_EQ(player_->PlayerTag, 3);
}

// "longnameandmore" is stored and opened as "longname".
TEST_F(MidiPlayerTest, LongNamesAreCutToEightCharacters) {
    player_->PlaySong("longnameandmore", 5);
    EXPECT_EQ(player_->CurrentName, "longname");
    EXPECT_EQ(device_.OpenPath(), File("longname"));
    device_.EndSong();
    // A replay ignores the name it is given and reopens the stored song.
    player_->PlaySong("whatever", kSongReplay);
    EXPECT_EQ(device_.OpenPath(), File("longname"));
}

TEST_F(MidiPlayerTest, StopSongForgetsTheSong) {
    player_->PlaySong("sleigh", 3);
    device_.EndSong();
    // StopSong closes the device and resets both CurrentSong and PlayerTag to -1.
    player_->StopSong();
    EXPECT_EQ(player_->CurrentSong, -1);
    EXPECT_EQ(player_->PlayerTag, -1);
    EXPECT_EQ(device_.Mode(), platform::MidiMode::NotOpen);
    // A notification of the closed song no longer reaches the owner.
    EXPECT_FALSE(device_.DeliverNotify());
    EXPECT_TRUE(ends_.empty());
    // Nothing to replay.
    device_.ClearCalls();
    player_->PlaySong("", kSongReplay);
    EXPECT_EQ(device_.CallText(), "");
}

TEST_F(MidiPlayerTest, DisabledRecordsButPlaysNothing) {
    // In these tests SetEnabled returns the enabled state that results from the call. Turning
    // music off still records requested songs.
    EXPECT_FALSE(player_->SetEnabled(false));
    device_.ClearCalls();
    player_->PlaySong("sleigh", 3);
    EXPECT_EQ(player_->CurrentSong, 3);
    EXPECT_EQ(player_->CurrentName, "sleigh");
    EXPECT_EQ(device_.CallText(), "");
    EXPECT_TRUE(player_->SetEnabled(true));
    player_->PlaySong("", kSongReplay);
    EXPECT_EQ(device_.Mode(), platform::MidiMode::Playing);
}

TEST_F(MidiPlayerTest, SwitchingOffStopsAndClosesTheSong) {
    player_->PlaySong("sleigh", 3);
    player_->SetEnabled(false);
    EXPECT_EQ(device_.Mode(), platform::MidiMode::NotOpen);
    EXPECT_EQ(player_->PlayerTag, -1);
    EXPECT_EQ(player_->CurrentSong, 3);  // kept for a later replay
}

// A song whose file does not exist is recorded but makes no device call, and PlayerTag stays -1.
TEST_F(MidiPlayerTest, MissingFileIsSilentlyNotPlayed) {
    player_->PlaySong("hollyivy", 1);
    EXPECT_EQ(device_.CallText(), "");
    EXPECT_EQ(player_->CurrentSong, 1);
    EXPECT_EQ(player_->PlayerTag, -1);
}

// A song far larger than any tune (a sparse file), a pipe and a folder are silently not
// played, as a missing file; they are never handed to the sequencer.
TEST_F(MidiPlayerTest, ASongTooLargeOrNotAFileIsSilentlyNotPlayed) {
    // The sparse file is one byte over kMaxSongFileSize. At exactly kMaxSongFileSize, later in
    // this test, it is opened, so the limit itself is allowed.
    std::filesystem::resize_file(File("xt4"), platform::kMaxSongFileSize + 1);
    ASSERT_EQ(::mkfifo(File("xt0").c_str(), 0600), 0);
    std::filesystem::create_directory(File("xt1"));
    for (auto [name, number] : {std::pair{"xt4", 8}, {"xt0", 4}, {"xt1", 5}}) {
        player_->PlaySong(name, number);
        EXPECT_EQ(device_.CallText(), "") << name;
        EXPECT_EQ(player_->PlayerTag, -1);
    }
    std::filesystem::resize_file(File("xt4"), platform::kMaxSongFileSize);
    player_->PlaySong("xt4", 8);
    EXPECT_EQ(device_.CallText(), "open " + File("xt4") + ", play notify");
}

// When opening fails, the player closes the device and does not throw.
TEST_F(MidiPlayerTest, OpenErrorIsSwallowed) {
    device_.failOpen = true;
    player_->PlaySong("sleigh", 3);
    EXPECT_EQ(device_.CallText(), "open " + File("sleigh") + ", close");
    EXPECT_EQ(player_->PlayerTag, -1);
    EXPECT_EQ(device_.Mode(), platform::MidiMode::NotOpen);
}

// A failure during play, unlike a failure to open, propagates to the caller as MidiError.
TEST_F(MidiPlayerTest, PlayErrorReachesTheCaller) {
    device_.failPlay = true;
    EXPECT_THROW(player_->PlaySong("sleigh", 3), platform::MidiError);
}

// With no device present, the player is neither available nor enabled, and no sequencer is ever
// created. Requests are still recorded, and StopSong still clears them.
TEST(MidiPlayer, WithoutDeviceNothingHappens) {
    platform::HeadlessMidiDevice device;
    device.present = false;
    TMidiPlayer player(device, true);
    EXPECT_FALSE(player.Available);
    EXPECT_FALSE(player.Enabled);
    EXPECT_EQ(player.Player, nullptr);
    player.PlaySong("sleigh", 3);
    EXPECT_EQ(player.CurrentSong, 3);  // recorded, for a device that may come
    EXPECT_FALSE(player.SetEnabled(true));
    player.StopSong();
    EXPECT_EQ(player.CurrentSong, -1);
    EXPECT_EQ(device.Sequencers(), 0);
}

// Before the device check (music off from the start) songs are recorded without asking for the
// device; switching music on then plays the last one asked for.
TEST(MidiPlayer, DeviceIsAskedOnlyWhenItMatters) {
    TempDir dir;
    std::ofstream(dir.Path() / "sleigh.mid") << "MThd";
    platform::HeadlessMidiDevice device;
    // With false, nothing touches the device until music is switched on. Then it is queried and a
    // sequencer is created ("present, create").
    TMidiPlayer player(device, false);
    player.SetFolder(dir.Path().string());
    player.PlaySong("platypus", 0);
    player.StopSong();
    player.PlaySong("sleigh", 3);
    player.PlaySong("", kSongReplay);
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_FALSE(player.Available);
    EXPECT_EQ(player.CurrentSong, 3);
    EXPECT_EQ(player.CurrentName, "sleigh");
    player.SetOnNotify([] {});
    EXPECT_TRUE(player.SetEnabled(true));
    EXPECT_TRUE(player.Available);
    EXPECT_EQ(device.Sequencers(), 1);
    EXPECT_EQ(device.CallText(), "present, create");
    // The replay opens the last song asked for (sleigh), not platypus, which was stopped.
    player.PlaySong("", kSongReplay);
    EXPECT_EQ(device.OpenPath(), (dir.Path() / "sleigh.mid").string());
    EXPECT_EQ(device.Mode(), platform::MidiMode::Playing);
}

}  // namespace

namespace {

// Only the path with no output is checked. With an output present, only the match between
// Available and DevicePresent is asserted.
TEST(MidiPlayerSystemDevice, WithoutOutputStaysSilent) {
    platform::QtMidiDevice device;
    TMidiPlayer player(device, true);
    EXPECT_EQ(player.Available, device.DevicePresent());
    if (device.DevicePresent()) GTEST_SKIP() << "this machine has an audio output";
    EXPECT_EQ(player.Player, nullptr);
    player.PlaySong("sleigh", 3);
    player.StopSong();
    EXPECT_FALSE(player.SetEnabled(true));
}

}  // namespace
