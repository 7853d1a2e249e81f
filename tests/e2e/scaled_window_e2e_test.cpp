// The game played through a window drawn at two and three times its play area: a thing taken
// into the pack and examined there, the bell, the disk button, the load/save room's Save button,
// its slot picture and a load from it, each clicked where it is drawn; the cursor at the factor.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/disk_ops_room.h"
#include "engine/thing.h"
#include "game_driver.h"
#include "media/text_area.h"
#include "media/xb7_button.h"
#include "media/xb7_image_data.h"

namespace {

class ScaledWindowGameTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        game = std::make_unique<e2e::GameDriver>(
            "scaled" + std::to_string(GetParam()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { game.reset(); }
    // A click on the middle of the bell or the disk button.
    void ClickButton(platform::Control& button) {
        const TPoint o = button.FormOrigin();
        game->ClickWindow(QPoint(o.X + button.Width() / 2, o.Y + button.Height() / 2));
        game->Ticks(2);
    }
    std::unique_ptr<e2e::GameDriver> game;
};

TEST_P(ScaledWindowGameTest, EveryClickLandsWhereItIsDrawn) {
    const int factor = GetParam();
    ASSERT_TRUE(game->Start());
    game->ScaleWindow(factor);
    ASSERT_EQ(game->Form->ClientWidth(), TFormTLM::kPlayAreaWidth);
    ASSERT_EQ(game->Form->ClientHeight(), TFormTLM::kPlayAreaHeight);
    // Every form pixel is a square of Factor window pixels.
    const QImage window = game->GrabWindow();
    ASSERT_EQ(window.size(), QSize(TFormTLM::kPlayAreaWidth, TFormTLM::kPlayAreaHeight) * factor);
    for (int y = 0; y < window.height(); y += 7)
        for (int x = 0; x < window.width(); x += 5)
            ASSERT_EQ(window.pixel(x, y), window.pixel(x - x % factor, y - y % factor))
                << x << "," << y;

    // A thing in the room: the take cursor at the factor over it, into the pack by a click.
    auto* gift = new TInvThing("LIVINGROOM", "GIFT", "present", TRect{0, 0, 48, 48});
    gift->SetLocation("LIVINGROOM");
    gift->SetPosition(TPoint{300, 240});
    gift->SetDescription("A present with your name on it.");
    World->CurrentRoom->HitBoxes.Add(gift);
    gift->Owner = &World->CurrentRoom->HitBoxes;
    gift->Display(World->WorkData);
    game->Ticks(2);
    game->MoveInView(324, 264);
    game->Ticks(1);
    EXPECT_EQ(World->View->GetCursor(), crTake);
    const QCursor cursor = game->Window()->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32) * factor);
    game->ClickView(324, 264);
    ASSERT_EQ(game->PackIDs(), std::vector<std::string>{"GIFT"});
    game->Ticks(2);
    const QImage packed = game->Grab();
    for (int y = 0; y < 48; y += 3)
        for (int x = 0; x < 48; x += 3) {
            const TPoint p{gift->Position.X + x, gift->Position.Y + y};
            ASSERT_EQ(game->PackPixel(packed, p.X, p.Y),
                      game->PaletteColor(World->Pack->WorkData->GetPixel(p)))
                << x << "," << y;
        }
    // Examined in the pack.
    const QPoint inPack(gift->Position.X + 24, gift->Position.Y + 24);
    game->MoveInWindow(game->PackOrigin() + inPack);
    game->Ticks(1);
    EXPECT_EQ(game->Form->pbxPack->GetCursor(), crExamine);
    game->ClickPack(inPack.x(), inPack.y());
    EXPECT_TRUE(game->Form->taE->Visible());
    EXPECT_EQ(game->Form->taE->GetText(), "A present with your name on it.");

    // The bell gives the room's hint in the message area.
    ASSERT_TRUE(game->Form->btnRing->Enabled());
    ClickButton(*game->Form->btnRing);
    EXPECT_TRUE(game->Form->taE->Visible());
    EXPECT_NE(game->Form->taE->GetText(), "A present with your name on it.");
    EXPECT_EQ(game->Form->taE->GetText(), World->MessageText);

    // The disk button, Save, the slot's picture, Return, and a load from the slot.
    ClickButton(*game->Form->btnDisk);
    ASSERT_EQ(game->RoomID(), "DISK");
    game->ClickView(70, 270);  // Save
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(game->GameDir()) / "TLM_sg1.dat"));
    auto* disk = dynamic_cast<TDiskOpsRoom*>(World->CurrentRoom);
    ASSERT_NE(disk, nullptr);
    ASSERT_NE(disk->ThumbnailData[1], nullptr);
    const QImage saved = game->Grab();
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 102; x += 4)
            ASSERT_EQ(game->ViewPixel(saved, 22 + x, 44 + y),
                      game->PaletteColor(disk->ThumbnailData[1]->GetPixel(TPoint{x, y})))
                << x << "," << y;
    game->ClickView(430, 280);  // Return
    ASSERT_EQ(game->RoomID(), "LIVINGROOM");
    World->SetFlag(wfSackFound);
    ClickButton(*game->Form->btnDisk);
    ASSERT_EQ(game->RoomID(), "DISK");
    game->Answers.push_back(platform::ModalResult::Yes);
    game->ClickView(70, 70);  // slot 1
    EXPECT_FALSE(World->HasFlag(wfSackFound));

    // Back at the factor of one, the same buttons are where they are drawn there.
    game->ScaleWindow(1);
    ASSERT_EQ(game->Form->ClientWidth(), TFormTLM::kPlayAreaWidth);
    game->ClickView(430, 280);  // Return
    EXPECT_EQ(game->RoomID(), "LIVINGROOM");
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaledWindowGameTest, ::testing::Values(2, 3));

}  // namespace
