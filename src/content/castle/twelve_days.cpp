/*
 * Runs the twelve-days maze as a first-person walk. The player's cell, facing and exit animation
 * are bytes on the room, the maze is a fixed grid of wall and picture bytes, and the trail is a
 * per-cell link array saved with the game. A GO script turns or steps, updates the trail, works
 * out whether an exit is in view, then redraws and re-enables the hit boxes; ANIMATE ticks move
 * the exit picture through its three frames. DrawView paints far to near from the cells straight
 * ahead, choosing walls, openings, day pictures and footprints from the maze and the trail. Every
 * copy goes through sprite sheets that Enter loads and ReleaseGraphics frees.
 */
#include "content/castle/twelve_days.h"

#include <cstdlib>

#include "core/load_save.h"
#include "engine/image_access.h"
#include "engine/music.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// Short alias so the maze table reads as a grid; it is the same byte value as kNone, so 99 means
// nothing there both in the maze and in the trail.
constexpr uint8_t W = TDaysRoom::kWall;
// Song handed to PlayMusic on every Enter; the sound below plays each time an exit comes into
// view.
constexpr int32_t kTwelveDaysSong = 2;
constexpr int kExitSound = 17;
// Each exit picture is a vertical strip of frames of this size, all drawn at kExitPos.
constexpr int32_t kExitWidth = 108;
constexpr int32_t kExitHeight = 154;
constexpr TPoint kExitPos{202, 101};
// Size of one day's cell in the side-picture sheet, which holds four days to a row.
constexpr int32_t kSidePicWidth = 76;
constexpr int32_t kSidePicHeight = 122;

// Positions in the view and rectangles in the sprite sheets, by depth (and place, part, side or
// kind); they belong with the pictures "12dends", "12dsqfrm", "12dsqpic", "12dsdfrm",
// "12dsdpic", "12dsides" and "12feet".
const TPoint kEndWallPos[7] = {{156, 0},   {198, 68},  {214, 96}, {223, 110},
                               {229, 119}, {233, 125}, {235, 129}};
// Indexed like kEndWallPos by depth 0..6, the value DepthAhead returns; depth 0 is the wall right
// in front of the player.
const TRect kEndWallSrc[7] = {{0, 0, 202, 320},     {202, 0, 319, 184},   {319, 0, 404, 128},
                              {202, 184, 269, 284}, {269, 184, 324, 266}, {324, 184, 363, 255},
                              {365, 165, 402, 231}};
// [depth 0..2][place 0 left, 1 centre, 2 right][part]: each place holds two framed pictures, so
// DrawDayPicture copies a frame at both points.
const TPoint kFrontFrameNear[3][3][2] = {
    {{{-21, 101}, {79, 101}}, {{180, 101}, {280, 101}}, {{381, 101}, {481, 101}}},
    {{{95, 125}, {154, 125}}, {{212, 125}, {271, 125}}, {{329, 125}, {388, 125}}},
    {{{140, 136}, {182, 136}}, {{225, 136}, {267, 136}}, {{310, 136}, {352, 136}}}};
// Depths 3..6, indexed Depth - 3, show only the centre place, and only as frames without pictures.
const TPoint kFrontFrameFar[4][2] = {{{230, 140}, {266, 140}},
                                     {{236, 145}, {263, 145}},
                                     {{239, 148}, {263, 148}},
                                     {{241, 151}, {263, 151}}};
// Frame size per depth 0..6; its width and height also centre the day picture inside the frame.
const TRect kFrontFrameSrc[7] = {{0, 0, 50, 60},   {50, 0, 80, 36},  {80, 0, 101, 25},
                                 {50, 36, 67, 56}, {67, 36, 81, 52}, {81, 36, 92, 49},
                                 {92, 36, 101, 47}};
// [depth 0..2][part][side], side 0 left and 1 right; the right side is copied from the mirrored
// sheet.
const TPoint kSideFramePosNear[3][2][2] = {{{{0, 8}, {431, 8}}, {{126, 83}, {360, 83}}},
                                           {{{167, 107}, {331, 107}}, {{190, 120}, {314, 120}}},
                                           {{{203, 128}, {304, 128}}, {{212, 133}, {296, 133}}}};
