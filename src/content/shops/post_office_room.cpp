/*
 * Drives the post office clerk as a twenty-state machine. For each state, kStates says whether she
 * stands at the counter, what DELAY to start, and which state comes next on the bell, on DELAY and
 * on a click of her balloon. SetState applies a change and redraws. DrawOverlay draws the waiting
 * envelope and the balloon, whose text comes from the string table by state.
 */
#include "content/shops/post_office_room.h"

#include <memory>

#include "content/items.h"
#include "core/load_save.h"
#include "core/util.h"
#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// Shorthand in the table for both "no delay" and "no change".
constexpr uint8_t N = TPORoom::kNoChange;

// One state of the clerk: at the counter, the DELAY delay (N: none) and the next state on the
// bell, on DELAY and on a click of her or her balloon (N: no change).
struct TClerkState {
    bool Lady;
    uint8_t Delay;
    uint8_t OnBell;
    uint8_t OnDelay;
    uint8_t OnSpeech;
};

// Reading the table: from state 0 the bell leads to 1, which starts a DELAY of 80. From 1, state 2
// follows when that DELAY fires or when her balloon is clicked.
const TClerkState kStates[TPORoom::kStateCount] = {
    {false, N, 1, N, N},    {false, 80, 1, 2, 2},    {false, N, 3, N, N},
    {false, 80, 3, 4, 4},   {false, N, 5, N, N},     {false, 120, 6, 8, N},
    {false, 80, 6, 7, 7},   {false, 120, 6, 8, N},   {true, N, 9, N, 10},
    {true, N, N, N, 10},    {false, 120, 11, 12, N}, {false, 80, 11, 10, 10},
    {true, 80, 13, 14, 14}, {true, 80, N, 14, 14},   {true, N, 13, N, N},
    {true, 80, 16, 17, 17}, {true, 80, N, 17, 17},   {false, 80, 19, 18, 18},
    {false, N, 19, N, N},   {true, N, 16, N, 15},
};

constexpr uint16_t kFirstText = 2080;
constexpr uint16_t kLetterCharBase = 2047;
constexpr TPoint kTipAtCounter{285, 95};
constexpr TPoint kTipAway{337, 95};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

std::string TPORoom::ClerkText(uint8_t S) {
    if (S >= kStateCount) return "";
    // The text of state S is string kFirstText + S. A one-character string instead points
    // elsewhere: its character code plus kLetterCharBase is the string loaded, so a code of 40
    // loads string 2087.
    std::string text = LoadStr(uint16_t(kFirstText + S));
    if (text.size() == 1) text = LoadStr(uint16_t(uint8_t(text[0]) + kLetterCharBase));
    return text;
}

bool TPORoom::LadyVisible() const {
    return State < kStateCount && kStates[State].Lady;
}

bool TPORoom::LetterWaiting() const {
    return State >= 12 && State <= 14;
}

void TPORoom::UpdateLetterBox() {
    HitBoxes.GetBox("LETTER")->SetEnabled(LetterWaiting());
}

void TPORoom::SetState(uint8_t S) {
    // kNoChange and out-of-range states leave everything as it was, the DELAY timer included.
    if (S == kNoChange || S >= kStateCount) return;
    // Stopping the old DELAY first keeps a pending timer of the previous state from firing into
    // the new one.
    StopTimer(kDelayTimer);
    RestoreUnder(Work());
    FreeSaveUnder();
    State = S;
    FrameSets.FindOrRaise("LADY")->CurrentFrame = LadyVisible() ? 1 : 0;
    if (kStates[S].Delay != kNoChange) StartTimer(kDelayTimer, kStates[S].Delay);
    UpdateLetterBox();
    if (HasFlag(rfShown) && Work()) {
        // Only states 12 to 15 change the letter area: 12 to 14 show the envelope, and 15 takes it
        // away.
        if (State >= 12 && State <= 15) RedrawLetter(Work());
        DrawOverlay(Work());
    }
}

void TPORoom::RedrawLetter(TXB7ImageData* Target) {
    const TRect bounds = HitBoxes.GetBox("LETTER")->Bounds;
    if (LetterWaiting())
        RedrawOverlayRect(Target, bounds);
    else if (State == 15)
        RedrawRect(Target, bounds);
}

void TPORoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // Unless the player came from the utility room, the clerk falls back to a resting state: 0 to
    // 11 become 0, 12 to 14 become 12, and above 14 becomes 18. SetState then restarts that
    // state's timer and boxes.
    if (!(World && World->HasFlag(wfFromUtilityRoom))) {
        if (State <= 11)
            State = 0;
        else if (State > 14)
            State = 18;
        else
            State = 12;
    }
    SetState(State);
}

void TPORoom::RunScript(const std::string& Script, const std::string& Sender) {
    // A State outside the table acts as state 0.
    const TClerkState& now = kStates[State < kStateCount ? State : 0];
    if (Sender == "BELL") {
        PlaySoundNow(58);
        SetState(now.OnBell);
    } else if (Sender == "DELAY") {
        SetState(now.OnDelay);
    } else if (Script == "SPEECH") {
        SetState(now.OnSpeech);
    } else if (Sender == "LETTER") {
        // The counter is emptied (state 15) before the letter item is made and clicked.
        SetState(15);
        auto letter = std::make_unique<TLetter>("", "LETTER", "envelope", TRect{0, 0, 33, 20});
        // The item leaves the unique_ptr only when there is a world; otherwise it is deleted at
        // the end of this scope.
        if (World) letter.release()->Click();
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TPORoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    if (Target && LetterWaiting()) {
        const TRect& box = HitBoxes.GetBox("LETTER")->Bounds;
        THotImage envelope("envelope", &GameLibrary());
        if (TXB7ImageData* data = envelope.Image())
            Target->CopyRect(TPoint{box.Left, box.Top}, *data, data->GetBounds());
    }
    ShowClerkText(Target);
}

void TPORoom::ClerkBalloon(TXB7ImageData* Target, const std::string& Text, bool UseSpeechBox) {
    RestoreUnder(Target);
    ShowBalloon(Target, Text, LadyVisible() ? kTipAtCounter : kTipAway, 0, 270, false,
                UseSpeechBox);
}

void TPORoom::ShowClerkText(TXB7ImageData* Target) {
    const std::string text = ClerkText(State);
    if (!text.empty() && Target)
        ClerkBalloon(Target, text, true);
    else
        HitBoxes.GetBox("SPEECH")->SetEnabled(false);
    // The LADY box works only while she stands at the counter and has text to show.
    HitBoxes.GetBox("LADY")->SetEnabled(!text.empty() && LadyVisible());
}

void TPORoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    ReadByte(Stream, State);
    // A saved state of 20 or more is rejected.
    CheckStreamValue(State < kStateCount);
}

void TPORoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteByte(Stream, State);
}

void TPORoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"LETTER", "LADY", "SPEECH"})
        .Changes({"LETTER", "LADY"})
        .Changes({"SPEECH"})
        .ChangesBalloonBounds("SPEECH")
        .FrameSets({"LADY"});
}
