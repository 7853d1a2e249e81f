/*
 * Tests of the study room built on the shops fixture. SetUp makes a house whose STUDY go-box
 * starts disabled, and a study with a BOX hot spot, eight PANE hot spots and the box's frame set.
 * Each test then drives the study through Enter and RunScript. The box tests follow the frame set
 * from 0 (shut) to 1 (opened with the key) to 2 (coupon taken). The pane tests check that only the
 * last clicked pane is lit until the DELAY script clears it.
 */
#include "content/shops/study_room.h"

#include "content/items.h"
#include "shops_fixture.h"

namespace {

class StudyRoomTest : public shopstest::ShopsTest {
  protected:
    void SetUp() override {
        ShopsTest::SetUp();
        house = AddRoom<TRoom>("HOUSE");
        auto* door = new TGoBox("STUDY", TRect{0, 0, 10, 10});
        // Disabled at first so the first test can show that entering the study is what enables the
        // way from the house.
        door->SetEnabled(false);
        house->HitBoxes.Add(door);
        room = AddRoom<TStudyRoom>("STUDY");
        AddBox(room, "BOX");
        // Each pane box has ID "1".."8" and script name PANE, matching calls such as
        // RunScript("PANE", "3").
        for (int n = 1; n <= 8; ++n) AddBox(room, std::to_string(n), PaneRect(n), "PANE");
        box = AddFrames(room, "BOX");
    }
    // The window's panes as the study shows them: two rows of four.
    static TRect PaneRect(int N) {
        // Pane 6, for example: (6-1)%4 = 1 gives x = 334 and (6-1)/4 = 1 gives y = 78, so its rect
        // is 334,78 to 364,112.
        const int32_t x = 300 + (N - 1) % 4 * 34;
        const int32_t y = 40 + (N - 1) / 4 * 38;
        return TRect{x, y, x + 30, y + 34};
    }
    // Clicking a fresh key item puts it in the player's pack; the tests expect it to be used up
    // once the box opens.
    void GiveKey() { (new TBoxKey("", "BOXKEY", "boxkey_i", TRect{0, 0, 41, 17}))->Click(); }

    TRoom* house = nullptr;
    TStudyRoom* room = nullptr;
    TFrameSet* box = nullptr;
};

TEST_F(StudyRoomTest, EnteringOpensTheWayFromTheHouse) {
    EXPECT_FALSE(Enabled(house, "STUDY"));
    room->Enter("BLUR");
    EXPECT_TRUE(Enabled(house, "STUDY"));
    EXPECT_EQ(room->HitBoxes.GetBox("BOX")->Cursor, crExamine);
    GiveKey();
    // The box's cursor is set on entry, so a key given after the first entry shows only after
    // entering again.
    room->Enter("HOUSE");
    EXPECT_EQ(room->HitBoxes.GetBox("BOX")->Cursor, crAction);
}

TEST_F(StudyRoomTest, WithoutTheKeyTheBoxStaysShut) {
    room->Enter("HOUSE");
    room->RunScript("BOX", "BOX");
    EXPECT_EQ(Said(), "You will need a key to open this box.");
    EXPECT_FALSE(room->BoxOpen);
    EXPECT_EQ(box->CurrentFrame, 0);
    EXPECT_TRUE(Enabled(room, "BOX"));
}

TEST_F(StudyRoomTest, TheKeyOpensTheBoxAndTheNextClickGivesTheCoupon) {
    GiveKey();
    room->Enter("HOUSE");
    room->RunScript("BOX", "BOX");
    EXPECT_EQ(Said(), "You use your key to open the box.");
    EXPECT_TRUE(room->BoxOpen);
    EXPECT_EQ(box->CurrentFrame, 1);
    EXPECT_FALSE(Carries("BOXKEY"));
    EXPECT_EQ(room->HitBoxes.GetBox("BOX")->Cursor, crTake);
    room->RunScript("BOX", "BOX");
    EXPECT_EQ(box->CurrentFrame, 2);
    EXPECT_FALSE(Enabled(room, "BOX"));
    auto* coupon = Carried<TCoupon>("COUPON");
    ASSERT_NE(coupon, nullptr);
    EXPECT_EQ(coupon->PicName.value_or(""), "coupon_i");

    TStudyRoom later("STUDY");  // the box's state comes back with its frame set
    AddBox(&later, "BOX");
    AddFrames(&later, "BOX");
    CopyState(*room, later);
    later.Enter("HOUSE");
    EXPECT_TRUE(later.BoxOpen);
    EXPECT_FALSE(Enabled(&later, "BOX"));
}

TEST_F(StudyRoomTest, PaneStaysLitForFiveTicksAfterTheLastClick) {
    room->Enter("HOUSE");
    room->RunScript("PANE", "3");
    EXPECT_EQ(room->HighlightedPane, 3);
    // A click starts timer 12 at five ticks, and a click three ticks later restarts it at five
    // rather than leaving two.
    EXPECT_EQ(room->TimerRemaining(12), 5);
    world->Clock += 3;
    room->RunScript("PANE", "5");
    EXPECT_EQ(room->HighlightedPane, 5);
    EXPECT_EQ(room->TimerRemaining(12), 5);
    room->RunScript("", "DELAY");
    EXPECT_EQ(room->HighlightedPane, 0);
}

TEST_F(StudyRoomTest, AClickedPaneIsDrawnFromTheLitRowOfTheSheet) {
    MakeWork();
    room->SetPicName("room");
    room->Enter("HOUSE");
    room->Display(world->WorkData);
    auto paneColor = [&](int N) {
        const TRect r = PaneRect(N);
        return WorkPixel(r.Right - 1, r.Bottom - 1);
    };
    // Each pane is sampled at its bottom-right inner pixel, which lies inside the 30 by 34 pane
    // rect.
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(paneColor(n), kDarkPane) << n;
    room->RunScript("PANE", "2");
    EXPECT_EQ(paneColor(2), kLitPane);
    room->RunScript("PANE", "7");
    EXPECT_EQ(paneColor(2), kDarkPane);
    EXPECT_EQ(paneColor(7), kLitPane);
    room->RunScript("", "DELAY");
    EXPECT_EQ(paneColor(7), kDarkPane);
}

}  // namespace