// Depths 3..6, indexed Depth - 3, get one frame per side and no picture.
const TPoint kSideFramePosFar[4][2] = {{{214, 139}, {292, 139}},
                                       {{226, 142}, {282, 142}},
                                       {{231, 145}, {277, 145}},
                                       {{235, 147}, {274, 147}}};
// Where each part of a side picture lands, indexed [depth][part][side] as in kSideFramePosNear.
const TPoint kSidePicturePos[3][2][2] = {{{{15, 31}, {441, 31}}, {{130, 92}, {362, 92}}},
                                         {{{169, 113}, {333, 113}}, {{191, 125}, {315, 125}}},
                                         {{{203, 131}, {305, 131}}, {{212, 136}, {296, 136}}}};
// Source of each side-frame part for depths 0..2, shared by both sides.
const TRect kSideFrameSrcNear[3][2] = {{{0, 0, 81, 153}, {81, 0, 107, 79}},
                                       {{107, 0, 121, 53}, {121, 0, 129, 40}},
                                       {{129, 0, 134, 32}, {134, 0, 138, 27}}};
const TRect kSideFrameSrcFar[4] = {
    {93, 119, 99, 141}, {100, 119, 104, 137}, {105, 119, 109, 134}, {110, 119, 113, 132}};
// Offsets inside one 76 by 122 day cell of the side-picture sheet; DrawSideWall adds them to that
// cell's corner.
const TRect kSidePicturePart[3][2] = {{{0, 0, 56, 122}, {56, 0, 76, 64}},
                                      {{56, 64, 66, 109}, {66, 64, 72, 98}},
                                      {{72, 64, 76, 92}, {72, 93, 76, 116}}};
// [depth 0..7][side]; DrawSideOpening also uses the span from the left point to the right point
// plus the source width as the clip for a picture seen through the opening.
const TPoint kOpeningPos[8][2] = {{{0, 0}, {357, 0}},       {{156, 0}, {315, 0}},
                                  {{198, 68}, {299, 68}},   {{214, 96}, {290, 96}},
                                  {{223, 110}, {284, 110}}, {{229, 119}, {280, 119}},
                                  {{233, 125}, {278, 125}}, {{235, 129}, {276, 129}}};
// One source per depth for both sides; the right one comes from the mirrored sheet.
const TRect kOpeningSrc[8] = {{0, 0, 156, 320},   {156, 0, 198, 320}, {198, 0, 214, 184},
                              {214, 0, 223, 128}, {223, 0, 229, 100}, {229, 0, 233, 82},
                              {233, 0, 235, 71},  {235, 0, 237, 66}};
// Indexed [Depth - 1][kind] for depths 1..6, the kind being fkLeft, fkStraight or fkRight.
const TPoint kFeetPos[6][3] = {
    {{157, 268}, {240, 278}, {282, 267}}, {{199, 229}, {244, 225}, {273, 229}},
    {{215, 212}, {247, 210}, {269, 212}}, {{224, 202}, {249, 201}, {266, 202}},
    {{230, 196}, {250, 196}, {265, 196}}, {{234, 194}, {251, 195}, {264, 194}}};
const TRect kFeetSrc[6][3] = {{{39, 13, 115, 24}, {0, 0, 39, 42}, {39, 0, 114, 13}},
                              {{26, 42, 69, 49}, {0, 42, 25, 69}, {70, 42, 112, 50}},
                              {{0, 70, 30, 75}, {113, 42, 132, 56}, {31, 70, 61, 76}},
                              {{78, 70, 101, 74}, {62, 70, 77, 79}, {102, 70, 126, 75}},
                              {{141, 70, 160, 74}, {127, 70, 140, 75}, {0, 80, 19, 84}},
                              {{32, 80, 48, 83}, {20, 80, 31, 81}, {49, 80, 65, 84}}};

// Front pictures: base point, cell size and pictures per column, for depths 0 to 2.
struct TPictureGrid {
    // Top left of day 1 in the front-picture sheet for this depth.
    TPoint Base;
    int32_t Width;
    int32_t Height;
    // Days run down a column and wrap to the next after PerColumn, so day V sits at column (V - 1)
    // / PerColumn, row (V - 1) % PerColumn.
    int32_t PerColumn;
};
// Depth 2 holds four per column, so day 12 lands at (80 + 2 * 18, 186 + 3 * 22) = (116, 252).
const TPictureGrid kFrontPictureGrid[3] = {
    {{0, 0}, 40, 50, 6}, {{80, 0}, 26, 31, 6}, {{80, 186}, 18, 22, 4}};

