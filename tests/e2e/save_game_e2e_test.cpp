// A game saved and loaded through the load/save room of the real window: the slot shows the
// saved game's picture, a load puts back what changed, and Return leads to the saved room.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/disk_ops_room.h"
#include "engine/sound_services.h"
#include "game_driver.h"
#include "media/xb7_image_data.h"

namespace {

class SaveGameE2ETest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<e2e::GameDriver>(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { game.reset(); }
    std::unique_ptr<e2e::GameDriver> game;
};

TEST_F(SaveGameE2ETest, SaveChangeTheWorldLoadAndReturn) {
    ASSERT_TRUE(game->Start());
    game->ClickView(420, 150);  // the door to the garden
    ASSERT_EQ(game->RoomID(), "GARDEN");
    World->DiskButton();
    game->Ticks(2);
    ASSERT_EQ(game->RoomID(), "DISK");

    game->ClickView(70, 270);  // Save
    game->SaveView("disk_after_save");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(game->GameDir()) / "TLM_sg1.dat"));
    auto* disk = dynamic_cast<TDiskOpsRoom*>(World->CurrentRoom);
    ASSERT_NE(disk, nullptr);
    ASSERT_NE(disk->ThumbnailData[1], nullptr);
    // Slot 1 shows the garden as it was, shrunk, on the window.
    const QImage shown = game->Grab();
    int same = 0;
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 102; x += 4) {
            const uint8_t index = disk->ThumbnailData[1]->GetPixel(TPoint{x, y});
            if (game->ViewPixel(shown, 22 + x, 44 + y) == game->PaletteColor(index)) ++same;
        }
    EXPECT_EQ(same, 26 * 16);
    EXPECT_NE(game->ViewPixel(shown, 22, 44), game->PaletteColor(TDiskOpsRoom::kBackground));

    game->ClickView(430, 280);  // Return
    ASSERT_EQ(game->RoomID(), "GARDEN");
    game->ClickView(256, 300);  // back inside: the world moves on
    ASSERT_EQ(game->RoomID(), "LIVINGROOM");
    World->SetFlag(wfSackFound);
    World->CurrentRoom->SetTitle("Changed");

    World->DiskButton();
    game->Ticks(2);
    ASSERT_EQ(game->RoomID(), "DISK");
    game->Answers.push_back(platform::ModalResult::Yes);
    game->ClickView(70, 70);  // slot 1: abandon the game in progress and load
    EXPECT_FALSE(World->HasFlag(wfSackFound));
    EXPECT_NE(World->FindRoom("LIVINGROOM")->Title.value_or(""), "Changed");
    EXPECT_FALSE(World->HasFlag(wfBusy));

    game->ClickView(430, 280);  // Return: into the loaded game, where it was saved
    EXPECT_EQ(game->RoomID(), "GARDEN");
}

// A background loop of the room being left ends only after the load/save room has been
// entered; its end is no press of the slot button that has the loop's slot number.
TEST_F(SaveGameE2ETest, TheEndOfTheLeftRoomsLoopPressesNoButton) {
    ASSERT_TRUE(game->Start());
    World->DiskButton();
    game->Ticks(2);
    game->ClickView(70, 270);   // Save into slot 1
    game->ClickView(430, 280);  // Return
    for (int code : {1, 35}) {  // slots 1 and 31
        ASSERT_TRUE(PlayLoop(code));
        World->DiskButton();
        game->Ticks(2);
        ASSERT_EQ(game->RoomID(), "DISK");
        EXPECT_EQ(game->Wave().Drain(), 1);
        game->Ticks(1);
        EXPECT_EQ(game->Messages, std::vector<std::string>{});
        EXPECT_EQ(game->RoomID(), "DISK");
        game->ClickView(430, 280);  // Return
    }
}

}  // namespace
