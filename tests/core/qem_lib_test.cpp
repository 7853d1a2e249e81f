// Trimming, integer, random and rectangle helpers, and the plain-text line reader.
#include <gtest/gtest.h>

#include "core/qem_lib.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "temp_dir.h"

namespace {

// Only spaces are trimmed; tabs at either end stay.
TEST(QemLib, TrimmingTouchesBlanksOnly) {
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces(""), "");
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimLeadingSpaces("  a  "), "a  ");
    EXPECT_EQ(TrimTrailingSpaces("  a  "), "  a");
}

TEST(QemLib, IntMinMax) {
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
}

// The seed is set, one draw is recorded, and the seed is set again. If RandomBetween with an empty
// or single-value range drew from the generator, the next draw would differ from the recorded one.
// Such a range returns its first bound.
TEST(QemLib, RandomBetweenOfAnEmptyRangeDrawsNothing) {
    platform::SetRandSeed(42);
    int32_t next = platform::Random(1000000);
    platform::SetRandSeed(42);
    EXPECT_EQ(RandomBetween(5, 5), 5);
    EXPECT_EQ(RandomBetween(7, 3), 7);
    EXPECT_EQ(platform::Random(1000000), next) << "the generator was drawn";
}

// 300 draws from seed 7 must hit all of -1, 0 and 1.
TEST(QemLib, RandomBetweenIsInclusive) {
    platform::SetRandSeed(7);
    bool seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        int32_t v = RandomBetween(-1, 1);
        ASSERT_GE(v, -1);
        ASSERT_LE(v, 1);
        seen[v + 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // The full range is 2^32 values wide, which is beyond int32_t; the call must still complete.
    int32_t wide = RandomBetween(INT32_MIN, INT32_MAX);
    (void)wide;  // no overflow
}

// Width and height are Right minus Left and Bottom minus Top. RectAt moves the top-left corner and
// keeps the size.
TEST(QemLib, RectangleHelpers) {
    TRect r{10, 20, 40, 60};
    EXPECT_EQ(RectWidth(r), 30);
    EXPECT_EQ(RectHeight(r), 40);
    EXPECT_EQ(RectPoint(r, {1, 2}), (TPoint{11, 22}));
    EXPECT_EQ(RectOffsetBy(r, {-10, 5}), (TRect{0, 25, 30, 65}));
    EXPECT_EQ(RectAt(r, {100, 200}), (TRect{100, 200, 130, 240}));
    TRect m = r;
    OffsetRectBy(m, 1, -1);
    EXPECT_EQ(m, (TRect{11, 19, 41, 59}));
    MoveRectTo(m, 0, 0);
    EXPECT_EQ(m, (TRect{0, 0, 30, 40}));
}

// Reads until ReadTextLine throws, then checks the exception is the plain end of stream. Lines are
// preset to "junk" to catch one left unset.
std::vector<std::string> Lines(const std::vector<uint8_t>& Bytes, bool* EndedWithEof = nullptr) {
    platform::MemoryStream s(Bytes);
    std::vector<std::string> lines;
    try {
        for (;;) {
            std::string line = "junk";
            ReadTextLine(s, line);
            lines.push_back(line);
        }
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "EOF");
        if (EndedWithEof) *EndedWithEof = true;
    }
    return lines;
}

// A tab becomes a space and a carriage return is dropped. A last line with no newline is lost,
// because the end of stream is raised instead: "B" never appears. The control bytes 7F, 9F and 01
// are removed, while A0, 7E and FF stay.
TEST(ReadTextLine, CleansAndSplitsLines) {
    EXPECT_EQ(Lines(Bytes({0x61, 0x09, 0x62, 0x0D, 0x0A})), (std::vector<std::string>{"a b"}));
    EXPECT_EQ(Lines(Bytes({0x41, 0x0A, 0x42})), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Lines(Bytes({0x0A})), (std::vector<std::string>{""}));
    EXPECT_EQ(Lines(Bytes({0x7F, 0xA0, 0x9F, 0x01, 0x7E, 0xFF, 0x0A})),
              (std::vector<std::string>{"\xA0~\xFF"}));
    EXPECT_EQ(Lines({}), (std::vector<std::string>{}));
}

// End of stream must not be a StreamException, so it can be told apart from a damaged stream.
TEST(ReadTextLine, EndOfStreamIsThePlainExceptionNotARecoverableError) {
    platform::MemoryStream s;
    std::string line;
    try {
        ReadTextLine(s, line);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "EOF");
        EXPECT_EQ(dynamic_cast<const platform::StreamException*>(&e), nullptr);
    }
}

// Only the first 255 of the 300 characters are kept. The rest of that line is skipped, so the next
// read yields "y".
TEST(ReadTextLine, KeepsAtMost255Characters) {
    std::vector<uint8_t> bytes(300, 'x');
    bytes.push_back('\n');
    bytes.push_back('y');
    bytes.push_back('\n');
    EXPECT_EQ(Lines(bytes), (std::vector<std::string>{std::string(255, 'x'), "y"}));
}

}  // namespace