// The world's work surface, or null without a world.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Null when the sheet was never loaded or has been released, which turns Copy into a no-op.
TXB7ImageData* Surface(const std::unique_ptr<THotImage>& Handle) {
    return Handle ? Handle->Image() : nullptr;
}

// Does nothing when either surface is missing, so drawing before Enter or after ReleaseGraphics
// leaves the target untouched.
void Copy(TXB7ImageData* Target, TXB7ImageData* Sheet, const TPoint& At, const TRect& Src) {
    if (Target && Sheet) Target->CopyRect(At, *Sheet, Src);
}

int32_t RectWidth(const TRect& R) {
    return R.Right - R.Left;
}
int32_t RectHeight(const TRect& R) {
    return R.Bottom - R.Top;
}

// Restores a surface's clip rectangle on every way out.
class ClipScope {
  public:
    // Target must not be null; the old clip is captured before the new one is set.
    ClipScope(TXB7ImageData* Target, const TRect& Rect) : target_(Target), old_(Target->Clip) {
        target_->SetClipRect(Rect);
    }
    // Writes the saved rectangle straight back rather than through SetClipRect.
    ~ClipScope() { target_->Clip = old_; }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    TXB7ImageData* target_;
    TRect old_;
};

}  // namespace

// One row a line; W is a wall, any other value the day picture of the walls around the cell.
// clang-format off
const uint8_t TDaysRoom::kMaze[kRows * kCols] = {
    W, W, W, W, W, W, W, W, 4, 4, 4, 0, 6, 0, 10, W, 3, W, 2, W, 11, W,
    W, W, W, W, W, W, W, W, 4, W, W, 7, W, 5, W, 2, 0, 8, 0, 11, 11, W,
    W, W, W, 2, 0, 10, 0, 4, W, W, W, 7, W, 5, W, W, 12, W, 3, W, W, W,
    W, W, W, W, 4, W, 2, W, 8, 8, 8, 0, W, 0, 4, 4, W, 4, 0, 6, 6, W,
    W, W, W, W, 4, W, 2, W, 8, W, W, 3, W, 2, W, 4, W, W, W, W, 6, W,
    W, W, W, W, 0, 6, 0, 8, 8, W, 6, 0, 2, W, W, 4, 4, 0, 1, 1, 0, W,
    W, W, W, W, 1, W, 9, W, W, W, W, 5, W, 5, W, W, W, 3, W, W, 4, W,
    W, W, W, 1, 1, W, 9, 9, 0, 11, 11, W, 8, 0, 6, W, W, 3, W, W, 4, W,
    W, W, W, W, W, W, W, W, 10, W, 11, W, W, 4, W, 12, 12, 0, 2, 2, W, W,
    W, W, W, W, 10, 10, 10, 10, 10, W, 0, 10, 10, 0, W, 12, W, 6, W, 2, W, W,
    W, W, W, W, 10, W, W, W, W, W, 6, W, W, W, 10, 0, 5, W, 8, 0, 11, W,
    W, W, W, W, 10, W, 4, 0, 11, 11, W, 1, 1, 1, W, 11, W, W, W, 1, W, W,
    W, W, W, W, 10, W, W, 12, W, 11, W, 1, W, 1, W, W, W, 2, W, 0, 0, 0,
    W, W, W, W, 10, 10, 10, 0, W, 0, 6, 0, 3, 0, 6, 6, W, 2, W, 3, W, 0,
    W, W, W, W, W, W, W, 11, W, 3, W, 4, W, W, W, 6, W, 0, 5, 0, 9, W,
    0, W, W, W, W, W, W, 11, W, 3, W, 4, 4, 0, 2, 0, W, 7, W, W, W, W,
    0, 12, 0, W, 0, 12, 12, 0, W, 3, W, W, W, W, W, 11, W, W, W, W, W, W,
    W, W, 11, W, 1, W, W, W, W, 0, 7, 7, 0, 9, 9, 0, W, 5, W, W, W, W,
    W, W, 10, W, 2, W, W, W, W, W, W, W, 6, W, W, 12, W, 5, W, W, W, W,
    W, W, 9, W, 3, W, W, W, W, W, W, W, 6, 6, 6, 0, 5, 5, W, W, W, W,
    W, W, 8, W, 4, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W,
    W, W, 7, W, 5, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W,
    W, W, 0, 6, 0, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W,
};
// clang-format on

