/*
 * Tests the book room's library books: world-script lines build books page by page, each page
 * keeps its text as written, and the NEXTPAGE and PREVPAGE boxes move Spread through pairs of
 * pages and then to a closing spread. Declare builds the next book with page texts "N.1", "N.2"
 * and so on, and Open sets TakenBook and Spread 1 and then enters from the library, so a test
 * declares its books before opening one. The last test checks that Spread and BookNumber pass
 * through SaveState and LoadState while the books themselves do not.
 */
#include "content/shops/book_room.h"

#include "shops_fixture.h"

namespace {

class BookRoomTest : public shopstest::ShopsTest {
  protected:
    void SetUp() override {
        ShopsTest::SetUp();
        room = AddRoom<TBookRoom>("BOOK");
        AddBox(room, "NEXTPAGE");
        AddBox(room, "PREVPAGE");
    }
    // Book N gets Pages pages "N.1" ...
    void Declare(int Pages) {
        // The new book's number is one past the books already held, so a second Declare gives
        // pages "2.1", "2.2" and so on.
        const int n = room->Books.Count() + 1;
        room->NewLibraryBook(std::to_string(n) + ".1");
        for (int p = 2; p <= Pages; ++p)
            room->AddLibraryBookPage(std::to_string(n) + "." + std::to_string(p));
    }
    void Open(int N) {
        world->TakenBook = uint8_t(N);
        // Spread is reset before entering because the return test shows that entering from LIBRARY
        // keeps whatever Spread it finds.
        room->Spread = 1;
        room->Enter("LIBRARY");
    }
    void Next() { room->RunScript("NEXTPAGE", "NEXTPAGE"); }
    void Prev() { room->RunScript("PREVPAGE", "PREVPAGE"); }
    bool NextOn() { return Enabled(room, "NEXTPAGE"); }
    bool PrevOn() { return Enabled(room, "PREVPAGE"); }

    TBookRoom* room = nullptr;
};

TEST_F(BookRoomTest, WorldScriptLinesFillTheBooks) {
    room->AppendLibraryBookPage("lost");  // no book yet: nothing
    room->AddLibraryBookPage("lost");
    EXPECT_EQ(room->Books.Count(), 0);
    room->NewLibraryBook("\\hTitle\\r");
    // An appended line joins the current page after one space, as the expected "\\hTitle\\r by an
    // elf" shows, while AddLibraryBookPage starts a new page.
    room->AppendLibraryBookPage("by an elf");
    room->AddLibraryBookPage("Once upon");
    room->AppendLibraryBookPage("a time.");
    room->NewLibraryBook("Second");
    ASSERT_EQ(room->Books.Count(), 2);
    ASSERT_EQ(room->PageCount(1), 2);
    EXPECT_EQ(room->Book(1)->Page(1)->Text.value_or(""), "\\hTitle\\r by an elf");
    EXPECT_EQ(room->Book(1)->Page(2)->Text.value_or(""), "Once upon a time.");
    EXPECT_EQ(room->PageCount(2), 1);
    // Books count from 1, and asking past the last one gives nullptr.
    EXPECT_EQ(room->Book(3), nullptr);
}

TEST_F(BookRoomTest, PagesKeepTheirTextAsWritten) {
    // The story book's name escape means nothing in a library book, and nothing is cut after it.
    const std::string tail(300, 'x');
    room->NewLibraryBook("To \\f, " + tail);
    room->AppendLibraryBookPage("and \\f again");
    ASSERT_EQ(room->PageCount(1), 1);
    EXPECT_EQ(room->Book(1)->Page(1)->Text.value_or(""), "To \\f, " + tail + " and \\f again");
}

// With two pages to a spread, one page fills spread 1 and the closing text is spread 2, where Next
// is off and Prev turns back.
TEST_F(BookRoomTest, OnePageBookTurnsOnceToTheEnd) {
    Declare(1);
    Open(1);
    EXPECT_TRUE(NextOn());
    EXPECT_FALSE(PrevOn());
    Next();
    EXPECT_EQ(room->Spread, 2);
    EXPECT_FALSE(NextOn());
    EXPECT_TRUE(PrevOn());
    Prev();
    EXPECT_EQ(room->Spread, 1);
}

// Pages 1-2 are on spread 1 and pages 3-4 on spread 2, so the closing text is spread 3, where Next
// is off.
TEST_F(BookRoomTest, FourPagesTakeTwoSpreadsAndTheEndAThird) {
    Declare(4);
    Open(1);
    Next();
    EXPECT_TRUE(NextOn());
    Next();
    EXPECT_EQ(room->Spread, 3);
    EXPECT_FALSE(NextOn());
}

TEST_F(BookRoomTest, ABookTheScriptLacksHasOnlyTheEnd) {
    Declare(3);
    // Only three books are declared, so book 5 has no pages, yet BookNumber still follows
    // TakenBook.
    Open(5);
    EXPECT_EQ(room->BookNumber, 5);
    EXPECT_FALSE(NextOn());  // no pages: the first spread is the closing text already
    EXPECT_FALSE(PrevOn());
}

TEST_F(BookRoomTest, ReturningToTheBookKeepsTheSpreadAndItIsSaved) {
    Declare(6);
    Open(1);
    Next();
    Next();
    room->Enter("LIBRARY");
    EXPECT_EQ(room->Spread, 3);
    TBookRoom copy("BOOK");  // of the same world script
    copy.NewLibraryBook("1.1");
    for (int p = 2; p <= 6; ++p) copy.AddLibraryBookPage("1." + std::to_string(p));
    // CopyState also expects LoadState to read exactly as many bytes as SaveState wrote.
    CopyState(*room, copy);
    EXPECT_EQ(copy.BookNumber, 1);
    EXPECT_EQ(copy.Spread, 3);
    EXPECT_EQ(copy.Books.Count(), 1);  // the books come from the world script, not the save
}

}  // namespace
