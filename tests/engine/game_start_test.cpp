// The program's start: the display check, the single instance and the data files.
#include "engine/game_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/obf_text.h"
#include "core/temp_dir.h"
#include "core/util.h"
#include "form_tlm_fixture.h"

namespace {

using formtest::FormTest;
using GameStartTest = FormTest;

// At 1 bit per pixel, Start returns nothing and shows exactly one error with string 1024. No world
// is created.
TEST_F(GameStartTest, AMonochromeDisplayEndsWithAnError) {
    backend->SetBitsPerPixel(1);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(backend->Messages().size(), 1u);
    EXPECT_EQ(backend->Messages()[0].Request.Text, LoadStr(1024));
    EXPECT_EQ(backend->Messages()[0].Request.Type, platform::MsgDlgType::Error);
    EXPECT_EQ(World, nullptr);
}

// At 4 bits per pixel the question is string 1025. Answering No ends the start, and a second try
// answered Yes returns a form.
TEST_F(GameStartTest, SixteenColoursAskAndOnlyYesGoesOn) {
    backend->SetBitsPerPixel(4);
    backend->QueueAnswer(platform::ModalResult::No);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(Messages(), std::vector<std::string>{LoadStr(1025)});
    // The first attempt's message is cleared so it is not left over when the second start runs.
    backend->ClearMessages();
    backend->QueueAnswer(platform::ModalResult::Yes);
    EXPECT_NE(Start(), nullptr);
}

TEST_F(GameStartTest, ASecondStartBringsTheFirstToTheFrontAndOpensNoWindow) {
    ASSERT_TRUE(Start());
    // The fixture's form is handed to a local owner, so the first window stays alive while the
    // second start runs.
    TFormTLM* first = form.release();
    std::unique_ptr<TFormTLM> owner(first);
    EXPECT_EQ(backend->Window(*first).BroughtToFront, 0);
    int code = -1;
    // The second start returns no form and sets code to 0. It raises the first window once and
    // adds no new window.
    EXPECT_EQ(StartGame(wave, midi, {}, code), nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(backend->Window(*first).BroughtToFront, 1);
    EXPECT_EQ(platform::Screen::Forms().size(), 1u);
}

TEST_F(GameStartTest, AMissingFileEndsBeforeAnyWindow) {
    // Both the text and the data form of the sounds file are removed. The one message must name
    // "sounds", and no window may open.
    std::filesystem::remove(dir / "dat" / "sounds.txt");
    std::filesystem::remove(dir / "dat" / "sounds.dat");
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("sounds\"."), std::string::npos);
    EXPECT_TRUE(platform::Screen::Forms().empty());
}

TEST_F(GameStartTest, ADamagedArchiveEndsWithItsMessage) {
    // The archive is replaced by bytes that are not an archive.
    std::ofstream(dir / "game.xb7", std::ios::binary | std::ios::trunc) << "not an archive";
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(World, nullptr);
    EXPECT_TRUE(platform::Screen::Forms().empty());
}

// The init script is packed into init.dat and init.txt is removed. Each case then starts from that
// packed form only.
TEST_F(GameStartTest, ADamagedWorldScriptEndsWithOneTitledMessageAndExitOne) {
    const auto dat = dir / "dat";
    TObfText::MakeFile((dat / "init.txt").string(), (dat / "init.dat").string());
    std::filesystem::remove(dat / "init.txt");
    const std::string whole = TempDir::Read((dat / "init.dat").string());
    struct Case {
        const char* name;
        std::string content;  // none: a folder in the file's place
        const char* message;  // a part of the one message
    };
    std::string garbled = whole;
    // Changes every third byte so the packed data no longer reads back.
    for (size_t i = 0; i < garbled.size(); i += 3) garbled[i] = char(garbled[i] * 7 + 1);
    const Case cases[] = {
        {"empty", "", "init.dat\" is damaged."},
        {"cut in half", whole.substr(0, whole.size() / 2), "init.dat\" is damaged."},
        {"garbled", garbled, "init.dat\" is damaged."},
        {"script errors", "",
         "Script Error:\r\n\r\nUnknown command \"PIC\" in prologue\r\nUnknown command \"PIC\" "
         "in prologue\r\n\r\n2 errors in the world script."},
        {"folder", "", "init\"."},
        {"missing", "", "init\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all also clears the folder that the "folder" case creates.
        std::filesystem::remove_all(dat / "init.dat");
        const std::string name = c.name;
        if (name == "folder") {
            std::filesystem::create_directory(dat / "init.dat");
        } else if (name == "script errors") {
            // This case writes a plain init.txt with no init.dat. The expected message lists the
            // two unknown PIC commands and their count.
            std::ofstream(dat / "init.txt") << "PIC a\nPIC b\nBEGIN a\nROOM a\nROOM disk\n";
        } else if (name != "missing") {
            std::ofstream(dat / "init.dat", std::ios::binary) << c.content;
        }
        // A fresh headless backend for each case keeps earlier messages out of the one-message
        // count.
        backend = &platform::headless::Install();  // no copy of this start runs any more
        EXPECT_EQ(Start(), nullptr);
        EXPECT_EQ(exitCode, 1);
        ASSERT_EQ(backend->Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find(c.message), std::string::npos) << Messages()[0];
        EXPECT_EQ(backend->Messages()[0].Title, "Santa's Tillowmere");
        EXPECT_TRUE(platform::Screen::Forms().empty());
        // Removes init.txt so it cannot leak into the next case.
        std::filesystem::remove(dat / "init.txt");
    }
}

// A start that fails on a broken archive must leave the stored "Enable sound" value as it was.
TEST_F(GameStartTest, AFailedStartKeepsTheSoundSettings) {
    std::ofstream(dir / "game.xb7", std::ios::binary | std::ios::trunc) << "broken";
    backend->SettingValues()["Enable sound"] = "true";
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(backend->SettingValues()["Enable sound"], "true");
}

}  // namespace