TDaysRoom::TDaysRoom(std::string_view ID) : TRoom(ID) {}

// In a destructor this call resolves to this class's ReleaseGraphics, which frees the sheets and
// the trail and then calls TRoom's.
TDaysRoom::~TDaysRoom() {
    ReleaseGraphics(true);
}

bool TDaysRoom::Step(int& Row, int& Col, uint8_t Direction) {
    // Only the low two bits count: 0 moves one column left, 1 one row down, 2 one column right, 3
    // one row up.
    switch (Direction & 3) {
        case 0:
            --Col;
            break;
        case 1:
            ++Row;
            break;
        case 2:
            ++Col;
            break;
        default:
            --Row;
            break;
    }
    // Row and Col are moved even when the step hits a wall or leaves the grid, so callers that
    // must keep the old cell pass copies.
    return Cell(Row, Col) != kWall;
}

uint8_t TDaysRoom::Cell(int Row, int Col) {
    // Anything off the 23 by 22 grid reads as a wall, which stops Step and DepthAhead at the edge.
    return Inside(Row, Col) ? kMaze[Row * kCols + Col] : kWall;
}

void TDaysRoom::UpdateBoxes() {
    // Probes a neighbour on copies so the player's cell is untouched; K uses Relative's numbering.
    auto open = [this](int K) {
        int r = Row;
        int c = Col;
        return Step(r, c, Relative(K));
    };
    // One box of each pair is live: the 90-degree turn where that side is open, the turn-around
    // where it is walled.
    const bool left = open(1);
    const bool right = open(3);
    HitBoxes.GetBox("AHEAD")->SetEnabled(open(2));
    HitBoxes.GetBox("T90L")->SetEnabled(left);
    HitBoxes.GetBox("T180L")->SetEnabled(!left);
    HitBoxes.GetBox("T90R")->SetEnabled(right);
    HitBoxes.GetBox("T180R")->SetEnabled(!right);
    // EXIT comes on only once the exit picture has reached its last frame, 2.
    HitBoxes.GetBox("EXIT")->SetEnabled(ExitKind != 0 && ExitFrame == 2);
}

// --- trail ---

bool TDaysRoom::Link(int Row, int Col, int& ToRow, int& ToCol) const {
    // Two bytes per cell, row then column, at 44 * Row + 2 * Col; 23 rows of 44 bytes fill
    // kTrailBytes, and cell (12, 21) starts at byte 570. With no trail or outside the grid the
    // outputs are left as passed.
    if (!Trail || !Inside(Row, Col)) return false;
    const size_t at = size_t(44 * Row + 2 * Col);
    ToRow = (*Trail)[at];
    ToCol = (*Trail)[at + 1];
    // A link counts only by its row byte; the column byte is not consulted.
    return ToRow != kNone;
}

void TDaysRoom::SetLink(int Row, int Col, int ToRow, int ToCol) {
    // Cells outside the grid and a room without a trail are ignored.
    if (!Trail || !Inside(Row, Col)) return;
    const size_t at = size_t(44 * Row + 2 * Col);
    (*Trail)[at] = uint8_t(ToRow);
    (*Trail)[at + 1] = uint8_t(ToCol);
}

// The trail is a chain of links from the entrance cell (13, 21) to the player's cell, whose own
// link stays empty. Stepping from B back to A sets B to A, then the walk clears A and B, so the
// last step is erased and A becomes the head again. Stepping onto any cell already on the chain
// clears the whole loop from that cell round to it.
void TDaysRoom::UpdateTrail(int FromRow, int FromCol, int ToRow, int ToCol) {
    SetLink(FromRow, FromCol, ToRow, ToCol);
    // Loop erasure: from the new cell along its links back round to it. The walk visits each
    // cell at most once before its link is cleared, so it always ends.
    int r = ToRow;
    int c = ToCol;
    for (;;) {
        // These stay kNone when Link cannot read a link, so the walk stops.
        int nr = kNone;
        int nc = kNone;
        Link(r, c, nr, nc);
        // Cleared before moving on, so a cell met again has no link and ends the walk.
        SetLink(r, c, kNone, kNone);
        r = nr;
        c = nc;
        int dummyRow = 0;
        int dummyCol = 0;
        // Stops at an empty link, at a cell whose link is already empty, or on coming back round
        // to the new cell.
        if (r == kNone || !Link(r, c, dummyRow, dummyCol) || (r == ToRow && c == ToCol)) break;
    }
}

