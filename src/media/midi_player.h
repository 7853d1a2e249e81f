// The MIDI player (TMidiPlayer): background songs by name and number, replay, stop and the
// end-of-song notification to the owner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/midi_device.h"

// The song table: song number n is the file SongNames[n] + ".mid" in the MIDI folder.
constexpr int kSongCount = 14;
extern const char* const SongNames[kSongCount];
// The name of song Number; '' outside 0 to 13.
std::string SongName(int32_t Number);

// PlaySong's special numbers.
constexpr int32_t kSongStop = -1;    // stops the music
constexpr int32_t kSongReplay = -2;  // plays the current song again

class TMidiPlayer {
  public:
    // CurrentSong := -1; with Init, InitDevice at once.
    TMidiPlayer(platform::MidiDevice& Device, bool Init);
    ~TMidiPlayer();
    TMidiPlayer(const TMidiPlayer&) = delete;
    TMidiPlayer& operator=(const TMidiPlayer&) = delete;

    // The first time a device exists: Available and Enabled := true, and the sequencer is made.
    void InitDevice();
    // The handler for the end of a song (it runs on the UI thread; it reads CurrentSong).
    void SetOnNotify(std::function<void()> Handler);
    // Stores Path, with a '/' appended unless it is empty or ends in one.
    void SetFolder(const std::string& Path);
    // Enabled := Value and a device exists; when false the song is stopped. Returns Enabled.
    bool SetEnabled(bool Value);
    // A MIDI output exists (asked anew each time).
    bool DeviceAvailable();
    // Plays song Number from the file Name (cut to 8 characters); kSongReplay plays the current
    // song again, kSongStop stops. Asking for the song that plays does nothing; asking for
    // another while one plays records it without starting it. While music is off, and before
    // the device was checked or without a device, the song is recorded and nothing played.
    // Errors of the sequencer while playing or closing reach the caller.
    void PlaySong(const std::string& Name, int32_t Number);
    // PlaySong('', kSongStop): stops and forgets the current song.
    void StopSong();

    // Opens Folder + CurrentName + ".mid" when it exists and no other song plays; an open
    // error closes the sequencer and is swallowed (false).
    bool OpenSong();
    // Plays the open song with a notification at its end, when it is the current song.
    void StartPlayback();
    // Closes the sequencer's song; the player's tag becomes -1.
    void Stop();

    std::string Folder;
    int32_t CurrentSong = kSongStop;
    std::string CurrentName;
    std::unique_ptr<platform::MidiSequencer> Player;  // made only when a device exists
    int32_t PlayerTag = -1;                           // the song the sequencer has open
    bool Enabled = false;
    bool Available = false;
    std::function<void()> OnSongEnd;

  private:
    platform::MidiDevice& device_;
};
