// Scrambled line files: conversion, scrambling, reading back and damaged data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/obf_text.h"
#include "platform/data_file.h"
#include "platform/exception.h"
#include "temp_dir.h"

namespace {

// Calls ReadLine before the first Eof check, so a reader that starts at Eof still gives one line.
// Each line is preset to "junk", which shows up if ReadLine leaves it unset. The 100000 cap stops
// a loop whose Eof never turns true.
std::vector<std::string> ReadAll(TObfText& Text) {
    std::vector<std::string> lines;
    // Reads as the users do: ReadLine until Eof, at least once.
    do {
        std::string line = "junk";
        Text.ReadLine(line);
        lines.push_back(line);
        if (lines.size() > 100000) {
            ADD_FAILURE() << "reading does not end";
            break;
        }
    } while (!Text.Eof());
    return lines;
}

std::vector<uint8_t> FileBytes(const std::string& Path) {
    std::string s = TempDir::Read(Path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Takes the bytes by value and unscrambles that copy in place, leaving the caller's vector
// untouched.
std::vector<uint8_t> Unscrambled(std::vector<uint8_t> Bytes) {
    TObfText::Unscramble(Bytes.data(), Bytes.size());
    return Bytes;
}

// Each test gets a fresh temporary folder, with x.txt as the plain input and x.dat as the
// scrambled output.
class ObfTextTest : public ::testing::Test {
  protected:
    // A null Filter leaves MakeFile to its default trimming, as DefaultTrimmingDropsBlankLines
    // shows.
    std::vector<std::string> Make(const std::string& Plain,
                                  const TObfText::TFilter& Filter = nullptr) {
        TempDir::Write(txt, Plain);
        TObfText::MakeFile(txt, dat, Filter);
        TObfText text(dat);
        return ReadAll(text);
    }
    TempDir dir;
    std::string txt = dir.File("x.txt");
    std::string dat = dir.File("x.dat");
};

// No lines give zero record bytes, padded up to the four-block minimum. Each zero byte reads back
// as one empty line, so there are four "" lines.
TEST_F(ObfTextTest, EmptyPlainFileGivesFourZeroBytes) {
    EXPECT_EQ(Make(""), (std::vector<std::string>(4, "")));
    EXPECT_EQ(FileBytes(dat), Bytes({0, 0, 0, 0}));
}

// Records are a length byte followed by the characters: "AB" takes 3 bytes and "C" takes 2. The 5
// bytes are padded to 8 and split into four blocks of two. The trailing zeros read back as three
// "" lines.
TEST_F(ObfTextTest, TwoLinesArePaddedToEightBytesInFourBlocks) {
    EXPECT_EQ(Make("AB\nC\n"), (std::vector<std::string>{"AB", "C", "", "", ""}));
    std::vector<uint8_t> stored = FileBytes(dat);
    ASSERT_EQ(stored.size(), 8u);
    // Records 02 41 42 01 43 00 00 00 in blocks of two bytes, combined by exclusive-or.
    std::vector<uint8_t> plain = Bytes({2, 0x41, 0x42, 1, 0x43, 0, 0, 0});
    std::vector<uint8_t> expected = plain;
    // Each block takes in its unchanged successor, and the last block takes in the already changed
    // first block. Traced: 40 40 | 01 01 | 43 00 | 40 40.
    for (int j = 1; j < 4; ++j) {
        for (int i = 0; i < 2; ++i) expected[(j - 1) * 2 + i] ^= expected[j * 2 + i];
    }
    for (int i = 0; i < 2; ++i) expected[6 + i] ^= expected[i];
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(Unscrambled(stored), plain);
}

// Trailing "" lines are zero padding bytes. "C" is 2 record bytes, padded to 4, which gives two
// extra "" lines. In "AB\n\n" the blank line is dropped by trimming, and the single "" is padding.
TEST_F(ObfTextTest, OnlyTheEndOfTheFileEndsTheLastLine) {
    struct Case {
        const char* plain;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"AB\nC", {"AB", "C", "", "", ""}},
        {"AB\r\nC\r", {"AB", "C", "", "", ""}},
        {"AB\n\n", {"AB", ""}},
        {"C", {"C", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Make(c.plain), c.lines) << c.plain;
}

// Blanks at both ends are removed and blank lines vanish. The tab before x goes too. "room one"
// and "x" take 9 + 2 = 11 bytes, padded to 12, which gives one "".
TEST_F(ObfTextTest, DefaultTrimmingDropsBlankLines) {
    EXPECT_EQ(Make("   \n  room one  \r\n\tx\n\n"),
              (std::vector<std::string>{"room one", "x", ""}));
}

// A filter replaces the default trimming, so it sees the line with its blanks. The kept records
// take 4 + 16 = 20 bytes. That is already a multiple of 4, yet it is padded to 24, because padding
// always adds at least one byte. This gives four "" lines.
TEST_F(ObfTextTest, FilterDecidesAndMayChangeTheLine) {
    auto none = [](std::string&) { return false; };
    EXPECT_EQ(Make("a\nb\n", none), (std::vector<std::string>(4, "")));
    auto shout = [](std::string& s) {
        if (s.empty() || s[0] == ';') return false;
        s += "!";
        return true;
    };
    EXPECT_EQ(Make(";comment\nhi\n  keep blanks \n", shout),
              (std::vector<std::string>{"hi!", "  keep blanks !", "", "", "", ""}));
}

// The filter throws on its second line. The earlier conversion's bytes must survive, and the
// folder must still hold only x.txt and x.dat, with no half-written file beside them.
TEST_F(ObfTextTest, AFailedConversionLeavesTheOldFileAsItWas) {
    TempDir::Write(txt, "old\n");
    TObfText::MakeFile(txt, dat);
    const std::vector<uint8_t> before = FileBytes(dat);
    int calls = 0;
    auto failing = [&](std::string&) -> bool {
        if (++calls == 2) throw std::runtime_error("stop");
        return true;
    };
    TempDir::Write(txt, "one\ntwo\nthree\n");
    EXPECT_THROW(TObfText::MakeFile(txt, dat, failing), std::runtime_error);
    EXPECT_EQ(FileBytes(dat), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2)
        << "nothing is left beside the file";
}

// seekp to kMaxFileSize and one put make a file of kMaxFileSize + 1 bytes, one over the limit. The
// limit holds for reading a scrambled file and for converting a plain one; converting must not
// create dat.
TEST_F(ObfTextTest, FilesThatAreNoFilesOrTooLargeAreFileErrors) {
    namespace fs = std::filesystem;
    fs::create_directory(dir.File("folder.dat"));
    EXPECT_THROW(TObfText(dir.File("folder.dat")), platform::FileException);
    {
        std::ofstream big(dir.File("big.dat"), std::ios::binary);
        big.seekp(TObfText::kMaxFileSize);
        big.put('x');
    }
    EXPECT_THROW(TObfText(dir.File("big.dat")), platform::FileException);
    fs::copy_file(dir.File("big.dat"), txt);
    EXPECT_THROW(TObfText::MakeFile(txt, dat), platform::FileException);
    EXPECT_FALSE(fs::exists(dat));
}

// Lines are cut to 254 characters, so every length byte stays below 255. The reader takes 255 as
// the end of the data. The cut comes after the filter: 200 y plus 100 c is cut to 200 y plus 54 c.
TEST_F(ObfTextTest, LongLinesAreCutTo254Characters) {
    std::string plain = std::string(255, 'a') + "\n" + std::string(254, 'b') + "\n";
    auto keep = [](std::string& s) {
        s += std::string(100, 'c');
        return true;
    };
    std::vector<std::string> lines = Make(plain);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(254, 'a'));
    EXPECT_EQ(lines[1], std::string(254, 'b'));
    lines = Make("x\n", keep);
    EXPECT_EQ(lines[0], "x" + std::string(100, 'c'));
    lines = Make(std::string(200, 'y') + "\n", keep);
    EXPECT_EQ(lines[0], std::string(200, 'y') + std::string(54, 'c'));
}

TEST_F(ObfTextTest, ReadBackEqualsTheKeptLinesForLargeFiles) {
    // Large enough for more than four blocks.
    std::string plain;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(i % 200, '#');
        plain += line + "\r\n";
        expected.push_back(line);
    }
    // Each line is 5 to 208 characters, which pushes the file past the size where BlockCount rises
    // above four.
    std::vector<std::string> lines = Make(plain);
    size_t size = FileBytes(dat).size();
    EXPECT_GT(TObfText::BlockCount(size), 4u);
    EXPECT_EQ(size % TObfText::BlockCount(size), 0u);
    // Lines beyond the kept ones are padding and must all be empty.
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    for (size_t i = expected.size(); i < lines.size(); ++i) EXPECT_EQ(lines[i], "");
}

// The converter reports a missing input or target folder. The reader instead treats a missing
// scrambled file as empty: it is at Eof at once, and every ReadLine clears the line.
TEST_F(ObfTextTest, MissingFilesAreFileErrorsForTheConverterAndEmptyForTheReader) {
    EXPECT_THROW(TObfText::MakeFile(dir.File("none.txt"), dat), platform::FileException);
    EXPECT_FALSE(std::filesystem::exists(dat));
    TempDir::Write(txt, "a\n");
    EXPECT_THROW(TObfText::MakeFile(txt, dir.File("no/such/folder.dat")), platform::FileException);
    TObfText missing(dir.File("none.dat"));
    EXPECT_TRUE(missing.Eof());
    std::string line = "junk";
    missing.ReadLine(line);
    EXPECT_EQ(line, "");
    missing.ReadLine(line);
    EXPECT_EQ(line, "");
    EXPECT_TRUE(missing.Eof());
}

// BlockCount steps from 4 to 5 at 4*65280+4 and from 5 to 6 at 5*65280+5. PaddedSize gives the
// next multiple of the block count that is strictly above the size, so 8 becomes 12.
TEST(ObfText, BlockCountAndPaddingFollowTheSizeTheyProduce) {
    EXPECT_EQ(TObfText::BlockCount(0), 4u);
    EXPECT_EQ(TObfText::BlockCount(4 * 65280 + 3), 4u);
    EXPECT_EQ(TObfText::BlockCount(4 * 65280 + 4), 5u);
    EXPECT_EQ(TObfText::BlockCount(5 * 65280 + 4), 5u);
    EXPECT_EQ(TObfText::BlockCount(5 * 65280 + 5), 6u);
    EXPECT_EQ(TObfText::PaddedSize(0), 4u);
    EXPECT_EQ(TObfText::PaddedSize(5), 8u);
    EXPECT_EQ(TObfText::PaddedSize(8), 12u);
    // Just below a step the padded size gives five blocks: it must be a multiple of five.
    for (size_t t = 4 * 65280 - 8; t <= 4 * 65280 + 12; ++t) {
        // Take t = 4*65280. The candidate 4*65280+4 already counts five blocks and leaves a
        // remainder of 4 when divided by 5. So the only size that passes all three checks is
        // 4*65280+5.
        size_t p = TObfText::PaddedSize(t);
        EXPECT_GT(p, t);
        EXPECT_EQ(p % TObfText::BlockCount(p), 0u) << t;
        EXPECT_LE(p - t, TObfText::BlockCount(p)) << t;
    }
}

TEST(ObfText, ScrambleRoundTripsAndOddSizesStayPlain) {
    // 4*65280+35 has five blocks and divides by 5, so it is scrambled. 5*65281 has six blocks and
    // leaves remainder 5, so Unscramble must leave it as it is.
    for (size_t size : {4u, 8u, 12u, 400u, 4 * 65280u + 5 * 7u, 5 * 65281u}) {
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 251);
        std::vector<uint8_t> copy = data;
        if (size % TObfText::BlockCount(size) == 0) {
            TObfText::Scramble(copy.data(), copy.size());
            EXPECT_NE(copy, data) << size;
        }
        TObfText::Unscramble(copy.data(), copy.size());
        EXPECT_EQ(copy, data) << size;
    }
    std::vector<uint8_t> zeros(4, 0);
    // Every exclusive-or of zeros is zero, so four zero bytes are unchanged by unscrambling.
    TObfText::Unscramble(zeros.data(), zeros.size());
    EXPECT_EQ(zeros, Bytes({0, 0, 0, 0}));
    std::vector<uint8_t> odd = Bytes({1, 2, 3, 4, 5, 6, 7});
    TObfText::Unscramble(odd.data(), odd.size());
    EXPECT_EQ(odd, Bytes({1, 2, 3, 4, 5, 6, 7}));
}

// Content in the record form, scrambled when its size allows.
std::vector<uint8_t> Stored(std::vector<uint8_t> Records) {
    TObfText::Scramble(Records.data(), Records.size());
    return Records;
}

TEST(ObfText, EveryReadEndsOnDamagedContent) {
    struct Case {
        std::vector<uint8_t> records;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases = {
        // A length byte of 255 ends the data.
        {{1, 'a', 255, 0}, {"a", ""}},
        {{255, 1, 'a', 0}, {""}},
        // A record that runs past the end gives what is there.
        {{9, 'a', 'b', 'c'}, {"abc"}},
        {{1, 'x', 0, 5, 'p', 'q', 'r', 's'}, {"x", "", "pqrs"}},
        // Not a multiple of the block count: read as it is.
        {{2, 'h', 'i', 0, 0}, {"hi", "", ""}},
    };
    for (const Case& c : cases) {
        // Every case here is below 8 bytes and so has four blocks. Only sizes divisible by 4 are
        // scrambled, because the reader takes the 5-byte case as plain bytes.
        std::vector<uint8_t> stored = c.records.size() % 4 == 0 ? Stored(c.records) : c.records;
        TObfText text(stored);
        // None of these byte sets is one that MakeFile could produce, so none counts as Whole.
        EXPECT_FALSE(text.Whole());
        EXPECT_EQ(ReadAll(text), c.lines);
        std::string line = "junk";
        // Past the end, ReadLine keeps clearing the line and Eof stays true.
        text.ReadLine(line);
        EXPECT_EQ(line, "");
        EXPECT_TRUE(text.Eof());
    }
}

TEST_F(ObfTextTest, WhatMakeFileWritesIsWholeAndADamagedCopyIsRefusedByOpen) {
    std::string large;
    for (int i = 0; i < 3000; ++i)
        large += "line " + std::to_string(i) + std::string(i % 200, '#') + "\n";
    // Keeping every line lets "\n\nx\n" store empty records, and lets the empty input store no
    // records at all.
    const TObfText::TFilter keepAll = [](std::string&) { return true; };
    for (const std::string& plain :
         {std::string(), std::string("AB\nC\n"), std::string("\n\nx\n"), large}) {
        TempDir::Write(txt, plain);
        TObfText::MakeFile(txt, dat, keepAll);
        const std::vector<uint8_t> whole = FileBytes(dat);
        EXPECT_TRUE(TObfText(whole).Whole()) << whole.size();
        // With the plain file gone, Open must read dat as it is rather than convert.
        std::filesystem::remove(txt);
        EXPECT_NO_THROW(TObfText::Open(txt, dat)) << whole.size();
        // The damaged copies are empty, half the bytes, and every third byte changed by times 7
        // plus 1.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
        std::vector<uint8_t> garbled = whole;
        for (size_t i = 0; i < garbled.size(); i += 3) garbled[i] = uint8_t(garbled[i] * 7 + 1);
        std::vector<std::vector<uint8_t>> damages = {{}, cut};
        // A few bytes garbled may well be another whole file.
        if (whole.size() > 8) damages.push_back(garbled);
        for (const std::vector<uint8_t>& damaged : damages) {
            SCOPED_TRACE(std::to_string(whole.size()) + " -> " + std::to_string(damaged.size()));
            EXPECT_FALSE(TObfText(damaged).Whole());
            // An existing empty file counts as damaged, while a missing one reads as empty, as the
            // end of this test shows.
            TempDir::Write(dat, std::string(damaged.begin(), damaged.end()));
            try {
                TObfText::Open(txt, dat);
                ADD_FAILURE() << "a damaged file is read";
            } catch (const platform::FileException& e) {
                EXPECT_EQ(std::string(e.what()), "The file \"" + dat + "\" is damaged.");
            }
        }
    }
    // A missing file reads as empty, as ever.
    std::filesystem::remove(dat);
    EXPECT_TRUE(TObfText::Open(txt, dat).Eof());
}

TEST_F(ObfTextTest, FreshnessRuleConvertsOnlyWhenThePlainFileIsNewer) {
    namespace fs = std::filesystem;
    // Takes an rvalue so the temporary returned by Open or the constructor can be passed in
    // directly.
    auto first = [](TObfText&& Text) {
        std::string line;
        Text.ReadLine(line);
        return line;
    };
    EXPECT_FALSE(TObfText::NeedsMake(txt, dat));  // no plain file
    TempDir::Write(txt, "first\n");
    EXPECT_TRUE(TObfText::NeedsMake(txt, dat));  // no scrambled file
    // With no scrambled file, Open converts first and then reads the fresh conversion.
    EXPECT_EQ(first(TObfText::Open(txt, dat)), "first");
    auto now = fs::last_write_time(dat);
    fs::last_write_time(txt, now);
    // A conversion happens only when the plain file is strictly newer.
    EXPECT_FALSE(TObfText::NeedsMake(txt, dat)) << "equal ages do not convert";
    TempDir::Write(txt, "second\n");
    fs::last_write_time(txt, now + std::chrono::seconds(5));
    EXPECT_EQ(first(TObfText::Open(txt, dat)), "second");
    // Reading dat directly shows that Open rewrote the file on disk and did not only convert in
    // memory.
    EXPECT_EQ(first(TObfText(dat)), "second");
    fs::last_write_time(txt, now - std::chrono::seconds(5));
    fs::last_write_time(dat, now);
    EXPECT_FALSE(TObfText::NeedsMake(txt, dat)) << "an older plain file";

    // A newer plain file beside a scrambled one that cannot be written is read from memory.
    const std::string folder = dir.File("ro");
    fs::create_directory(folder);
    TempDir::Write(folder + "/x.txt", "third\n");
    // A folder named x.dat cannot be replaced by a file, yet Open still returns the newer plain
    // content.
    fs::create_directory(folder + "/x.dat");
    EXPECT_EQ(first(TObfText::Open(folder + "/x.txt", folder + "/x.dat")), "third");
}

// The converted file is written on every file system, and the new file that a conversion ended
// midway left beside it goes with the next conversion.
TEST_F(ObfTextTest, TheConvertedFileIsWrittenEachWayAndTakesItsLeftoverWithIt) {
    // Each ReplaceFileFault value makes the platform's file replacement take a different path. The
    // scrambled file is removed so Open must convert.
    for (platform::ReplaceFileFault way :
         {platform::ReplaceFileFault::NoUnnamedFiles, platform::ReplaceFileFault::LinkRefused}) {
        SCOPED_TRACE(int(way));
        platform::SetReplaceFileFault(way);
        std::filesystem::remove(dat);
        TempDir::Write(dat + ".new~Ab3d5f7h", "half");
        TempDir::Write(txt, "AB\n");
        std::string line;
        TObfText::Open(txt, dat).ReadLine(line);
        // The fault is reset right after the conversion, so TObfText(dat) and later tests run
        // without it.
        platform::SetReplaceFileFault(platform::ReplaceFileFault::None);
        EXPECT_EQ(line, "AB");
        EXPECT_TRUE(TObfText(dat).Whole());
        // The leftover named dat + ".new~Ab3d5f7h" must be gone after this conversion.
        EXPECT_FALSE(std::filesystem::exists(dat + ".new~Ab3d5f7h"));
    }
}

}  // namespace
