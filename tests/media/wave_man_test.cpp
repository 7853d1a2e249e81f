/*
 * These tests exercise TWaveMan, which loads wave files from a sound directory as numbered sound
 * nodes and decides through priority flags whether a request starts, queues, interrupts or is
 * refused. Each test works against a headless wave device that records its calls. A finished sound
 * reaches the manager only when the test ends the device playback and delivers the done message.
 * The fixture's callback passes that message to WaveDone, which records the finished ID and starts
 * the next pending sound. The checks read the device call text, PlayingID, the flags of each node
 * and the node order in Sounds.
 */
#include "media/wave_man.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/temp_dir.h"
#include "media/wave_file_builder.h"
#include "platform/audio/qt_wave_device.h"
#include "platform/headless_wave_device.h"

using namespace wave_test;

namespace {

// Sounds 1 and 2 are effects, 3 and 4 background loops (played with Loop); all load auto-free.
class WaveManTest : public ::testing::Test {
  protected:
    // Five valid 32-sample PCM files are written. The other two are rejected by LoadSound: "adpcm"
    // has format tag 2, and "empty" has an empty data chunk.
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "loop1", "loop2"}) {
            WriteFile(dir_.Path() / (std::string(name) + ".wav"), PcmWave(32));
        }
        WriteFile(dir_.Path() / "adpcm.wav",
                  Riff({Chunk("fmt ", FormatBody(2)), Chunk("data", Samples(8))}));
        WriteFile(dir_.Path() / "empty.wav",
                  Riff({Chunk("fmt ", FormatBody()), Chunk("data", {})}));
        // The callback uses man_, which is assigned only after construction. This works because
        // done messages are delivered only when a test asks for them.
        man_ = std::make_unique<TWaveMan>(
            device_,
            [this](const platform::WaveDoneMessage& m) { finished_.push_back(man_->WaveDone(m)); },
            true);
        man_->SetSoundDir(dir_.Path().string());
    }
    // man_ is reset while finished_ still exists; member order alone would destroy finished_
    // first, because it is declared after man_.
    void TearDown() override { man_.reset(); }

    // IDs 1 and 2 are played as effects and 3 and 4 as loops. All four are auto-free by default.
    void LoadAll(uint8_t flags = sfAutoFree) {
        ASSERT_TRUE(man_->LoadSound("a", 1, flags));
        ASSERT_TRUE(man_->LoadSound("b", 2, flags));
        ASSERT_TRUE(man_->LoadSound("loop1", 3, flags));
        ASSERT_TRUE(man_->LoadSound("loop2", 4, flags));
    }
    // The device's user pointer is the TSoundNode it plays, so this gives that node's ID, or 0
    // when the device is idle.
    uint16_t PlayingOnDevice() const {
        auto* node = static_cast<TSoundNode*>(device_.PlayingUser());
        return node ? node->ID : 0;
    }
    // The sound plays to its end and its done event is handled; returns the finished ID.
    uint16_t Finish() {
        EXPECT_TRUE(device_.EndPlaying());
        EXPECT_TRUE(device_.DeliverDone());
        return finished_.empty() ? 0 : finished_.back();
    }
    // This walks Sounds from head to tail, so tests can see where finished or cut sounds are
    // moved.
    std::vector<uint16_t> Order() const {
        std::vector<uint16_t> ids;
        for (TQemNode* n = man_->Sounds.Head; n; n = n->Next)
            ids.push_back(static_cast<TSoundNode*>(n)->ID);
        return ids;
    }
    // 0xFF marks a sound that is no longer loaded, so it cannot be confused with a node whose
    // flags are 0.
    uint8_t FlagsOf(uint16_t id) const {
        TSoundNode* node = man_->FindSound(id);
        return node ? node->Flags : 0xFF;
    }

    TempDir dir_;
    platform::HeadlessWaveDevice device_;
    std::unique_ptr<TWaveMan> man_;
    // This holds the IDs returned by WaveDone, in the order the done messages were handled.
    std::vector<uint16_t> finished_;
};

