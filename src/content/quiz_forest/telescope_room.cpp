/*
 * Shows the telescope view for paid seconds. While the paid flag is set, Enter loads the scene and
 * starts the tick timer and the view loop. Each TICK counts whole seconds off Seconds until none
 * are left; then it clears the flag and blanks the scene. The arrows turn the view through the
 * directions: a turn shows a blur cell until the animate timer ends it, and odd directions draw
 * the room mirrored. Each picture strip shows one of its variants per direction, dealt at
 * construction so that no two directions share a variant for the same strip.
 */
#include "content/quiz_forest/telescope_room.h"

#include <utility>

#include "content/quiz_forest/lookout_room.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "engine/cursor_codes.h"
#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"
#include "platform/tick_count.h"

namespace {

constexpr int kTurnSound = 61;
constexpr int kViewLoop = 59;
constexpr int kViewEndSound = 60;
constexpr TPoint kScenePos{105, 9};
constexpr TPoint kRingPos{56, 0};
constexpr TRect kBlurCell{0, 0, 300, 300};
constexpr TRect kLeftArrow{264, 512, 296, 531};
constexpr TPoint kLeftArrowPos{20, 301};
constexpr TRect kLeftStop{278, 567, 298, 578};
constexpr TPoint kLeftStopPos{26, 306};
constexpr TRect kRightArrow{264, 531, 296, 550};
constexpr TPoint kRightArrowPos{461, 301};
constexpr TRect kRightStop{278, 578, 298, 589};
constexpr TPoint kRightStopPos{468, 306};

using TStripCell = TTelescopeRoom::TStripCell;
// kStripCells[strip][variant].
constexpr TStripCell kStripCells[6][4] = {
    {{{0, 360, 61, 412}, {128, 78}},
     {{61, 519, 120, 569}, {135, 58}},
     {{243, 491, 269, 512}, {152, 68}},
     {{165, 478, 243, 514}, {142, 73}}},
    {{{123, 515, 184, 567}, {222, 57}},
     {{253, 433, 296, 473}, {225, 42}},
     {{70, 300, 133, 416}, {208, 38}},
     {{123, 494, 142, 513}, {262, 25}}},
    {{{63, 569, 140, 625}, {310, 63}},
     {{219, 567, 278, 617}, {318, 74}},
     {{133, 300, 196, 416}, {316, 41}},
     {{61, 496, 123, 518}, {303, 56}}},
    {{{196, 300, 288, 366}, {105, 169}},
     {{140, 567, 219, 629}, {109, 169}},
     {{0, 569, 63, 619}, {136, 208}},
     {{0, 533, 61, 569}, {127, 166}}},
    {{{165, 433, 253, 478}, {207, 181}},
     {{253, 473, 295, 491}, {214, 164}},
     {{76, 416, 165, 494}, {207, 182}},
     {{0, 496, 61, 533}, {207, 164}}},
    {{{196, 366, 290, 433}, {312, 167}},
     {{0, 300, 70, 360}, {323, 195}},
     {{184, 514, 264, 567}, {314, 194}},
     {{0, 416, 76, 496}, {303, 185}}},
};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

bool Paid() {
    return World && World->HasFlag(wfTelescopePaid);
}

void DrawWhole(TXB7ImageData* Target, THotImage* Image, const TPoint& Pos) {
    if (!Target || !Image) return;
    if (TXB7ImageData* data = Image->Image()) Target->CopyRect(Pos, *data, data->GetBounds());
}

}  // namespace

const TTelescopeRoom::TStripCell& TTelescopeRoom::StripCell(int Strip, int Variant) {
    // Indices are folded into the table, the strip by % kStrips and the variant by & 3.
    return kStripCells[Strip % kStrips][Variant & 3];
}

TTelescopeRoom::TTelescopeRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "tele_gfx";
    // Strips are dealt at construction; LoadState replaces the deal with the saved one.
    ShuffleStrips();
}

TTelescopeRoom::~TTelescopeRoom() {
    ReleaseGraphics(true);
}

// Each strip starts with variant d in direction d. Its column is then shuffled over the
// directions, so every strip shows each variant in exactly one direction, the rule that LoadState
// checks.
void TTelescopeRoom::ShuffleStrips() {
    for (int d = 0; d < kDirections; ++d)
        for (int s = 0; s < kStrips; ++s) Variants[d][s] = uint8_t(d);
    for (int s = 0; s < kStrips; ++s)
        for (int n = kDirections - 1; n >= 0; --n) {
            const int r = Random(n + 1);
            std::swap(Variants[n][s], Variants[r][s]);
        }
}

void TTelescopeRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "AIM") {
        const uint8_t old = Direction;
        // Any sender other than LEFT turns right. At either end nothing changes, and the early
        // return skips the sound and the redraw.
        if (Sender == "LEFT") {
            if (Direction > 0) --Direction;
        } else if (Direction < kDirections - 1) {
            ++Direction;
        }
        if (Direction == old) return;
        UpdateArrows();
        // Turning stays true until the animate timer sends ANIMATE, which clears it and redraws
        // the still view.
        RestartTimer(kAnimateTimer, 4);
        PlaySoundNow(kTurnSound);
        Turning = true;
        // The whole room: the picture around the view turns with it, and the arrows show where
        // the telescope now points.
        if (TXB7ImageData* work = Work()) Display(work);
    } else if (Sender == "ANIMATE") {
        Turning = false;
        Display(Work());
    } else if (Sender == "TICK") {
        // Only whole seconds are taken off, and StartTick moves by just those, so the remainder
        // carries over. For example, Seconds 30 with 2500 ms elapsed gives Seconds 28 and a
        // StartTick 2000 ms later.
        const uint32_t elapsed = platform::GetTickCount() - StartTick;
        if (elapsed / 1000 < Seconds) {
            Seconds = uint16_t(Seconds - elapsed / 1000);
            StartTick += elapsed - elapsed % 1000;
            StartTimer(kTickTimer, 2);
        } else {
            Seconds = 0;
            PlaySound(kViewEndSound);
            StopLoopingSounds();
            if (World) World->ClearFlag(wfTelescopePaid);
            SceneImage = std::make_unique<THotImage>("telblank", &GameLibrary());
            DrawView(Work());
        }
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TTelescopeRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    ReadByte(Stream, Direction);
    ReadWord(Stream, Seconds);
    Stream.ReadBuffer(Variants, sizeof(Variants));
    // One coin buys the seconds, and a coin is taken only when none are left.
    CheckStreamValue(Direction < kDirections && Seconds <= TLookoutRoom::kPaidSeconds);
    // Each strip shows each of its variants in exactly one direction.
    for (int s = 0; s < kStrips; ++s) {
        unsigned shown = 0;
        for (int d = 0; d < kDirections; ++d)
            if (Variants[d][s] < kDirections) shown |= 1u << Variants[d][s];
        CheckStreamValue(shown == (1u << kDirections) - 1);
    }
}

void TTelescopeRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteByte(Stream, Direction);
    WriteWord(Stream, Seconds);
    Stream.WriteBuffer(Variants, sizeof(Variants));
}

void TTelescopeRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    RingImage = std::make_unique<THotImage>("telering", &GameLibrary());
    if (!Resumes()) Turning = false;  // a turn goes on over a look at the puzzle
    if (Paid()) {
        // Every entry while paid marks the view as seen and restarts the count from now.
        World->SetFlag(wfTelescopeViewed);
        SceneImage = std::make_unique<THotImage>("telscene", &GameLibrary());
        StartTimer(kTickTimer, 5);
        StartTick = platform::GetTickCount();
        PlayLoop(kViewLoop);
    } else {
        SceneImage = std::make_unique<THotImage>("telblank", &GameLibrary());
    }
    UpdateArrows();
}

void TTelescopeRoom::UpdateArrows() {
    // The action cursor shows only on an arrow that can still turn.
    if (THitBox* left = FindHitBox("LEFT")) left->SetCursor(Direction > 0 ? crAction : crDefault);
    if (THitBox* right = FindHitBox("RIGHT"))
        right->SetCursor(Direction < kDirections - 1 ? crAction : crDefault);
}

void TTelescopeRoom::Display(TXB7ImageData* Target) {
    if ((Direction & 1) == 0) {
        TAuxGfxRoom::Display(Target);
        return;
    }
    // Odd directions show the room mirrored. The flag is cleared even when drawing throws, so it
    // never stays set for a later draw.
    SetFlag(rfMirrorHorz);
    try {
        TAuxGfxRoom::Display(Target);
    } catch (...) {
        ClearFlag(rfMirrorHorz);
        throw;
    }
    ClearFlag(rfMirrorHorz);
}

void TTelescopeRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawView(Target);
    DrawFrame(Target);
}

void TTelescopeRoom::DrawView(TXB7ImageData* Target) {
    if (!Target) return;
    // During a paid turn only the blur cell covers the view. When unpaid, the scene image is the
    // blank one and no strips are added.
    if (Turning && Paid()) {
        if (GfxData) Target->CopyRect(kScenePos, *GfxData, kBlurCell);
        return;
    }
    DrawWhole(Target, SceneImage.get(), kScenePos);
    if (!Paid() || !GfxData) return;
    for (int s = 0; s < kStrips; ++s) {
        // Each strip takes the variant dealt for the current direction.
        const TStripCell& cell = StripCell(s, Variants[Direction & 3][s]);
        Target->CopyRect(cell.Pos, *GfxData, cell.Cell);
    }
}

void TTelescopeRoom::DrawFrame(TXB7ImageData* Target) {
    if (!Target) return;
    if (GfxData) {
        Target->CopyRect(kLeftArrowPos, *GfxData, kLeftArrow);
        // At either end a stop marker is drawn over that arrow.
        if (Direction == 0) Target->CopyRect(kLeftStopPos, *GfxData, kLeftStop);
        Target->CopyRect(kRightArrowPos, *GfxData, kRightArrow);
        if (Direction == kDirections - 1) Target->CopyRect(kRightStopPos, *GfxData, kRightStop);
    }
    DrawWhole(Target, RingImage.get(), kRingPos);
}

void TTelescopeRoom::Needs(TWorldCheck& Check) const {
    // The arrows turn the telescope and show the action cursor while there is a way to turn.
    Check.Boxes<TRoomScriptBox>({"LEFT", "RIGHT"})
        .ChangesCursor({"LEFT", "RIGHT"}, {crAction, crDefault});
}

void TTelescopeRoom::ReleaseGraphics(bool Destroying) {
    // Enter makes both images again.
    RingImage.reset();
    SceneImage.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}
