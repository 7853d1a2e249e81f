// Byte forms of the saved value kinds and counted texts.
#include <gtest/gtest.h>

#include <functional>

#include "core/counted_text.h"
#include "core/load_save.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "temp_dir.h"

namespace {

// Runs Write against a fresh memory stream and returns every byte it wrote.
std::vector<uint8_t> Written(const std::function<void(platform::Stream&)>& Write) {
    platform::MemoryStream s;
    Write(s);
    return s.Bytes();
}

// Each value's byte form: words and small ints take two bytes, low byte first; points take two
// 4-byte ints and rectangles four, so -1 becomes four 0xFF bytes and 256 becomes 0, 1, 0, 0.
TEST(LoadSave, NumbersAreLittleEndian) {
    using S = platform::Stream;
    EXPECT_EQ(Written([](S& s) { WriteBool(s, true); }), Bytes({1}));
    EXPECT_EQ(Written([](S& s) { WriteBool(s, false); }), Bytes({0}));
    EXPECT_EQ(Written([](S& s) { WriteSmallInt(s, -2); }), Bytes({0xFE, 0xFF}));
    EXPECT_EQ(Written([](S& s) { WriteWord(s, 0x1234); }), Bytes({0x34, 0x12}));
    EXPECT_EQ(Written([](S& s) { WriteInt16(s, -32768); }), Bytes({0x00, 0x80}));
    EXPECT_EQ(Written([](S& s) { WriteChar(s, 'T'); }), Bytes({'T'}));
    EXPECT_EQ(Written([](S& s) {
                  WriteRect(s, {1, 2, 3, 4});
              }),
              Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(Written([](S& s) {
                  WritePoint(s, {-1, 256});
              }),
              Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0}));
}

// Writes one value of every kind and reads them back in the same order; the final check shows no
// byte is left over.
TEST(LoadSave, ValuesReadBackInWriteOrder) {
    platform::MemoryStream s;
    WriteByte(s, 200);
    WriteChar(s, '\xe9');
    WriteBool(s, true);
    WriteSmallInt(s, -12345);
    WriteWord(s, 65535);
    WriteInt16(s, 7);
    WritePoint(s, {-5, 6});
    WriteRect(s, {-1, -2, 2147483647, -2147483647 - 1});
    WriteShortStr(s, "room");
    s.SetPosition(0);
    uint8_t b;
    char c;
    bool flag;
    int16_t small, code;
    uint16_t word;
    TPoint p;
    TRect r;
    std::string str;
    ReadByte(s, b);
    ReadChar(s, c);
    ReadBool(s, flag);
    ReadSmallInt(s, small);
    ReadWord(s, word);
    ReadInt16(s, code);
    ReadPoint(s, p);
    ReadRect(s, r);
    ReadShortStr(s, str);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(c, '\xe9');
    EXPECT_TRUE(flag);
    EXPECT_EQ(small, -12345);
    EXPECT_EQ(word, 65535);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(p, (TPoint{-5, 6}));
    EXPECT_EQ(r, (TRect{-1, -2, 2147483647, -2147483647 - 1}));
    EXPECT_EQ(str, "room");
    EXPECT_EQ(s.Position(), s.Size());
}

