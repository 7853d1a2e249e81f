#include "engine/music.h"

#include <exception>

#include "core/util.h"
#include "engine/form_tlm.h"
#include "engine/room.h"
#include "engine/world.h"
#include "media/midi_player.h"
#include "platform/application.h"
#include "platform/message_box.h"

namespace {

constexpr uint16_t kMusicSwitchedOff = 1036;

bool CanPlay() {
    return MidiPlayer && MidiPlayer->Enabled;
}

// Switches music off after a playback error and says so.
void PlaybackFailed() {
    MidiPlayer->SetEnabled(false);
    platform::MessageDlg(LoadStr(kMusicSwitchedOff), platform::MsgDlgType::Warning,
                         platform::MsgDlgButtons::Ok);
}

// While music is off the player only records the song, so that switching music on plays the
// song of the room the player is in.
void PlaySongNumber(const std::string& Name, int32_t Number) {
    if (!MidiPlayer) return;
    try {
        MidiPlayer->PlaySong(Name, Number);
    } catch (const std::exception&) {
        PlaybackFailed();
    }
}

bool CurrentRoomIs(const char* ID) {
    TRoom* room = CurrentRoom();
    return room && room->ID == ID;
}

}  // namespace

void PlayMusic(int32_t Song) {
    PlaySongNumber(SongName(Song), Song);
}

void ResumeMusic() {
    PlaySongNumber("", kSongReplay);
}

void StopMusic() {
    if (!MidiPlayer) return;
    const bool playing = MusicPlaying();
    try {
        // While music is off the song is forgotten all the same: switching music on then plays
        // nothing that a room has stopped.
        MidiPlayer->StopSong();
        if (playing) platform::ProcessMessages();
    } catch (const std::exception&) {
        MidiPlayer->SetEnabled(false);
    }
}

bool MusicPlaying() {
    return CanPlay() && MidiPlayer->CurrentSong >= 0;
}

bool MusicEnabled() {
    return MidiPlayer && MidiPlayer->Enabled;
}

bool MusicDeviceAvailable() {
    return MidiPlayer && MidiPlayer->DeviceAvailable();
}

void SetMusicEnabled(bool On) {
    if (MidiPlayer) MidiPlayer->SetEnabled(On);
}

void MusicFinished(int32_t Song) {
    switch (Song) {
        case 0:
        case 1:
        case 2:
            StopMusic();
            PlayMusic(Song);
            break;
        case 3:
            StopMusic();
            if (!CurrentRoomIs("HOME")) PlayMusic(3);
            break;
        case 8:
            if (CurrentRoomIs("BOTTOM")) CurrentRoom()->RunScript("", "XT4");
            break;
        case 13:
            if (CurrentRoomIs("CELLAR_ENTRANCE")) CurrentRoom()->RunScript("", "WW4");
            break;
        default:
            StopMusic();
            break;
    }
}
