// Page layout and navigation over small hint files, with fixed control sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_metrics.h"
#include "hint/hint_book.h"
#include "hint/hint_wizard.h"

namespace {

// Load prepares the book in the order a file load does: set lines, index pages, find special
// pages. It then builds a wizard on fake metrics with "/img/" as the picture folder. Start shows
// the first page.
class HintWizardTest : public ::testing::Test {
  protected:
    void Load(const std::vector<std::string>& fileLines) {
        book.SetLines(fileLines);
        book.IndexPages();
        book.FindSpecialPages();
        wizard = std::make_unique<THintWizard>(book, metrics, "/img/");
        wizard->Start();
    }
    const THintPageView& View() const { return wizard->View(); }
    // Go jumps straight to a named page, showing it and pushing it onto the history. GoBack then
    // returns from it as from a page reached by Continue.
    void Go(const std::string& page) {
        wizard->CurrentPage = book.PageIndex(page);
        wizard->ShowPage();
        wizard->PushHistory();
    }

    THintBook book;
    TFakeMetrics metrics;
    std::unique_ptr<THintWizard> wizard;
};

// The first label sits at 12,12, and its 63 characters of 6 pixels give a width of 378. Two lines
// of 15 give a height of 30. Each later label starts below the previous one plus its gap. The
// default gap is 9, while "D=-1" on the third label gives a gap of 25 after it.
TEST_F(HintWizardTest, LabelsStackWithTheirGaps) {
    // 70 characters wrap into two lines of 63 (6 pixels each within 380).
    Load({"#ONE", "L " + std::string(70, 'a'), "L second", "L D=-1 third", "L fourth", "@"});
    ASSERT_EQ(View().Labels.size(), 4u);
    const auto& l = View().Labels;
    EXPECT_EQ(l[0].Left, 12);
    EXPECT_EQ(l[0].Top, 12);
    EXPECT_EQ(l[0].Width, 378);
    EXPECT_EQ(l[0].Height, 30);
    EXPECT_EQ(l[1].Top, 12 + 30 + 9);
    EXPECT_EQ(l[2].Top, l[1].Top + 15 + 9);
    EXPECT_EQ(l[3].Top, l[2].Top + 15 + 25);
}

// '*' makes a label bold and is dropped from its text. "L=-1" centres the 35-pixel title within
// 405. "T=-1" places a label 10 pixels above the bottom at 293. "L=300" leaves at most 80 pixels,
// so 20 characters wrap into two lines of 15. A 0xB7 character is shown as 0x95. With no go-to or
// option line, Continue stays off.
TEST_F(HintWizardTest, CentredBottomAndCutLabels) {
    Load({"#ONE", "L L=-1 *Title", "L T=-1 bottom", "L L=300 " + std::string(20, 'x'), "L \xB7 dot",
          "@"});
    const auto& l = View().Labels;
    ASSERT_EQ(l.size(), 4u);
    EXPECT_TRUE(l[0].Bold);
    EXPECT_EQ(l[0].Text, "Title");
    EXPECT_EQ(l[0].Width, 35);
    EXPECT_EQ(l[0].Left, (405 - 35) / 2 - 12 + 12);
    EXPECT_EQ(l[1].Top, 293 - 15 - 10);
    EXPECT_EQ(l[2].Left, 312);
    EXPECT_LE(l[2].Width, 80);
    EXPECT_EQ(l[2].Height, 30);
    // The bottom label moves the next one below itself.
    EXPECT_EQ(l[2].Top, l[1].Top + 15 + 9);
    EXPECT_EQ(l[3].Text, "\x95 dot");
    EXPECT_FALSE(View().ContinueEnabled);
}

// The first option sits 10 below the gap after the label (12 + 15 + 9), at left 32 and width 360,
// with options 24 apart. Captions lose the spaces after the colon. The first option is checked and
// focused. After GoBack, GoNext goes to A, so a page shown again starts from its first option, not
// the one clicked before.
TEST_F(HintWizardTest, RadioGroupUnderALabelLeadsToTheChosenPage) {
    Load({"#Q", "L Where are you?", "R", "A: First place", "B:   Second place", "C: Third",
          "L after", "@", "#A", "L page a", "@", "#B", "@", "#C", "@"});
    const auto& r = View().Radios;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Left, 32);
    EXPECT_EQ(r[0].Top, 12 + 15 + 9 + 10);
    EXPECT_EQ(r[1].Top - r[0].Top, 24);
    EXPECT_EQ(r[2].Top - r[1].Top, 24);
    EXPECT_EQ(r[0].Width, 360);
    EXPECT_EQ(r[1].Caption, "Second place");
    EXPECT_EQ(View().CheckedRadio, 1);
    EXPECT_EQ(View().Focus, THintFocus::Radio1);
    // The label after the group starts below the last option and the group's top value.
    ASSERT_EQ(View().Labels.size(), 2u);
    EXPECT_EQ(View().Labels[1].Top, r[2].Top + 17 + 10);
    EXPECT_TRUE(View().ContinueEnabled);

