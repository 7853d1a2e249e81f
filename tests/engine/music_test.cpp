// Background music on the MIDI player: playing, errors that switch it off, and the rules for
// the end of each song.
#include "engine/music.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/util.h"
#include "engine/form_tlm.h"
#include "engine_fixture.h"
#include "media/midi_player.h"
#include "platform/headless_midi_device.h"

namespace {

class MusicTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each song number below kSongCount gets a .mid file in dir holding only "MThd", and the
        // player is pointed at that folder.
        for (int n = 0; n < kSongCount; ++n)
            std::ofstream(dir + SongName(n) + ".mid", std::ios::binary) << "MThd";
        player = std::make_unique<TMidiPlayer>(device, true);
        player->SetFolder(dir);
        // The global MidiPlayer is set to this test's player; with it null, the music functions
        // find no device.
        MidiPlayer = player.get();
        StartWorld({"BEGIN hall", "TESTROOM hall Hall", "PIC hall", "TESTROOM home Home",
                    "PIC hall", "TESTROOM bottom Bottom", "PIC hall",
                    "TESTROOM cellar_entrance Cellar entrance", "PIC hall"});
    }
    void TearDown() override {
        // The global is cleared before the player it points to is destroyed.
        MidiPlayer = nullptr;
        player.reset();
        EngineTest::TearDown();
    }
    // The song that ends: the device stops it, the main window hands its number on.
    void EndSong() {
        // The song number is read before the device ends the song, and the device's call record is
        // cleared so tests see only the calls MusicFinished makes.
        const int32_t song = player->CurrentSong;
        device.EndSong();
        device.ClearCalls();
        MusicFinished(song);
    }
    // The path the device last opened, without the leading dir.
    std::string Opened() { return device.OpenPath().substr(dir.size()); }

    platform::HeadlessMidiDevice device;
    std::unique_ptr<TMidiPlayer> player;
};

TEST_F(MusicTest, PlaysAndStops) {
    // Song 2 opens 12days.mid.
    PlayMusic(2);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Opened(), "12days.mid");
    EXPECT_EQ(device.Mode(), platform::MidiMode::Playing);
    // Stopping sets CurrentSong to -1 but leaves music enabled.
    StopMusic();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(player->CurrentSong, -1);
    EXPECT_TRUE(MusicEnabled());
}

TEST_F(MusicTest, NothingWhileMusicIsOffOrWithoutAPlayer) {
    // With music off, neither PlayMusic nor ResumeMusic reaches the device at all; with no player,
    // PlayMusic and StopMusic do nothing and no device is available.
    SetMusicEnabled(false);
    device.ClearCalls();
    PlayMusic(1);
    ResumeMusic();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(device.CallText(), "");
    MidiPlayer = nullptr;
    PlayMusic(1);
    StopMusic();
    EXPECT_FALSE(MusicEnabled());
    EXPECT_FALSE(MusicDeviceAvailable());
    EXPECT_FALSE(MusicPlaying());
}

TEST_F(MusicTest, APlaybackErrorSwitchesMusicOffAndSaysSoOnce) {
    // A failed play turns music off and shows LoadStr(1036) as a warning, once: while music is
    // off, a second PlayMusic shows nothing.
    device.failPlay = true;
    PlayMusic(0);
    EXPECT_FALSE(MusicEnabled());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], LoadStr(1036));
    EXPECT_EQ(backend->Messages()[0].Request.Type, platform::MsgDlgType::Warning);
    PlayMusic(0);  // music is off now: no second box
    EXPECT_EQ(Messages().size(), 1u);
    // Switched on again (the load/save room), the song can play.
    device.failPlay = false;
    // With the device working and music on again, ResumeMusic gets it playing.
    SetMusicEnabled(true);
    ResumeMusic();
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(device.Mode(), platform::MidiMode::Playing);
}

TEST_F(MusicTest, TheFirstSongsRepeat) {
    // Songs 0, 1 and 2 start over when they end: the same file is opened again and stays current.
    for (int song : {0, 1, 2}) {
        PlayMusic(song);
        EndSong();
        EXPECT_EQ(player->CurrentSong, song);
        EXPECT_EQ(device.Mode(), platform::MidiMode::Playing) << "song " << song;
        EXPECT_EQ(Opened(), SongName(song) + ".mid");
        StopMusic();
    }
}

TEST_F(MusicTest, TheSleighSongRepeatsExceptAtHome) {
    // Song 3 starts over in the hall, but once the player is at home, its end stops the music and
    // clears CurrentSong.
    PlayMusic(3);
    EndSong();
    EXPECT_EQ(player->CurrentSong, 3);
    EXPECT_EQ(device.Mode(), platform::MidiMode::Playing);
    world->GoRoom("home");
    EndSong();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(player->CurrentSong, -1);
}

TEST_F(MusicTest, TwoSongsTellTheirRooms) {
    // Songs 8 and 13 end by running a script on their room, BOTTOM and CELLAR_ENTRANCE, which the
    // test room records in the log.
    PlayMusic(8);
    EndSong();  // not in BOTTOM: the song stays current and nobody is told
    EXPECT_EQ(player->CurrentSong, 8);
    world->GoRoom("bottom");
    enginetest::Log().clear();
    Room("BOTTOM")->OnScript = [](const std::string& Script, const std::string&) {
        return Script.empty();
    };
    EndSong();
    EXPECT_EQ(enginetest::Log(), (std::vector<std::string>{"BOTTOM script /XT4"}));

    PlayMusic(13);
    world->GoRoom("cellar_entrance");
    Room("CELLAR_ENTRANCE")->OnScript = [](const std::string& Script, const std::string&) {
        return Script.empty();
    };
    enginetest::Log().clear();
    EndSong();
    EXPECT_EQ(enginetest::Log(), (std::vector<std::string>{"CELLAR_ENTRANCE script /WW4"}));
}

TEST_F(MusicTest, OtherSongsStop) {
    // Songs 4, 7, 9 and 12 neither repeat nor run a script: each end stops the music.
    for (int song : {4, 7, 9, 12}) {
        PlayMusic(song);
        EndSong();
        EXPECT_FALSE(MusicPlaying()) << "song " << song;
    }
}

}  // namespace