// --- scripts ---

void TDaysRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // Scripts other than GO go to TRoom, except ticks from the ANIMATE timer, which advance the
    // exit's appearance.
    if (Script != "GO") {
        if (Sender != "ANIMATE") {
            TRoom::RunScript(Script, Sender);
            return;
        }
        // A tick left over after the exit went out of view does nothing.
        if (ExitKind == 0) return;
        ++ExitFrame;
        DrawView(Work());
        // Frames run 0..2: at frame 2 the EXIT box comes on and the timer is not restarted.
        if (ExitFrame >= 2)
            UpdateBoxes();
        else
            StartTimer(kAnimateTimer, 3);
        return;
    }
    // Turns change only Dir; both turn-around boxes give Relative(0), the direction behind.
    if (Sender == "T90L") {
        Dir = Relative(1);
    } else if (Sender == "T90R") {
        Dir = Relative(3);
    } else if (Sender == "T180L" || Sender == "T180R") {
        Dir = Relative(0);
    } else if (Sender == "AHEAD" || Sender == "EXIT") {
        // With an exit in view, AHEAD and EXIT both leave the room at once and nothing is redrawn.
        if (ExitKind == 1) {
            if (World) World->GoRoom("MUSIC");
            return;
        }
        if (ExitKind == 2) {
            if (World) World->GoRoom("GARDEN");
            return;
        }
        int r = Row;
        int c = Col;
        // Tried on copies; a wall ahead leaves the player and the trail where they were.
        if (Step(r, c, Relative(2))) {
            if (Trail) UpdateTrail(Row, Col, r, c);
            // Step succeeded, so r and c are inside the grid and fit in a byte.
            Row = uint8_t(r);
            Col = uint8_t(c);
        }
    }
    // Every GO, turns included, restarts the exit animation at frame 0 and plays the sound again
    // while an exit is in view.
    ExitFrame = 0;
    ExitKind = ExitInView();
    if (ExitKind == 0) {
        // The exit picture's name depends on its kind, so it is dropped here and DrawExit loads it
        // again when needed.
        ExitImage.reset();
    } else {
        RestartTimer(kAnimateTimer, 3);
        PlaySound(kExitSound);
    }
    if (TXB7ImageData* work = Work()) Display(work);
    UpdateBoxes();
}

// Only two places show an exit: (12, 21) facing 1, the way back, and (16, 0) facing 3, the garden;
// Needs requires ExitKind to match this.
uint8_t TDaysRoom::ExitInView() const {
    if (Row == 12 && Col == 21 && Dir == 1) return 1;
    if (Row == 16 && Col == 0 && Dir == 3) return 2;
    return 0;
}

// --- state ---

void TDaysRoom::LoadState(platform::Stream& Stream) {
    // Reads in the order SaveState writes: the base state, five bytes, a flag, and kTrailBytes of
    // trail only when the flag is set.
    TRoom::LoadState(Stream);
    ReadByte(Stream, Row);
    ReadByte(Stream, Col);
    ReadByte(Stream, Dir);
    ReadByte(Stream, ExitKind);
    ReadByte(Stream, ExitFrame);
    bool hasTrail = false;
    ReadBool(Stream, hasTrail);
    if (hasTrail) {
        auto trail = std::make_unique<std::array<uint8_t, kTrailBytes>>();
        Stream.ReadBuffer(trail->data(), kTrailBytes);
        Trail = std::move(trail);
    } else {
        Trail.reset();
    }
    // The exit image is not saved; DrawExit reloads it for the loaded ExitKind.
    ExitImage.reset();
}

void TDaysRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteByte(Stream, Row);
    WriteByte(Stream, Col);
    WriteByte(Stream, Dir);
    WriteByte(Stream, ExitKind);
    WriteByte(Stream, ExitFrame);
    // A room that has no trail writes only the false flag.
    WriteBool(Stream, Trail != nullptr);
    if (Trail) Stream.WriteBuffer(Trail->data(), kTrailBytes);
}

void TDaysRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // All seven sheets are loaded again on each entry; ExitImage is left to DrawExit.
    TXB7Library* library = &GameLibrary();
    SideFrames = std::make_unique<THotImage>("12dsdfrm", library);
    FrontFrames = std::make_unique<THotImage>("12dsqfrm", library);
    SidePictures = std::make_unique<THotImage>("12dsdpic", library);
    FrontPictures = std::make_unique<THotImage>("12dsqpic", library);
    Openings = std::make_unique<THotImage>("12dsides", library);
    EndWalls = std::make_unique<THotImage>("12dends", library);
    Feet = std::make_unique<THotImage>("12feet", library);
    // Without the wfFromUtilityRoom flag the walk starts over: a fresh trail, the player at (12,
    // 21) facing 3, and one link from (13, 21) into the start cell so the way back begins with
    // footprints. With the flag, the position, trail and exit state are kept.
    if (!World || !World->HasFlag(wfFromUtilityRoom)) {
        Trail = std::make_unique<std::array<uint8_t, kTrailBytes>>();
        Trail->fill(kNone);
        Dir = 3;
        Row = 12;
        Col = 21;
        SetLink(13, 21, 12, 21);
        ExitKind = 0;
        ExitFrame = 0;
        ExitImage.reset();
        UpdateBoxes();
    } else if (ExitKind != 0 && ExitFrame < 2) {
        StartTimer(kAnimateTimer, 3);  // the exit goes on appearing
    }
    PlayMusic(kTwelveDaysSong);
}

void TDaysRoom::FreeHandles() {
    SideFrames.reset();
    FrontFrames.reset();
    SidePictures.reset();
    FrontPictures.reset();
    Openings.reset();
    EndWalls.reset();
    Feet.reset();
    ExitImage.reset();
}

// The trail is part of the saved state, so it survives any release that is not destroying the
// room.
void TDaysRoom::ReleaseGraphics(bool Destroying) {
    FreeHandles();
    if (Destroying) Trail.reset();
    TRoom::ReleaseGraphics(Destroying);
}

// --- drawing ---

void TDaysRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    DrawView(Target);
}

// Counts at most 6 open cells, the deepest depth the tables hold; 0 means a wall right ahead.
int TDaysRoom::DepthAhead() const {
    int depth = 0;
    int r = Row;
    int c = Col;
    while (depth < 6 && Step(r, c, Relative(2))) ++depth;
    return depth;
}

void TDaysRoom::DrawView(TXB7ImageData* Target) {
    if (!Target) return;
    const uint8_t ahead = Relative(2);
    const uint8_t left = Relative(1);
    const uint8_t right = Relative(3);
    const int depth = DepthAhead();
    // Painter's order: the farthest cell first, so nearer walls cover farther ones.
    for (int j = depth; j >= 0; --j) {
        int cr = Row;
        int cc = Col;
        // The cells up to depth are known to be open, so cr, cc end on the cell j steps ahead.
        for (int k = 0; k < j; ++k) Step(cr, cc, ahead);
        // Only the deepest cell gets a front wall, carrying that cell's day value.
        if (j == depth) DrawFrontWall(Target, j, Cell(cr, cc));
        for (int side = 0; side <= 1; ++side) {
            int sr = cr;
            int sc = cc;
            const bool open = Step(sr, sc, side == 0 ? left : right);
            int lr = 0;
            int lc = 0;
            // Side footprints show when the trail links the cell and its side neighbour in either
            // direction.
            const bool linked = (Link(sr, sc, lr, lc) && lr == cr && lc == cc) ||
                                (Link(cr, cc, lr, lc) && lr == sr && lc == sc);
            if (Inside(sr, sc) && Trail && j > 0 && linked)
                DrawFeet(Target, j, side == 0 ? fkLeft : fkRight);
            // A wall shows the current cell's value; an opening shows the neighbour's, seen
            // through it.
            if (!open)
                DrawSideWall(Target, j, side, Cell(cr, cc));
            else
                DrawSideOpening(Target, j, side, Cell(sr, sc));
        }
        // Straight footprints need the cell j ahead to link to the cell one step nearer; the
        // player's own cell, j 0, never shows feet.
        if (Trail && j > 0) {
            int nr = cr;
            int nc = cc;
            // (ahead + 2) % 4 is the direction behind.
            Step(nr, nc, uint8_t((ahead + 2) % 4));
            int lr = 0;
            int lc = 0;
            if (Link(cr, cc, lr, lc) && lr == nr && lc == nc) DrawFeet(Target, j, fkStraight);
        }
    }
    // The exit picture goes over everything else.
    if (ExitKind != 0) DrawExit(Target);
}