    wizard->RadioClick(2);
    wizard->GoNext();
    EXPECT_EQ(wizard->CurrentPage, book.PageIndex("B"));
    EXPECT_TRUE(View().BackEnabled);
    wizard->GoBack();
    EXPECT_EQ(wizard->CurrentPage, 1);
    EXPECT_FALSE(View().BackEnabled);
    wizard->GoNext();
    EXPECT_EQ(wizard->CurrentPage, book.PageIndex("A"));
}

// "L=40" moves the options to 52 with width 340, "T=0" puts the first at 12, and "S=30" spaces
// them 30 apart. The hidden label and hidden option are skipped without ending the group. "not an
// option" does end it, so "C: three" is no option. RadioTarget is indexed from 1, so slot 2 is the
// second shown option.
TEST_F(HintWizardTest, HiddenLinesBetweenOptionsNeitherCountNorEndTheGroup) {
    Load({"#Q", "R L=40 W=400 S=30 T=0", "A: one", ">1L hidden", "<RB: hidden option", "B: two",
          "not an option", "C: three", "@", "#A", "@", "#B", "@"});
    const auto& r = View().Radios;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Left, 52);
    EXPECT_EQ(r[0].Width, 340);
    EXPECT_EQ(r[0].Top, 12);
    EXPECT_EQ(r[1].Top, 42);
    EXPECT_EQ(wizard->RadioTarget[2], book.PageIndex("B"));
}

// A go-to naming no page gives a target of 0 and leaves Continue off. An option naming no page
// still enables Continue, and choosing it leads to the internal error page. That page offers
// neither Continue nor Restart.
TEST_F(HintWizardTest, MissingTargets) {
    Load({"#Q", "+NOWHERE", "@", "#R", "R", "NOWHERE: lost", "@", "#INTERNALERROR", "L oops", "@"});
    EXPECT_EQ(wizard->GotoTarget, 0);
    EXPECT_FALSE(View().ContinueEnabled);
    Go("R");
    EXPECT_TRUE(View().ContinueEnabled);
    wizard->GoNext();
    EXPECT_EQ(wizard->CurrentPage, book.InternalErrorPage);
    EXPECT_FALSE(View().ContinueEnabled);
    EXPECT_FALSE(View().RestartEnabled);
}

// Without an internal error page, a missing target leaves the wizard on page 1 with one history
// entry.
TEST_F(HintWizardTest, OptionToAMissingPageWithoutErrorPageStays) {
    Load({"#Q", "R", "NOWHERE: lost", "@"});
    wizard->GoNext();
    EXPECT_EQ(wizard->CurrentPage, 1);
    EXPECT_EQ(wizard->HistoryCount, 1);
}

// On the introduction page only Continue is offered. On an ordinary page all three buttons are on.
// The three error pages allow only Back.
TEST_F(HintWizardTest, SpecialPagesDisableButtons) {
    Load({"#INTRODUCTION", "+NEXT", "@", "#NEXT", "+BADCODE", "@", "#BADCODE", "+NEXT", "@",
          "#BADLOCATION", "+NEXT", "@", "#INTERNALERROR", "+NEXT", "@"});
    EXPECT_TRUE(View().ContinueEnabled);
    EXPECT_FALSE(View().RestartEnabled);
    EXPECT_FALSE(View().BackEnabled);
    wizard->GoNext();
    EXPECT_TRUE(View().ContinueEnabled && View().RestartEnabled && View().BackEnabled);
    for (const char* page : {"BADCODE", "BADLOCATION", "INTERNALERROR"}) {
        Go(page);
        EXPECT_FALSE(View().ContinueEnabled) << page;
        EXPECT_FALSE(View().RestartEnabled) << page;
        EXPECT_TRUE(View().BackEnabled) << page;
    }
}

// 101 steps show 102 pages, but only the last 100 stay in the history. Stepping back 99 times
// walks them, and Back turns off at the oldest entry. A further GoBack leaves the history at one
// entry.
TEST_F(HintWizardTest, HistoryKeepsTheLast100Pages) {
    Load({"#A", "+B", "@", "#B", "+A", "@"});
    for (int n = 0; n < 101; ++n) wizard->GoNext();
    EXPECT_EQ(wizard->HistoryCount, 100);
    // 102 pages were shown: A B A B ... ; the last 100 start with A (the third one shown).
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(wizard->History[k], k % 2 == 1 ? 1 : 2) << k;
    EXPECT_EQ(wizard->CurrentPage, 2);
    for (int k = 99; k >= 1; --k) {
        wizard->GoBack();
        EXPECT_EQ(wizard->CurrentPage, k % 2 == 1 ? 1 : 2);
        EXPECT_EQ(View().BackEnabled, k > 1);
    }
    wizard->GoBack();
    EXPECT_EQ(wizard->HistoryCount, 1);
}

