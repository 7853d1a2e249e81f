// Sound and music in the started game on the built data: the sound list is filled at start-up,
// effects play from the wave folder, and the end of a song reaches the song-end rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/music.h"
#include "engine/room.h"
#include "engine/sound_list.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "form_tlm_fixture.h"
#include "media/midi_player.h"
#include "media/wave_man.h"

namespace {

class SoundGameTest : public formtest::FormTest {};

// A room that notes which sounds it is told have ended.
class TEarRoom : public TRoom {
  public:
    using TRoom::TRoom;
    void RunScript(const std::string& Script, const std::string& Sender) override {
        if (Script == "ENDOFSOUND") Heard.push_back(Sender);
    }
    std::vector<std::string> Heard;
};

TEST_F(SoundGameTest, TheEndOfEverySlotReachesTheRoomSlotZeroToo) {
    ASSERT_NE(Start(), nullptr);
    TEarRoom ear("EAR");
    TRoom* const room = World->CurrentRoom;
    World->CurrentRoom = &ear;
    for (int code : {0, 13}) {
        ASSERT_TRUE(PlaySound(code));
        wave.Drain();
    }
    // The end of no listed sound is the end of none.
    form->WMWomDone(platform::WaveDoneMessage{nullptr, nullptr});
    World->CurrentRoom = room;
    EXPECT_EQ(ear.Heard, (std::vector<std::string>{"0", "13"}));
}

TEST_F(SoundGameTest, EffectsAndSongsPlayInTheRunningGame) {
    ASSERT_NE(Start(), nullptr);
    std::string name;
    SoundList.SoundName(0, name);
    EXPECT_EQ(name, "BUZZ");
    SoundList.SoundName(13, name);
    EXPECT_FALSE(name.empty());

    ASSERT_NE(WaveMan, nullptr);
    EXPECT_TRUE(PlaySound(13));
    EXPECT_EQ(WaveMan->PlayingID(), 13);
    wave.Drain();
    EXPECT_EQ(WaveMan->PlayingID(), 0);

    ASSERT_NE(MidiPlayer, nullptr);
    PlayMusic(0);
    ASSERT_TRUE(MusicPlaying());
    midi.ClearCalls();
    ASSERT_TRUE(midi.EndSong());
    ASSERT_TRUE(midi.DeliverNotify());  // the main window's end-of-song handler
    EXPECT_EQ(MidiPlayer->CurrentSong, 0);
    EXPECT_EQ(midi.Mode(), platform::MidiMode::Playing);
    EXPECT_NE(midi.CallText().find("play"), std::string::npos);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
