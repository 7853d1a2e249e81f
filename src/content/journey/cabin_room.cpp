/*
 * Runs the cabin's closing scene as a step machine from 0 to 22. Each step sets the DOOR and SLED
 * frames and the speech balloon, then either starts a delay timer or waits for a "SPEECH" script
 * to move on. Steps 19 and 20 ring the bell and swing the arm on the wave timer. Step 21 starts
 * the music and the sleigh, which climbs left every tick until it is off screen, and then the
 * world goes to room "END". SetStep, the balloon and the sleigh each put back what the last
 * overlay covered before they draw. Enter reloads the sleigh picture every time and starts at step
 * 0 unless the scene resumes.
 */
#include "content/journey/cabin_room.h"

#include "content/journey/mountain_room.h"
#include "core/util.h"
#include "engine/format_text.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/music.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

constexpr int kBellSound = 54;
constexpr uint16_t kSpeechBase = 2415;  // speech n is string 2415 + n
// Marks a step that has no delay timer: StepDelay returns it for steps that wait for a "SPEECH"
// script and for any step outside 0 to 22.
constexpr int kNoDelay = -1;

// Arm frames 1, 2 and 3 in the graphics sheet; DrawWave takes entry Wave - 1 and copies it to
// kWaveAt.
const TRect kWaveCells[3] = {{0, 0, 33, 41}, {33, 0, 66, 41}, {0, 41, 33, 82}};
const TPoint kWaveAt{391, 173};
// DrawOverlay draws this at kBellAt only during steps 18 to 20.
const TRect kBellCell{33, 41, 85, 85};
const TPoint kBellAt{411, 193};
// Step 21 puts the sleigh here, and FlySleigh moves it from this point.
const TPoint kSleighStart{155, 134};

// The balloon of each speaker: tip, maximum width, tail offset and side.
struct TBalloonKind {
    TPoint Tip;
    int16_t MaxWidth;
    int32_t TailOffset;
    bool TailLeft;
};
const TBalloonKind kSanta{{358, 129}, 300, 0, false};
const TBalloonKind kSantaOutside{{421, 170}, 150, 0, false};
const TBalloonKind kMrsClaus{{419, 134}, 285, 205, true};

// Null when there is no world; SetStep and the draw helpers test for null before they draw.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Door frame for step S: steps 0 and 1 keep their number, 4 to 11 give 3, 15 to 20 give 4, 21 and
// above give 5, and the rest give 2, so step 13 gives 2.
int DoorFrame(int S) {
    if (S == 0) return 0;
    if (S == 1) return 1;
    if (S >= 4 && S <= 11) return 3;
    if (S >= 15 && S <= 20) return 4;
    if (S >= 21) return 5;
    return 2;  // 2, 3, 12, 13, 14
}

// Sled frame 0 before step 15, 1 for steps 15 to 20, 2 from step 21 on.
int SledFrame(int S) {
    return S >= 21 ? 2 : S >= 15 ? 1 : 0;
}

// Speech shown at step S, 0 for none: step 3 gives 1, steps 5 to 11 give 2 to 8 (step 7 gives 4,
// which is string 2419), and steps 13, 16 and 19 give 9, 10 and 11.
uint8_t SpeechOf(int S) {
    if (S == 3) return 1;
    if (S >= 5 && S <= 11) return uint8_t(S - 3);
    if (S == 13) return 9;
    if (S == 16) return 10;
    if (S == 19) return 11;
    return 0;
}

// FindOrRaise treats a missing frame set as an error, while Enable below skips a missing hit box.
void SetFrameOf(TRoom& Room, const char* ID, int Frame) {
    Room.FrameSets.FindOrRaise(ID)->SetFrameMaybeDraw(nullptr, Frame, false);
}

void Enable(TRoom& Room, const char* ID, bool On) {
    if (THitBox* box = Room.FindHitBox(ID)) box->SetEnabled(On);
}

}  // namespace

TCabinRoom::TCabinRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "cbn_gfx";
}