// Restart pushes the first page onto the history instead of clearing it (A, B, A gives 3 entries),
// so Back returns to B.
TEST_F(HintWizardTest, RestartKeepsTheHistory) {
    Load({"#A", "+B", "@", "#B", "L b", "@"});
    wizard->GoNext();
    wizard->RestartClick();
    EXPECT_EQ(wizard->CurrentPage, 1);
    EXPECT_EQ(wizard->HistoryCount, 3);
    wizard->GoBack();
    EXPECT_EQ(wizard->CurrentPage, 2);
}

// '?' marks a giveaway page. The warning shows in front while the page is already built behind it.
// No returns to the previous page, and Yes removes the warning. Leaving SOL and coming back shows
// no warning again, so the Yes is remembered.
TEST_F(HintWizardTest, GiveawayWarningYesAndNo) {
    Load({"#Q", "R", "SOL: the solution", "@", "#SOL", "?", "L the answer", "@"});
    wizard->GoNext();
    EXPECT_TRUE(View().GiveawayInFront);
    ASSERT_EQ(View().Labels.size(), 1u);  // built behind the warning
    wizard->NoClick();
    EXPECT_EQ(wizard->CurrentPage, 1);
    EXPECT_FALSE(View().GiveawayInFront);
    wizard->GoNext();
    EXPECT_TRUE(View().GiveawayInFront);
    wizard->YesClick();
    EXPECT_FALSE(View().GiveawayInFront);
    wizard->GoBack();
    wizard->GoNext();
    EXPECT_FALSE(View().GiveawayInFront);
}

// With no previous page, No has nowhere to go, so the warning stays and the page stays.
TEST_F(HintWizardTest, NoOnAFirstGiveawayPageLeavesTheWarning) {
    Load({"#SOL", "&", "L the answer", "@"});
    EXPECT_TRUE(View().GiveawayInFront);
    wizard->NoClick();
    EXPECT_TRUE(View().GiveawayInFront);
    EXPECT_EQ(wizard->CurrentPage, 1);
}

// The 100×50 picture sits at 12 + 5. The first field starts below it (50 + 9) at left 207 and
// width 121. Its caption ends 7 pixels left of the field, is 30 wide, and sits 3 lower. The second
// field: "L=50" gives left 62, and it starts one field height of 23, plus gap 9, plus "T=4" lower.
// "D=0" puts the next label right under it. The first field takes the focus.
TEST_F(HintWizardTest, InputFieldsAndPictures) {
    metrics.Pictures["/img/map.bmp"] = {100, 50};
    Load({"#Q", "P L=5 map", "P other", "E Code:", "E L=50 T=4 W=60 D=0 Name:", "L below", "@"});
    ASSERT_TRUE(View().Picture);
    EXPECT_EQ(View().Picture->Left, 17);
    EXPECT_EQ(View().Picture->Top, 12);
    const auto& e = View().Edits;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].Left, 207);
    EXPECT_EQ(e[0].Top, 12 + 50 + 9);
    EXPECT_EQ(e[0].Width, 121);
    EXPECT_EQ(e[0].Caption.Text, "Code:");
    EXPECT_EQ(e[0].Caption.Left, 207 - 30 - 7);
    EXPECT_EQ(e[0].Caption.Top, e[0].Top + 3);
    EXPECT_EQ(e[1].Left, 62);
    EXPECT_EQ(e[1].Top, e[0].Top + 23 + 9 + 4);
    EXPECT_EQ(View().Labels[0].Top, e[1].Top + 23);
    EXPECT_EQ(View().Focus, THintFocus::Edit1);
}

// A name holding "..", '/' or '\' shows no picture even though the file exists in the metrics.
TEST_F(HintWizardTest, APictureNameThatLeadsOutOfThePictureFolderShowsNoPicture) {
    for (const char* name : {"../map", "sub/map", "..", "a\\b"}) {
        metrics.Pictures["/img/" + std::string(name) + ".bmp"] = {100, 50};
        Load({"#Q", std::string("P ") + name, "L text", "@"});
        EXPECT_FALSE(View().Picture) << name;
    }
}

// A bad value stops the page at its line. The first label stays, the message names the bad text,
// and the go-to line after it is never reached, so Continue is off.
TEST_F(HintWizardTest, BadLayoutValueStopsThePage) {
    Load({"#Q", "L first", "L L=x2 second", "L third", "+Q", "@"});
    EXPECT_EQ(View().Labels.size(), 1u);
    EXPECT_EQ(View().Error, "'x2' is not a valid integer value");
    EXPECT_FALSE(View().ContinueEnabled);
}

// One page holds at most 9 labels and 9 options. The extra lines are dropped.
TEST_F(HintWizardTest, LimitsOfOnePage) {
    std::vector<std::string> lines{"#Q"};
    for (int n = 0; n < 11; ++n) lines.push_back("L label");
    lines.push_back("R");
    for (int n = 0; n < 11; ++n) lines.push_back("Q: option");
    lines.push_back("@");
    Load(lines);
    EXPECT_EQ(View().Labels.size(), 9u);
    EXPECT_EQ(View().Radios.size(), 9u);
}

}  // namespace
