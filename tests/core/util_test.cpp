// Escapes, word splitting, rectangle parsing and string-table lookup.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "core/exceptions.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "platform/exception.h"
#include "platform/random.h"

namespace {

TEST(Util, ExpandEscapes) {
    struct Case {
        std::string in, out;
    };
    // A backslash-n becomes CR LF and a backslash-f is dropped. In the third case, removing the
    // backslash-f from backslash, backslash, f, f leaves a new backslash-f, which is dropped as
    // well, so the result is empty. A lone or unknown escape stays as written.
    for (const Case& c : std::vector<Case>{
             {"a\\nb\\fc",
              "a\r\nb"
              "c"},
             {"\\n\\n", "\r\n\r\n"},
             {"\\\\ff", ""},  // deleting one \f makes another
             {"no escapes", "no escapes"},
             {"\\", "\\"},
             {"\\x\\", "\\x\\"},
         }) {
        std::string s = c.in;
        ExpandEscapes(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(Util, SplitWord) {
    struct Case {
        std::string rest, word, after;
    };
    for (const Case& c : std::vector<Case>{
             {"GOBOX  10 20", "GOBOX", "10 20"},
             {"LAST", "LAST", ""},
             {" x", "", "x"},
             {"", "", ""},
         }) {
        // The word starts as "junk" so the cases show that SplitWord overwrites it, even with an
        // empty word.
        std::string rest = c.rest, word = "junk";
        SplitWord(rest, word);
        EXPECT_EQ(word, c.word) << c.rest;
        EXPECT_EQ(rest, c.after) << c.rest;
    }
    // After the word is taken, 300 characters remain, and the check expects the rest cut to 255.
    std::string rest = "w " + std::string(300, 'r'), word;
    SplitWord(rest, word);
    EXPECT_EQ(rest.size(), 255u);
}

TEST(Util, TextToIntReadsDecimalAndHexadecimalLikeThePlatform) {
    const struct {
        const char* Text;
        std::optional<int32_t> Value;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"$1f", 31},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"12 ", std::nullopt},
        {"1x", std::nullopt},
        {"$g", std::nullopt},
    };
    // A sign may come before the "$" hex prefix, and leading spaces are allowed but trailing ones
    // are not. Hex wraps into 32 bits, so $FFFFFFFF gives -1, while decimal 2147483648 is refused.
    for (const auto& c : cases) {
        EXPECT_EQ(TryTextToInt(c.Text), c.Value) << '"' << c.Text << '"';
    }
    EXPECT_EQ(TextToInt("$0A"), 10);
    // TextToInt throws a platform::Exception whose message quotes the text it could not read.
    try {
        TextToInt("0x");
        ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "'0x' is not a valid integer value");
    }
}

TEST(Util, ExtractRectParsesLeftTopWidthHeight) {
    std::string s = "10 20 30 40 Hall";
    TRect r;
    ExtractRect(s, r);
    // The numbers are read as left, top, width and height, so right is 10 + 30 = 40 and bottom is
    // 20 + 40 = 60. The text after the fourth number stays in s.
    EXPECT_EQ(r, (TRect{10, 20, 40, 60}));
    EXPECT_EQ(s, "Hall");

    s = "-5 $10 +3 0";
    ExtractBounds(s, r);
    // ExtractBounds keeps the four numbers as given, and $10 reads as 16.
    EXPECT_EQ(r, (TRect{-5, 16, 3, 0}));
    EXPECT_EQ(s, "");
}

TEST(Util, ExtractRectRefusesBadRectangles) {
    // These are refused: a negative width or height, a missing number, a non-number, a value past
    // 32 bits, and a lone "$" or "-". Every one gets the same message.
    for (const char* text : {"10 20 -5 40", "10 20 30", "10 20 30 -1 x", "a 2 3 4", "1 2 3 4x", "",
                             "99999999999 0 0 0", "$ 1 1 1", "- 1 1 1"}) {
        std::string s = text;
        TRect r;
        try {
            ExtractRect(s, r);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const AdvException& e) {
            EXPECT_STREQ(e.what(), "ExtractBounds: invalid rectangle") << text;
        }
    }
}

TEST(Util, AdvExceptionIsARecoverableError) {
    try {
        std::string s = "x";
        TRect r;
        ExtractRect(s, r);
    } catch (const QemException&) {
        SUCCEED();
        return;
    }
    FAIL();
}

TEST(Util, LoadStrReadsTheCompiledTable) {
    // The stored texts come back raw, so a backslash-n stays as two characters. Id 0, or an id
    // past the last entry, gives an empty string.
    EXPECT_EQ(LoadStr(1350), "NIL pointer detected");
    EXPECT_EQ(LoadResText(1348), "Do you really want to quit the game?");
    EXPECT_EQ(LoadStr(1355), "Your %s special hint out of three for this game:\\n");
    EXPECT_EQ(LoadStr(1360), "You have used all of your %d special hints, but don't give up! ");
    EXPECT_EQ(LoadStr(2559 + 1), "");
    EXPECT_EQ(LoadStr(0), "");
}

TEST(Util, LoadRandomStrPicksOneOfConsecutiveStrings) {
    // The seed is fixed so that every run draws the same picks. A count of 3 from 1356 chooses
    // among 1356 to 1358, and a count of 1 always gives the first.
    platform::SetRandSeed(3);
    for (int i = 0; i < 30; ++i) {
        std::string s = LoadRandomStr(1356, 3);
        EXPECT_TRUE(s == "first" || s == "second" || s == "third") << s;
    }
    EXPECT_EQ(LoadRandomStr(1350, 1), "NIL pointer detected");
}

}  // namespace
