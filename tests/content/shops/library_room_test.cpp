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
            AddBox(library, "BOOK" + std::to_string(i), TLibraryRoom::SlotRect(i), "LIBBOOK");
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
    book->Spread = 4;
    Take(2);
    EXPECT_EQ(world->TakenBook, 2);
    EXPECT_EQ(book->Spread, 1);
    EXPECT_EQ(library->TimerRemaining(TLibraryRoom::kDelayTimer), 1);
    EXPECT_FALSE(Enabled(library, "OPENBOOK"));
    Delay();
    EXPECT_TRUE(Enabled(library, "OPENBOOK"));
    EXPECT_EQ(Cursor(2), crExamine);
}

TEST_F(LibraryRoomTest, AWorldWithoutTheBookRoomIsADataErrorThatTakesNoBook) {
    book->ID = "READING";
    EXPECT_THROW(Take(2), AdvException);
    EXPECT_EQ(world->TakenBook, 0);
    EXPECT_EQ(library->TimerRemaining(TLibraryRoom::kDelayTimer), -1);
}

TEST_F(LibraryRoomTest, AnotherBookGoesBackFirstAndComesOutEightTicksLater) {
    Take(2);
    Delay();
    openBook->CurrentFrame = 1;
    Take(5);
    EXPECT_EQ(world->TakenBook, 5);
    EXPECT_EQ(Cursor(2), crTake);
    EXPECT_EQ(openBook->CurrentFrame, 0);
    EXPECT_FALSE(Enabled(library, "OPENBOOK"));
    EXPECT_EQ(library->TimerRemaining(TLibraryRoom::kDelayTimer), 8);
    Delay();
    EXPECT_EQ(Cursor(5), crExamine);
    EXPECT_TRUE(Enabled(library, "OPENBOOK"));
}

TEST_F(LibraryRoomTest, EnteringShowsTheBookThatIsOut) {
    world->TakenBook = 4;
    library->Enter("BOOK");
    EXPECT_EQ(openBook->CurrentFrame, 1);
    EXPECT_TRUE(Enabled(library, "OPENBOOK"));
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Cursor(i), i == 4 ? crExamine : crTake) << i;
}

TEST_F(LibraryRoomTest, TheKeyLiesOnlyBehindTheThirdBook) {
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
    MakeWork();
    gap->SetPicName("room");
    const struct {
        uint8_t Book;
        uint8_t Left, Middle, Key, Right;
    } cases[] = {{1, kShelfLeft, kRoom, kRoom, kRoom},
                 {3, kRoom, kRoom, kKey, kRoom},
                 {6, kRoom, kRoom, kRoom, kShelfRight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Book));
        world->TakenBook = c.Book;
        gap->Enter("LIBRARY");
        gap->Display(world->WorkData);
        EXPECT_EQ(WorkPixel(10, 10), c.Left);
        EXPECT_EQ(WorkPixel(256, 100), c.Middle);
        EXPECT_EQ(WorkPixel(240, 220), c.Key);
        EXPECT_EQ(WorkPixel(500, 300), c.Right);
        gap->Leave("LIBRARY");
    }
    world->TakenBook = 3;
    gap->Enter("LIBRARY");
    gap->Display(world->WorkData);
    gap->RunScript("KEY", "KEY");  // taken: the key goes from the picture at once
    EXPECT_EQ(WorkPixel(240, 220), kRoom);
    EXPECT_EQ(WorkPixel(253, 233), kRoom);
}

TEST_F(LibraryRoomTest, TheShelfShowsTheGapOfTheBookThatIsOut) {
    MakeWork();
    library->SetPicName("room");
    library->Display(world->WorkData);
    Take(4);
    Delay();
    const TRect slot = TLibraryRoom::SlotRect(4);
    EXPECT_EQ(WorkPixel(slot.Left + 5, slot.Top + 5), TLibraryRoom::kSlotColor);
    EXPECT_EQ(WorkPixel(slot.Right - 1, slot.Bottom - 1), TLibraryRoom::kSlotColor);
    EXPECT_NE(WorkPixel(slot.Right + 1, slot.Top + 5), TLibraryRoom::kSlotColor);
    Take(2);  // the fourth goes back at once
    EXPECT_NE(WorkPixel(slot.Left + 5, slot.Top + 5), TLibraryRoom::kSlotColor);
}

}  // namespace
