/*
 * Runs a 15-tile sliding puzzle. Board is stored column by column, Board[col * 4 + row]; tile t
 * belongs at column (t - 1) % 4, row (t - 1) / 4, and the gap, 0, belongs at (3, 3). The
 * constructor scrambles it with legal slides. A click on the PUZZLE box starts an animated slide
 * that ANIMATE redraws until a whole cell is covered; the slide is then committed and the board
 * tested for a solution. The SOLVE button runs a solver one slide per SOLVESTEP. The board is
 * saved and checked on load, and DrawPuzzleItem paints it small for the pack.
 */
#include "content/puzzle/puzzle_room.h"

#include <algorithm>
#include <cstdlib>

#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/qem_list.h"
#include "engine/frame_set.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"
#include "platform/tick_count.h"

namespace {

// Number of random slides per shuffle; the constructor repeats shuffles until the distance passes
// kMinShuffleDistance.
constexpr int kShuffleSlides = 1000;
constexpr int32_t kMinShuffleDistance = 30;
// A solver run stops once the distance has fallen by this much.
constexpr int32_t kSolverRunDistance = 3;
constexpr TPoint kClosingPiecePos{214, 206};
// Cell size and places in the small item picture drawn by DrawPuzzleItem.
constexpr int32_t kItemCell = 22;
constexpr TPoint kItemGridPos{4, 4};
constexpr TPoint kItemClosingPos{62, 65};
constexpr int kRoomShownBit = 5;

// The bottom two rows walked as a ring, and the solved tiles along it (0 is the gap).
constexpr TPoint kRing[8] = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}};
// The tiles in cyclic order around the ring with the gap moved to the end; RingScore measures each
// tile's circular offset from this order.
constexpr uint8_t kRingSequence[8] = {9, 10, 11, 12, 15, 14, 13, 0};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

int HomeCol(uint8_t T) {
    // The home of tile t: tile 6 belongs at column 1, row 1.
    return (T - 1) % 4;
}
int HomeRow(uint8_t T) {
    return (T - 1) / 4;
}

TRect WholeRect(TXB7ImageData& Image) {
    return Image.GetBounds();
}

}  // namespace

TPuzzleRoom::TPuzzleRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "puz_gfx";
    InitBoard();
    // Random legal slides keep the board solvable; a shuffle whose distance is 30 or less is
    // followed by another.
    do {
        Shuffle();
    } while (PuzzleDistance() <= kMinShuffleDistance);
}

TPuzzleRoom::~TPuzzleRoom() {
    ReleaseGraphics(true);
}

void TPuzzleRoom::InitBoard() {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) Board[col * 4 + row] = uint8_t((col + 4 * row + 1) % 16);
    GapCol = GapRow = 3;
    PrefixMark = 0;
}

void TPuzzleRoom::Shuffle() {
    for (int i = 0; i < kShuffleSlides; ++i) {
        // Half the picks lie in the gap's column and half in its row; a pick that lands on the gap
        // changes nothing.
        if (Random(100) < 50)
            SlideLogical(GapCol, Random(4));
        else
            SlideLogical(Random(4), GapRow);
    }
}

void TPuzzleRoom::SlideLogical(int Col, int Row) {
    if (Col < 0 || Col > 3 || Row < 0 || Row > 3) return;
    const bool colDiffers = Col != GapCol;
    const bool rowDiffers = Row != GapRow;
    // Accepts only a cell in line with the gap but not the gap itself; anything else leaves the
    // board as it is.
    if (colDiffers == rowDiffers) return;
    const int dc = colDiffers ? (Col > GapCol ? 1 : -1) : 0;
    const int dr = rowDiffers ? (Row > GapRow ? 1 : -1) : 0;
    int c = GapCol;
    int r = GapRow;
    // Each tile between the gap and the chosen cell shifts one step toward the gap. With the gap
    // at (3, 3), SlideLogical(1, 3) moves (2, 3) to (3, 3) and (1, 3) to (2, 3), and leaves the
    // gap at (1, 3).
    while (c != Col || r != Row) {
        Board[c * 4 + r] = Board[(c + dc) * 4 + (r + dr)];
        c += dc;
        r += dr;
    }
    Board[Col * 4 + Row] = 0;
    GapCol = uint8_t(Col);
    GapRow = uint8_t(Row);
}

