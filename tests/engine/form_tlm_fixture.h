// The game's main window on the headless back end with recording sound devices, started in the
// folder a test picks or in a fresh copy of the install folder (with the starter world).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../fixtures/starter_world.h"
#include "engine/form_tlm.h"
#include "engine/game_start.h"
#include "engine/room.h"
#include "engine/world.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless_midi_device.h"
#include "platform/headless_wave_device.h"
#include "platform/screen.h"

namespace formtest {

// The window on the headless back end and the recording devices; the test picks the folder.
class HeadlessFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = &platform::headless::Install();
        platform::Screen::Reset();
        oldDir = platform::CurrentDir();
    }
    void TearDown() override {
        form.reset();
        platform::SetCurrentDir(oldDir);
    }

    // StartGame with these parameters; the form (nil when the start ended) stays in `form`.
    TFormTLM* Start(const std::vector<std::string>& params = {}) {
        form = StartGame(wave, midi, params, exitCode);
        return form.get();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : backend->Messages()) texts.push_back(m.Request.Text);
        return texts;
    }
    std::string RoomID() const {
        return World && World->CurrentRoom ? World->CurrentRoom->ID : "(none)";
    }
    // N intervals of the window's 55 ms timer, each one tick of the world; no waiting.
    void Ticks(int N) { backend->AdvanceClock(55 * N); }

    platform::headless::HeadlessBackend* backend = nullptr;
    platform::HeadlessWaveDevice wave;
    platform::HeadlessMidiDevice midi;
    std::string oldDir;
    std::unique_ptr<TFormTLM> form;
    int exitCode = -1;
};

// The same in a fresh copy of the install folder with the starter world.
class FormTest : public HeadlessFormTest {
  protected:
    void SetUp() override {
        HeadlessFormTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("tlm_form_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::copy(TLM_GAME_DIR, dir, std::filesystem::copy_options::recursive);
        fixtures::UseStarterWorld(dir);
        ASSERT_TRUE(platform::SetCurrentDir(dir.string()));
    }
    void TearDown() override {
        HeadlessFormTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
};

}  // namespace formtest
