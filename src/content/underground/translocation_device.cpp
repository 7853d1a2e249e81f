/*
 * Runs the translocation device panel as a staged puzzle. The first switch powers the panel up.
 * Then the slider, the dial and the six-button selector must each be brought onto targets drawn
 * once at construction, and three counters must repeat those three settings. After that the bar
 * and the second switch send the player to the paired TDIL room. Stage holds the progress. Each
 * control acts only in its own stage and arms a soft check; CheckStage then advances the stage, or
 * arms a hard check that ends in Shutdown, which winds every control back to its start. Timers
 * drive the checks, the flashing stage light and the zap, ball and counter animations, and a full
 * redraw follows every script.
 */
#include "content/underground/translocation_device.h"

#include <cstdio>
#include <memory>

#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

// Each entry gives ID, picture, frame height, frame count and position; LBALL and RBALL share one
// picture.
constexpr TTDILFrameSetInfo kFrameSets[] = {
    {"SWITCH1", "fs_tdsw1", 113, 2, {83, 7}}, {"SWITCH2", "fs_tdsw2", 116, 2, {78, 164}},
    {"LBALL", "fs_tdbal", 65, 9, {170, 181}}, {"RBALL", "fs_tdbal", 65, 9, {373, 182}},
    {"BAR", "fs_tdbar", 28, 3, {234, 229}},   {"SCREEN", "fs_tdscr", 34, 7, {363, 104}},
    {"ZAP", "fs_tdzap", 66, 4, {468, 69}},
};

// Bounds of the controls T01 to T17.
constexpr TRect kControlBounds[17] = {
    {86, 10, 134, 116},   {190, 44, 233, 63},   {251, 44, 294, 63},   {318, 44, 361, 63},
    {382, 44, 425, 63},   {194, 100, 249, 146}, {313, 100, 324, 112}, {313, 117, 324, 129},
    {313, 134, 324, 146}, {330, 100, 341, 112}, {330, 117, 341, 129}, {330, 134, 341, 146},
    {78, 131, 97, 151},   {99, 131, 117, 151},  {120, 131, 139, 151}, {80, 167, 132, 280},
    {236, 232, 380, 255},
};

constexpr TPoint kLightPos[8] = {{74, 31},  {171, 28}, {170, 92},  {298, 89},
                                 {76, 112}, {68, 189}, {164, 178}, {345, 179}};
constexpr TRect kLightLit{0, 0, 11, 11};
constexpr TRect kLightUnlit{11, 0, 22, 11};

constexpr TRect kSliderTrack{0, 30, 235, 49};
constexpr TPoint kSliderTrackPos{190, 46};
constexpr TRect kSliderKnob{235, 30, 277, 48};
// Knob x for slider values 1 to 4.
constexpr int32_t kSliderKnobX[4] = {190, 251, 318, 383};
constexpr int32_t kSliderKnobY = 46;

// Each dial position's lit source; the unlit source sits one width to its right (see DrawDial).
constexpr TRect kDialLit[5] = {
    {22, 0, 30, 6}, {38, 0, 44, 7}, {50, 0, 58, 5}, {66, 0, 74, 11}, {82, 0, 90, 7},
};
constexpr TPoint kDialPos[5] = {{204, 136}, {195, 117}, {214, 101}, {238, 108}, {233, 134}};

// Button i's lit source starts at kSelectorX + 22 * (i - 1), and its unlit one kSelectorW further.
constexpr int32_t kSelectorX = 98;
constexpr int32_t kSelectorW = 11;
constexpr int32_t kSelectorH = 12;
constexpr TPoint kSelectorPos[6] = {{313, 100}, {313, 117}, {313, 134},
                                    {330, 100}, {330, 117}, {330, 134}};

// Counter frames are kCounterW wide along row kCounterY; frame f starts at kCounterW * (f - 1).
constexpr int32_t kCounterW = 17;
constexpr int32_t kCounterH = 18;
constexpr int32_t kCounterY = 12;
constexpr TPoint kCounterPos[3] = {{79, 132}, {99, 132}, {120, 132}};

const char* const kTranslocating = "Translocating... stand by...";

