// The game played through its real window: the start room, room changes by go and return
// boxes, cursors over hot spots, the quit question, a second start, and a missing data file.
#include <gtest/gtest.h>
#include <sys/un.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game_driver.h"

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { game = std::make_unique<e2e::GameDriver>(TestName()); }
    void TearDown() override { game.reset(); }
    std::unique_ptr<e2e::GameDriver> game;
};

TEST_F(GameTest, TheStartRoomShowsInTheWindowThroughThePalette) {
    ASSERT_TRUE(game->Start());
    EXPECT_TRUE(game->Messages.empty());
    EXPECT_EQ(game->RoomID(), "LIVINGROOM");
    EXPECT_EQ(game->WindowTitle(), "Dirudo's Cosy Hall");
    game->Ticks(3);
    const QImage shot = game->Grab();
    std::set<QRgb> colours;
    for (int y = 0; y < 320; y += 16)
        for (int x = 0; x < 512; x += 16) {
            const QRgb shown = game->ViewPixel(shot, x, y);
            colours.insert(shown);
            ASSERT_EQ(shown, game->PaletteColor(World->WorkData->GetPixel(TPoint{x, y})))
                << x << "," << y;
        }
    EXPECT_GT(colours.size(), 3u);  // a picture, not a blank view
}

// A busy machine makes ticks late: the game's clock, and the milliseconds it times its slides and
// turns by, still move one tick with each tick of the window's timer, so a walk takes the same
// steps however slow each tick is.
TEST_F(GameTest, ALateTickMovesTheGamesClockByOneTickAndItsLength) {
    ASSERT_TRUE(game->Start());
    game->Ticks(2);
    game->Form->tmrTick.OnTimer = [tick = game->Form->tmrTick.OnTimer](platform::Timer& timer) {
        QTest::qSleep(4 * int(TTickCounter::kInterval));
        tick(timer);
    };
    const int32_t clock = World->Clock;
    const uint32_t ms = platform::GetTickCount();
    game->Ticks(3);
    EXPECT_EQ(World->Clock - clock, 3);
    EXPECT_EQ(platform::GetTickCount() - ms, 3 * TTickCounter::kInterval);
}

TEST_F(GameTest, AGoBoxChangesRoomAndCaptionAndAReturnBoxGoesBack) {
    ASSERT_TRUE(game->Start());
    game->ClickView(425, 160);  // the door to the garden
    EXPECT_EQ(game->RoomID(), "GARDEN");
    EXPECT_EQ(game->WindowTitle(), "The Snowy Garden");
    const QImage garden = game->Grab();
    EXPECT_EQ(game->ViewPixel(garden, 256, 40),
              game->PaletteColor(World->WorkData->GetPixel(TPoint{256, 40})));
    game->ClickView(437, 197);  // the shed door
    EXPECT_EQ(game->RoomID(), "SHED");
    game->ClickView(256, 305);  // back
    EXPECT_EQ(game->RoomID(), "GARDEN");
    game->ClickView(256, 305);
    EXPECT_EQ(game->RoomID(), "LIVINGROOM");
    EXPECT_EQ(game->WindowTitle(), "Dirudo's Cosy Hall");
}

TEST_F(GameTest, TheCursorFollowsTheHotSpotUnderTheMouse) {
    ASSERT_TRUE(game->Start());
    game->MoveInView(425, 160);  // the door
    game->Ticks(1);
    EXPECT_EQ(World->View->GetCursor(), crGo);
    game->MoveInView(60, 150);  // the clock
    game->Ticks(1);
    EXPECT_EQ(World->View->GetCursor(), crExamine);
    game->MoveInView(300, 20);  // nothing there
    game->Ticks(1);
    EXPECT_EQ(World->View->GetCursor(), crDefault);
}

TEST_F(GameTest, TheQuitBoxAsksAndYesEndsTheGame) {
    ASSERT_TRUE(game->Start());
    game->ClickView(30, 300);  // the way out; answered No
    EXPECT_EQ(game->Messages, std::vector<std::string>{"Do you really want to quit the game?"});
    EXPECT_TRUE(game->Form->Visible());
    game->Answers.push_back(platform::ModalResult::Yes);
    game->ClickView(30, 300);
    game->Ticks(2);
    EXPECT_FALSE(game->Form->Visible());
    EXPECT_EQ(game->Messages.size(), 2u);  // the window closed without asking again
}

TEST_F(GameTest, ASecondStartBringsTheFirstToTheFrontAndOpensNoWindow) {
    // A socket path that does not fit leaves both copies without the guard.
    ASSERT_LT(platform::qt::InstanceSocketPath(kInstanceMessage).size(),
              sizeof(sockaddr_un::sun_path))
        << "the run's folder lies too deep for a local socket";
    ASSERT_TRUE(game->Start());
    QWidget* gameWindow = game->Window();
    ASSERT_NE(gameWindow, nullptr);
    QWidget other;
    other.setWindowTitle("other");
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    game->Wait(100);
    const bool activationWorks = QApplication::activeWindow() == &other;

    const auto run = game->RunProgram(game->GameDir());
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    game->Wait(200);
    if (activationWorks) {
        EXPECT_EQ(QApplication::activeWindow(), gameWindow);
    }
    EXPECT_EQ(game->RoomID(), "LIVINGROOM");  // the first copy plays on
}

TEST_F(GameTest, AMissingDataFileGivesTheMessageAndNoWindow) {
    const std::filesystem::path dat = game->Root() / "game" / "dat";
    std::filesystem::remove(dat / "init.txt");
    std::filesystem::remove(dat / "init.dat");
    const auto run = game->RunProgram(game->GameDir());
    ASSERT_TRUE(run.finished);  // a window would keep it running
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("Sorry! We cannot find the needed file \"" + game->GameDir() +
                              "/dat/init\"."),
              std::string::npos)
        << run.errors;
}

TEST(DamagedArchiveTest, ADamagedPictureFileAsksForANewInstallAndOpensNoWindow) {
    const auto size = std::filesystem::file_size(std::filesystem::path(TLM_GAME_DIR) / "game.xb7");
    // Cut in the palette, after it, in a record's header, in the middle, in the last record.
    for (const auto cut : {size_t{500}, size_t{1030}, size_t{1040}, size / 2, size - 100}) {
        SCOPED_TRACE(cut);
        e2e::GameDriver game("DamagedArchive" + std::to_string(cut));
        std::filesystem::resize_file(game.Root() / "game" / "game.xb7", cut);
        EXPECT_FALSE(game.Start());
        EXPECT_EQ(game.ExitCode, 1);
        EXPECT_EQ(game.Messages, std::vector<std::string>{"Sorry! The picture file \"game.xb7\" is "
                                                          "damaged. Please install the game "
                                                          "again."});
    }
}

TEST_F(GameTest, AWorldScriptThatCannotBeLoadedEndsWithItsMessage) {
    const std::filesystem::path dat = game->Root() / "game" / "dat";
    std::filesystem::remove(dat / "init.dat");
    {
        std::ofstream out(dat / "init.txt", std::ios::binary | std::ios::trunc);
        out << "BEGIN HALL\r\nROOM HALL The Hall\r\nGOBOX DOOR 1 2 x 4 GARDEN\r\n";
    }
    const auto run = game->RunProgram(game->GameDir());
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("ExtractBounds: invalid rectangle"), std::string::npos) << run.errors;
}

}  // namespace