int32_t TPuzzleRoom::PuzzleDistance() const {
    // The sum of every tile's Manhattan distance from home, without the gap; it is 0 exactly when
    // every tile is home.
    int32_t sum = 0;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            const uint8_t t = Board[col * 4 + row];
            if (t == 0) continue;
            sum += std::abs(HomeCol(t) - col) + std::abs(HomeRow(t) - row);
        }
    return sum;
}

void TPuzzleRoom::StartSlide(int Col, int Row) {
    if (Col < 0 || Col > 3 || Row < 0 || Row > 3) return;
    if ((Col != GapCol) == (Row != GapRow)) return;
    // dc and dr point from the clicked cell toward the gap, so every cell from the click to the
    // gap is marked moving.
    const int dc = Col == GapCol ? 0 : (GapCol > Col ? 1 : -1);
    const int dr = Row == GapRow ? 0 : (GapRow > Row ? 1 : -1);
    int c = Col;
    int r = Row;
    for (;;) {
        Moving[c * 4 + r] = true;
        if (c == GapCol && r == GapRow) break;
        c += dc;
        r += dr;
    }
    // The logical slide waits until FinishSlide, so the board keeps its old layout while the tiles
    // are drawn moving.
    TargetCol = uint8_t(Col);
    TargetRow = uint8_t(Row);
    Sliding = true;
    SlideStartMs = int32_t(platform::GetTickCount());
    StartTimer(kAnimateTimer, 1);
}

void TPuzzleRoom::FinishSlide() {
    if (!Sliding) return;
    // Moving is cleared before the commit, so no cell stays marked for the next slide.
    std::fill(std::begin(Moving), std::end(Moving), false);
    SlideLogical(TargetCol, TargetRow);
    Sliding = false;
}

void TPuzzleRoom::CheckSolved() {
    // Acts only the first time the board is found solved.
    if (PuzzleDistance() != 0 || Solved) return;
    Solved = true;
    const bool shown = HasFlag(kRoomShownBit);
    // Frame 1 is the button's solved look; Needs checks this frame against Solved.
    FrameSets.FindOrRaise("SOLVE")->SetFrameMaybeDraw(Work(), 1, shown);
    HitBoxes.GetBox("SOLVE")->SetEnabled(false);
    if (shown) DrawBoard(Work());
}

void TPuzzleRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "SOLVE") {
        // The distance at the start of the run; SOLVESTEP stops once it has fallen by
        // kSolverRunDistance.
        SolveStartDistance = PuzzleDistance();
        Solving = true;
        RestartTimer(kSolveTimer, 3);
    } else if (Sender == "ANIMATE") {
        // DrawMoving returns true once the offset covers a whole cell. The slide is then committed
        // and the board tested, and the timer runs again only while a slide is still going.
        if (DrawMoving(Work())) {
            FinishSlide();
            CheckSolved();
        }
        if (Sliding) StartTimer(kAnimateTimer, 1);
    } else if (Sender == "SOLVESTEP") {
        if (!Solving) return;
        // While a slide is still animating, the solver checks again 1 later instead of moving.
        if (Sliding) {
            StartTimer(kSolveTimer, 1);
            return;
        }
        // With a start distance of 40, the run stops at distance 37 or less. A move may raise the
        // distance, so a run can take more than three slides.
        if (SolveStartDistance - PuzzleDistance() >= kSolverRunDistance || Solved) {
            Solving = false;
            return;
        }
        const TPoint cell = NextMove();
        StartSlide(cell.X, cell.Y);
        StartTimer(kSolveTimer, 6);
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

bool TPuzzleRoom::IsWholeBoard() const {
    // The gap position must be on the board and hold 0.
    if (GapCol >= 4 || GapRow >= 4 || Tile(GapCol, GapRow) != 0) return false;
    uint16_t seen = 0;
    for (uint8_t tile : Board) {
        if (tile >= 16) return false;
        // Every value must be below 16. With 16 cells, a full mask means each of 0 to 15 appears
        // exactly once.
        seen = uint16_t(seen | (1u << tile));
    }
    return seen == 0xFFFF;
}

bool TPuzzleRoom::IsReachableBoard() const {
    // The cell (its index in Board) where the piece now in each cell belongs: tile t at its home,
    // the gap at (3, 3).
    int home[16];
    for (int i = 0; i < 16; ++i) {
        const int t = Board[i];
        // The home index in Board's column layout: tile 5 belongs at column 0, row 1, so at index
        // 1.
        home[i] = t == 0 ? 15 : ((t - 1) % 4) * 4 + (t - 1) / 4;
    }
    int swaps = 0;  // the permutation as a product of swaps: each cycle of n cells takes n - 1
    bool seen[16] = {};
    for (int i = 0; i < 16; ++i)
        for (int j = i; !seen[j]; j = home[j]) {
            seen[j] = true;
            if (home[j] != i) ++swaps;
        }
    const int gapDistance = (3 - GapCol) + (3 - GapRow);
    // Reachable when the permutation's parity equals that of the gap's distance from (3, 3). A
    // solved board gives 0 and 0; swapping two tiles with the gap home gives 1 and 0, so it is
    // rejected.
    return swaps % 2 == gapDistance % 2;
}

bool TPuzzleRoom::ControlEvent(THitBox* Box, uint8_t Event) {
    if (Event != 0 || !Box || Box->ID != "PUZZLE") return false;
    auto* control = dynamic_cast<TControlBox*>(Box);
    if (!control) return false;
    // The click's cell, from the control box's local coordinates.
    const int col = control->LocalX / kCellWidth;
    const int row = control->LocalY / kCellHeight;
    // A player move can undo tiles the solver placed, so its mark of placed tiles is dropped.
    PrefixMark = 0;
    // Only a cell in line with the gap but not the gap itself slides, and never while solved or
    // mid-slide. The event is never consumed, since false is returned.
    if (((col == GapCol) != (row == GapRow)) && !Solved && !Sliding) StartSlide(col, row);
    return false;
}

int16_t TPuzzleRoom::GetDynamicCursor(const std::string& BoxID, int32_t X, int32_t Y) {
    const TRect& bounds = HitBoxes.GetBox(BoxID)->Bounds;
    const int32_t col = (X - bounds.Left) / kCellWidth;
    const int32_t row = (Y - bounds.Top) / kCellHeight;
    // Returns 1 over the cells a click would slide, under the same test as ControlEvent, and 0
    // elsewhere.
    if (!Solved && !Sliding && ((col == GapCol) != (row == GapRow))) return 1;
    return 0;
}

void TPuzzleRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    Stream.ReadBuffer(Board, 16);
    Stream.ReadBuffer(&GapCol, 1);
    Stream.ReadBuffer(&GapRow, 1);
    // The && order matters: IsReachableBoard's home table assumes every value is below 16 and
    // appears once, which IsWholeBoard has just made sure of.
    CheckStreamValue(IsWholeBoard() && IsReachableBoard());
    uint8_t solved = 0;
    Stream.ReadBuffer(&solved, 1);
    Solved = solved != 0;
    // Once solved, no tile moves again.
    CheckStreamValue(!Solved || PuzzleDistance() == 0);
}

void TPuzzleRoom::SaveState(platform::Stream& Stream) {
    // Field order is the one LoadState reads.
    TAuxGfxRoom::SaveState(Stream);
    Stream.WriteBuffer(Board, 16);
    TQemNode::WriteByte(Stream, GapCol);
    TQemNode::WriteByte(Stream, GapRow);
    TQemNode::WriteByte(Stream, Solved ? 1 : 0);
}

void TPuzzleRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // The puzzle item is set aside on entry, and Leave restores it.
    if (World && World->Pack) World->Pack->SetAside("PUZZLE");
    BoardImage = std::make_unique<THotImage>("puzboard", &GameLibrary());
    TilesImage = std::make_unique<THotImage>("puztiles", &GameLibrary());
    // A solver run never carries over into a new visit.
    Solving = false;
    // A board loaded solved gets its solved button and look on entry.
    CheckSolved();
}

void TPuzzleRoom::Leave(const std::string& ToRoomID) {
    // A slide still animating is committed first, so the board is final when the item is restored.
    FinishSlide();
    if (World && World->Pack) World->Pack->Restore("PUZZLE");
    TAuxGfxRoom::Leave(ToRoomID);
}

void TPuzzleRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawBoard(Target);
}

void TPuzzleRoom::ReleaseGraphics(bool Destroying) {
    BoardImage.reset();
    TilesImage.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

// --- solver ---

uint8_t TPuzzleRoom::SolvedPrefix() {
    // Counts up from tile 1 through the tiles already home: with 1 to 4 home and 5 not, a ends at
    // 5, or at 16 when all are home. PrefixMark only grows here, so tiles moved aside while the
    // solver works do not send it back.
    uint8_t a = 1;
    while (a <= 15 && Tile(HomeCol(a), HomeRow(a)) == a) ++a;
    if (PrefixMark < a) PrefixMark = a;
    return PrefixMark;
}

TPoint TPuzzleRoom::NextMove() {
    SolvedPrefix();
    // Above 9, tiles 1 to 9 have been placed, and the ring method orders the rest of the bottom
    // two rows; until then tiles are placed one by one.
    return PrefixMark > 9 ? SolveLastRows() : PlaceTile();
}

TPoint TPuzzleRoom::PlaceTile() {
    // Each branch returns the cell to click next, which slides the row or column between that cell
    // and the gap. The tile is brought to its column first and then up to its row, and the last
    // tile of a row takes its own path through the right column.
    const uint8_t m = PrefixMark;
    const int tc = HomeCol(m);
    const int tr = HomeRow(m);
    int cc = 0;
    int cr = 0;
    // Finds the tile's cell; Board index i is column i / 4, row i % 4.
    for (int i = 0; i < 16; ++i)
        if (Board[i] == m) {
            cc = i / 4;
            cr = i % 4;
        }
    const int gc = GapCol;
    const int gr = GapRow;
    // A cell one row off, below or above on the last row. Clicking it in the gap's column moves
    // the gap off the tile's row.
    auto offRow = [](int c, int r) { return TPoint{c, r < 3 ? r + 1 : r - 1}; };
    if (tc < 3) {
        if (cc > tc) {
            // Gap left of the tile in its row: clicking the tile shifts it one step left. Tile 1
            // at (2, 1) with the gap at (0, 1) returns (2, 1), and tile 1 moves to (1, 1).
            if (gr == cr && gc < cc) return {cc, cr};
            if (gr == cr) return offRow(gc, cr);
            if (gc >= cc) return {tc, gr};
            if (cr == tr && gc != tc) return {tc, gr};
            return {gc, cr};
        }
        if (cc < tc) {
            if (gr == cr && gc > cc) return {cc, cr};
            if (gr == cr) return offRow(gc, cr);
            if (gc <= cc) return {tc, gr};
            return {gc, cr};
        }
        if (gr == cr && gc > cc) return {gc, gr - 1};
        if (gr == cr) return offRow(gc, gr);
        if (gr > cr && gc > cc) return {gc, cr - 1};
        if (gr > cr) return {cc + 1, gr};
        if (gc != cc) return {cc, gr};
        return {cc, cr};
    }
    // The tile belongs in column 3 but stands to its left.
    if (cc < 3) {
        if (gc > cc && gr == cr) return {cc, cr};
        if (gc > cc) return {gc, cr};
        if (gc == cc) return {3, gr};
        if (gr == cr) return offRow(gc, cr);
        return {3, gr};
    }
    // The tile is more than one row below its home row.
    if (cr > tr + 1) {
        if (gc == 3 && gr < cr) return {3, cr};
        if (gc == 3) return {2, gr};
        if (gr > tr + 1) return {gc, tr + 1};
        return {3, tr + 1};
    }
    if (gc == 3 && gr == tr) return {3, tr + 1};
    if (cr == tr + 1) {
        if (gc > 0 && gr == cr) return {gc, gr + 1};
        if (gc > 0) return {0, gr};
        if (gr > tr) return {0, tr};
        return {3, tr};
    }
    if (gc == 3) return {2, gr};
    if (gr > tr) return {gc, tr};
    if (gc > 0) return {0, tr};
    return {0, tr + 1};
}

int TPuzzleRoom::RingScore(int Start) const {
    int score = 0;
    for (int j = 1; j <= 8; ++j) {
        // Ring position j - 1 from Start; the gap adds nothing.
        const TPoint p = kRing[(Start + j - 1) % 8];
        const uint8_t t = Tile(p.X, p.Y);
        if (t == 0) continue;
        for (int k = 0; k < 8; ++k)
            if (kRingSequence[(j - 1 + k) % 8] == t) {
                // The circular distance from this position to where the tile stands in
                // kRingSequence: 0 when it matches, at most 4. A lower score means the ring is
                // closer to the sequence.
                score += std::min(k, 8 - k);
                break;
            }
    }
    return score;
}

TPoint TPuzzleRoom::SolveLastRows() {
    int start = 0;
    for (int i = 0; i < 8; ++i)
        if (Tile(kRing[i].X, kRing[i].Y) == 9) start = i;
    const int c9 = kRing[start].X;
    const int s0 = RingScore(start);

    int k = 0;
    uint8_t t = 9;
    TPoint p = kRing[start];
    // Walks on from tile 9 while the ring matches the sequence; p and t become the first place out
    // of order and the tile it wants.
    while (k < 7) {
        ++k;
        t = kRingSequence[k];
        p = kRing[(start + k) % 8];
        if (t == 0 || Tile(p.X, p.Y) != t) break;
    }

    const int gc = GapCol;
    const int gr = GapRow;
    int gapIndex = 0;
    for (int i = 0; i < 8; ++i)
        if (kRing[i].X == gc && kRing[i].Y == gr) gapIndex = i;
    // Clicking the next ring cell moves that tile into the gap, which carries the gap one step
    // round the ring.
    const TPoint move = kRing[(gapIndex + 1) % 8];
    // The cell in the gap's column in the other of rows 2 and 3.
    const TPoint across{gc, 5 - gr};

    if (p.X == gc && p.Y == gr) {
        // When the gap is on the place out of order and the wanted tile sits just across from it,
        // that tile is slid in.
        if (t != 0 && Tile(across.X, across.Y) == t) return across;
        return move;
    }
    if ((gc == 1 || gc == 2) && c9 != gc) {
        // A trial slide across, scored and then undone by sliding back. A better score is taken
        // four times in five, the rest rotating instead, so the solver does not always choose
        // alike.
        SlideLogical(across.X, across.Y);
        const int score = RingScore(start);
        SlideLogical(gc, gr);
        if (score < s0 && Random(100) < 80) return across;
    }
    return move;
}

// --- drawing ---

TPoint TPuzzleRoom::CellPos(int Col, int Row) const {
    // Cells are laid out from the PUZZLE box's top-left corner.
    const TRect& bounds = HitBoxes.GetBox("PUZZLE")->Bounds;
    return TPoint{bounds.Left + Col * kCellWidth, bounds.Top + Row * kCellHeight};
}

TRect TPuzzleRoom::TileRect(uint8_t T) {
    // The source cell in the tiles picture is the tile's home cell, so the picture is the solved
    // image.
    const int32_t left = HomeCol(T) * kCellWidth;
    const int32_t top = HomeRow(T) * kCellHeight;
    return TRect{left, top, left + kCellWidth, top + kCellHeight};
}

void TPuzzleRoom::SlideOffsets(int32_t& DX, int32_t& DY) const {
    DX = DY = 0;
    if (!Sliding) return;
    const int32_t elapsed = int32_t(platform::GetTickCount()) - SlideStartMs;
    const int32_t duration = Solving ? kSolverSlideMs : kPlayerSlideMs;
    if (TargetCol != GapCol) {
        // The offset grows with time and is capped at a whole cell, so halfway through the
        // duration it is half a cell. It is negative when the tiles move left or up toward the
        // gap.
        DX = std::min(kCellWidth, elapsed * kCellWidth / duration);
        if (TargetCol > GapCol) DX = -DX;
    }
    if (TargetRow != GapRow) {
        DY = std::min(kCellHeight, elapsed * kCellHeight / duration);
        if (TargetRow > GapRow) DY = -DY;
    }
}

bool TPuzzleRoom::DrawMoving(TXB7ImageData* Target) {
    if (!Sliding) return false;
    int32_t dx = 0;
    int32_t dy = 0;
    SlideOffsets(dx, dy);
    TXB7ImageData* board = BoardImage ? BoardImage->Image() : nullptr;
    TXB7ImageData* tiles = TilesImage ? TilesImage->Image() : nullptr;
    if (Target && board && tiles) {
        // The bounding box of the moving cells, in board coordinates. It starts inverted so the
        // first marked cell sets it, and it stays empty when none is marked.
        TRect u{4 * kCellWidth, 4 * kCellHeight, 0, 0};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                if (!Moving[col * 4 + row]) continue;
                u.Left = std::min(u.Left, col * kCellWidth);
                u.Top = std::min(u.Top, row * kCellHeight);
                u.Right = std::max(u.Right, (col + 1) * kCellWidth);
                u.Bottom = std::max(u.Bottom, (row + 1) * kCellHeight);
            }
        const TPoint origin = CellPos(0, 0);
        if (u.Left < u.Right)
            Target->CopyRect(TPoint{origin.X + u.Left, origin.Y + u.Top}, *board, u);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                const uint8_t t = Tile(col, row);
                if (!Moving[col * 4 + row] || t == 0) continue;
                const TPoint pos = CellPos(col, row);
                const TPoint at{pos.X + dx, pos.Y + dy};
                Target->CopyRect(at, *tiles, TileRect(t));
                Target->FrameRect(TRect{at.X, at.Y, at.X + kCellWidth, at.Y + kCellHeight}, 0);
            }
    }
    // Computed even when the images are missing, so a slide still finishes.
    return std::abs(dx) == kCellWidth || std::abs(dy) == kCellHeight;
}

