/*
 * Drives the translocation panel room through its numbered stages by running its "TDIL" touch
 * scripts and ticking the world clock, then checks stages, control positions, switch frames, bar
 * states and pending timers. The fixture enters a fresh panel with a fixed random seed, so the
 * targets and start positions are the same on every run. Touch, Advance and PlayToStageSix are the
 * only ways the tests act on the room; the tests otherwise read or set its public fields directly.
 * Timers are told apart by their numbers, so a shutdown can be checked against timers the panel
 * does not own.
 */
#include "content/underground/translocation_device.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/content_fixture.h"
#include "engine/hit_box.h"
#include "engine/room_types.h"
#include "engine/script_id.h"
#include "engine/world.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

// The panel's timers.
constexpr uint8_t kFlashTimer = 15;
// Judging by the tests below, a control left off its target fails the soft check first; the hard
// check then shuts the device down about forty ticks later.
constexpr uint8_t kSoftTimer = 20;  // VSOFT
constexpr uint8_t kHardTimer = 21;  // VHARD
constexpr uint8_t kShutdownTimer = 22;
constexpr uint8_t kTLSoundTimer = 23;
constexpr uint8_t kTranslocateTimer = 24;

// BeforeWorld registers the panel classes before the world is made, and the fixed seed makes the
// drawn targets repeat on every run.
class TDILRoomTest : public contenttest::OwnedRoomTest<TTDILRoom> {
  protected:
    void BeforeWorld() override {
        RegisterTDILClasses();
        platform::SetRandSeed(4711);
    }
    void SetUp() override {
        ContentWorldTest::SetUp();
        room = std::make_unique<TTDILRoom>("TDIL1");
        room->GfxName.clear();  // no picture library here: the rules run without drawing
        world->CurrentRoom = room.get();
        // Entering with an empty sender puts the panel at stage 1 with its controls at their start
        // positions.
        room->Enter("");
    }

    // N ticks of the world clock with the room's due timers.
    void Advance(int N) { ContentWorldTest::Advance(*room, N); }
    // Formats N as two zero-padded digits, so 1 becomes "T01" and 17 becomes "T17", and runs the
    // panel's script as if that control were touched; the buffer holds the letter, two digits and
    // the NUL.
    void Touch(int N) {
        char id[4];
        std::snprintf(id, sizeof id, "T%.2d", N);
        room->RunScript("TDIL", id);
    }
    uint16_t Frame(const char* ID) const { return RoomProbes::Frame(*room, ID); }
    bool Pending(uint8_t Timer) const { return room->FindTimer(Timer) != nullptr; }

    // Plays the device from stage 1 up to stage 6 (or 7 with the bar installed).
    void PlayToStageSix() {
        // Control 1 is the power switch, and 11 ticks carry stage 1 over to stage 2.
        Touch(1);
        Advance(11);
        ASSERT_EQ(room->Stage, 2);
        // Controls T02 to T05 are the slider's four buttons; pressing the target's button over and
        // over, one tick apart, walks the bouncing slider onto the target.
        while (room->Slider != room->TargetA[0]) {
            Touch(1 + room->TargetA[0]);
            Advance(1);
        }
        Advance(11);
        ASSERT_EQ(room->Stage, 3);
        // Control 6 steps the dial one place per touch, so the loop ends once the dial sits on its
        // target.
        while (room->Dial != room->TargetA[1]) {
            Touch(6);
            Advance(1);
        }
        Advance(11);
        ASSERT_EQ(room->Stage, 4);
        // The selector takes control 6 plus its target, so a selector target of 3 is touched as
        // "T09".
        Touch(6 + room->TargetB[2]);
        Advance(11);
        ASSERT_EQ(room->Stage, 5);
        // At stage 5 each of the three counters, T13 to T15, must show the value of the control it
        // belongs to; every press rolls a counter for 4 ticks.
        const uint8_t want[3] = {room->Slider, room->Dial, room->Selector};
        for (int c = 0; c < 3; ++c)
            while (room->CounterNext[c] != want[c]) {
                Touch(13 + c);
                Advance(4);
            }
        // Closing stage 5 leads to stage 6, which moves straight on to 7 when the bar is
        // installed.
        Advance(11);
    }
};

