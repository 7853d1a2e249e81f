// Sound effects by code on the wave-sound manager: the request kinds, loops, missing names and
// the texts shown while sound effects are off.
#include "engine/sound_services.h"

#include <gtest/gtest.h>

#include "../media/wave_file_builder.h"
#include "engine/form_tlm.h"
#include "engine/sound_list.h"
#include "engine_fixture.h"
#include "media/wave_man.h"
#include "platform/headless_wave_device.h"

namespace {

class SoundServicesTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Slots 0 to 50 each have a name and a file, except slot 20 (no file) and slots 45
        // and above (no name).
        SoundList.Clear();
        for (uint16_t slot = 0; slot < 45; ++slot) {
            const std::string name = "s" + std::to_string(slot);
            SoundList.AddSoundInfo(name, slot);
            if (slot != 20)
                wave_test::WriteFile(dir + "s" + std::to_string(slot) + ".wav",
                                     wave_test::PcmWave(64, uint8_t(slot)));
        }
        waves = std::make_unique<TWaveMan>(
            device,
            [this](const platform::WaveDoneMessage& Message) {
                finished.push_back(waves->WaveDone(Message));
            },
            true);
        waves->SetSoundDir(dir);
        WaveMan = waves.get();
        StartWorld({"BEGIN hall", "TESTROOM hall Hall", "PIC hall"});
    }
    void TearDown() override {
        WaveMan = nullptr;
        waves.reset();
        SoundList.Clear();
        EngineTest::TearDown();
    }

    platform::HeadlessWaveDevice device;
    std::unique_ptr<TWaveMan> waves;
    std::vector<uint16_t> finished;
};

TEST_F(SoundServicesTest, ACodePlaysItsSlot) {
    EXPECT_TRUE(PlaySound(30));
    EXPECT_EQ(waves->PlayingID(), 28);
    device.Drain();
    EXPECT_EQ(finished, (std::vector<uint16_t>{28}));
}

TEST_F(SoundServicesTest, AnEffectWaitsBehindAnEffect) {
    EXPECT_TRUE(PlaySound(1));
    EXPECT_TRUE(PlaySound(2));
    EXPECT_EQ(waves->PlayingID(), 1);
    device.Drain();
    EXPECT_EQ(finished, (std::vector<uint16_t>{1, 2}));
}

TEST_F(SoundServicesTest, PlaySoundNowCutsOffWhatPlays) {
    EXPECT_TRUE(PlaySound(1));
    EXPECT_TRUE(PlaySoundNow(2));
    device.Drain();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.back(), 2);
    EXPECT_EQ(waves->PlayingID(), 0);
}

TEST_F(SoundServicesTest, ALoopAlreadyPlayingIsLeftAlone) {
    EXPECT_TRUE(PlayLoop(35));
    EXPECT_EQ(waves->PlayingID(), 31);
    device.ClearCalls();
    EXPECT_TRUE(PlayLoop(35));
    EXPECT_EQ(device.CallText(), "");
    EXPECT_EQ(waves->PlayingID(), 31);
    // Leaving the room stops the loop.
    StopLoopingSounds();
    device.Drain();
    EXPECT_EQ(waves->PlayingID(), 0);
    EXPECT_EQ(waves->FindSound(31), nullptr);
}

TEST_F(SoundServicesTest, StopSoundEndsTheEffect) {
    EXPECT_TRUE(PlaySound(5));
    StopSound();
    device.Drain();
    EXPECT_EQ(waves->PlayingID(), 0);
}

TEST_F(SoundServicesTest, SlotsWithoutAFileOrANameAreSilent) {
    EXPECT_FALSE(PlaySound(28));  // slot 20: named, no file
    EXPECT_FALSE(PlaySound(51));  // slot 45: no name
    EXPECT_EQ(waves->PlayingID(), 0);
    EXPECT_EQ(device.OpenOutputs(), 0);
}

TEST_F(SoundServicesTest, WithSoundOffSomeCodesShowATextInstead) {
    waves->SetEnabled(false);
    EXPECT_FALSE(PlaySound(16));
    EXPECT_FALSE(world->MessageVisible);
    EXPECT_FALSE(PlaySound(54));
    EXPECT_TRUE(world->MessageVisible);
    EXPECT_EQ(world->MessageText, "Ding!");
    EXPECT_FALSE(PlayLoop(58));
    EXPECT_EQ(world->MessageText, "Rrring!");
    EXPECT_FALSE(PlaySoundNow(38));
    EXPECT_EQ(world->MessageText, "Rrrasp!");
    EXPECT_EQ(device.OpenOutputs(), 0);
    // Without a manager at all, the same.
    WaveMan = nullptr;
    EXPECT_FALSE(PlaySound(51));
    EXPECT_EQ(world->MessageText, "Click-clack!");
}

// A text that stands for a sound is a message like any other: it stays while the mouse rests on
// the hot spot that made it, however long, and goes the message time after the mouse leaves.
TEST_F(SoundServicesTest, ASoundTextStaysUntilTheMouseLeavesItsHotSpot) {
    waves->SetEnabled(false);
    int code = 0;
    auto* bell = new TRoomScriptBox("BELL", TRect{100, 100, 150, 150});
    bell->SetScriptName("RING");
    world->CurrentRoom->HitBoxes.Add(bell);
    Room("HALL")->OnScript = [&](const std::string& Script, const std::string&) {
        if (Script != "RING") return false;
        PlaySound(code);
        return true;
    };
    for (code = 0; code <= 64; ++code) {
        const std::string text = SoundText(code);
        if (text.empty()) continue;
        SCOPED_TRACE(code);
        backend->MouseMoveOn(*world->View, 110, 110);
        Click(110, 110);
        ASSERT_TRUE(world->MessageVisible);
        ASSERT_EQ(world->MessageText, text);
        for (int i = 0; i < 300; ++i) world->Tick(1);
        backend->MouseMoveOn(*world->View, 140, 140);  // still over the bell
        world->Tick(1000);
        world->Tick(1);
        EXPECT_TRUE(world->MessageVisible);
        EXPECT_EQ(world->MessageText, text);

        backend->MouseMoveOn(*world->View, 300, 300);
        const int32_t len = int32_t(text.size());
        const int32_t delay = (len + 2) * len / 120 + 40;
        for (int i = 0; i < delay; ++i) world->Tick(1);
        EXPECT_TRUE(world->MessageVisible);
        world->Tick(1);
        EXPECT_FALSE(world->MessageVisible);
    }
}

// The waste room hums now and then: its first sound 20 ticks after the player comes in, then
// again after a while, for as long as the player stays.
TEST_F(SoundServicesTest, TheWasteRoomMakesItsSoundNowAndThen) {
    StartWorld({"BEGIN waste2", "TESTROOM waste2 Waste", "PIC hall"});
    for (int i = 0; i < 20; ++i) world->Tick(1);
    EXPECT_EQ(device.PlayingUser(), nullptr);
    world->Tick(1);
    EXPECT_EQ(waves->PlayingID(), 16);
    EXPECT_NE(device.PlayingUser(), nullptr);
    device.Drain();
    int ticks = 0;
    while (!device.PlayingUser() && ticks < 140) {
        world->Tick(1);
        ++ticks;
    }
    EXPECT_GE(ticks, 50);
    EXPECT_EQ(waves->PlayingID(), 16);
}

}  // namespace
