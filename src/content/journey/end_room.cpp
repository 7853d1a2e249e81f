/*
 * Plays the closing scene over the sky room: a sleigh sprite flies along a fixed 44-point path,
 * and then credit panels cut from the "credits" picture cycle without end. A single timer drives
 * both parts. Animate moves PathStep on every 2 ticks until the path is done, then moves
 * CreditStep on every 60 or 90 ticks and wraps it back to zero. DrawOverlay draws the moon and
 * whichever part is running on top of the sky. Enter reloads the credits picture and restarts the
 * scene unless it resumes.
 */
#include "content/journey/end_room.h"

#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

const TRect kMoonCell{136, 244, 184, 292};
const TPoint kMoonAt{62, 48};

// The sleigh's cells of the sheet, and the path as (x, y, cell).
const TRect kSleighCells[5] = {{0, 198, 91, 250},
                               {91, 198, 171, 244},
                               {171, 198, 201, 239},
                               {65, 250, 136, 289},
                               {0, 250, 65, 284}};
struct TPathPoint {
    int16_t X, Y;
    uint8_t Cell;
};
// PathStep n uses entry n - 1, and Cell counts from 1 into kSleighCells. The sleigh climbs left,
// turns through cells 2 to 4 near (133, 84), then climbs right until Y goes below zero.
const TPathPoint kPath[44] = {
    {317, 168, 1}, {305, 162, 1}, {293, 156, 1}, {281, 150, 1}, {269, 144, 1}, {257, 139, 1},
    {245, 133, 1}, {233, 127, 1}, {220, 121, 1}, {208, 115, 1}, {196, 109, 1}, {184, 103, 1},
    {172, 97, 1},  {171, 97, 2},  {159, 95, 2},  {147, 89, 2},  {135, 83, 2},  {133, 84, 3},
    {133, 85, 4},  {121, 79, 4},  {133, 74, 4},  {145, 69, 4},  {157, 64, 4},  {169, 59, 4},
    {181, 59, 5},  {193, 54, 5},  {205, 49, 5},  {217, 44, 5},  {229, 39, 5},  {241, 34, 5},
    {253, 29, 5},  {265, 24, 5},  {277, 19, 5},  {289, 14, 5},  {301, 9, 5},   {313, 4, 5},
    {325, -1, 5},  {337, -6, 5},  {349, -11, 5}, {361, -16, 5}, {373, -21, 5}, {385, -26, 5},
    {397, -31, 5}, {409, -36, 5},
};

// The credit cells of "credits" and where each shows.
struct TCredit {
    TRect Cell;
    TPoint At;
};
// CreditStep n shows entry n - 1: Cell is cut from the credits picture and drawn with its top left
// at At.
const TCredit kCredits[9] = {
    {{0, 0, 334, 118}, {135, 37}},     {{0, 254, 226, 298}, {191, 82}},
    {{0, 212, 318, 254}, {141, 91}},   {{0, 188, 222, 212}, {205, 95}},
    {{226, 260, 441, 302}, {230, 92}}, {{285, 118, 632, 212}, {138, 51}},
    {{334, 0, 650, 112}, {154, 46}},   {{318, 212, 626, 260}, {166, 92}},
    {{0, 118, 285, 188}, {167, 85}},
};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

TEndRoom::TEndRoom(std::string_view ID) : TSkyRoom(ID) {}

// Resolves to this class's ReleaseGraphics, which frees the credits picture before the sky room's
// graphics.
TEndRoom::~TEndRoom() {
    ReleaseGraphics(true);
}

void TEndRoom::Enter(const std::string& FromRoomID) {
    TSkyRoom::Enter(FromRoomID);
    ShowForeground = false;
    Credits = std::make_unique<THotImage>("credits", &GameLibrary());
    // The flight and the credits start afresh on every entry, and go on from where a look at
    // the puzzle paused them.
    if (Resumes()) return;
    PathStep = 0;
    CreditStep = 0;
    StartTimer(kAnimateTimer, 10);
}

void TEndRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // Any "ANIMATE" sender runs the animation, whatever the script.
    if (Sender == "ANIMATE")
        Animate();
    else
        TSkyRoom::RunScript(Script, Sender);
}

// Each tick while PathStep is below kLastPathStep moves the sleigh one point, with the bell on the
// first point. After that each tick shows the next credit and holds it 60 ticks, or 90 after
// credit steps 2, 7, 8 and 10.
void TEndRoom::Animate() {
    const bool shown = HasFlag(rfShown);
    if (PathStep <= kLastPathStep - 1) {
        if (PathStep == 0) PlaySound(kBellSound);
        ++PathStep;
        if (shown) DrawPath(Work());
        StartTimer(kAnimateTimer, 2);
        return;
    }
    int32_t wait = 60;
    // At kLastCreditStep the count goes back to 0 without drawing, so the next tick shows credit 1
    // again.
    if (CreditStep > kLastCreditStep - 1) {
        CreditStep = 0;
    } else {
        ++CreditStep;
        if (shown) DrawCredits(Work());
        if (CreditStep == 2 || CreditStep == 7 || CreditStep == 8 || CreditStep == 10) wait = 90;
    }
    StartTimer(kAnimateTimer, wait);
}

void TEndRoom::DrawPath(TXB7ImageData* Target) {
    RestoreUnder(Target);
    FreeSaveUnder();
    // The restore comes before the range check, so a step outside 1 to 44 only removes the last
    // sprite. Step 1 uses cell {0, 198, 91, 250}, so it saves {317, 168, 408, 220} and draws
    // there.
    if (!Target || !GfxData || PathStep < 1 || PathStep > 44) return;
    const TPathPoint& p = kPath[PathStep - 1];
    const TRect& cell = kSleighCells[p.Cell - 1];
    SaveUnder(Target, TRect{p.X, p.Y, p.X + cell.Right - cell.Left, p.Y + cell.Bottom - cell.Top});
    Target->CopyRect(TPoint{p.X, p.Y}, *GfxData, cell);
}

void TEndRoom::DrawCredits(TXB7ImageData* Target) {
    RestoreUnder(Target);
    FreeSaveUnder();
    TXB7ImageData* credits = Credits ? Credits->Image() : nullptr;
    // As in DrawPath, the old credit goes first; a CreditStep of 0 or above 9 draws nothing new.
    if (!Target || !credits || CreditStep < 1 || CreditStep > 9) return;
    const TCredit& c = kCredits[CreditStep - 1];
    SaveUnder(Target, TRect{c.At.X, c.At.Y, c.At.X + c.Cell.Right - c.Cell.Left,
                            c.At.Y + c.Cell.Bottom - c.Cell.Top});
    Target->CopyRect(c.At, *credits, c.Cell);
}

void TEndRoom::DrawOverlay(TXB7ImageData* Target) {
    TSkyRoom::DrawOverlay(Target);
    if (Target && GfxData) Target->CopyRect(kMoonAt, *GfxData, kMoonCell);
    // The sprite of the part that runs: each of the two first puts back what lies under the
    // last one, which would take the other away.
    if (PathStep <= kLastPathStep - 1)
        DrawPath(Target);
    else
        DrawCredits(Target);
}

// Drops the credits picture before the sky room's graphics; Enter loads it again.
void TEndRoom::ReleaseGraphics(bool Destroying) {
    Credits.reset();
    TSkyRoom::ReleaseGraphics(Destroying);
}
