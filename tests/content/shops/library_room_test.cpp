/*
 * Tests the library shelf together with the book room and the bookshelf gap. Taking a book sets
 * TakenBook, sets the book room's Spread to 1 and starts timer 12; when the timer fires, the
 * OPENBOOK go-box is enabled and the taken book's cursor turns to examine. Taking another book
 * first puts the old one back and waits eight ticks instead of one. The gap room shows the key
 * only behind book 3 and the shelf ends behind books 1 and 6, and the drawing tests read pixel
 * colours from the fixture's single-colour sheets.
 */
#include "content/shops/library_room.h"

#include "content/items.h"
#include "content/shops/book_room.h"
#include "content/shops/bookshelf_room.h"
#include "core/exceptions.h"
#include "shops_fixture.h"

namespace {

class LibraryRoomTest : public shopstest::ShopsTest {
  protected:
    void SetUp() override {
        ShopsTest::SetUp();
        library = AddRoom<TLibraryRoom>("LIBRARY");
        for (int i = 1; i <= 6; ++i)
            AddBox(library, "BOOK" + std::to_string(i), TRect{100 + 30 * i, 80, 128 + 30 * i, 123},
                   "LIBBOOK");
        // OPENBOOK is a go-box to the BOOK room, not a script box, and its frame set shows the
        // open book.
        auto* open = new TGoBox("OPENBOOK", TRect{300, 200, 400, 260});
        open->SetTarget("BOOK");
        library->HitBoxes.Add(open);
        openBook = AddFrames(library, "OPENBOOK");
        book = AddRoom<TBookRoom>("BOOK");
        AddBox(book, "NEXTPAGE");
        AddBox(book, "PREVPAGE");
        gap = AddRoom<TBookshelfRoom>("GAP");
        AddBox(gap, "KEY", TRect{198, 210, 254, 234});
        library->Enter("MAINSTREET");
    }
    void Take(int N) { library->RunScript("LIBBOOK", "BOOK" + std::to_string(N)); }
    void Delay() { library->RunScript("", "DELAY"); }
    int16_t Cursor(int N) { return library->HitBoxes.GetBox("BOOK" + std::to_string(N))->Cursor; }

    TLibraryRoom* library = nullptr;
    TBookRoom* book = nullptr;
    TBookshelfRoom* gap = nullptr;
    TFrameSet* openBook = nullptr;
};

TEST_F(LibraryRoomTest, ABookComesOffTheShelfAfterOneTick) {
    EXPECT_FALSE(Enabled(library, "OPENBOOK"));
    EXPECT_EQ(Cursor(2), crTake);
    // A stale Spread of 4 shows that taking a book starts it again at 1.
    book->Spread = 4;
    Take(2);
    EXPECT_EQ(world->TakenBook, 2);
    EXPECT_EQ(book->Spread, 1);
    // With no book out, the wait is a single tick.
    EXPECT_EQ(library->TimerRemaining(12), 1);
    EXPECT_FALSE(Enabled(library, "OPENBOOK"));
    Delay();
    EXPECT_TRUE(Enabled(library, "OPENBOOK"));
    EXPECT_EQ(Cursor(2), crExamine);
}

TEST_F(LibraryRoomTest, AWorldWithoutTheBookRoomIsADataErrorThatTakesNoBook) {
    // Renaming the book room makes the lookup of BOOK fail; the throw leaves TakenBook at 0 and
    // timer 12 at -1, the value seen when no timer 12 is running.
    book->ID = "READING";
    EXPECT_THROW(Take(2), AdvException);
    EXPECT_EQ(world->TakenBook, 0);
    EXPECT_EQ(library->TimerRemaining(12), -1);
}

TEST_F(LibraryRoomTest, AnotherBookGoesBackFirstAndComesOutEightTicksLater) {
    Take(2);
    Delay();
    // Frame 1 shows the book open, and taking another book sets it back to 0.
    openBook->CurrentFrame = 1;
    Take(5);
    EXPECT_EQ(world->TakenBook, 5);
    EXPECT_EQ(Cursor(2), crTake);
    EXPECT_EQ(openBook->CurrentFrame, 0);
    EXPECT_FALSE(Enabled(library, "OPENBOOK"));
    // Eight ticks here, against one when no book was out.
    EXPECT_EQ(library->TimerRemaining(12), 8);
    Delay();
    EXPECT_EQ(Cursor(5), crExamine);
    EXPECT_TRUE(Enabled(library, "OPENBOOK"));
}

TEST_F(LibraryRoomTest, EnteringShowsTheBookThatIsOut) {
    world->TakenBook = 4;
    library->Enter("BOOK");
    EXPECT_EQ(openBook->CurrentFrame, 1);
    EXPECT_TRUE(Enabled(library, "OPENBOOK"));
    // Only the book that is out has crExamine.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Cursor(i), i == 4 ? crExamine : crTake) << i;
}

TEST_F(LibraryRoomTest, TheKeyLiesOnlyBehindTheThirdBook) {
    // The key box stays off behind every book except 3.
    for (int n : {1, 2, 4, 5, 6}) {
        world->TakenBook = uint8_t(n);
        gap->Enter("LIBRARY");
        EXPECT_FALSE(Enabled(gap, "KEY")) << n;
    }
    world->TakenBook = 3;
    gap->Enter("LIBRARY");
    ASSERT_TRUE(Enabled(gap, "KEY"));
    gap->RunScript("KEY", "KEY");
    EXPECT_TRUE(world->HasFlag(wfBoxKeyTaken));
    EXPECT_FALSE(Enabled(gap, "KEY"));
    auto* key = Carried<TBoxKey>("BOXKEY");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->PicName.value_or(""), "boxkey_i");
    gap->Enter("LIBRARY");
    EXPECT_FALSE(Enabled(gap, "KEY"));