TEST_F(WaveManTest, LoadSound) {
    EXPECT_TRUE(man_->Enabled);
    EXPECT_EQ(man_->SoundDir, dir_.Path().string() + "/");
    EXPECT_TRUE(man_->LoadSound("a", 1, sfAutoFree | sfPending | sfRequeue | sfCutShort));
    // Load drops the pending and re-queue bits and keeps auto-free and cut-short.
    EXPECT_EQ(FlagsOf(1), sfAutoFree | sfCutShort);  // pending and re-queue are not loaded
    // The same ID keeps the sound loaded first, whatever the name.
    EXPECT_TRUE(man_->LoadSound("b", 1, 0));
    // A known ID returns true without reading a file, so even a missing name succeeds here.
    EXPECT_TRUE(man_->LoadSound("nonexistent", 1, 0));
    EXPECT_EQ(man_->Sounds.Count(), 1);
    EXPECT_EQ(FlagsOf(1), sfAutoFree | sfCutShort);
    // Files that do not load: nothing is listed and nothing is heard.
    EXPECT_FALSE(man_->LoadSound("nonexistent", 2, 0));
    EXPECT_FALSE(man_->LoadSound("adpcm", 3, 0));
    EXPECT_FALSE(man_->LoadSound("empty", 4, 0));
    EXPECT_FALSE(man_->PlaySound(3, spNormal, false));
    EXPECT_EQ(man_->Sounds.Count(), 1);
    // Failed loads and the refused play make no device calls.
    EXPECT_TRUE(device_.Calls().empty());
}

TEST_F(WaveManTest, SoundDir) {
    man_->SetSoundDir("");
    EXPECT_EQ(man_->SoundDir, "");
    man_->SetSoundDir("wav/");
    EXPECT_EQ(man_->SoundDir, "wav/");
    // A trailing slash is added once. An empty directory stays empty.
    man_->SetSoundDir("wav");
    EXPECT_EQ(man_->SoundDir, "wav/");
}

TEST_F(WaveManTest, WithoutDeviceEverythingIsRefused) {
    platform::HeadlessWaveDevice none;
    none.present = false;
    // With no device present, the manager starts disabled, and SetEnabled(true) cannot turn it on.
    TWaveMan man(none, {}, true);
    man.SetSoundDir(dir_.Path().string());
    EXPECT_FALSE(man.Enabled);
    EXPECT_FALSE(man.LoadSound("a", 1, sfAutoFree));
    EXPECT_FALSE(man.PlaySound(1, spNormal, false));
    EXPECT_FALSE(man.SetEnabled(true));
    EXPECT_TRUE(none.Calls().empty());
    // Not asked to enable: stays off even with a device.
    TWaveMan off(device_, {}, false);
    EXPECT_FALSE(off.Enabled);
    // With a device present, SetEnabled returns whether the manager ends up on. CheckDevice then
    // switches it on, even after SetEnabled(false).
    EXPECT_TRUE(off.SetEnabled(true));
    EXPECT_FALSE(off.SetEnabled(false));
    off.CheckDevice();
    EXPECT_TRUE(off.Enabled);
}

// What plays before the request.
enum class Before { Nothing, Effect1, Loop3 };

// This describes one request made against a known state. nodeFlags uses Freed when the requested
// sound was unloaded.
struct PlayCase {
    const char* name;
    Before before;
    uint16_t id;
    uint8_t flags;
    bool loop;
    bool result;
    const char* calls;  // device calls made by the request
    uint8_t curFlags;   // flags of the sound that played before (when one did)
    uint8_t nodeFlags;  // flags of the sound asked for afterwards (0xFF: freed)
};

class PlaySoundTable : public WaveManTest, public ::testing::WithParamInterface<PlayCase> {};

// Only calls made by the request itself are compared, because the setup calls are cleared. A sound
// that was playing keeps PlayingID until its done event is delivered, even when it was reset.
TEST_P(PlaySoundTable, Decides) {
    const PlayCase& c = GetParam();
    LoadAll();
    uint16_t cur = 0;
    if (c.before == Before::Effect1) {
        ASSERT_TRUE(man_->PlaySound(1, spNormal, false));
        cur = 1;
    } else if (c.before == Before::Loop3) {
        ASSERT_TRUE(man_->PlaySound(3, spLoop, true));
        cur = 3;
    }
    device_.ClearCalls();
    EXPECT_EQ(man_->PlaySound(c.id, c.flags, c.loop), c.result);
    EXPECT_EQ(device_.CallText(), c.calls);
    if (cur) {
        EXPECT_EQ(man_->PlayingID(), cur);  // still playing until its done event
        EXPECT_EQ(FlagsOf(cur), c.curFlags);
    } else {
        EXPECT_EQ(man_->PlayingID(), c.result ? c.id : 0);
    }
    // When the request names the playing sound, its flags were already checked through curFlags.
    if (c.id != cur) {
        EXPECT_EQ(FlagsOf(c.id), c.nodeFlags);
    }
}