void TPuzzleRoom::DrawBoard(TXB7ImageData* Target) {
    if (!Target) return;
    TXB7ImageData* tiles = TilesImage ? TilesImage->Image() : nullptr;
    if (Solved) {
        if (!tiles) return;
        // The closing piece is pasted into the tiles picture itself, and the whole picture is then
        // drawn as the solved board.
        if (GfxData) tiles->CopyRect(kClosingPiecePos, *GfxData, WholeRect(*GfxData));
        Target->CopyRect(CellPos(0, 0), *tiles, WholeRect(*tiles));
        return;
    }
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) DrawCell(Target, col, row);
    // Moving cells are skipped by DrawCell and drawn here at their offset.
    DrawMoving(Target);
}

void TPuzzleRoom::DrawCell(TXB7ImageData* Target, int Col, int Row) {
    // A moving cell is left to DrawMoving.
    if (Moving[Col * 4 + Row]) return;
    TXB7ImageData* board = BoardImage ? BoardImage->Image() : nullptr;
    TXB7ImageData* tiles = TilesImage ? TilesImage->Image() : nullptr;
    if (!Target || !board || !tiles) return;
    const TPoint pos = CellPos(Col, Row);
    const uint8_t t = Tile(Col, Row);
    // The gap shows the board's background cell.
    if (t == 0) {
        const TRect cell{Col * kCellWidth, Row * kCellHeight, (Col + 1) * kCellWidth,
                         (Row + 1) * kCellHeight};
        Target->CopyRect(pos, *board, cell);
        return;
    }
    Target->CopyRect(pos, *tiles, TileRect(t));
    Target->FrameRect(TRect{pos.X, pos.Y, pos.X + kCellWidth, pos.Y + kCellHeight}, 0);
}

