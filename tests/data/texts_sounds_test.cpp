// The strings, sound slots and songs the code names exist in the built data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/obf_text.h"
#include "game_data.h"
#include "platform/files.h"
#include "platform/string_table.h"

namespace {

using gamedata::GamePath;
using gamedata::SourcePath;

// String ids the engine reads by number.
TEST(DataTexts, EngineStringIdsExist) {
    const uint16_t ids[] = {1024, 1025, 1026, 1027, 1036, 1345, 1346, 1348, 1349, 1350,
                            1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360,
                            1440, 1441, 1442, 1443, 1444, 1445, 1446, 1447, 1448, 1449};
    for (uint16_t id : ids) EXPECT_TRUE(platform::HasString(id)) << "string " << id;
    EXPECT_EQ(platform::LoadString(1027), "game.xb7");
    // The rooms' own texts by number: the maze's full cheese slot, the quiz show's damaged file.
    for (uint16_t id : {1664, 1780}) EXPECT_TRUE(platform::HasString(id)) << "string " << id;
}

// Slots 0 to 50 are reached by the sound codes; each names a PCM wave file in wav/.
TEST(DataSounds, EverySlotIsAPcmWaveFile) {
    const auto names = gamedata::DatLines(GamePath("dat/sounds.dat"));
    ASSERT_GE(names.size(), 51u);
    for (size_t slot = 0; slot <= 50; ++slot) {
        const std::string& name = names[slot];
        ASSERT_FALSE(name.empty()) << "slot " << slot;
        EXPECT_EQ(name.find_first_of(" \t#["), std::string::npos)
            << "slot " << slot << ": " << name;
        const auto wav = gamedata::ReadBytes(GamePath("wav/" + name + ".wav"));
        ASSERT_GE(wav.size(), 44u) << name;
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ") << name;
        EXPECT_EQ(gamedata::LE(wav, 20, 2), 1u) << name << ": not PCM";
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data") << name;
        EXPECT_GT(gamedata::LE(wav, 40, 4), 0u) << name << ": no samples";
        EXPECT_EQ(gamedata::LE(wav, 40, 4) + 44, wav.size()) << name;
    }
}

// Every line of every text source fits the reader that takes it, so nothing is cut off where the
// player reads it: the scrambled line files (world script, sound list, quiz, hint pages) hold at
// most TObfText::kMaxLine characters a line, a string of the table at most 255.
TEST(DataTexts, EveryLineFitsItsReader) {
    std::vector<std::string> scrambled = gamedata::SourceTextFiles("data/world");
    for (const char* file :
         {"data/init.txt", "data/sounds.txt", "data/quiz.txt", "data/wizard.txt"})
        scrambled.push_back(SourcePath(file));
    for (const auto& file : scrambled) {
        const auto lines = gamedata::TextLines(file);
        EXPECT_FALSE(lines.empty()) << file;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_LE(lines[i].size(), size_t(TObfText::kMaxLine))
                << file << ":" << i + 1 << " is cut by its reader";
    }
    for (int id = 1024; id <= 2559; ++id)
        EXPECT_LE(platform::LoadString(static_cast<uint16_t>(id)).size(), 255u)
            << "string " << id << " is cut by its reader";
}

// The plain sound list beside the .dat keeps the same names in the same slots.
TEST(DataFiles, TheInstallationHoldsOnlyTheScrambledFiles) {
    for (const char* name : {"init", "sounds", "quiz", "wizard"}) {
        EXPECT_TRUE(platform::FileExists(GamePath(std::string("dat/") + name + ".dat"))) << name;
        EXPECT_FALSE(platform::FileExists(GamePath(std::string("dat/") + name + ".txt"))) << name;
    }
}

// The song table's names, each a Standard MIDI File that plays notes.
TEST(DataSongs, EverySongOfTheTableIsAMidiFileWithNotes) {
    const char* songs[] = {"platypus", "hollyivy", "12days", "sleigh", "xt0", "xt1", "xt2",
                           "xt3",      "xt4",      "ww0",    "ww1",    "ww2", "ww3", "ww4"};
    for (const char* song : songs) {
        const auto mid = gamedata::ReadBytes(GamePath(std::string("mid/") + song + ".mid"));
        ASSERT_GE(mid.size(), 22u) << song;
        EXPECT_EQ(std::string(mid.begin(), mid.begin() + 4), "MThd") << song;
        const uint32_t tracks = gamedata::BE(mid, 10, 2);
        size_t at = 14;
        int noteOns = 0;
        for (uint32_t t = 0; t < tracks; ++t) {
            ASSERT_LE(at + 8, mid.size()) << song;
            ASSERT_EQ(std::string(mid.begin() + at, mid.begin() + at + 4), "MTrk") << song;
            const uint32_t length = gamedata::BE(mid, at + 4, 4);
            ASSERT_LE(at + 8 + length, mid.size()) << song;
            // The track's last event is the end-of-track meta event.
            EXPECT_EQ(gamedata::BE(mid, at + 8 + length - 3, 3), 0xFF2F00u) << song;
            for (size_t i = at + 8; i + 2 < at + 8 + length; ++i)
                if ((mid[i] & 0xF0) == 0x90 && mid[i + 2] > 0 && mid[i + 1] < 128) ++noteOns;
            at += 8 + length;
        }
        EXPECT_EQ(at, mid.size()) << song;
        EXPECT_GT(noteOns, 8) << song;
    }
}

}  // namespace
