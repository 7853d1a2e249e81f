// Note lists of tunes (tempo, tracks with a channel and instrument, notes and rests) and their
// Standard MIDI File form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TNoteEvent {
    std::vector<int> Keys;  // MIDI key numbers sounding together; empty for a rest
    int Ticks = 0;          // length in ticks of a quarter note of kTicksPerQuarter
};

struct TNoteTrack {
    int Channel = 0;
    int Program = 0;
    int Velocity = 90;
    std::vector<TNoteEvent> Events;
};

struct TNoteList {
    static constexpr int kTicksPerQuarter = 480;
    int Tempo = 120;  // quarter notes a minute
    std::string Title;
    std::vector<TNoteTrack> Tracks;
};

// Reads a note list; throws std::runtime_error naming the line and word on a mistake.
TNoteList ParseNoteList(const std::string& text);

// The length of the longest track in ticks.
int NoteListTicks(const TNoteList& list);

// A format 1 Standard MIDI File: a tempo track, then one track per note track.
std::vector<uint8_t> MakeMidiFile(const TNoteList& list);