bool PuzzleSolved(const TPuzzleRoom& Room) {
    return Room.PuzzleDistance() == 0;
}

void DrawPuzzleItem(const TPuzzleRoom& Room, TXB7ImageData& Target, const TPoint& Pos) {
    // The handles give their images back when they go, also when drawing fails.
    TXB7Library& library = GameLibrary();
    THotImage item("puzzle_i", &library);
    THotImage tiles("puztil_i", &library);
    THotImage grid("puzgrd_i", &library);
    THotImage closing("puzclo_i", &library);
    TXB7ImageData* itemData = item.Image();
    TXB7ImageData* tilesData = tiles.Image();
    TXB7ImageData* gridData = grid.Image();
    TXB7ImageData* closingData = closing.Image();
    if (!itemData || !tilesData || !gridData || !closingData) return;
    if (PuzzleSolved(Room)) {
        tilesData->CopyRect(kItemClosingPos, *closingData, WholeRect(*closingData));
        itemData->CopyRect(kItemGridPos, *tilesData, WholeRect(*tilesData));
    } else {
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                const uint8_t t = Room.Tile(col, row);
                if (t == 0) continue;
                // Source cells in the small tiles picture are also taken by each tile's home, 22
                // pixels square.
                const int32_t left = HomeCol(t) * kItemCell;
                const int32_t top = HomeRow(t) * kItemCell;
                itemData->CopyRect(
                    TPoint{kItemGridPos.X + col * kItemCell, kItemGridPos.Y + row * kItemCell},
                    *tilesData, TRect{left, top, left + kItemCell, top + kItemCell});
            }
        itemData->CopyRect(kItemGridPos, *gridData, WholeRect(*gridData));
    }
    Target.CopyRect(Pos, *itemData, WholeRect(*itemData));
}

