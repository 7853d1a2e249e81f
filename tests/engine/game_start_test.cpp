// The program's start: the display check, the single instance and the data files.
#include "engine/game_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/util.h"
#include "form_tlm_fixture.h"

namespace {

using formtest::FormTest;
using GameStartTest = FormTest;

TEST_F(GameStartTest, AMonochromeDisplayEndsWithAnError) {
    backend->SetBitsPerPixel(1);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(backend->Messages().size(), 1u);
    EXPECT_EQ(backend->Messages()[0].Request.Text, LoadStr(1024));
    EXPECT_EQ(backend->Messages()[0].Request.Type, platform::MsgDlgType::Error);
    EXPECT_EQ(World, nullptr);
}

TEST_F(GameStartTest, SixteenColoursAskAndOnlyYesGoesOn) {
    backend->SetBitsPerPixel(4);
    backend->QueueAnswer(platform::ModalResult::No);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(Messages(), std::vector<std::string>{LoadStr(1025)});
    backend->ClearMessages();
    backend->QueueAnswer(platform::ModalResult::Yes);
    EXPECT_NE(Start(), nullptr);
}

TEST_F(GameStartTest, ASecondStartBringsTheFirstToTheFrontAndOpensNoWindow) {
    ASSERT_TRUE(Start());
    TFormTLM* first = form.release();
    std::unique_ptr<TFormTLM> owner(first);
    EXPECT_EQ(backend->Window(*first).BroughtToFront, 0);
    int code = -1;
    EXPECT_EQ(StartGame(wave, midi, {}, code), nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(backend->Window(*first).BroughtToFront, 1);
    EXPECT_EQ(platform::Screen::Forms().size(), 1u);
}

TEST_F(GameStartTest, AMissingFileEndsBeforeAnyWindow) {
    std::filesystem::remove(dir / "dat" / "sounds.txt");
    std::filesystem::remove(dir / "dat" / "sounds.dat");
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("sounds\"."), std::string::npos);
    EXPECT_TRUE(platform::Screen::Forms().empty());
}

TEST_F(GameStartTest, ADamagedArchiveEndsWithItsMessage) {
    std::ofstream(dir / "game.xb7", std::ios::binary | std::ios::trunc) << "not an archive";
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(World, nullptr);
    EXPECT_TRUE(platform::Screen::Forms().empty());
}

TEST_F(GameStartTest, AFailedStartKeepsTheSoundSettings) {
    std::ofstream(dir / "game.xb7", std::ios::binary | std::ios::trunc) << "broken";
    backend->SettingValues()["Enable sound"] = "true";
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(backend->SettingValues()["Enable sound"], "true");
}

}  // namespace