// Inside the destructor this call resolves to TCabinRoom::ReleaseGraphics, so the sleigh is freed
// before the base graphics.
TCabinRoom::~TCabinRoom() {
    ReleaseGraphics(true);
}

// Looks S up in a table of 23 entries, one for each step from 0 to 22. Step 0 waits 30 ticks, and
// steps 3, 5 to 11, 13, 16 and 22 wait for a click.
int32_t TCabinRoom::StepDelay(int S) {
    static const int32_t kDelays[kLastStep + 1] = {
        30,       10,       10,       kNoDelay, 10, kNoDelay, kNoDelay, kNoDelay,
        kNoDelay, kNoDelay, kNoDelay, kNoDelay, 10, kNoDelay, 5,        10,
        kNoDelay, 5,        10,       30,       12, 10,       kNoDelay};
    return S >= 0 && S <= kLastStep ? kDelays[S] : kNoDelay;
}

void TCabinRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // Made before the resume check, so a resumed scene still has the sleigh picture that
    // ReleaseGraphics dropped.
    Sleigh = std::make_unique<THotImage>("sleigh", &GameLibrary());
    // The scene starts at its beginning on every entry, and goes on from where a look at the
    // puzzle paused it.
    if (Resumes()) return;
    SleighShown = false;
    Wave = PrevWave = 0;
    SetStep(0);
}

void TCabinRoom::SetStep(int S) {
    // Values of 255 and above don't fit the uint8_t Step, so they are ignored.
    if (S >= 255) return;
    // Stops the old delay first, so a timer from a step that a click already advanced can't fire
    // later and skip a step.
    StopTimer(kDelayTimer);
    // Puts back what the last balloon or sleigh covered and drops that save, so the new step draws
    // on a clean picture.
    RestoreUnder(Work());
    FreeSaveUnder();
    // Both boxes are switched off at every step; only step 16 turns JUMPIN back on.
    Enable(*this, "SPEECH", false);
    Enable(*this, "JUMPIN", false);
    Step = uint8_t(S);
    SetFrameOf(*this, "DOOR", DoorFrame(S));
    SetFrameOf(*this, "SLED", SledFrame(S));
    SpeechNo = SpeechOf(S);
    switch (S) {
        case 2:
            StopMusic();
            break;
        case 16:
            Enable(*this, "JUMPIN", true);
            break;
        case 19:
            // Wave 1 and a 3-tick wave timer start the arm swinging through SwingArm.
            Wave = 1;
            StartTimer(kWaveTimer, 3);
            PlaySound(kBellSound);
            break;
        case 20:
            PlaySound(kBellSound);
            break;
        case 21:
            // The arm stops and the sleigh takes over; SleighShown stays set through later steps,
            // so DrawOverlay keeps drawing it.
            StopTimer(kWaveTimer);
            StartTimer(kSleighTimer, 1);
            PlayMusic(0);
            SleighX = kSleighStart.X;
            SleighY = kSleighStart.Y;
            SleighShown = true;
            break;
        default:
            break;
    }
    const int32_t delay = StepDelay(S);
    if (delay != kNoDelay) StartTimer(kDelayTimer, delay);
    // A hidden room only keeps its state, which DrawOverlay draws on its next call.
    if (HasFlag(rfShown) && Work()) DrawOverlay(Work());
}

void TCabinRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // Any "DELAY" sender or "SPEECH" script moves one step on; "ANIM" senders 1 and 2 come from
    // the wave and sleigh timers.
    if (Sender == "DELAY" || Script == "SPEECH") {
        SetStep(Step + 1);
    } else if (Script == "ANIM") {
        if (Sender == "1")
            SwingArm();
        else if (Sender == "2")
            FlySleigh();
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

// Swings the arm like a pendulum: from 1 it goes to 2 and remembers 1, then to 4 - 1 = 3, then to
// 2 and remembers 3, then to 4 - 3 = 1. The frames run 1, 2, 3, 2, 1, one change every 3 ticks.
void TCabinRoom::SwingArm() {
    if (Wave == 2) {
        Wave = uint8_t(4 - PrevWave);
    } else {
        PrevWave = Wave;
        Wave = 2;
    }
    if (HasFlag(rfShown)) DrawWave(Work());
    StartTimer(kWaveTimer, 3);
}

// Moves the sleigh 12 left and 5 up each tick and goes to "END" once its right edge is more than
// 12 pixels left of 0. Without a picture the width is 0, so from X 155 this takes 14 moves (155 -
// 168 = -13).
void TCabinRoom::FlySleigh() {
    SleighX -= 12;
    SleighY -= 5;
    TXB7ImageData* sleigh = Sleigh ? Sleigh->Image() : nullptr;
    const int32_t width = sleigh ? sleigh->Width : 0;
    if (SleighX < -width - 12) {
        if (World) World->GoRoom("END");
        return;
    }
    if (HasFlag(rfShown)) DrawSleigh(Work());
    StartTimer(kSleighTimer, 1);
}

// Rebuilds every overlay of the current step: the arm at steps 19 and 20, the bell at 18 to 20,
// the balloon while SpeechNo is set, and the sleigh once step 21 has shown it.
void TCabinRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (Step == 19 || Step == 20) DrawWave(Target);
    if (Step >= 18 && Step <= 20 && Target && GfxData)
        Target->CopyRect(kBellAt, *GfxData, kBellCell);
    if (SpeechNo != 0) ShowSpeech(Target);
    if (SleighShown) DrawSleigh(Target);
}

void TCabinRoom::DrawWave(TXB7ImageData* Target) {
    if (!Target || !GfxData || Wave < 1 || Wave > 3) return;
    Target->CopyRect(kWaveAt, *GfxData, kWaveCells[Wave - 1]);
}

void TCabinRoom::ShowSpeech(TXB7ImageData* Target) {
    RestoreUnder(Target);
    std::string name;
    if (World) World->PlayerName(name);
    // The player's name fills both format arguments, and it is empty when there is no world.
    const std::string text = FormatStr(uint16_t(kSpeechBase + SpeechNo), {name, name});
    const bool mrsClaus = SpeechNo == 2 || SpeechNo == 4 || SpeechNo == 6 || SpeechNo == 8;
    // Even speeches 2 to 8 use Mrs Claus's balloon, 1, 3, 5, 7 and 9 use kSanta, and 10 and 11 use
    // kSantaOutside; the last argument is false only for speech 11.
    const TBalloonKind& kind = mrsClaus ? kMrsClaus : SpeechNo < 10 ? kSanta : kSantaOutside;
    ShowBalloon(Target, text, kind.Tip, kind.TailOffset, kind.MaxWidth, kind.TailLeft,
                SpeechNo != 11);
}

void TCabinRoom::DrawSleigh(TXB7ImageData* Target) {
    TXB7ImageData* sleigh = Sleigh ? Sleigh->Image() : nullptr;
    if (!Target || !sleigh) return;
    // Restores the last save, then saves a rectangle the size of the picture at the sleigh's
    // position before drawing it, so the next move can erase it.
    RestoreUnder(Target);
    SaveUnder(Target, TRect{SleighX, SleighY, SleighX + sleigh->Width, SleighY + sleigh->Height});
    Target->CopyRect(TPoint{SleighX, SleighY}, *sleigh, sleigh->GetBounds());
}

// Drops the sleigh picture before the base graphics; Enter makes it again.
void TCabinRoom::ReleaseGraphics(bool Destroying) {
    Sleigh.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

// Above is unused; the whole check goes to JourneyStackNeeds with true.
void TCabinRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    JourneyStackNeeds(Check, true);
}

// Names for the world check each thing this room looks up by string: the two boxes, the DOOR and
// SLED frame sets, and room "END", which FlySleigh enters.
void TCabinRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"SPEECH", "JUMPIN"})
        .Changes({"SPEECH"})
        .ChangesBalloonBounds("SPEECH")
        .Changes({"JUMPIN"})
        .FrameSets({"DOOR", "SLED"})
        .Rooms({"END"});
}