void RegisterPuzzleClasses() {
    // Registers the PUZZLE room type with a factory that builds the room from its ID; the
    // constructor then shuffles the board.
    RegisterRoomType("PUZZLE",
                     [](const std::string& ID) { return std::make_unique<TPuzzleRoom>(ID); });
}

void TPuzzleRoom::Needs(TWorldCheck& Check) const {
    Check.Box<TControlBox>("PUZZLE").Boxes({"SOLVE"}).Changes({"SOLVE"}).FrameSets({"SOLVE"});
    // The button turns to its solved look and goes out of use when the puzzle is solved, and
    // only then.
    if (const THitBox* button = FindHitBox("SOLVE"); button && button->Disabled != Solved)
        Check.Fault(Solved ? "the puzzle is solved, yet its SOLVE button is in use"
                           : "the puzzle is not solved, yet its SOLVE button is out of use");
    // The SOLVE frame set must show frame 1 when solved and frame 0 otherwise.
    if (const auto* look = dynamic_cast<const TFrameSet*>(FrameSets.Find("SOLVE")))
        Check.Within(look->CurrentFrame, Solved ? 1 : 0, Solved ? 1 : 0,
                     Solved ? "the solved puzzle's button shows frame"
                            : "the unsolved puzzle's button shows frame");
}