constexpr int kSoundSwitch = 23;
constexpr int kSoundHum = 24;
constexpr int kSoundStage = 25;
constexpr int kSoundSparks = 26;
constexpr int kSoundShutdown = 27;
constexpr int kSoundSlider = 28;
constexpr int kSoundDial = 29;
constexpr int kSoundSelector = 30;
constexpr int kSoundCounter = 31;
constexpr int kSoundTranslocate = 32;
constexpr int kSoundArrival = 33;

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

TTDILRoom::TTDILRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "tdil_gfx";
    // The targets are drawn once here and kept for the room's life; Reset only returns the
    // controls to the start values drawn with them.
    DrawTargets();
    SetPicName("tdil");
    CreateFrameSets();
    CreateHotSpots();
}

TTDILRoom::~TTDILRoom() {
    ReleaseGraphics(true);
}

void TTDILRoom::CreateFrameSets() {
    for (const TTDILFrameSetInfo& info : kFrameSets)
        AddFrameSet(new TFrameSet(info.ID, ImageLibrary, info.PicName, info.FrameHeight,
                                  info.FrameCount, info.Pos));
}

void TTDILRoom::CreateHotSpots() {
    for (const char* id : {"DOOR1", "DOOR2"}) {
        // id[4] is the digit of DOOR1 or DOOR2 and picks its rect.
        const TRect rect = id[4] == '1' ? TRect{0, 0, 59, 320} : TRect{59, 299, 512, 320};
        auto box = std::make_unique<TGoBox>(id, rect);
        box->SetCursor(crOut);
        HitBoxes.Append(box.release());
    }
    for (int n = 1; n <= 17; ++n) {
        char id[8];
        // Precision 2 pads with zeros: n = 7 gives "T07", which Operate reads back as 7.
        std::snprintf(id, sizeof id, "T%.2d", n);
        auto box = std::make_unique<TRoomScriptBox>(id, kControlBounds[n - 1]);
        box->SetCursor(crAction);
        // All 17 controls share the script TDIL, and the sender tells which control it was.
        box->SetScriptName("TDIL");
        HitBoxes.Append(box.release());
    }
}

void TTDILRoom::DrawTargets() {
    bool noneOnOne = false;
    do {
        noneOnOne = false;
        for (int k = 1; k <= 3; ++k) {
            uint8_t& a = TargetA[k - 1];
            uint8_t& b = TargetB[k - 1];
            do {
                // Control k draws with bound k + 3: 4 slider positions, 5 dial positions, 6
                // selector buttons. The slider (k = 1) gets one target, with b left at 0; the dial
                // and selector get two distinct ones.
                a = uint8_t(Random(k + 3) + 1);
                b = k > 1 ? uint8_t(Random(k + 3) + 1) : 0;
            } while (a == b);
            // The whole draw repeats until at least one control has neither target on value 1.
            if (a != 1 && b != 1) noneOnOne = true;
            uint8_t& start = StartValue[k - 1];
            do {
                // Each start value avoids both targets, so no control starts on target; the
                // selector's start can also be 0, no button lit.
                start = k == 3 ? uint8_t(Random(7)) : uint8_t(Random(k + 3) + 1);
            } while (start == a || start == b);
        }
    } while (!noneOnOne);
}

void TTDILRoom::Customize(int16_t Step, const std::string& Text) {
    if (Step == 1) {
        // Step 1 sets where both doors lead; step 2 starts the room with the bar in, BarState 1.
        for (const char* id : {"DOOR1", "DOOR2"}) HitBoxes.GetBoxAs<TGoBox>(id)->SetTarget(Text);
    } else if (Step == 2) {
        FrameSets.FindOrRaise("BAR")->CurrentFrame = 2;
    } else {
        TAuxGfxRoom::Customize(Step, Text);
    }
}

void TTDILRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // Every entry starts the panel afresh, but a look at the puzzle: the panel goes on where it
    // stood, humming again when powered.
    if (!Resumes())
        Reset();
    else if (Powered)
        PlayLoop(kSoundHum);
}

