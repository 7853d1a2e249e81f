// The book room's page layout, drawn with the game's fonts: the left page (20, 20)-(242, 300) and
// the right page (270, 20)-(492, 300), pages justified to both edges, the title page and the
// closing text centred on the left page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/content_fixture.h"
#include "content/drawn_pieces.h"
#include "content/shops/book_room.h"
#include "engine/world.h"

namespace {

// Where the ink of one drawing lies on either page: the bounds of every pixel that a view of
// one colour and a view of another do not both keep.
struct TInk {
    TRect Left{512, 320, 0, 0};
    TRect Right{512, 320, 0, 0};
    bool OnLeft() const { return Left.Right > Left.Left; }
    bool OnRight() const { return Right.Right > Right.Left; }
};

void Include(TRect& Bounds, int32_t X, int32_t Y) {
    Bounds = TRect{std::min(Bounds.Left, X), std::min(Bounds.Top, Y), std::max(Bounds.Right, X + 1),
                   std::max(Bounds.Bottom, Y + 1)};
}

std::string Words(int Count) {
    static const char* const words[] = {"the",     "little", "elf",      "whistled",
                                        "softly",  "while",  "snow",     "was",
                                        "falling", "on",     "workshop", "roofs"};
    std::string text;
    for (int i = 0; i < Count; ++i) text += std::string(i ? " " : "") + words[i % 12];
    return text + ".";
}

class BookLayoutTest : public contenttest::ScriptWorldTest {
  protected:
    void SetUp() override {
        ScriptWorldTest::SetUp();
        UseGamePictures();
        MakeWorld(enginetest::ThreeRooms());
        book = new TBookRoom("BOOK");
        world->AddRoom(book);
        // Book 1: a title page and four pages of running text.
        book->NewLibraryBook("\\hA Whistle\\r\\n\\nfor every elf");
        for (int page = 2; page <= 5; ++page) book->AddLibraryBookPage(Words(60 + page));
        book->BookNumber = 1;
    }
    // The spread drawn on views of two colours, and where its ink lies.
    TInk Spread(uint8_t N) {
        book->Spread = N;
        TInk ink;
        for (uint8_t color : {uint8_t(3), uint8_t(250)}) {
            contenttest::BlankView(*world->WorkData, color);
            book->DrawOverlay(world->WorkData);
            for (int32_t y = 0; y < contenttest::kViewHeight; ++y)
                for (int32_t x = 0; x < contenttest::kViewWidth; ++x)
                    if (world->WorkData->GetPixel(TPoint{x, y}) != color)
                        Include(x < 256 ? ink.Left : ink.Right, x, y);
        }
        return ink;
    }
    // Ink lies within Page and reaches both of its sides (a justified page).
    static void ExpectJustified(const TRect& Ink, const TRect& Page) {
        EXPECT_GE(Ink.Left, Page.Left);
        EXPECT_LE(Ink.Left, Page.Left + 2);
        EXPECT_LE(Ink.Right, Page.Right);
        EXPECT_GE(Ink.Right, Page.Right - 3);
        EXPECT_GE(Ink.Top, Page.Top);
        EXPECT_LE(Ink.Top, Page.Top + 6);
        EXPECT_LE(Ink.Bottom, Page.Bottom);
    }
    // Ink lies within Page with its middle at the page's middle.
    static void ExpectCentred(const TRect& Ink, const TRect& Page) {
        EXPECT_GE(Ink.Left, Page.Left);
        EXPECT_LE(Ink.Right, Page.Right);
        EXPECT_GE(Ink.Top, Page.Top);
        EXPECT_LE(Ink.Bottom, Page.Bottom);
        EXPECT_NEAR(Ink.Left + Ink.Right, Page.Left + Page.Right, 4);
        EXPECT_NEAR(Ink.Top + Ink.Bottom, Page.Top + Page.Bottom, 8);
    }

    TBookRoom* book = nullptr;
};

TEST_F(BookLayoutTest, PagesStandInTheirRectanglesJustifiedAndTheTitleAndTheEndCentred) {
    const TRect left{20, 20, 242, 300}, right{270, 20, 492, 300};
    {
        SCOPED_TRACE("the title page and page 2");
        const TInk ink = Spread(1);
        ASSERT_TRUE(ink.OnLeft() && ink.OnRight());
        ExpectCentred(ink.Left, left);
        EXPECT_GT(ink.Left.Top, left.Top + 60);  // a short title stands well down the page
        ExpectJustified(ink.Right, right);
    }
    {
        SCOPED_TRACE("pages 3 and 4");
        const TInk ink = Spread(2);
        ASSERT_TRUE(ink.OnLeft() && ink.OnRight());
        ExpectJustified(ink.Left, left);
        ExpectJustified(ink.Right, right);
    }
    {
        SCOPED_TRACE("page 5 alone");
        const TInk ink = Spread(3);
        ASSERT_TRUE(ink.OnLeft());
        ExpectJustified(ink.Left, left);
        EXPECT_FALSE(ink.OnRight());
    }
    SCOPED_TRACE("the end");
    const TInk ink = Spread(4);
    ASSERT_TRUE(ink.OnLeft());
    ExpectCentred(ink.Left, left);
    EXPECT_FALSE(ink.OnRight());
}

}  // namespace