// The factory for "TDIL" gives the panel its picture names, and boxes added later are found before
// the panel's own boxes.
TEST_F(TDILRoomTest, TypeWordMakesThePanelWithItsBoxesAtTheTail) {
    const TRoomFactory* factory = FindRoomType("TDIL");
    ASSERT_TRUE(factory);
    auto made = (*factory)("TDIL2");
    auto* tdil = dynamic_cast<TTDILRoom*>(made.get());
    ASSERT_NE(tdil, nullptr);
    EXPECT_EQ(tdil->GfxName, "tdil_gfx");
    EXPECT_EQ(tdil->PicName.value_or(""), "tdil");
    // A box of the world script goes in front of the panel's own boxes.
    tdil->HitBoxes.Add(new TSayBox("NOTE", TRect{80, 160, 140, 290}));
    EXPECT_EQ(tdil->HitBoxes.BoxAt(100, 200)->ID, "NOTE");
    EXPECT_EQ(tdil->HitBoxes.BoxAt(100, 50)->ID, "T01");
    EXPECT_EQ(tdil->HitBoxes.BoxAt(300, 240)->ID, "T17");
    EXPECT_EQ(tdil->HitBoxes.BoxAt(10, 10)->ID, "DOOR1");
    // Customize 1 points both doors at the given room, Customize 2 installs the bar, and any other
    // number throws.
    tdil->Customize(1, "T12");
    for (const char* door : {"DOOR1", "DOOR2"}) {
        std::string target;
        static_cast<TGoBox*>(tdil->HitBoxes.GetBox(door))->GetTarget(target);
        EXPECT_EQ(target, "T12");
    }
    EXPECT_EQ(tdil->BarState(), 0);
    tdil->Customize(2, "");
    EXPECT_EQ(tdil->BarState(), 1);
    EXPECT_THROW(tdil->Customize(3, ""), std::exception);
}

// Over 300 seeds: the first control's targets are A in 1..4 and B always 0; the k-th control's
// values never exceed k+3; a start value never equals either target; only the third start may be
// 0; and at least one control has neither target at 1.
TEST_F(TDILRoomTest, TargetsAndStartValuesKeepTheirRanges) {
    for (int seed = 1; seed <= 300; ++seed) {
        platform::SetRandSeed(uint32_t(seed));
        TTDILRoom r("TDIL1");
        EXPECT_GE(r.TargetA[0], 1);
        EXPECT_LE(r.TargetA[0], 4);
        EXPECT_EQ(r.TargetB[0], 0);
        bool oneFree = false;
        for (int k = 1; k <= 3; ++k) {
            const uint8_t a = r.TargetA[k - 1], b = r.TargetB[k - 1], s = r.StartValue[k - 1];
            EXPECT_NE(a, b);
            if (k > 1) {
                EXPECT_GE(b, 1);
                EXPECT_LE(b, k + 3);
            }
            EXPECT_LE(a, k + 3);
            EXPECT_NE(s, a);
            EXPECT_NE(s, b);
            EXPECT_LE(s, k + 3);
            EXPECT_TRUE(k == 3 || s >= 1);
            oneFree = oneFree || (a != 1 && b != 1);
        }
        EXPECT_TRUE(oneFree);
    }
}

// Entering again starts over at stage 1 and puts the controls back at their start values, while
// the drawn targets stay; the slider counts as moving down exactly when it starts at the top end,
// 4.
TEST_F(TDILRoomTest, EnteringStartsOverAtStageOneWithTheSameStartPositions) {
    PlayToStageSix();
    EXPECT_EQ(room->Stage, 6);
    const uint8_t targetA = room->TargetA[1];
    room->Enter("T12");
    EXPECT_EQ(room->Stage, 1);
    EXPECT_EQ(room->Slider, room->StartValue[0]);
    EXPECT_EQ(room->Dial, room->StartValue[1]);
    EXPECT_EQ(room->Selector, room->StartValue[2]);
    EXPECT_EQ(room->SliderDown, room->Slider == 4);
    EXPECT_EQ(room->TargetA[1], targetA);
    EXPECT_EQ(Frame("SWITCH1"), 0);
    EXPECT_TRUE(Pending(kFlashTimer));
    EXPECT_FALSE(Pending(kHardTimer));
}

// Without the bar stage 6 sparks three times and leaves the device unpowered; the test expects
// stage 6 still after 48 ticks and stage 1 after 51.
TEST_F(TDILRoomTest, WithoutABarTheDeviceSparksAndShutsDownFiftyTicksLater) {
    PlayToStageSix();
    ASSERT_EQ(room->Stage, 6);
    EXPECT_EQ(room->ZapCount, 3);
    EXPECT_FALSE(room->Powered);
    Advance(48);
    EXPECT_EQ(room->Stage, 6);
    Advance(3);
    EXPECT_EQ(room->Stage, 1);
    EXPECT_EQ(Frame("SWITCH1"), 0);
}