void TTDILRoom::Leave(const std::string& ToRoomID) {
    TAuxGfxRoom::Leave(ToRoomID);
}

void TTDILRoom::ReleaseGraphics(bool Destroying) {
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

void TTDILRoom::InstallBar() {
    // Puts the bar in at state 1, drawing at once only when the room is shown, then redraws the
    // panel.
    FrameSets.FindOrRaise("BAR")->SetFrameMaybeDraw(Work(), 2, HasFlag(rfShown));
    RedrawPanel();
}

uint8_t TTDILRoom::BarState() const {
    // Frame 2 is state 1 (bar in), frame 1 is state 2, and frame 0 is state 0 (no bar). Stage 7
    // swaps frames 1 and 2, and stage 6 needs state 2.
    switch (FrameSets.FindOrRaise("BAR")->CurrentFrame) {
        case 2:
            return 1;
        case 1:
            return 2;
        default:
            return 0;
    }
}

void TTDILRoom::Reset() {
    // Back to stage 1 with each control at its start value and the counters at 1.
    Stage = 1;
    Slider = StartValue[0];
    Dial = StartValue[1];
    Selector = StartValue[2];
    for (int c = 0; c < 3; ++c) CounterShown[c] = CounterNext[c] = 1;
    Powered = false;
    // SliderDown starts true only at the top, 4, so the first press there moves the knob down.
    SliderDown = Slider == 4;
    FlashOn = true;
    const bool shown = HasFlag(rfShown);
    TXB7ImageData* work = Work();
    FrameSets.FindOrRaise("SWITCH1")->SetFrameMaybeDraw(work, 0, shown);
    FrameSets.FindOrRaise("SWITCH2")->SetFrameMaybeDraw(work, 0, shown);
    // Unpowered balls run through frames 0 to 5, so each starts on one of those.
    FrameSets.FindOrRaise("LBALL")->SetFrameMaybeDraw(work, Random(6), shown);
    FrameSets.FindOrRaise("RBALL")->SetFrameMaybeDraw(work, Random(6), shown);
    // A bar once put in stays in, back at state 1; with no bar, frame 0 is left alone.
    if (BarState() != 0) FrameSets.FindOrRaise("BAR")->SetFrameMaybeDraw(work, 2, shown);
    FrameSets.FindOrRaise("ZAP")->SetFrameMaybeDraw(work, 0, shown);
    FrameSets.FindOrRaise("SCREEN")->SetFrameMaybeDraw(work, 0, shown);
    // Only the panel's own timers: the sack's wiggle and a message's time-out run on.
    StopTimers({kZapTimer, kBallTimer, kCounterTimer, kFlashTimer, kSoftTimer, kHardTimer,
                kShutdownTimer, kTLSoundTimer, kTranslocateTimer});
    // The stage light's flash restarts, and any looping hum or sparks stops.
    StartTimer(kFlashTimer, 3);
    StopLoopingSounds();
}

void TTDILRoom::ArmCheck(int Mode) {
    // Replaces any pending check: mode 1 checks softly after 10 ticks, mode 2 hard after 40, and
    // any other mode only cancels.
    StopTimer(kSoftTimer);
    StopTimer(kHardTimer);
    if (Mode == 1) StartTimer(kSoftTimer, 10);
    if (Mode == 2) StartTimer(kHardTimer, 40);
}

bool TTDILRoom::StageHolds() const {
    // For the slider the second target is 0, a value the slider never takes.
    auto onTarget = [this](int k, uint8_t value) {
        return value == TargetA[k - 1] || value == TargetB[k - 1];
    };
    // Each stage checks its own control: 2 the slider, 3 the dial, 4 the selector, 5 the counters
    // against those three values, 6 the bar at state 2. Stages 1, 7 and 8 always hold.
    switch (Stage) {
        case 2:
            return onTarget(1, Slider);
        case 3:
            return onTarget(2, Dial);
        case 4:
            return onTarget(3, Selector);
        case 5:
            return CounterNext[0] == Slider && CounterNext[1] == Dial && CounterNext[2] == Selector;
        case 6:
            return BarState() == 2;
        default:
            return true;
    }
}

void TTDILRoom::CheckStage(bool Hard) {
    // A failing soft check gets a second chance as a hard check in 40 ticks; a failing hard check
    // shuts the panel down.
    if (!StageHolds()) {
        if (Hard)
            Shutdown();
        else
            ArmCheck(2);
        return;
    }
    const uint8_t oldStage = Stage;
    int32_t deadline = 150;
    // A passing stage 8 falls back to 6 with power on: the hum starts, and the bar then has 75
    // ticks to be at state 2.
    if (Stage == 8) {
        Stage = 6;
        Powered = true;
        deadline = 75;
        PlayLoop(kSoundHum);
    } else {
        ++Stage;
        switch (Stage) {
            case 4:
                DrawSelector(Work());
                break;
            case 6:
                // Reaching 6 with the bar at state 1 goes straight on to 7. Otherwise the zap runs
                // over three frames with a 50-tick deadline.
                if (BarState() == 1) {
                    Stage = 7;
                } else {
                    ZapCount = 3;
                    RestartTimer(kZapTimer, 0);
                    deadline = 50;
                }
                break;
            case 7:
                // Stage 7 holds the zap on one frame.
                ZapCount = 1;
                RestartTimer(kZapTimer, 0);
                break;
            case 8:
                // Stage 8 zaps over two frames and gets only 25 ticks before its check moves it
                // back to 6.
                ZapCount = 2;
                RestartTimer(kZapTimer, 0);
                deadline = 25;
                break;
            default:
                break;
        }
    }
    // Every light the stage passed changes, not only the old stage's: 6 can go on to 7 at once,
    // and 8 falls back to 6.
    for (int i = oldStage; i < Stage; ++i) DrawLight(Work(), i);
    if (oldStage > Stage) DrawLight(Work(), oldStage);
    // Every advance resets the stage deadline and starts the ball animation at once; the stage
    // sound is skipped while the bar is at state 2.
    RestartTimer(kHardTimer, deadline);
    RestartTimer(kBallTimer, 0);
    if (BarState() != 2) PlaySoundNow(kSoundStage);
}

void TTDILRoom::Shutdown() {
    PlaySoundNow(kSoundShutdown);
    TXB7ImageData* work = Work();
    const bool shown = HasFlag(rfShown);
    // From stage 6 up, the unwinding starts at 8, so stage 6's switch and zap are undone too.
    if (Stage >= 6) Stage = 8;
    // A bar at state 2 goes back to state 1.
    if (BarState() == 2) FrameSets.FindOrRaise("BAR")->SetFrameMaybeDraw(work, 2, shown);
    // Each stage passed is undone in turn, down to 2, leaving Stage at 1.
    for (; Stage >= 2; --Stage) {
        switch (Stage) {
            case 6:
                FrameSets.FindOrRaise("SWITCH1")->SetFrameMaybeDraw(work, 0, shown);
                FrameSets.FindOrRaise("ZAP")->SetFrameMaybeDraw(work, 0, shown);
                break;
            case 5:
                for (int c = 0; c < 3; ++c) CounterShown[c] = CounterNext[c] = 1;
                DrawCounters(work);
                break;
            case 4:
                Selector = StartValue[2];
                DrawSelector(work);
                break;
            case 3:
                Dial = StartValue[1];
                DrawDial(work);
                break;
            case 2:
                Slider = StartValue[0];
                DrawSlider(work);
                break;
            default:
                break;
        }
    }
    // Reset then stops the panel's timers and sounds, and every light is redrawn for stage 1.
    Reset();
    DrawLights(work);
}

void TTDILRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // Every script, handled or not, is followed by a full redraw.
    Operate(Script, Sender);
    RedrawPanel();
}

