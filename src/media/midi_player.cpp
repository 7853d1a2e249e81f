/*
 * Drives one sequencer for background songs: PlaySong records the wanted song in CurrentSong and
 * CurrentName, OpenSong opens its file, and StartPlayback plays it when PlayerTag shows that song
 * is the one open. Stop closes the sequencer and resets PlayerTag to -1, so the same number can be
 * opened again. Available is set only through InitDevice, and once InitDevice returns, a true
 * value means a sequencer exists.
 */
#include "media/midi_player.h"

#include "platform/data_file.h"

const char* const SongNames[kSongCount] = {
    "platypus", "hollyivy", "12days", "sleigh", "xt0", "xt1", "xt2",
    "xt3",      "xt4",      "ww0",    "ww1",    "ww2", "ww3", "ww4",
};

std::string SongName(int32_t Number) {
    if (Number < 0 || Number >= kSongCount) return "";
    return SongNames[Number];
}

TMidiPlayer::TMidiPlayer(platform::MidiDevice& Device, bool Init) : device_(Device) {
    if (Init) InitDevice();
}

TMidiPlayer::~TMidiPlayer() {
    if (!Player) return;
    try {
        // The handler is detached before Close, and sequencer errors are swallowed because a
        // destructor must not throw.
        Player->SetNotifyHandler(nullptr);
        Player->Close();
    } catch (const std::exception&) {
        // nothing can be told any more
    }
}

void TMidiPlayer::InitDevice() {
    if (!Available) {
        Available = DeviceAvailable();
        Enabled = Available;
    }
    if (Available && !Player) {
        Player = device_.CreateSequencer();
        // A failed sequencer leaves Available false, so a later InitDevice or SetEnabled asks for
        // the device again.
        if (!Player) {
            Available = false;
            Enabled = false;
            return;
        }
        PlayerTag = -1;
        Player->SetNotifyHandler(OnSongEnd);
    }
}

void TMidiPlayer::SetOnNotify(std::function<void()> Handler) {
    OnSongEnd = std::move(Handler);
    if (Player) Player->SetNotifyHandler(OnSongEnd);
}

void TMidiPlayer::SetFolder(const std::string& Path) {
    Folder = Path;
    if (!Folder.empty() && Folder.back() != '/') Folder += '/';
}

bool TMidiPlayer::SetEnabled(bool Value) {
    if (!Available) InitDevice();
    Enabled = Value && Available;
    if (!Enabled) Stop();
    return Enabled;
}

bool TMidiPlayer::DeviceAvailable() {
    return device_.DevicePresent();
}

void TMidiPlayer::PlaySong(const std::string& Name, int32_t Number) {
    if (Number == kSongReplay) {
        Number = CurrentSong;
    } else {
        CurrentSong = Number;
        CurrentName = Name.substr(0, 8);
    }
    // Before the device check, as while music is off, the song is only recorded: switching
    // music on plays it.
    if (!Available) return;
    if (Number == kSongStop) {
        Stop();
    } else if (Enabled && (PlayerTag != Number || Player->Mode() == platform::MidiMode::Stopped)) {
        if (OpenSong()) StartPlayback();
    }
}

void TMidiPlayer::StopSong() {
    PlaySong("", kSongStop);
}

bool TMidiPlayer::OpenSong() {
    std::string file = Folder + CurrentName + ".mid";
    // A file that is not there, not a regular file or far too large is not played.
    if (!Available || !Enabled || !platform::IsDataFile(file, platform::kMaxSongFileSize))
        return false;
    try {
        // A song that has ended is closed so the sequencer can take the new file; a song still
        // playing makes the open fail.
        if (Player->IsOpen() && Player->Mode() == platform::MidiMode::Stopped) Stop();
        if (Player->IsOpen()) return false;  // another song plays
        Player->Open(file);
        PlayerTag = CurrentSong;
        return true;
    } catch (const std::exception&) {
        // Close and Stop leave the sequencer closed with tag -1; their own errors are dropped as
        // well.
        try {
            Player->Close();
            Stop();
        } catch (const std::exception&) {
        }
        return false;
    }
}

void TMidiPlayer::StartPlayback() {
    if (Available && Enabled && PlayerTag == CurrentSong) Player->Play(true);
}

void TMidiPlayer::Stop() {
    if (!Available) return;
    if (Player->IsOpen()) Player->Close();
    PlayerTag = -1;
}
