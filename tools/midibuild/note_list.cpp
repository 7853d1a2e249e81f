/*
 * Parses the text note-list format into TNoteList and writes it out as a Standard MIDI File.
 * ParseNoteList reads one line at a time: title and tempo lines set list-wide values, a track line
 * starts a new track, and notes lines append events to the most recent track. KeyOf and TicksOf
 * convert the note words. MakeMidiFile writes a header chunk, then a tempo track carrying the
 * optional title, the tempo and an end marker at the length NoteListTicks reports, then one
 * delta-timed chunk per note track. PutBE, PutVarLen and PutChunk are the byte helpers.
 */
#include "note_list.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {

// "C4", "F#3", "Bb5" to a MIDI key (C4 = 60); -1 when it is not a note name.
int KeyOf(const std::string& name) {
    // Indexed by letter minus 'A'; each value is the semitone above C.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int key = kSteps[letter - 'A'];
    size_t pos = 1;
    // Any run of sharps and flats accumulates, each '#' adding and each lowercase 'b' subtracting
    // a semitone. The letter is upper-cased first, so "bb4" means B flat 4.
    while (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) {
        key += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // Exactly one octave digit must end the name, so only octaves 0 to 9 are accepted.
    if (pos + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[pos]))) return -1;
    // For example, F#3 gives 5+1 + (3+1)*12 = 54 and C4 gives 60. G#9 gives 129 and is rejected by
    // the range check.
    key += (name[pos] - '0' + 1) * 12;
    return key >= 0 && key <= 127 ? key : -1;
}

// "4" quarter, "8" eighth, "2." dotted half ...: ticks of that length.
int TicksOf(const std::string& length) {
    std::string digits = length;
    bool dotted = false;
    if (!digits.empty() && digits.back() == '.') {
        dotted = true;
        digits.pop_back();
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
    const int denominator = std::stoi(digits);
    if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8 &&
        denominator != 16)
        return -1;
    // At 480 ticks a quarter, "1" gives 1920, "8" gives 240 and "16" gives 120. A dotted "2."
    // gives 960*3/2 = 1440. Every allowed denominator divides 1920 exactly.
    int ticks = TNoteList::kTicksPerQuarter * 4 / denominator;
    return dotted ? ticks * 3 / 2 : ticks;
}

void PutBE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Most significant byte first, as MIDI chunk fields require.
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Variable-length quantity: 7 bits per byte, most significant group first, with the high bit set
// on every byte but the last. For example, 480 has groups 3 and 0x60 and is written as 83 60. Five
// bytes hold any 32-bit value.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n--) out.push_back(static_cast<uint8_t>(bytes[n] | (n ? 0x80 : 0)));
}

void PutChunk(std::vector<uint8_t>& file, const char* tag, const std::vector<uint8_t>& body) {
    // A chunk is its 4-character tag, the body length as 4 big-endian bytes, then the body.
    file.insert(file.end(), tag, tag + 4);
    PutBE(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

TNoteList ParseNoteList(const std::string& text) {
    TNoteList list;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error("line " + std::to_string(lineNo) + ": " + what);
        };
        // A comment begins with a "#" that starts a word (F#4 is a note).
        for (size_t pos = line.find('#'); pos != std::string::npos; pos = line.find('#', pos + 1))
            if (pos == 0 || std::isspace(static_cast<unsigned char>(line[pos - 1]))) {
                line.erase(pos);
                break;
            }
        std::istringstream words(line);
        std::string keyword;
        // Lines that are empty once the comment is cut are skipped.
        if (!(words >> keyword)) continue;
        if (keyword == "title") {
            // The title takes the rest of the line without its leading blanks, so it may contain
            // spaces.
            std::getline(words >> std::ws, list.Title);
        } else if (keyword == "tempo") {
            if (!(words >> list.Tempo) || list.Tempo < 20 || list.Tempo > 400)
                fail("tempo must be 20 to 400");
        } else if (keyword == "track") {
            TNoteTrack track;
            if (!(words >> track.Channel >> track.Program) || track.Channel < 0 ||
                track.Channel > 15 || track.Program < 0 || track.Program > 127)
                fail("track needs a channel 0 to 15 and a program 0 to 127");
            // The velocity is optional; when the line ends after the program, the default of 90 is
            // kept.
            if (words >> track.Velocity && (track.Velocity < 1 || track.Velocity > 127))
                fail("velocity must be 1 to 127");
            list.Tracks.push_back(track);
        } else if (keyword == "notes") {
            // Notes go to the last track line read, so one track's notes may span several notes
            // lines.
            if (list.Tracks.empty()) fail("notes before the first track");
            std::string word;
            while (words >> word) {
                // Bar lines are only visual and are skipped.
                if (word == "|") continue;
                const auto colon = word.find(':');
                // Each word is PITCHES:LENGTH. For example, "C4+E4+G4:4" is a quarter-note chord
                // and "r:8" is an eighth rest.
                if (colon == std::string::npos) fail("\"" + word + "\" has no length");
                TNoteEvent event;
                event.Ticks = TicksOf(word.substr(colon + 1));
                if (event.Ticks < 0) fail("\"" + word + "\" has a bad length");
                const std::string pitches = word.substr(0, colon);
                if (pitches != "r") {
                    std::istringstream chord(pitches);
                    std::string name;
                    while (std::getline(chord, name, '+')) {
                        const int key = KeyOf(name);
                        if (key < 0) fail("\"" + word + "\" is not a note");
                        event.Keys.push_back(key);
                    }
                }
                list.Tracks.back().Events.push_back(event);
            }
        } else {
            fail("unknown keyword \"" + keyword + "\"");
        }
    }
    // There must be at least one track, and the longest track must last more than zero ticks.
    if (list.Tracks.empty() || NoteListTicks(list) == 0)
        throw std::runtime_error("the note list has no notes");
    return list;
}

