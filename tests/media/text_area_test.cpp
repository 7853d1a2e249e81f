// Text areas: paragraphs and line breaking, centring, the buffer, and the painting errors.
#include "media/text_area.h"

#include <gtest/gtest.h>

#include "media/xb7_font.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "platform/message_box.h"
#include "window_fixture.h"

using namespace window_test;

namespace {

// Each test gets a fresh headless backend and a 400 x 200 form. Make places one TTextArea on that
// form, and W measures strings in that area's font, so a test must call Make (or set area itself)
// before it calls W.
class TextAreaTest : public ::testing::Test {
  protected:
    // The headless backend is installed before the form is built, so the form and every area on it
    // use that backend.
    void SetUp() override {
        backend = &platform::headless::Install();
        form = std::make_unique<platform::Form>();
        form->SetClientSize(400, 200);
        form->Show();
    }
    // The area goes before the form it was created on. The responder is cleared because the
    // painting-error test installs a lambda that captures a local counter by reference.
    void TearDown() override {
        area.reset();
        form.reset();
        platform::SetMessageBoxResponder(nullptr);
    }
    // An area whose paint box is Width x Height (the frame is 2 x (4 + 2 + 2)).
    TTextArea& Make(int width, int height) {
        area = std::make_unique<TTextArea>(form.get(), "02mb15wr", "taI", &archive.Library);
        // Each side gains 16 for the frame. Make(300, 120), for example, calls SetBounds(10, 10,
        // 316, 136), and the paint box comes out at {8, 8, 308, 128}.
        area->SetBounds(10, 10, width + 16, height + 16);
        return *area;
    }
    // This reads area->Font, so it is valid only once an area exists.
    int W(const std::string& s) { return area->Font->TextWidth(s); }

