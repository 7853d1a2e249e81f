// The sound list file, the sound-code table and the texts shown while sound effects are off.
#include "engine/sound_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine_fixture.h"
#include "platform/random.h"

namespace {

// Leading blanks are dropped and the line is cut at its first blank or tab; a heading in brackets
// or a # comment is cut like a name but reported as not kept.
TEST(CompileSoundLineTest, KeepsOnlyTheName) {
    struct Case {
        std::string Line, Result;
        bool Kept;
    };
    const Case cases[] = {
        {"buzz", "buzz", true},
        {"  buzz    0: a wrong answer", "buzz", true},
        {"pop\t1: a soft pop", "pop", true},
        {"\tcreak", "", false},  // a tab is not a blank: the cut at the first tab leaves nothing
        {"name\tcomment with blanks", "name", true},
        {"[effects]", "[effects]", false},
        {"  [effects] heading", "[effects]", false},
        {"# a comment", "#", false},
        {"", "", false},
        {"     ", "", false},
    };
    // The cut text is compared only for kept lines; for dropped lines only the return value
    // counts.
    for (const Case& c : cases) {
        std::string line = c.Line;
        EXPECT_EQ(CompileSoundLine(line), c.Kept) << "'" << c.Line << "'";
        if (c.Kept) {
            EXPECT_EQ(line, c.Result) << "'" << c.Line << "'";
        }
    }
}

class SoundListTest : public enginetest::EngineTest {};

TEST_F(SoundListTest, LoadsOneSlotPerNameLine) {
    {
        // Binary mode keeps the CR LF line ends, so the loader must cope with a CR before each
        // line end.
        std::ofstream out(dir + "sounds.txt", std::ios::binary);
        out << "# sounds\r\n[effects]\r\nbuzz   0: wrong\r\n\r\n  Pop\r\nwhoosh\tcomment\r\n";
    }
    TSoundList list;
    // Each kept line takes the next slot from 0, and the heading, comment and blank lines take
    // none; names come back in capitals.
    LoadSoundList(list, dir);
    std::string name;
    list.SoundName(0, name);
    EXPECT_EQ(name, "BUZZ");
    list.SoundName(1, name);
    EXPECT_EQ(name, "POP");
    list.SoundName(2, name);
    EXPECT_EQ(name, "WHOOSH");
    // A slot past the end of the list gives an empty name.
    list.SoundName(400, name);
    EXPECT_EQ(name, "");
    // Loading again (from the scrambled file, now fresh) gives the same list, not a longer one.
    const uint16_t count = list.Count();
    LoadSoundList(list, dir);
    // An unchanged count shows that loading replaces the list instead of appending to it.
    EXPECT_EQ(list.Count(), count);
    list.SoundName(2, name);
    EXPECT_EQ(name, "WHOOSH");
}

TEST_F(SoundListTest, MissingFilesGiveNoNames) {
    TSoundList list;
    LoadSoundList(list, dir + "nowhere/");
    // The name starts as "x", so the check proves that SoundName overwrites it when the slot has
    // no name.
    std::string name = "x";
    list.SoundName(3, name);
    EXPECT_EQ(name, "");
}

TEST_F(SoundListTest, TheFirstNodeOfASlotWins) {
    TSoundList list;
    // Both entries share slot 5, and the lookup returns the earlier one, so a later duplicate
    // never overrides it.
    list.AddSoundInfo("one", 5);
    list.AddSoundInfo("two", 5);
    std::string name;
    list.SoundName(5, name);
    EXPECT_EQ(name, "ONE");
}

TEST(MapSoundTest, CodesToSlots) {
    // Codes 0, 1, 16 and 27 map to themselves, several codes share a slot (28, 49 and 53 all give
    // 20), and negative codes or codes from 65 up give slot 0.
    const std::pair<int, uint16_t> cases[] = {
        {0, 0},   {1, 1},   {16, 16}, {27, 27}, {28, 20}, {30, 28}, {33, 30}, {35, 31},
        {38, 34}, {40, 27}, {41, 35}, {42, 19}, {43, 0},  {46, 18}, {49, 20}, {50, 17},
        {51, 45}, {53, 20}, {54, 46}, {55, 47}, {59, 48}, {60, 25}, {61, 49}, {63, 50},
        {64, 36}, {65, 0},  {200, 0}, {255, 0}, {-1, 0},
    };
    for (const auto& [code, slot] : cases) EXPECT_EQ(MapSound(code), slot) << "code " << code;
}

TEST(MapSoundTest, CodesWithFourSlotsPickAtRandom) {
    // The fixed seed makes the draws repeat from run to run, and 200 draws per code make it near
    // certain that all four slots turn up; slot 41 belongs to both codes.
    platform::SetRandSeed(1234);
    std::set<uint16_t> slots47, slots48;
    for (int i = 0; i < 200; ++i) {
        slots47.insert(MapSound(47));
        slots48.insert(MapSound(48));
    }
    EXPECT_EQ(slots47, (std::set<uint16_t>{38, 39, 40, 41}));
    EXPECT_EQ(slots48, (std::set<uint16_t>{41, 42, 43, 44}));
}

// Codes without a text, including out-of-range ones such as 300, give an empty string.
TEST(SoundTextTest, OnlyAFewCodesHaveAText) {
    EXPECT_EQ(SoundText(54), "Ding!");
    EXPECT_EQ(SoundText(33), "Welcome to Tillowmere!");
    EXPECT_EQ(SoundText(57), "A grating sound is heard nearby.");
    EXPECT_EQ(SoundText(16), "");
    EXPECT_EQ(SoundText(300), "");
}

}  // namespace