// With the bar installed, T17 engages it (state 2) and the stages cycle 7, 8, 6 while powered;
// only at a powered stage 6 does T16 start translocation, arming its sound and translocate timers
// and no shutdown.
TEST_F(TDILRoomTest, InstalledBarLeadsThroughEngagingToTranslocation) {
    room->InstallBar();
    EXPECT_EQ(room->BarState(), 1);
    PlayToStageSix();
    ASSERT_EQ(room->Stage, 7);  // stage 6 passes at once with the bar in place
    Touch(17);
    EXPECT_EQ(room->BarState(), 2);
    Advance(11);
    ASSERT_EQ(room->Stage, 8);
    EXPECT_EQ(room->ZapCount, 2);
    Advance(26);
    ASSERT_EQ(room->Stage, 6);
    EXPECT_TRUE(room->Powered);
    // Powered and engaged: the hard check after 75 ticks moves on to 7 again, not a shutdown.
    Advance(76);
    EXPECT_EQ(room->Stage, 7);
    Advance(151);
    EXPECT_EQ(room->Stage, 8);
    Advance(26);
    ASSERT_EQ(room->Stage, 6);
    Touch(16);
    EXPECT_EQ(Frame("SWITCH2"), 1);
    EXPECT_EQ(world->InfoText, "Translocating... stand by...");
    EXPECT_EQ(room->TimerRemaining(kTLSoundTimer), 25);
    EXPECT_EQ(room->TimerRemaining(kTranslocateTimer), 45);
    EXPECT_FALSE(Pending(kShutdownTimer));
}

// Powering off with T01 shuts down and sets an engaged bar back to installed, and that state
// survives a save and load.
TEST_F(TDILRoomTest, EngagedBarFallsBackToInstalledOnShutdownAndStaysAcrossSaving) {
    room->InstallBar();
    PlayToStageSix();
    Touch(17);
    ASSERT_EQ(room->BarState(), 2);
    Touch(1);  // power off
    EXPECT_EQ(room->Stage, 1);
    EXPECT_EQ(room->BarState(), 1);
    platform::MemoryStream stream;
    room->SaveState(stream);
    stream.Seek(0, platform::SeekOrigin::Begin);
    TTDILRoom loaded("TDIL1");
    loaded.LoadState(stream);
    EXPECT_EQ(loaded.BarState(), 1);
}

// Timers 2 and tiWiggle belong to other parts of the room, so the shutdown must leave them; the
// flash timer is pending again after stage 1 restarts.
TEST_F(TDILRoomTest, AShutdownEndsOnlyTheDevicesOwnTimers) {
    room->StartTimer(tiWiggle, 60);  // the sack's wiggle in the pack
    room->StartTimer(2, 40);         // the time-out of a shown message
    Touch(1);
    Touch(1);  // off again: shut down
    EXPECT_EQ(room->Stage, 1);
    EXPECT_TRUE(Pending(tiWiggle));
    EXPECT_TRUE(Pending(2));
    EXPECT_TRUE(Pending(kFlashTimer));
    EXPECT_FALSE(Pending(kSoftTimer));
}

// At any stage but a powered stage 6, T16 only arms the 15-tick shutdown and flips the switch back
// once it runs out.
TEST_F(TDILRoomTest, TranslocateSwitchOutsideThePoweredStageShutsDownAfterFifteenTicks) {
    Touch(1);
    Advance(11);
    ASSERT_EQ(room->Stage, 2);
    Touch(16);
    EXPECT_EQ(room->TimerRemaining(kShutdownTimer), 15);
    EXPECT_FALSE(Pending(kTranslocateTimer));
    Advance(16);
    EXPECT_EQ(room->Stage, 1);
    EXPECT_EQ(Frame("SWITCH2"), 0);
}