    TestArchive archive;
    platform::headless::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Form> form;
    std::unique_ptr<TTextArea> area;
};

// Each CR LF pair ends a paragraph, so "word\r\n\r\nother" gives three rows of Height each:
// "word", an empty row and "other". The block is as wide as its widest row.
TEST_F(TextAreaTest, ParagraphsAndEmptyLines) {
    TTextArea& a = Make(300, 120);
    EXPECT_EQ(a.PaintBox->BoundsRect(), (TRect{8, 8, 308, 128}));
    const int h = a.Font->Height();
    a.SetText("word\r\n\r\nother");  // a word, an empty line, another word
    EXPECT_EQ(a.BlockHeight, 3 * h);
    EXPECT_EQ(a.BlockWidth, std::max(W("word"), W("other")));
    a.SetText("\r\n\r\nword\r\n\r\n");  // no empty lines at the top or bottom
    EXPECT_EQ(a.BlockHeight, h);
    a.SetText("a\nb");  // a lone line feed is an ordinary character
    EXPECT_EQ(a.BlockHeight, h);
}

TEST_F(TextAreaTest, LinesBreakAtSpacesOrBetweenCharacters) {
    // The available width is 116 - 16 = 100.
    TTextArea& a = Make(116, 120);  // 100 pixels available
    const int h = a.Font->Height();
    std::string exact;
    while (W(exact + "i") <= 100) exact += "i";
    a.SetText(exact);  // fits exactly: one line
    EXPECT_EQ(W(exact), a.BlockWidth);
    EXPECT_EQ(a.BlockHeight, h);

    // Forty "m" cannot fit on one line and the string has no space, so the word is split between
    // characters.
    std::string longWord(40, 'm');
    a.SetText(longWord);
    std::string first;
    while (W(first + "m") <= 100) first += "m";
    EXPECT_EQ(a.BlockWidth, W(first));  // the first part fills the line
    EXPECT_GT(a.BlockHeight, h);

    a.SetText("aaa bbb ccc ddd eee fff");
    EXPECT_LE(a.BlockWidth, 100);
    EXPECT_GE(a.BlockHeight, 2 * h);
}

TEST_F(TextAreaTest, BlockIsCentredAsAWholeAndLinesStartAtItsLeftEdge) {
    TTextArea& a = Make(300, 100);
    // A lone CR also breaks the line. The block is centred by its widest line: Left = (300 -
    // W("longer line")) / 2, and Top = (100 - 2 x Height) / 2.
    a.SetText("Hi\rlonger line");
    const int bw = W("longer line");
    EXPECT_EQ(a.TextRect.Left, (300 - bw) / 2);
    EXPECT_EQ(a.TextRect.Top, (100 - 2 * a.Font->Height()) / 2);
    // "H" begins at the block's left edge: its first glyph column is one pixel in.
    EXPECT_EQ(a.BufferData->GetPixel(TPoint{a.TextRect.Left + 1, a.TextRect.Top + 5}), kGlyph);
    // Without centring, TextRect sits at the paint box origin (8, 8). The pixel where "H" was
    // drawn while centred is back to the sheet background, which shows that the buffer was
    // redrawn.
    a.SetCentred(false);
    EXPECT_EQ(a.TextRect.Left, 8);
    EXPECT_EQ(a.TextRect.Top, 8);
    EXPECT_EQ(a.BufferData->GetPixel(TPoint{(300 - bw) / 2 + 1, (100 - 44) / 2 + 5}), kSheetBack);
}

TEST_F(TextAreaTest, TallTextIsCentredAboveTheBox) {
    TTextArea& a = Make(200, 30);
    a.SetText("one\rtwo\rthree");
    EXPECT_LT(a.TextRect.Top, 0);
    // Three rows are taller than a 30-pixel box, so (30 - 3 x Height) / 2 is negative and the
    // block overhangs above.
    EXPECT_EQ(a.TextRect.Top, (30 - 3 * a.Font->Height()) / 2);
}

TEST_F(TextAreaTest, NarrowBoxClearsTheOldTextAndDrawsNothing) {
    TTextArea& a = Make(300, 40);
    a.SetText("Hello");
    TRect old = a.TextRect;
    ASSERT_EQ(a.BufferData->GetPixel(TPoint{old.Left + 1, old.Top + 5}), kGlyph);
    // The paint box becomes 39 x 40. The text is drawn only after the deferred buffer is rebuilt.
    a.SetBounds(10, 10, 39 + 16, 40 + 16);  // available width 23
    a.SetText("Other");
    backend->ProcessMessages();  // the new size makes a new buffer
    // Every pixel of the box is background: the old "Hello" was cleared and "Other" was not drawn.
    // GetText still returns the new text.
    for (int x = 0; x < 39; ++x)
        for (int y = 0; y < 40; ++y) ASSERT_EQ(a.BufferData->GetPixel(TPoint{x, y}), kSheetBack);
    EXPECT_EQ(a.GetText(), "Other");
}

TEST_F(TextAreaTest, TheSameTextTwiceDrawsOnce) {
    TTextArea& a = Make(200, 40);
    // Pumping messages first builds the buffer, so the change taken after the first SetText comes
    // from that call alone.
    backend->ProcessMessages();
    a.SetText("Same");
    EXPECT_FALSE(RectIsEmpty(a.PaintBox->TakeChanged()));
    a.SetText("Same");
    // TakeChanged hands over the changed rectangle and clears it. Repeating the same text leaves
    // that rectangle empty.
    EXPECT_TRUE(RectIsEmpty(a.PaintBox->TakeChanged()));
}

TEST_F(TextAreaTest, TextSetBeforeTheBufferExistsIsShownLater) {
    // Without SetBounds no buffer exists yet when SetText runs. The text is laid out once the 216
    // x 56 bounds create a 200 x 40 buffer during message processing.
    area = std::make_unique<TTextArea>(form.get(), "02mb15wr", "taE", &archive.Library);
    area->SetText("Early");
    area->SetBounds(0, 0, 216, 56);
    backend->ProcessMessages();
    ASSERT_NE(area->BufferData, nullptr);
    EXPECT_EQ(area->BlockWidth, W("Early"));
}

TEST_F(TextAreaTest, AutoSizeFitsThePanelToTheText) {
    TTextArea& a = Make(300, 60);
    a.SetText("Fit me");
    a.SetAutoSize(true, false);
    // Auto-size sets the panel width to the text width plus 32 (16 + 16).
    EXPECT_EQ(a.Width(), W("Fit me") + 16 + 16);
    // The resize builds a new buffer only when messages are processed, and the text is laid out
    // again there.
    backend->ProcessMessages();
    EXPECT_EQ(a.BlockWidth, W("Fit me"));  // laid out again in the new buffer: still one line
    EXPECT_EQ(a.BlockHeight, a.Font->Height());
}

TEST_F(TextAreaTest, AtMostThreePaintingErrorsAreShownInARun) {
    // Every paint on this library fails when it selects the palette, so each SetText can raise an
    // error box.
    TXB7Library noPalette;  // no archive open: selecting its palette fails
    TImageNode* sheet = noPalette.NewImage("02mb15wr", 600, 140);
    noPalette.GetImage("02mb15wr");
    noPalette.GetImageData(sheet)->FillRect(TRect{0, 0, 600, 140}, kSheetBack);
    int shown = 0;
    // Each error box is checked for its text and type and then counted.
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& r) {
        EXPECT_EQ(r.Text, "GetHPal: global palette unavailable");
        EXPECT_EQ(r.Type, platform::MsgDlgType::Error);
        ++shown;
        return platform::ModalResult::Ok;
    });
    // ErrorsLeft is shared by every TTextArea. It is set to 3 here and restored afterwards, so
    // other tests start from the same count.
    TTextArea::ErrorsLeft = 3;
    {
        // The scope destroys the area before ErrorsLeft is restored, and before noPalette, whose
        // address the area holds.
        TTextArea a(form.get(), "02mb15wr", "taX", &noPalette);
        a.SetBounds(0, 0, 200, 50);
        // Five texts fail five times, but only three boxes appear.
        for (const char* text : {"one", "two", "three", "four", "five"}) a.SetText(text);
    }
    EXPECT_EQ(shown, 3);
    TTextArea::ErrorsLeft = 3;
}

}  // namespace
