// Line conditions, layout tokens and the integer conversion of page lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hint/hint_layout.h"

// At level zero the table shows these rules. A leading '>' followed by 0 passes and followed by 1
// or 9 fails. A '<' followed by 1 passes and followed by 0 fails. '>R' passes and '<R' fails. An
// unknown letter after either sign passes. A bare sign fails. Chained conditions must all pass. A
// passing line loses its conditions and the spaces after them. A failing line comes back whole in
// result.
TEST(HintLayout, LineConditionsAtLevelZero) {
    struct Case {
        const char* line;
        bool skip;
        const char* result;
    };
    const Case cases[] = {
        {"L plain", false, "L plain"},
        {">0L shown", false, "L shown"},
        {">1L hidden", true, ">1L hidden"},
        {">9x", true, ">9x"},
        {">R  L any", false, "L any"},
        {">xL other", false, "L other"},
        {"<1 L shown", false, "L shown"},
        {"<0L hidden", true, "<0L hidden"},
        {"<RL never", true, "<RL never"},
        {"<x L other", false, "L other"},
        {">", true, ">"},
        {"<", true, "<"},
        {">0<1 L both", false, "L both"},
        {">0 <0L second fails", true, ">0 <0L second fails"},
        {">1<1L first fails", true, ">1<1L first fails"},
    };
    for (const Case& c : cases) {
        // skip starts as the opposite of the expected answer, so a case passes only if
        // ApplyLineCondition writes skip itself rather than leaving it as it was.
        bool skip = !c.skip;
        std::string result;
        ApplyLineCondition(c.line, 0, skip, result);
        EXPECT_EQ(skip, c.skip) << c.line;
        EXPECT_EQ(result, c.result) << c.line;
    }
}

// Each value lands in the slot of its letter's position in the template. Here 'L' is slot 0 and
// 'D' is slot 3. A repeated letter keeps the last value, so "L=1 L=2" gives 2. A token whose
// letter is not in the template, or is lower case, ends the parse and starts the rest. Once L, T,
// W and D have all been read, a further "L=5" is left in the rest. "$10" reads as hex 16. The rest
// is trimmed of surrounding spaces.
TEST(HintLayout, ParseLayoutReadsTokensByTemplateLetter) {
    struct Case {
        const char* templ;
        const char* text;
        std::vector<int> values;
        const char* rest;
    };
    const Case cases[] = {
        {"LTWD", "  plain text ", {0, 0, 380, 9}, "plain text"},
        {"LTWD", "W=100 L=-1  Centred", {-1, 0, 100, 9}, "Centred"},
        {"LTWD", "L=1 L=2 text", {2, 0, 380, 9}, "text"},
        {"LTWD", "S=5 text", {0, 0, 380, 9}, "S=5 text"},
        {"LTD", "L=1 T=2 D=3 W=4", {1, 2, 3}, "W=4"},
        {"LTWD", "L=1 T=2 W=3 D=4 L=5 more", {1, 2, 3, 4}, "L=5 more"},
        {"LTWS", "T=$10", {0, 16, 380, 9}, ""},
        {"LTWD", "l=5 lower case is text", {0, 0, 380, 9}, "l=5 lower case is text"},
        {"LTWD", "= x", {0, 0, 380, 9}, "= x"},
    };
    for (const Case& c : cases) {
        std::vector<int> values{0, 0, 380, 9};
        // The defaults are cut to the template's length, so "LTD" starts from {0, 0, 380} and
        // "LTWS" keeps 9 as the default of S.
        values.resize(std::string(c.templ).size());
        std::string rest;
        ParseLayout(c.templ, c.text, rest, values);
        std::vector<int> expected = c.values;
        // Expected lists are brought to the same length before comparing, so a table entry cannot
        // differ from the result by size alone.
        expected.resize(values.size());
        EXPECT_EQ(values, expected) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(HintLayout, ParseLayoutRaisesOnValuesThatAreNoIntegers) {
    // A value that is not an integer throws rather than defaulting. That covers letters, an empty
    // value after '=', trailing characters, and a number beyond the int range.
    for (const char* text : {"L=abc x", "L= x", "T=1x", "W=99999999999"}) {
        std::vector<int> values{0, 0, 380, 9};
        std::string rest;
        EXPECT_THROW(ParseLayout("LTWD", text, rest, values), THintConvertError) << text;
    }
}

// Leading spaces, a sign and a '$' hex prefix are accepted. The most negative int converts
// exactly, but one more than the largest int throws. An empty string, or a '$' with no digits,
// throws.
TEST(HintLayout, StrToIntForms) {
    EXPECT_EQ(HintStrToInt("42"), 42);
    EXPECT_EQ(HintStrToInt("  -7"), -7);
    EXPECT_EQ(HintStrToInt("+$1F"), 31);
    EXPECT_EQ(HintStrToInt("-2147483648"), INT32_MIN);
    EXPECT_THROW(HintStrToInt("2147483648"), THintConvertError);
    EXPECT_THROW(HintStrToInt(""), THintConvertError);
    EXPECT_THROW(HintStrToInt("$"), THintConvertError);
}

// An option line needs a name with no spaces before the colon and a space right after it. "A:B:
// text" shows a name may itself hold a colon.
TEST(HintLayout, OptionLines) {
    EXPECT_TRUE(IsOptionLine("NAME: text"));
    EXPECT_TRUE(IsOptionLine("A:B: text"));
    EXPECT_FALSE(IsOptionLine(": text"));
    EXPECT_FALSE(IsOptionLine("NAME :text"));
    EXPECT_FALSE(IsOptionLine("NAME:text"));
    EXPECT_FALSE(IsOptionLine("L some words: here"));
}