// Which controls shut the device down at stage 1 and at stage 2.
TEST_F(TDILRoomTest, WrongControlsShutDownButNotAtStageOne) {
    // ShutsAtOne and ShutsAtTwo give the expected outcome of touching Control at stage 1 and at
    // stage 2, with or without the bar.
    struct Case {
        int Control;
        bool WithBar;
        bool ShutsAtOne;
        bool ShutsAtTwo;
    };
    const Case cases[] = {
        {2, false, false, false},  // the slider is stage 2's own control
        {6, false, false, true},   {9, false, false, true}, {14, false, true, true},
        {17, false, false, false}, {17, true, true, true},
    };
    for (const Case& c : cases) {
        for (int stage = 1; stage <= 2; ++stage) {
            // Each case and stage gets a fresh panel, so a shutdown or bar from the run before
            // cannot carry over.
            room = std::make_unique<TTDILRoom>("TDIL1");
            room->GfxName.clear();
            world->CurrentRoom = room.get();
            room->Enter("");
            if (c.WithBar) room->InstallBar();
            Touch(1);
            if (stage == 2) {
                Advance(11);
                ASSERT_EQ(room->Stage, 2);
            }
            Touch(c.Control);
            // A shutdown shows as the main switch back at frame 0.
            const bool shut = Frame("SWITCH1") == 0;
            EXPECT_EQ(shut, stage == 1 ? c.ShutsAtOne : c.ShutsAtTwo)
                << "control " << c.Control << " at stage " << stage;
            if (shut) {
                EXPECT_EQ(room->Stage, 1);
            }
        }
    }
}

TEST_F(TDILRoomTest, SliderBouncesBetweenItsEnds) {
    Touch(1);
    Advance(11);
    ASSERT_EQ(room->Stage, 2);
    // From each start, the positions after one press of each button.
    struct Case {
        uint8_t Start;
        bool Down;
        int Button;
        uint8_t After;
        bool DownAfter;
    };
    const Case cases[] = {
        {1, false, 1, 2, false},  // under the knob at the bottom end: up
        {4, true, 4, 3, true},    // under the knob at the top end: down
        {2, false, 2, 3, false},  // under the knob, going up: on up
        {2, true, 2, 1, false},   // under the knob, going down: on down, then up at the end
        {3, false, 1, 2, true},   // a button below: down
        {2, true, 4, 3, false},   // a button above: up
        {3, false, 4, 4, true},   // reaching the top end turns it round
    };
    // Each case sets the slider's position and direction directly; the stage staying 2 shows no
    // press of a slider button counts as a wrong control here.
    for (const Case& c : cases) {
        room->Slider = c.Start;
        room->SliderDown = c.Down;
        Touch(1 + c.Button);
        EXPECT_EQ(room->Slider, c.After) << int(c.Start) << " button " << c.Button;
        EXPECT_EQ(room->SliderDown, c.DownAfter) << int(c.Start) << " button " << c.Button;
        ASSERT_EQ(room->Stage, 2);
    }
}

// Stage 5 is set directly, so the counters start from their start value of 1 without playing the
// earlier stages.
TEST_F(TDILRoomTest, ARollingCounterDoesNotAdvanceAndTheLastDigitWraps) {
    room->Stage = 5;
    Touch(13);
    EXPECT_EQ(room->CounterNext[0], 2);
    EXPECT_EQ(room->CounterShown[0], 1);
    // A press while the counter still rolls is ignored, so CounterNext stays 2 until the 4 ticks
    // pass and CounterShown catches up.
    Touch(13);  // still rolling
    EXPECT_EQ(room->CounterNext[0], 2);
    Advance(4);
    EXPECT_EQ(room->CounterShown[0], 2);
    // Three more rolls take the digit from 2 through 3 and 4 and round to 1.
    for (int i = 0; i < 3; ++i) {
        Touch(13);
        Advance(4);
    }
    EXPECT_EQ(room->CounterNext[0], 1);  // 1..4 wraps to 1
}

TEST_F(TDILRoomTest, AControlLeftWrongFailsSoftlyThenShutsDownFortyTicksLater) {
    Touch(1);
    Advance(11);
    ASSERT_EQ(room->Stage, 2);
    Touch(2);
    // TargetA[0] % 4 + 1 is always another position in 1..4: a target of 4 gives 1, a target of 2
    // gives 3.
    room->Slider = uint8_t(room->TargetA[0] % 4 + 1);  // left off its target
    Advance(11);
    EXPECT_EQ(room->Stage, 2);
    // The soft check at the end of the stage fails and arms the hard timer; the test expects 39
    // ticks left on it.
    EXPECT_EQ(room->TimerRemaining(kHardTimer), 39);
    Advance(40);
    EXPECT_EQ(room->Stage, 1);
    EXPECT_EQ(Frame("SWITCH1"), 0);
}

}  // namespace