    library->HintNumber = 16;  // once the key is taken the library has no hint any more
    library->Enter("MAINSTREET");
    EXPECT_EQ(library->HintNumber, 0);
}

TEST_F(LibraryRoomTest, TheGapShowsTheKeyAndTheShelfsEndsBehindTheirBooks) {
    // The rooms draw into the WORK picture made here, over a background of colour kRoom.
    MakeWork();
    gap->SetPicName("room");
    // The key sheet (56 x 24 here) at (198, 210); "shelf_l" and "shelf_r" (215 x 320 here) at
    // (0, 0) and (297, 0).
    const struct {
        uint8_t Book;
        int32_t X, Y;
        uint8_t Color;
    } cases[] = {
        {3, 198, 210, kKey},   {3, 253, 233, kKey},       {3, 197, 210, kRoom},
        {3, 198, 209, kRoom},  {3, 254, 233, kRoom},      {3, 253, 234, kRoom},
        {1, 0, 0, kShelfLeft}, {1, 214, 319, kShelfLeft}, {1, 215, 0, kRoom},
        {1, 240, 220, kRoom},  {6, 297, 0, kShelfRight},  {6, 511, 319, kShelfRight},
        {6, 296, 0, kRoom},    {6, 240, 220, kRoom},      {2, 240, 220, kRoom},
        {2, 10, 10, kRoom},    {5, 500, 300, kRoom},
    };
    // Each row reads one pixel: the key sheet covers x 198-253 and y 210-233, shelf_l covers x
    // 0-214 and shelf_r starts at 297 and ends at 511 (297 + 215 - 1); the rows test inside
    // corners and the first pixel outside.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "book " << int(c.Book) << " at " << c.X << ", " << c.Y);
        world->TakenBook = c.Book;
        gap->Enter("LIBRARY");
        gap->Display(world->WorkData);
        EXPECT_EQ(WorkPixel(c.X, c.Y), c.Color);
        // Leaving after each row lets the next row's TakenBook take effect on its own entry.
        gap->Leave("LIBRARY");
    }
    world->TakenBook = 3;
    gap->Enter("LIBRARY");
    gap->Display(world->WorkData);
    gap->RunScript("KEY", "KEY");  // taken: the key goes from the picture at once
    EXPECT_EQ(WorkPixel(198, 210), kRoom);
    EXPECT_EQ(WorkPixel(253, 233), kRoom);
}

TEST_F(LibraryRoomTest, TheShelfShowsTheGapOfTheBookThatIsOut) {
    MakeWork();
    library->SetPicName("room");
    library->Display(world->WorkData);
    // The six books' sheet (175 x 48 here, colour 40) at (105, 76), and the place of the book
    // that is out filled with colour 117.
    constexpr uint8_t kBooks = 40;
    constexpr uint8_t kHollow = 117;
    EXPECT_EQ(WorkPixel(105, 76), kBooks);
    EXPECT_EQ(WorkPixel(279, 123), kBooks);
    EXPECT_EQ(WorkPixel(104, 76), kRoom);
    EXPECT_EQ(WorkPixel(105, 75), kRoom);
    EXPECT_EQ(WorkPixel(280, 123), kRoom);
    EXPECT_EQ(WorkPixel(279, 124), kRoom);
    // Neighbouring slots share columns, e.g. slot 1 ends at x 137 (exclusive) and slot 2 starts at
    // 135.
    const TRect slots[6] = {{106, 78, 137, 122}, {135, 81, 166, 123}, {164, 81, 193, 123},
                            {193, 81, 221, 123}, {220, 81, 249, 123}, {249, 81, 278, 123}};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        Take(n);  // the book out before goes back at once
        const TRect& s = slots[n - 1];
        // Each earlier book has gone back, so its slot must no longer be hollow.
        for (int m = 1; m < n; ++m)
            EXPECT_NE(WorkPixel(slots[m - 1].Left, slots[m - 1].Bottom - 1), kHollow) << m;
        Delay();
        // The slot's four inside corners are hollow, and the four points just outside it are not.
        for (const TPoint p : {TPoint{s.Left, s.Top}, TPoint{s.Right - 1, s.Top},
                               TPoint{s.Left, s.Bottom - 1}, TPoint{s.Right - 1, s.Bottom - 1}})
            EXPECT_EQ(WorkPixel(p.X, p.Y), kHollow) << p.X << ", " << p.Y;
        for (const TPoint p : {TPoint{s.Left - 1, s.Top + 2}, TPoint{s.Right, s.Top + 2},
                               TPoint{s.Left + 2, s.Top - 1}, TPoint{s.Left + 2, s.Bottom}})
            EXPECT_NE(WorkPixel(p.X, p.Y), kHollow) << p.X << ", " << p.Y;
    }
}

}  // namespace
