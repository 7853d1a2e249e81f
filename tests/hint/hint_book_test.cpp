// Page cutting, page names, the special pages and the hint file's line filter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hint/hint_book.h"
#include "hint/wizard_line_filter.h"

namespace {

// IndexPages works on the lines set just before it.
THintBook MakeBook(const std::vector<std::string>& fileLines) {
    THintBook book;
    book.SetLines(fileLines);
    book.IndexPages();
    return book;
}

// InRadioBlock carries the filter's state from line to line, so it is reset before each run; each
// line is edited in place and must be accepted.
std::vector<std::string> Filtered(const std::vector<std::string>& lines) {
    InRadioBlock = false;
    std::vector<std::string> out;
    for (std::string line : lines) {
        EXPECT_TRUE(WizardLineFilter(line));
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(HintBook, CutsPagesAtAtLinesAndNamesThem) {
    THintBook book = MakeBook({"#START", "; a comment", "", "L Hello", "@", "#EOH", "@"});
    // The comment and the blank line are dropped, leaving 5; the @ lines at 2 and 4 end pages and
    // belong to none.
    ASSERT_EQ(book.Lines.size(), 5u);
    EXPECT_EQ(book.PageName[1], "START");
    EXPECT_EQ(book.PageFirst[1], 0);
    EXPECT_EQ(book.PageLast[1], 1);
    EXPECT_EQ(book.PageName[2], "EOH");
    EXPECT_EQ(book.PageFirst[2], 3);
    EXPECT_EQ(book.PageLast[2], 3);
    // Unused pages are empty, their last index below their first, and nameless.
    for (int p = 3; p <= kHintMaxPages; ++p) {
        EXPECT_LT(book.PageLast[p], book.PageFirst[p]) << p;
        EXPECT_EQ(book.PageName[p], "") << p;
    }
    EXPECT_TRUE(book.FindSpecialPages());
}

TEST(HintBook, PageNameIsTheFirstWordUpperCasedAndTheLastHashLineWins) {
    // Both # lines fall in page 1 and the later one names it; page X has no closing @ and is still
    // named.
    THintBook book = MakeBook({"#  first page", "#  Second  one", "@", "#x"});
    EXPECT_EQ(book.PageName[1], "SECOND");
    EXPECT_EQ(book.PageName[2], "X");
}

TEST(HintBook, PageIndexSearchesFromTheLastPageAndIgnoresCase) {
    THintBook book = MakeBook({"#X", "@", "#Y", "@", "#X", "@", "L no name", "@"});
    // Pages are X, Y, X and a nameless one: the later X, page 3, wins, and case is ignored.
    EXPECT_EQ(book.PageIndex("x"), 3);
    EXPECT_EQ(book.PageIndex("Y"), 2);
    EXPECT_EQ(book.PageIndex("MISSING"), 0);
    EXPECT_EQ(book.PageIndex(""), 0);  // nameless pages are no target
}

TEST(HintBook, SpecialPagesAndTheMissingEndOfHints) {
    std::vector<std::string> lines{"#INTRODUCTION", "@", "#BADCODE",       "@",
                                   "#BADLOCATION",  "@", "#InternalError", "@"};
    THintBook book = MakeBook(lines);
    // Special pages are found by name whatever the case; without EOH the search fails, the three
    // error pages refuse Continue and the introduction does not.
    EXPECT_FALSE(book.FindSpecialPages());
    EXPECT_EQ(book.IntroPage, 1);
    EXPECT_EQ(book.BadCodePage, 2);
    EXPECT_EQ(book.BadLocationPage, 3);
    EXPECT_EQ(book.InternalErrorPage, 4);
    EXPECT_TRUE(book.NoContinuePages.test(2) && book.NoContinuePages.test(3) &&
                book.NoContinuePages.test(4));
    EXPECT_FALSE(book.NoContinuePages.test(1));
}

TEST(HintBook, TheMissingEndOfHintsNamesTheLastPageLoaded) {
    struct Case {
        std::vector<std::string> lines;
        const char* last;
    };
    // The last named page is reported, even one cut off without @; with no named page the name is
    // empty.
    const Case cases[] = {
        {{"#INTRODUCTION", "@", "#BADCODE", "@", "L text", "@"}, "BADCODE"},
        {{"#ONE", "L cut off here"}, "ONE"},
        {{"L no name"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        THintBook book = MakeBook(c.lines);
        EXPECT_FALSE(book.FindSpecialPages());
        EXPECT_EQ(book.LoadIncompleteText(),
                  std::string("Load incomplete. Last page loaded: ") + c.last);
    }
}

TEST(HintBook, MoreThan160PagesWithoutEndNameThePage160) {
    std::vector<std::string> lines;
    for (int p = 1; p <= 170; ++p) {
        lines.push_back("#P" + std::to_string(p));
        lines.push_back("@");
    }
    // Only the first 160 pages are indexed, so P161 is not found and P160 is the last loaded.
    THintBook book = MakeBook(lines);
    EXPECT_FALSE(book.FindSpecialPages());
    EXPECT_EQ(book.PageIndex("P161"), 0);
    EXPECT_EQ(book.LoadIncompleteText(), "Load incomplete. Last page loaded: P160");
}

TEST(HintBook, EmptyFileGivesEmptyPages) {
    THintBook book = MakeBook({});
    // With no lines page 1 runs from 0 to -1, which is empty.
    EXPECT_EQ(book.PageFirst[1], 0);
    EXPECT_EQ(book.PageLast[1], -1);
    EXPECT_FALSE(book.FindSpecialPages());
}

TEST(WizardLineFilter, CutsPageNameCommentsAfterTheDash) {
    const auto out = Filtered({"#Fair booth - how to win", "#Plain", "L a - b"});
    // The dash stays and everything after it goes, while the L line keeps its dash; the page name
    // is then the first word.
    EXPECT_EQ(out[0], "#Fair booth -");
    EXPECT_EQ(out[1], "#Plain");
    EXPECT_EQ(out[2], "L a - b");
    EXPECT_EQ(MakeBook({out[0]}).PageName[1], "FAIR");
}

TEST(WizardLineFilter, SqueezesBlanksAfterOptionColonsBelowABareR) {
    const auto out =
        Filtered({"FIRST:   not an option yet", "R", "NAME:   text  here", "", "B: two",
                  "no option: here", "C:   after the block", "R L=4", "D:   not a bare R"});
    EXPECT_EQ(out[0], "FIRST:   not an option yet");
    // Below a bare R the blanks after an option's colon shrink to one while later blanks stay; a
    // line without a leading name and colon is untouched, by C the block has ended, and R L=4 is
    // no bare R.
    EXPECT_EQ(out[2], "NAME: text  here");
    EXPECT_EQ(out[3], "");
    EXPECT_EQ(out[4], "B: two");
    EXPECT_EQ(out[5], "no option: here");
    EXPECT_EQ(out[6], "C:   after the block");
    EXPECT_EQ(out[8], "D:   not a bare R");
}

TEST(HintBook, LoadHintFileConvertsThePlainFileThroughTheFilter) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tlm_hint_load_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string dataDir = dir.string() + "/";

    THintBook missing;
    // With neither file present loading still succeeds, with no lines.
    EXPECT_TRUE(missing.LoadHintFile(dataDir));
    EXPECT_TRUE(missing.Lines.empty());

    std::ofstream(dir / "wizard.txt", std::ios::binary)
        << "; hints\r\n#Fair booth - how to win\r\n\r\nR\r\nA:   one\r\n@\r\n#A\r\n";
    THintBook book;
    EXPECT_TRUE(book.LoadHintFile(dataDir));
    EXPECT_TRUE(fs::exists(dir / "wizard.dat"));
    // CRs are stripped, the comment and blank lines dropped and the rest filtered, and the
    // converted scrambled file is written beside the plain one.
    EXPECT_EQ(book.Lines, (std::vector<std::string>{"#Fair booth -", "R", "A: one", "@", "#A"}));
    book.IndexPages();
    EXPECT_EQ(book.PageName[1], "FAIR");
    EXPECT_EQ(book.PageName[2], "A");

    // A scrambled file newer than the plain one is read as it is.
    fs::remove(dir / "wizard.txt");
    THintBook again;
    again.LoadHintFile(dataDir);
    // Reading the scrambled file alone gives the same lines.
    EXPECT_EQ(again.Lines, book.Lines);
    fs::remove_all(dir);
}