void TTDILRoom::RedrawPanel() {
    // The panel's parts overlap (the switches and balls reach under lights, a ball under the
    // bar), and a light that takes its turn to flash waits for its flash: after each change the
    // whole room is drawn as on entering.
    TXB7ImageData* work = Work();
    // Only the room in view is redrawn, and only once it is shown.
    if (work && HasFlag(rfShown) && World && World->CurrentRoom == this) Display(work);
}

void TTDILRoom::Operate(const std::string& Script, const std::string& Sender) {
    if (Script == "TDIL") {
        if (Sender.size() >= 3) {
            // Sender "T07" gives 7; a sender whose two characters after the first are not a number
            // is ignored.
            if (const auto n = TryTextToInt(Sender.substr(1, 2))) Control(*n);
        }
    } else if (Script.empty() && Sender == "FLASH") {
        // The current stage's light blinks, toggling every 6 ticks.
        FlashOn = !FlashOn;
        DrawLight(Work(), Stage);
        StartTimer(kFlashTimer, 6);
    } else if (Script.empty() && Sender == "VSOFT") {
        CheckStage(false);
    } else if (Script.empty() && Sender == "VHARD") {
        CheckStage(true);
    } else if (Script.empty() && Sender == "SHUTDOWN") {
        Shutdown();
    } else if (Script.empty() && Sender == "TLSOUND") {
        PlaySoundNow(kSoundTranslocate);
    } else if (Script.empty() && Sender == "TRANSLOCATE") {
        // The two rooms lead to each other. Arriving in TDIL2 plays the arrival sound and clears
        // HintNumber.
        if (ID == "TDIL1") {
            World->GoRoom("TDIL2");
            PlaySound(kSoundArrival);
            HintNumber = 0;
        } else {
            World->GoRoom("TDIL1");
        }
    } else if (Script == "ANIM" && Sender == "0") {
        // The zap picks a random frame below ZapCount and reschedules itself: 1 tick after frame
        // 0, else RandomBetween(0, 2). ZapCount 0 holds frame 0 and stops. Sparks loop only while
        // unpowered.
        const int a = ZapCount ? Random(ZapCount) : 0;
        FrameSets.FindOrRaise("ZAP")->SetFrameMaybeDraw(Work(), a, HasFlag(rfShown));
        if (ZapCount != 0) StartTimer(kZapTimer, a == 0 ? 1 : RandomBetween(0, 2));
        if (!Powered) PlayLoop(kSoundSparks);
    } else if (Script == "ANIM" && Sender == "1") {
        const bool shown = HasFlag(rfShown);
        auto step = [this, shown](const char* id) {
            TFrameSet* balls = FrameSets.FindOrRaise(id);
            int next = balls->CurrentFrame + 1;
            // Powered balls cycle frames 6, 7, 8 and unpowered ones 0 to 5; a ball outside its
            // range jumps to that range's first frame.
            if (Powered) {
                if (next < 6 || next > 8) next = 6;
            } else if (next > 5) {
                next = 0;
            }
            balls->SetFrameMaybeDraw(Work(), next, shown);
        };
        step("LBALL");
        // The right ball moves only with the bar at state 2.
        if (BarState() == 2) step("RBALL");
        // The balls speed up stage by stage: 9 ticks at stage 1, 7 at stage 2, down to 1 at stage
        // 5 and beyond.
        StartTimer(kBallTimer, Stage >= 6 ? 1 : 11 - 2 * Stage);
    } else if (Script == "ANIM" && Sender == "2") {
        // The counter roll ends: each counter shows its new value, and a soft check follows.
        for (int c = 0; c < 3; ++c) CounterShown[c] = CounterNext[c];
        DrawCounters(Work());
        ArmCheck(1);
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TTDILRoom::Control(int N) {
    TXB7ImageData* work = Work();
    const bool shown = HasFlag(rfShown);
    if (N == 1) {
        PlaySound(kSoundSwitch);
        TFrameSet* sw = FrameSets.FindOrRaise("SWITCH1");
        sw->SetFrameMaybeDraw(work, 1 - sw->CurrentFrame, shown);
        // Switching on arms a soft check, which stage 1 always passes; switching off shuts the
        // panel down.
        if (sw->CurrentFrame == 1)
            ArmCheck(1);
        else
            Shutdown();
    } else if (N >= 2 && N <= 5) {
        // Buttons T02 to T05 stand for slider positions 1 to 4.
        const int m = N - 1;
        PlaySound(kSoundSlider);
        if (Stage == 2) {
            ArmCheck(1);
            // The knob steps one place toward the pressed position; pressed at its own position,
            // it keeps its last direction. At 2 after moving up, pressing 2 goes to 3.
            if (Slider < m || (Slider == m && !SliderDown)) {
                ++Slider;
                SliderDown = false;
            } else {
                --Slider;
                SliderDown = true;
            }
            // The ends turn the direction, keeping Slider within 1 to 4.
            if (Slider == 1) SliderDown = false;
            if (Slider == 4) SliderDown = true;
            DrawSlider(work);
        } else if (Stage >= 3) {
            Shutdown();
        }
    } else if (N == 6) {
        PlaySound(kSoundDial);
        if (Stage == 3) {
            ArmCheck(1);
            // The dial cycles 1 to 5 and back to 1.
            Dial = Dial >= 5 ? 1 : Dial + 1;
            DrawDial(work);
        } else if (Stage > 1) {
            Shutdown();
        }
    } else if (N >= 7 && N <= 12) {
        const int m = N - 6;
        PlaySound(kSoundSelector);
        if (Stage == 4) {
            ArmCheck(1);
            // Pressing the lit button clears the selector to 0; pressing another button lights
            // that one alone.
            Selector = Selector == m ? 0 : uint8_t(m);
            DrawSelector(work);
        } else if (Stage > 1) {
            Shutdown();
        }
    } else if (N >= 13 && N <= 15) {
        const int c = N - 12;
        PlaySound(kSoundCounter);
        if (Stage == 5) {
            ArmCheck(1);
            // A counter ignores presses mid-roll. Counter c counts 1 to c + 3 and wraps, so
            // counter 1 spans slider values, 2 dial values and 3 selector buttons. The roll ends
            // after 3 ticks.
            if (CounterShown[c - 1] == CounterNext[c - 1]) {
                CounterNext[c - 1] = CounterNext[c - 1] >= c + 3 ? 1 : CounterNext[c - 1] + 1;
                DrawCounter(work, c);
                StartTimer(kCounterTimer, 3);
            }
        } else {
            // Outside stage 5, a counter press shuts the panel down, even at stage 1.
            Shutdown();
        }
    } else if (N == 16) {
        PlaySound(kSoundSwitch);
        TFrameSet* sw = FrameSets.FindOrRaise("SWITCH2");
        sw->SetFrameMaybeDraw(work, 1 - sw->CurrentFrame, shown);
        // Switch 2 translocates only at stage 6 with the bar at state 2: the message shows, the
        // sound comes at 25 ticks and the move at 45. Any other flip, off included, shuts the
        // panel down after 15 ticks.
        if (sw->CurrentFrame == 1 && Stage == 6 && BarState() == 2) {
            if (World) World->ShowInfo(kTranslocating);
            StartTimer(kTLSoundTimer, 25);
            StartTimer(kTranslocateTimer, 45);
        } else {
            StartTimer(kShutdownTimer, 15);
        }
    } else if (N == 17) {
        TFrameSet* bar = FrameSets.FindOrRaise("BAR");
        if (Stage == 7) {
            // At stage 7 a bar in place swaps frames 2 and 1 (3 - 2 = 1, 3 - 1 = 2), that is
            // states 1 and 2; every press arms a soft check.
            if (bar->CurrentFrame != 0) bar->SetFrameMaybeDraw(work, 3 - bar->CurrentFrame, shown);
            ArmCheck(1);
        } else if (bar->CurrentFrame != 0) {
            Shutdown();
        }
    }
}

// --- drawing ---

void TTDILRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    // The word of a translocation under way stays over the place's words.
    if (World && FindTimer(kTranslocateTimer)) World->ShowInfo(kTranslocating);
    // Every panel part is redrawn from the current state over the base overlay.
    DrawLights(Target);
    DrawSlider(Target);
    DrawDial(Target);
    DrawSelector(Target);
    DrawCounters(Target);
}

void TTDILRoom::DrawLights(TXB7ImageData* Target) {
    for (int i = 1; i <= 8; ++i) DrawLight(Target, i);
}

void TTDILRoom::DrawLight(TXB7ImageData* Target, int I) {
    if (!Target || !GfxData || I < 1 || I > 8) return;
    // A light is lit once its stage is passed, and flashes while its stage is current.
    bool lit = (FlashOn && Stage == I) || Stage > I;
    // At stage 6, lights 7 and 8 also show the bar: 7 with any bar in, 8 at state 2.
    if (Stage == 6 && I == 7 && BarState() != 0) lit = true;
    if (Stage == 6 && I == 8 && BarState() == 2) lit = true;
    Target->CopyRect(kLightPos[I - 1], *GfxData, lit ? kLightLit : kLightUnlit);
}

void TTDILRoom::DrawSlider(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    Target->CopyRect(kSliderTrackPos, *GfxData, kSliderTrack);
    // A value outside 1 to 4 leaves only the track.
    if (Slider >= 1 && Slider <= 4)
        Target->CopyRect(TPoint{kSliderKnobX[Slider - 1], kSliderKnobY}, *GfxData, kSliderKnob);
}

void TTDILRoom::DrawDial(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    for (int i = 1; i <= 5; ++i) {
        TRect piece = kDialLit[i - 1];
        // Unlit positions use the piece one width to the right: position 1's {22,0,30,6} becomes
        // {30,0,38,6}.
        if (Dial != i) {
            const int32_t w = piece.Right - piece.Left;
            piece.Left += w;
            piece.Right += w;
        }
        Target->CopyRect(kDialPos[i - 1], *GfxData, piece);
    }
}

void TTDILRoom::DrawSelector(TXB7ImageData* Target) {
    if (!Target) return;
    if (GfxData) {
        for (int i = 1; i <= 6; ++i) {
            int32_t x = kSelectorX + 22 * (i - 1);
            // Button 2 lit reads x 120, unlit x 131.
            if (Selector != i) x += kSelectorW;
            Target->CopyRect(kSelectorPos[i - 1], *GfxData,
                             TRect{x, 0, x + kSelectorW, kSelectorH});
        }
    }
    // The screen shows the selector's value from stage 4 on and frame 0 before that; SCREEN's
    // seven frames cover values 0 to 6.
    FrameSets.FindOrRaise("SCREEN")->SetFrame(Target, Stage >= 4 ? Selector : 0);
}

void TTDILRoom::DrawCounters(TXB7ImageData* Target) {
    for (int c = 1; c <= 3; ++c) DrawCounter(Target, c);
}

void TTDILRoom::DrawCounter(TXB7ImageData* Target, int C) {
    if (!Target || !GfxData || C < 1 || C > 3) return;
    const uint8_t shown = CounterShown[C - 1];
    const uint8_t next = CounterNext[C - 1];
    int f = shown;
    // At rest the frame is the value. Mid-roll it is shown + 6, or shown + 8 when rolling on from
    // the counter's last value. Counter 1 rolling from 2 uses frame 8, x 119; from 4, frame 12, x
    // 187.
    if (shown != next) f = shown >= C + 3 ? shown + 8 : shown + 6;
    const int32_t x = kCounterW * (f - 1);
    Target->CopyRect(kCounterPos[C - 1], *GfxData,
                     TRect{x, kCounterY, x + kCounterW, kCounterY + kCounterH});
}

void InstallBar(TRoom* Room) {
    // A room other than a TDIL room is left alone.
    if (auto* tdil = dynamic_cast<TTDILRoom*>(Room)) tdil->InstallBar();
}

void RegisterTDILClasses() {
    RegisterRoomType("TDIL", [](const std::string& ID) { return std::make_unique<TTDILRoom>(ID); });
}

void TTDILRoom::Needs(TWorldCheck& Check) const {
    // Needs the doors as go boxes, the controls T01 to T17, the other TDIL room and each of the
    // seven frame sets.
    Check.Boxes<TGoBox>({"DOOR1", "DOOR2"})
        .Boxes(TWorldCheck::Numbered("T%.2d", 1, 17))
        .Rooms({ID == "TDIL1" ? "TDIL2" : "TDIL1"});
    for (const TTDILFrameSetInfo& info : kFrameSets) Check.FrameSets({info.ID});
}