void TDaysRoom::DrawFrontWall(TXB7ImageData* Target, int Depth, uint8_t Value) {
    // A value of 0 leaves a bare wall; 1..12 adds that day's pictures at the centre place.
    if (Depth < 0 || Depth > 6) return;
    Copy(Target, Surface(EndWalls), kEndWallPos[Depth], kEndWallSrc[Depth]);
    if (Value != 0 && Value <= 12) DrawDayPicture(Target, Depth, 1, Value);
}

void TDaysRoom::DrawDayPicture(TXB7ImageData* Target, int Depth, int Place, uint8_t Value) {
    // Past depth 2 only the centre place exists, and only its frames are drawn.
    if (Depth < 0 || Depth > 6 || Value < 1 || Value > 12) return;
    if (Place != 1 && Depth > 2) return;
    TXB7ImageData* frames = Surface(FrontFrames);
    TXB7ImageData* pictures = Surface(FrontPictures);
    const TRect frameSrc = kFrontFrameSrc[Depth];
    for (int part = 0; part <= 1; ++part) {
        const TPoint at =
            Depth <= 2 ? kFrontFrameNear[Depth][Place][part] : kFrontFrameFar[Depth - 3][part];
        Copy(Target, frames, at, frameSrc);
        if (Depth > 2) continue;
        const TPictureGrid& grid = kFrontPictureGrid[Depth];
        // Depth 0, day 8: column 7 / 6 = 1 and row 7 % 6 = 1 give source (40, 50, 80, 100), placed
        // 5 pixels in from the corner of the 50 by 60 frame.
        const int32_t left = grid.Base.X + ((Value - 1) / grid.PerColumn) * grid.Width;
        const int32_t top = grid.Base.Y + ((Value - 1) % grid.PerColumn) * grid.Height;
        const TPoint inner{at.X + (RectWidth(frameSrc) - grid.Width) / 2,
                           at.Y + (RectHeight(frameSrc) - grid.Height) / 2};
        Copy(Target, pictures, inner, TRect{left, top, left + grid.Width, top + grid.Height});
    }
}

void TDaysRoom::DrawSideWall(TXB7ImageData* Target, int Depth, int Side, uint8_t Value) {
    // A side wall of value 0 draws nothing at all.
    if (Value < 1 || Value > 12 || Depth < 0 || Depth > 6) return;
    TXB7ImageData* frames = Surface(SideFrames);
    TXB7ImageData* pictures = Surface(SidePictures);
    // The mirror flag stays set on the sheets after this call; every draw sets it again before
    // copying.
    if (frames) frames->MirrorHorz = Side != 0;
    if (pictures) pictures->MirrorHorz = Side != 0;
    if (Depth > 2) {
        Copy(Target, frames, kSideFramePosFar[Depth - 3][Side], kSideFrameSrcFar[Depth - 3]);
        return;
    }
    // Day 6 sits at ((5 % 4) * 76, (5 / 4) * 122) = (76, 122).
    const int32_t cellLeft = ((Value - 1) % 4) * kSidePicWidth;
    const int32_t cellTop = ((Value - 1) / 4) * kSidePicHeight;
    for (int part = 0; part <= 1; ++part) {
        Copy(Target, frames, kSideFramePosNear[Depth][part][Side], kSideFrameSrcNear[Depth][part]);
        const TRect p = kSidePicturePart[Depth][part];
        Copy(Target, pictures, kSidePicturePos[Depth][part][Side],
             TRect{cellLeft + p.Left, cellTop + p.Top, cellLeft + p.Right, cellTop + p.Bottom});
    }
}