int NoteListTicks(const TNoteList& list) {
    // Tracks may differ in length; the tune lasts as long as its longest track.
    int longest = 0;
    for (const auto& track : list.Tracks) {
        int ticks = 0;
        for (const auto& e : track.Events) ticks += e.Ticks;
        longest = std::max(longest, ticks);
    }
    return longest;
}

std::vector<uint8_t> MakeMidiFile(const TNoteList& list) {
    std::vector<uint8_t> file;
    std::vector<uint8_t> header;
    // Format 1. The track count includes the extra tempo track, and the division is ticks per
    // quarter note.
    PutBE(header, 1, 2);
    PutBE(header, static_cast<uint32_t>(list.Tracks.size() + 1), 2);
    PutBE(header, TNoteList::kTicksPerQuarter, 2);
    PutChunk(file, "MThd", header);

    std::vector<uint8_t> tempo;
    // The title is written as a name meta event (FF 03) at time 0.
    if (!list.Title.empty()) {
        PutVarLen(tempo, 0);
        tempo.insert(tempo.end(), {0xFF, 0x03});
        PutVarLen(tempo, static_cast<uint32_t>(list.Title.size()));
        tempo.insert(tempo.end(), list.Title.begin(), list.Title.end());
    }
    PutVarLen(tempo, 0);
    tempo.insert(tempo.end(), {0xFF, 0x51, 0x03});
    // The set-tempo meta event takes microseconds per quarter in 3 bytes. For example, 120 gives
    // 500000 (07 A1 20). The slowest allowed tempo, 20, gives 3000000, which still fits in 24
    // bits.
    PutBE(tempo, 60000000u / static_cast<uint32_t>(list.Tempo), 3);
    // The end marker sits at the longest track's length, so the tempo track spans the whole tune.
    PutVarLen(tempo, static_cast<uint32_t>(NoteListTicks(list)));
    tempo.insert(tempo.end(), {0xFF, 0x2F, 0x00});
    PutChunk(file, "MTrk", tempo);

    for (const auto& track : list.Tracks) {
        std::vector<uint8_t> body;
        const auto ch = static_cast<uint8_t>(track.Channel);
        PutVarLen(body, 0);
        // A program change at time 0 sets the track's instrument on its channel.
        body.push_back(static_cast<uint8_t>(0xC0 | ch));
        body.push_back(static_cast<uint8_t>(track.Program));
        // Rests and the gap left after the previous note add up here and become the delta before
        // the next note-on.
        uint32_t pending = 0;  // ticks since the last event written
        for (const auto& e : track.Events) {
            if (e.Keys.empty()) {
                pending += static_cast<uint32_t>(e.Ticks);
                continue;
            }
            // Notes are held for most of their length, so repeated notes are heard apart.
            const uint32_t gap = static_cast<uint32_t>(std::max(1, e.Ticks / 16));
            // Chord notes start together: only the first note-on carries the delta and the rest
            // follow at delta 0.
            for (size_t k = 0; k < e.Keys.size(); ++k) {
                PutVarLen(body, k == 0 ? pending : 0);
                body.push_back(static_cast<uint8_t>(0x90 | ch));
                body.push_back(static_cast<uint8_t>(e.Keys[k]));
                body.push_back(static_cast<uint8_t>(track.Velocity));
            }
            for (size_t k = 0; k < e.Keys.size(); ++k) {
                // The first note-off comes at Ticks minus gap and the other keys follow at 0. For
                // a quarter, gap = 480/16 = 30, so the note sounds 450 ticks. The 30 ticks carried
                // in pending put the next event exactly 480 ticks after this note-on.
                PutVarLen(body, k == 0 ? static_cast<uint32_t>(e.Ticks) - gap : 0);
                body.push_back(static_cast<uint8_t>(0x80 | ch));
                body.push_back(static_cast<uint8_t>(e.Keys[k]));
                body.push_back(0);
            }
            pending = gap;
        }
        // The end marker follows any trailing rest or gap, so the track keeps its full length.
        PutVarLen(body, pending);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        PutChunk(file, "MTrk", body);
    }
    return file;
}
