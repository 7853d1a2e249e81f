// The game's background music on the main window's MIDI player: songs 0 to 13, stopping,
// the music switch and what happens when a song ends.
#pragma once

#include <cstdint>

// Plays song Song by its name in the song table. A playback error switches music off and
// tells the player once (string 1036). Nothing without a player; while music is off the song
// is only recorded, so that switching music on plays it.
void PlayMusic(int32_t Song);
// Plays the current song again; errors as PlayMusic.
void ResumeMusic();
// Stops the playing song and lets pending window messages run; while music is off the song is
// only forgotten. An error switches music off without a word.
void StopMusic();
// A player exists, music is on and a song is current.
bool MusicPlaying();
// The player's music switch (false without a player).
bool MusicEnabled();
// The player has a MIDI output (false without a player).
bool MusicDeviceAvailable();
// Switches music on or off (off stops the song).
void SetMusicEnabled(bool On);
// The end of song Song: songs 0 to 2 repeat, song 3 repeats except in the room "HOME", songs 8
// and 13 tell the rooms "BOTTOM" and "CELLAR_ENTRANCE" (senders "XT4" and "WW4"), every other
// song stops.
void MusicFinished(int32_t Song);