void TDaysRoom::DrawSideOpening(TXB7ImageData* Target, int Depth, int Side, uint8_t Value) {
    if (Depth < 0 || Depth > 7) return;
    TXB7ImageData* openings = Surface(Openings);
    if (openings) openings->MirrorHorz = Side != 0;
    Copy(Target, openings, kOpeningPos[Depth][Side], kOpeningSrc[Depth]);
    // A picture beyond the opening is drawn only for a picture cell at depth 0..2.
    if (Value == 0 || Depth > 2 || !Target) return;
    const int32_t spanLeft = kOpeningPos[Depth][0].X;
    const int32_t spanRight = kOpeningPos[Depth][1].X + RectWidth(kOpeningSrc[Depth]);
    // The clip keeps the picture inside the opening's span, at depth 1 from x 156 to 315 + 42 =
    // 357; ClipScope restores the old clip on return.
    ClipScope clip(Target, TRect{spanLeft, 0, spanRight, 320});
    // Left openings use place 0 and right ones place 2 of the front-picture layout.
    DrawDayPicture(Target, Depth, Side == 0 ? 0 : 2, Value);
}

void TDaysRoom::DrawFeet(TXB7ImageData* Target, int Depth, int Kind) {
    // Depth 0 has no feet; Kind must be one of the three fk values.
    if (Depth < 1 || Depth > 6) return;
    Copy(Target, Surface(Feet), kFeetPos[Depth - 1][Kind], kFeetSrc[Depth - 1][Kind]);
}

void TDaysRoom::DrawExit(TXB7ImageData* Target) {
    // Loaded lazily as "12exit1" or "12exit2" from ExitKind, and kept until the exit leaves view
    // or the state is loaded.
    if (!ExitImage) {
        ExitImage =
            std::make_unique<THotImage>("12exit" + std::to_string(ExitKind), &GameLibrary());
    }
    // Frame 1 is the band from y 154 to 308.
    const int32_t top = ExitFrame * kExitHeight;
    Copy(Target, Surface(ExitImage), kExitPos, TRect{0, top, kExitWidth, top + kExitHeight});
}

// Room factory for the type word DAYS.
void RegisterTwelveDaysClasses() {
    RegisterRoomType("DAYS", [](const std::string& ID) { return std::make_unique<TDaysRoom>(ID); });
}

void TDaysRoom::Needs(TWorldCheck& Check) const {
    // Declares the boxes this room switches on and off and the two rooms it can send the player
    // to.
    Check.Boxes({"AHEAD", "T90L", "T180L", "T90R", "T180R", "EXIT"})
        .Changes({"AHEAD", "T90L", "T180L", "T90R", "T180R", "EXIT"})
        .Rooms({"MUSIC", "GARDEN"});
    // Where a walk can lead: an open cell of the maze, one of the four directions, the exit in
    // view exactly where it shows, and a trail of steps between neighbouring open cells.
    if (Cell(Row, Col) == kWall)
        Check.Fault("the player stands at (" + std::to_string(Row) + ", " + std::to_string(Col) +
                    "), which is no open cell of the maze");
    Check.Within(Dir, 0, 3, "the direction");
    // The lower and upper bounds are both ExitInView, so the kind must match the player's place
    // exactly.
    Check.Within(ExitKind, ExitInView(), ExitInView(), "the exit in view");
    // A frame left over with no exit in view is never drawn; games saved after leaving through
    // an exit and coming back hold one.
    Check.Within(ExitFrame, 0, 2, "the exit's frame");
    // Without a trail there is nothing more to check.
    if (!Trail) return;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            int toRow = kNone;
            int toCol = kNone;
            const bool linked = Link(r, c, toRow, toCol);
            // Skips empty cells; a cell with only its column byte set is reported, since Link
            // ignores that byte.
            if (!linked && toCol == kNone) continue;
            // Each link must be a single orthogonal step between open cells; a diagonal link gives
            // 2 and is a fault.
            const int steps = std::abs(toRow - r) + std::abs(toCol - c);
            if (!linked || Cell(r, c) == kWall || Cell(toRow, toCol) == kWall || steps != 1)
                Check.Fault("the trail leads from (" + std::to_string(r) + ", " +
                            std::to_string(c) + ") to (" + std::to_string(toRow) + ", " +
                            std::to_string(toCol) + "), which is no step of a walk");
        }
}