// Each case is one byte short of what its reader needs: a 3-character short string with only 2
// characters, an optional string missing its flag byte, a C text of length 5 with one byte, a
// counted block of 6 with two.
TEST(LoadSave, ReadPastTheEndRaises) {
    using S = platform::Stream;
    std::vector<std::pair<std::vector<uint8_t>, std::function<void(S&)>>> cases = {
        {{},
         [](S& s) {
             uint8_t v;
             ReadByte(s, v);
         }},
        {{1},
         [](S& s) {
             uint16_t v;
             ReadWord(s, v);
         }},
        {{1, 2, 3, 4, 5, 6, 7},
         [](S& s) {
             TPoint v;
             ReadPoint(s, v);
         }},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         [](S& s) {
             TRect v;
             ReadRect(s, v);
         }},
        {{3, 'a', 'b'},
         [](S& s) {
             std::string v;
             ReadShortStr(s, v);
         }},
        {{0},
         [](S& s) {
             std::optional<std::string> v;
             ReadPStr(s, v);
         }},
        {{5, 0, 'a'},
         [](S& s) {
             std::optional<std::string> v;
             ReadPChar(s, v);
         }},
        {{6, 0, 'a', 'b'},
         [](S& s) {
             PCountedText v;
             ReadCountedText(s, v);
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        platform::MemoryStream s(cases[i].first);
        EXPECT_THROW(cases[i].second(s), platform::StreamException) << "case " << i;
    }
}

// Coordinates beyond kMaxSavedCoord and widths or heights beyond kMaxSavedSize, in either
// direction, must fail the read; the extreme int32 corners hold sizes far past the limit.
TEST(LoadSave, PositionsAndSizesBeyondAnyPictureAreRefused) {
    const int32_t far = kMaxSavedCoord + 1;
    const int32_t wide = kMaxSavedSize + 1;
    const TRect refused[] = {{far, 0, far, 0},
                             {0, -far, 0, 0},
                             {0, 0, wide, 10},
                             {5, 5, 10, 5 - wide},
                             {-10, 0, -10 + wide, 0},
                             {INT32_MIN, 0, INT32_MAX, 0},
                             {0, 0, INT32_MAX, INT32_MAX}};
    for (const TRect& rect : refused) {
        SCOPED_TRACE(testing::Message()
                     << rect.Left << " " << rect.Top << " " << rect.Right << " " << rect.Bottom);
        platform::MemoryStream s;
        WriteRect(s, rect);
        s.SetPosition(0);
        TRect back;
        EXPECT_THROW(ReadCoordRect(s, back), platform::StreamException);
    }
    for (const TPoint& point : {TPoint{far, 0}, TPoint{0, -far}, TPoint{5, INT32_MIN}}) {
        platform::MemoryStream s;
        WritePoint(s, point);
        s.SetPosition(0);
        TPoint back;
        EXPECT_THROW(ReadCoordPoint(s, back), platform::StreamException)
            << point.X << " " << point.Y;
    }
    // The farthest rectangle allowed: a corner at the edge, the other a largest size away.
    const TRect edge{kMaxSavedCoord, -kMaxSavedCoord, kMaxSavedCoord + kMaxSavedSize,
                     -kMaxSavedCoord - kMaxSavedSize};
    platform::MemoryStream s;
    WriteRect(s, edge);
    s.SetPosition(0);
    TRect back;
    ReadCoordRect(s, back);
    EXPECT_EQ(back, edge);
}

TEST(LoadSave, ShortStringOfNothingIsOneZeroByte) {
    EXPECT_EQ(Written([](platform::Stream& s) { WriteShortStr(s, ""); }), Bytes({0}));
    platform::MemoryStream s(Bytes({0}));
    // The old contents are replaced, not appended to.
    std::string str = "old";
    ReadShortStr(s, str);
    EXPECT_EQ(str, "");
}

// A zero length is followed by a flag byte, 0 for nil and 1 for an empty string, while any other
// length is followed by its characters.
TEST(LoadSave, OptionalStringsKeepNilAndEmptyApart) {
    struct Case {
        std::optional<std::string> value;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {std::nullopt, {0, 0}},
        {std::string(), {0, 1}},
        {std::string("abc"), {3, 'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        platform::MemoryStream s;
        WritePStr(s, c.value);
        EXPECT_EQ(s.Bytes(), c.bytes);
        s.SetPosition(0);
        // Starting from "previous" shows the read replaces the old value in every case.
        std::optional<std::string> back = "previous";
        ReadPStr(s, back);
        EXPECT_EQ(back, c.value);
    }
    platform::MemoryStream s(Bytes({0, 7}));  // any flag but 0 is an empty string
    std::optional<std::string> back;
    ReadPStr(s, back);
    EXPECT_EQ(back, std::string());
}

// A 256-character string is cut to 255 when written; the marker read next shows that the bytes
// written match the length byte.
TEST(LoadSave, OptionalStringOf256CharactersStaysReadable) {
    platform::MemoryStream s;
    WritePStr(s, std::string(256, 'q'));
    WriteByte(s, 0x5A);
    s.SetPosition(0);
    std::optional<std::string> back;
    ReadPStr(s, back);
    EXPECT_EQ(back, std::string(255, 'q'));
    uint8_t marker;
    ReadByte(s, marker);
    EXPECT_EQ(marker, 0x5A);
}

// The two-byte length counts the NUL, so "abc" is 4, 0, then the text and a 0; a length of 0
// stands for nil.
TEST(LoadSave, CTextsCountTheirNul) {
    EXPECT_EQ(Written([](platform::Stream& s) { WritePChar(s, std::nullopt); }), Bytes({0, 0}));
    EXPECT_EQ(Written([](platform::Stream& s) { WritePChar(s, std::string("abc")); }),
              Bytes({4, 0, 'a', 'b', 'c', 0}));
    // Eight bytes: "abc" with its NUL, then a nil text of two zero bytes.
    platform::MemoryStream s(Bytes({4, 0, 'a', 'b', 'c', 0, 0, 0}));
    std::optional<std::string> p;
    ReadPChar(s, p);
    EXPECT_EQ(p, std::string("abc"));
    ReadPChar(s, p);
    EXPECT_EQ(p, std::nullopt);
    // A damaged text without its NUL keeps the bytes it has.
    platform::MemoryStream damaged(Bytes({2, 0, 'x', 'y'}));
    ReadPChar(damaged, p);
    EXPECT_EQ(p, std::string("xy"));
}

// Size counts the two-byte length field as well as the text and its NUL: 2 + 3 + 1 = 6 for "abc".
TEST(CountedText, BlockHoldsSizeCharactersAndNul) {
    PCountedText text = NewCountedText("abc");
    EXPECT_EQ(text->Size(), 6);
    EXPECT_STREQ(text->Text(), "abc");
    std::vector<uint8_t> bytes = Written([&](platform::Stream& s) { WriteCountedText(s, text); });
    EXPECT_EQ(bytes, Bytes({6, 0, 'a', 'b', 'c', 0}));

    platform::MemoryStream s(bytes);
    // Reading into an existing text replaces it with the block from the stream.
    PCountedText back = NewCountedText("old");
    ReadCountedText(s, back);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Size(), 6);
    EXPECT_EQ(back->Str(), "abc");
}

TEST(CountedText, NilIsTwoZeroBytes) {
    PCountedText nil;
    EXPECT_EQ(Written([&](platform::Stream& s) { WriteCountedText(s, nil); }), Bytes({0, 0}));
    platform::MemoryStream s(Bytes({0, 0}));
    PCountedText p = NewCountedText("x");
    ReadCountedText(s, p);
    EXPECT_EQ(p, nullptr);
    FreeCountedText(p);  // nil is ignored
}

// Appending "de" to "abc" gives 2 + 5 + 1 = 8 bytes; appending to nil stays nil, appending nil
// keeps the text, and joining "ab" and "cd" gives 2 + 4 + 1 = 7.
TEST(CountedText, AppendAndJoin) {
    PCountedText text = AppendCountedStr(NewCountedText("abc"), "de");
    EXPECT_EQ(text->Size(), 8);
    EXPECT_EQ(text->Str(), "abcde");
    EXPECT_EQ(AppendCountedStr(nullptr, "de"), nullptr);
    EXPECT_EQ(AppendCountedText(NewCountedText("a"), nullptr)->Str(), "a");
    std::string parts[] = {"ab", "cd"};
    PCountedText joined = NewCountedTextN(2, parts);
    EXPECT_EQ(joined->Str(), "abcd");
    EXPECT_EQ(joined->Size(), 7);
}

// A text of 70000 characters is cut so the block's size stops at 65535, and appending more leaves
// it there.
TEST(CountedText, LengthStopsAtTheLimit) {
    PCountedText text = NewCountedText(std::string(70000, 'z'));
    EXPECT_EQ(text->Size(), 65535);
    EXPECT_EQ(text->Str().size(), TCountedText::kMaxLength);
    text = AppendCountedStr(std::move(text), "more");
    EXPECT_EQ(text->Size(), 65535);
}

TEST(CountedText, DamagedBlocksAreRefusedOrKeptInside) {
    // Sizes 1 and 2 are refused, while the same bytes with size 5 read as a text that ends at the
    // NUL inside the block.
    for (int size : {1, 2}) {
        platform::MemoryStream s(Bytes({size, 0, 0, 0}));
        PCountedText p;
        EXPECT_THROW(ReadCountedText(s, p), platform::StreamException) << size;
    }
    // A block whose last byte is not a NUL still reads as a text that ends inside it.
    platform::MemoryStream s(Bytes({5, 0, 'a', 'b', 'c'}));
    PCountedText p;
    ReadCountedText(s, p);
    EXPECT_EQ(p->Str(), "abc");
    // The damaged block is written back with its five bytes as they were read.
    EXPECT_EQ(Written([&](platform::Stream& out) { WriteCountedText(out, p); }),
              Bytes({5, 0, 'a', 'b', 'c'}));
}

}  // namespace