// These short names keep the table rows on few lines. Freed matches the value FlagsOf returns for
// a missing node.
constexpr uint8_t A = sfAutoFree, P = sfPending, R = sfRequeue, X = sfCutShort;
constexpr uint8_t Freed = 0xFF;

// Loops are written with a count of 10000000. For example, "now_cuts_effect_and_waits": effect 1
// is playing and spNow asks for 2. The device is reset and closed, 1 gains cut-short, and 2
// becomes pending until the done message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaySoundTable,
    ::testing::Values(
        PlayCase{"idle_effect_starts", Before::Nothing, 1, spNormal, false, true,
                 "open write(loops=1)", 0, A},
        PlayCase{"idle_loop_starts", Before::Nothing, 3, spLoop, true, true,
                 "open write(loops=10000000)", 0, A},
        PlayCase{"unknown_sound", Before::Nothing, 9, spNormal, false, false, "", 0, Freed},
        PlayCase{"effect_queues_behind_effect", Before::Effect1, 2, spNormal, false, true, "", A,
                 A | P},
        PlayCase{"same_effect_again_does_nothing", Before::Effect1, 1, spNormal, false, true, "", A,
                 A},
        PlayCase{"now_cuts_effect_and_waits", Before::Effect1, 2, spNow, false, true, "reset close",
                 A | X, A | P},
        PlayCase{"now_restarts_same_effect", Before::Effect1, 1, spNow, false, true, "reset close",
                 A | X | R, A},
        PlayCase{"loop_waits_behind_effect", Before::Effect1, 3, spLoop, true, true, "", A, A | P},
        PlayCase{"loop_only_request_refused_by_effect", Before::Effect1, 2, spOverLoop, false,
                 false, "", A, Freed},
        PlayCase{"effect_breaks_loop_which_requeues", Before::Loop3, 1, spNormal, false, true,
                 "breakloop", A | R, A | P},
        PlayCase{"second_loop_takes_over_without_requeue", Before::Loop3, 4, spLoop, true, true,
                 "breakloop", A, A | P},
        PlayCase{"now_stops_loop_at_once", Before::Loop3, 1, spNow, false, true, "reset close",
                 A | R, A | P},
        PlayCase{"same_loop_again_does_nothing", Before::Loop3, 3, spLoop, true, true, "", A, A},
        PlayCase{"own_loop_ends_after_its_pass", Before::Loop3, 3,
                 spNoRequeue | spOverLoop | spRestart, false, true, "breakloop", A, A},
        PlayCase{"effect_only_request_refused_by_loop", Before::Loop3, 1, spOverEffect, false,
                 false, "", A, Freed},
        PlayCase{"same_loop_refused_kindly", Before::Loop3, 3, spOverEffect | spRestart, false,
                 true, "", A, A}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(WaveManTest, RefusedSoundThatIsNotAutoFreeStaysLoaded) {
    ASSERT_TRUE(man_->LoadSound("a", 1, 0));
    ASSERT_TRUE(man_->LoadSound("b", 2, 0));
    ASSERT_TRUE(man_->PlaySound(1, spNormal, false));
    // Flags 0 against a playing effect are refused. Sound 2 stays loaded with flags 0 because it
    // was not loaded auto-free.
    EXPECT_FALSE(man_->PlaySound(2, 0, false));
    EXPECT_EQ(FlagsOf(2), 0);
    // A failed start frees an auto-free sound.
    TWaveMan other(device_, {}, true);
    other.SetSoundDir(dir_.Path().string());
    ASSERT_TRUE(other.LoadSound("c", 5, sfAutoFree));
    // failOpen makes the device's open fail, so the auto-free sound 5 is freed instead of played.
    device_.failOpen = true;
    EXPECT_FALSE(other.PlaySound(5, spNormal, false));
    EXPECT_EQ(other.FindSound(5), nullptr);
}

TEST_F(WaveManTest, DisabledManagerPlaysNothing) {
    LoadAll();
    man_->SetEnabled(false);
    EXPECT_FALSE(man_->PlaySound(1, spNormal, false));
    EXPECT_FALSE(man_->LoadSound("c", 5, 0));
    // A disabled manager refuses both play and load without touching the device.
    EXPECT_TRUE(device_.Calls().empty());
}

TEST_F(WaveManTest, QueuedEffectStartsWhenTheFirstIsDone) {
    LoadAll();
    man_->PlaySound(1, spNormal, false);
    man_->PlaySound(2, spNormal, false);
    EXPECT_EQ(Finish(), 1);
    // Sound 1 was loaded auto-free, so its done event removes it. The queued effect 2 then starts.
    EXPECT_EQ(man_->FindSound(1), nullptr);  // auto-free
    EXPECT_EQ(man_->PlayingID(), 2);
    EXPECT_EQ(PlayingOnDevice(), 2);
    EXPECT_EQ(Finish(), 2);
    EXPECT_EQ(man_->PlayingSound(), nullptr);
    EXPECT_EQ(Order(), (std::vector<uint16_t>{3, 4}));
}

TEST_F(WaveManTest, EffectInterruptsLoopWhichStartsAgain) {
    LoadAll();
    man_->PlaySound(3, spLoop, true);
    man_->PlaySound(1, spNormal, false);
    EXPECT_TRUE(device_.LoopBroken());
    // The effect breaks the loop. The loop's current pass must finish and deliver its done before
    // effect 1 opens.
    EXPECT_EQ(Finish(), 3);  // the loop's pass ends
    EXPECT_EQ(PlayingOnDevice(), 1);
    EXPECT_EQ(FlagsOf(3), A | P);
    device_.ClearCalls();
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(PlayingOnDevice(), 3);  // from its beginning, looping again
    // The call text shows the effect closing and the loop reopening with its loop count. The
    // pending flag on 3 brings it back.
    EXPECT_EQ(device_.CallText(), "reset close open write(loops=10000000)");
}

TEST_F(WaveManTest, NowRestartsTheSoundThatPlays) {
    LoadAll();
    man_->PlaySound(1, spNormal, false);
    man_->PlaySound(1, spNow, false);
    // spNow resets the device, and the reset produces a done for 1. Sound 1, cut short and
    // re-queued, then restarts.
    EXPECT_TRUE(device_.DeliverDone());  // the done of the reset
    EXPECT_EQ(finished_, (std::vector<uint16_t>{1}));
    // A sound cut short returns to the head of Sounds. A sound that finishes normally goes to the
    // tail instead.
    EXPECT_EQ(Order().front(), 1);  // cut short: back at the head
    EXPECT_EQ(FlagsOf(1), A);
    EXPECT_EQ(PlayingOnDevice(), 1);
    EXPECT_EQ(device_.CallText(), "open write(loops=1) reset close open write(loops=1)");
}

TEST_F(WaveManTest, SecondLoopFreesTheFirstAfterItsPass) {
    LoadAll();
    man_->PlaySound(3, spLoop, true);
    man_->PlaySound(4, spLoop, true);
    EXPECT_EQ(Finish(), 3);
    // The first loop is replaced without re-queue, so its done event frees it as auto-free.
    EXPECT_EQ(man_->FindSound(3), nullptr);
    EXPECT_EQ(PlayingOnDevice(), 4);
}

TEST_F(WaveManTest, NextSoundPrefersTheFirstPendingEffect) {
    LoadAll();
    ASSERT_TRUE(man_->LoadSound("c", 5, 0));
    // Pending, from the head: loop 3, effect 2, effect 5.
    TSoundNode* loop = man_->FindSound(3);
    // Loop 3 is moved to the head of the list. SetLoops marks it as a loop, so the pending order
    // from the head is 3, 2, 5.
    man_->Sounds.Unlink(loop);
    man_->Sounds.Push(loop);
    for (uint16_t id : {3, 2, 5}) man_->FindSound(id)->Flags |= sfPending;
    man_->FindSound(3)->SetLoops(1000);
    // A done message that matches no listed sound returns 0 but still starts the next sound.
    // Effect 2 is chosen ahead of the loop, even though the loop is nearer the head.
    EXPECT_EQ(man_->WaveDone({nullptr, nullptr}), 0);  // a done of no listed sound
    EXPECT_EQ(PlayingOnDevice(), 2);
    EXPECT_EQ(FlagsOf(5) & sfPending, sfPending);
    EXPECT_EQ(Finish(), 2);
    EXPECT_EQ(PlayingOnDevice(), 5);
    EXPECT_EQ(Finish(), 5);
    EXPECT_EQ(PlayingOnDevice(), 3);
}

TEST_F(WaveManTest, PendingLoopStartsAloneAndOtherIdleLoopsAreFreed) {
    LoadAll();
    man_->FindSound(3)->SetLoops(1000);
    man_->FindSound(4)->SetLoops(1000);
    man_->FindSound(4)->Flags |= sfPending;
    // Pending loop 4 starts. The idle loop 3, not pending, is freed.
    man_->WaveDone({nullptr, nullptr});
    EXPECT_EQ(PlayingOnDevice(), 4);
    EXPECT_EQ(man_->FindSound(3), nullptr);
    EXPECT_EQ(Order(), (std::vector<uint16_t>{1, 2, 4}));
}

TEST_F(WaveManTest, NothingStartsWhileASoundStillPlays) {
    LoadAll();
    man_->PlaySound(1, spNormal, false);
    man_->FindSound(2)->Flags |= sfPending;
    // While sound 1 still plays, the pending effect 2 is not started.
    EXPECT_EQ(man_->WaveDone({nullptr, nullptr}), 0);
    EXPECT_EQ(PlayingOnDevice(), 1);
}

TEST_F(WaveManTest, FinishedSoundThatStaysGoesToTheTail) {
    LoadAll(0);
    man_->PlaySound(1, spNormal, false);
    EXPECT_EQ(Finish(), 1);
    // A sound that is not auto-free stays loaded after it finishes and moves to the tail with
    // cleared flags.
    EXPECT_EQ(Order(), (std::vector<uint16_t>{2, 3, 4, 1}));
    EXPECT_EQ(FlagsOf(1), 0);
}

TEST_F(WaveManTest, UnloadPlayingSoundFreesItWhenDone) {
    LoadAll(0);
    man_->PlaySound(1, spNormal, false);
    man_->FindSound(1)->Flags |= sfRequeue;
    man_->UnloadSound(1);
    // Unloading the playing sound resets the device and leaves only auto-free. The done event then
    // frees it.
    EXPECT_EQ(FlagsOf(1), sfAutoFree);
    EXPECT_EQ(device_.CallText(), "open write(loops=1) reset close");
    EXPECT_TRUE(device_.DeliverDone());
    EXPECT_EQ(man_->FindSound(1), nullptr);
    man_->UnloadSound(2);  // idle: at once
    EXPECT_EQ(man_->FindSound(2), nullptr);
    // An unknown ID is ignored.
    man_->UnloadSound(99);
    EXPECT_EQ(Order(), (std::vector<uint16_t>{3, 4}));
}

TEST_F(WaveManTest, StopCurrentFinishesThroughTheDoneEvent) {
    LoadAll();
    man_->PlaySound(1, spNormal, false);
    man_->PlaySound(2, spNormal, false);
    man_->StopCurrent();
    // StopCurrent only resets the device. Sound 1 stays current until its done message, which
    // starts the queued 2.
    EXPECT_EQ(man_->PlayingID(), 1);
    EXPECT_TRUE(device_.DeliverDone());
    EXPECT_EQ(finished_, (std::vector<uint16_t>{1}));
    EXPECT_EQ(PlayingOnDevice(), 2);
}

TEST_F(WaveManTest, StopLoopsUnloadsEveryLoop) {
    LoadAll(0);
    man_->PlaySound(3, spLoop, true);
    man_->FindSound(4)->SetLoops(1000);
    // The idle loop 4 is freed at once. The playing loop 3 becomes plain auto-free and is freed by
    // its done event.
    man_->StopLoops();
    EXPECT_EQ(man_->FindSound(4), nullptr);
    EXPECT_EQ(FlagsOf(3), sfAutoFree);
    EXPECT_TRUE(device_.DeliverDone());
    EXPECT_EQ(man_->FindSound(3), nullptr);
    EXPECT_EQ(Order(), (std::vector<uint16_t>{1, 2}));
    // An effect that plays is left alone.
    man_->PlaySound(1, spNormal, false);
    man_->StopLoops();
    // When only an effect plays, StopLoops resets nothing, so no done message waits.
    EXPECT_EQ(device_.PendingDone(), 0u);
    EXPECT_EQ(PlayingOnDevice(), 1);
}

// An effect asked for while the stopped loop waits for its "done" (a room left, and the next
// room's first sound) plays alone: the loop does not come back after it.
TEST_F(WaveManTest, EffectAfterStopLoopsDoesNotBringTheLoopBack) {
    LoadAll();
    man_->PlaySound(3, spLoop, true);
    man_->StopLoops();
    man_->PlaySound(1, spNormal, false);
    // The stopped loop keeps neither pending nor re-queue, so the effect does not bring it back.
    EXPECT_EQ(FlagsOf(3), sfAutoFree);
    EXPECT_TRUE(device_.DeliverDone());  // the stopped loop
    EXPECT_EQ(man_->FindSound(3), nullptr);
    EXPECT_EQ(PlayingOnDevice(), 1);
    device_.ClearCalls();
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(PlayingOnDevice(), 0);
    // After the effect, the only calls are its own reset and close. No loop is reopened.
    EXPECT_EQ(device_.CallText(), "reset close");
}

TEST_F(WaveManTest, PurgeLoopsKeepsPlayingAndNamedLoops) {
    LoadAll(0);
    ASSERT_TRUE(man_->LoadSound("c", 5, 0));
    for (uint16_t id : {3, 4, 5}) man_->FindSound(id)->SetLoops(1000);
    man_->PlaySound(5, spLoop, true);
    // Loops are freed except the one playing (5) and the one named (4). Effects are untouched.
    man_->PurgeLoops(4);
    EXPECT_EQ(Order(), (std::vector<uint16_t>{1, 2, 4, 5}));
}

// Switched off, the playing sound still finishes, but nothing that waited starts: neither a
// queued effect nor a loop that an effect interrupted, and not after switching on again.
TEST_F(WaveManTest, DoneAfterTheManagerWasDisabledStartsNothing) {
    LoadAll();
    man_->PlaySound(1, spNormal, false);
    man_->PlaySound(2, spNormal, false);
    man_->SetEnabled(false);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(PlayingOnDevice(), 0);
    // With the manager disabled, the done event frees the queued auto-free effect instead of
    // starting it.
    EXPECT_EQ(man_->FindSound(2), nullptr);  // the queued auto-free effect is gone

    man_->SetEnabled(true);
    ASSERT_TRUE(man_->LoadSound("loop2", 6, 0));
    ASSERT_TRUE(man_->LoadSound("c", 5, 0));
    man_->PlaySound(6, spLoop, true);
    man_->PlaySound(5, spNormal, false);  // breaks the loop, which is to come back after
    man_->SetEnabled(false);
    EXPECT_EQ(Finish(), 6);
    EXPECT_EQ(PlayingOnDevice(), 0);
    man_->SetEnabled(true);
    ASSERT_NE(man_->FindSound(6), nullptr);
    ASSERT_NE(man_->FindSound(5), nullptr);
    // Neither the broken loop nor the effect waiting behind it keeps pending, so re-enabling
    // starts nothing.
    EXPECT_EQ(man_->FindSound(6)->Flags & sfPending, 0);
    EXPECT_EQ(man_->FindSound(5)->Flags & sfPending, 0);
}

TEST_F(WaveManTest, DestroyStopsAndClosesEverything) {
    LoadAll();
    man_->PlaySound(3, spLoop, true);
    man_.reset();
    // Destroying the manager while a loop plays leaves the device with no open output and nothing
    // playing.
    EXPECT_EQ(device_.OpenOutputs(), 0);
    EXPECT_EQ(PlayingOnDevice(), 0);
}

}  // namespace

namespace {

// The system's own device: on a machine without an audio output (or outside a running Qt
// application) the manager stays disabled and silent.
TEST(WaveManSystemDevice, WithoutOutputStaysSilent) {
    platform::QtWaveDevice device;
    TWaveMan man(device, {}, true);
    // Enabled follows DevicePresent of the Qt device. The remaining checks run only without an
    // audio output.
    EXPECT_EQ(man.Enabled, device.DevicePresent());
    if (device.DevicePresent()) GTEST_SKIP() << "this machine has an audio output";
    TempDir dir;
    WriteFile(dir.Path() / "tlm_wave_system.wav", PcmWave());
    man.SetSoundDir(dir.Path().string());
    EXPECT_FALSE(man.LoadSound("tlm_wave_system", 1, sfAutoFree));
    EXPECT_FALSE(man.PlaySound(1, spNormal, false));
    // Without an output, Open returns nullptr for an 8-bit mono 11025 Hz format.
    EXPECT_EQ(device.Open(platform::WaveFormat{1, 1, 11025, 11025, 1, 8}, {}), nullptr);
}

}  // namespace
