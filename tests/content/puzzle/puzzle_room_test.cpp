/*
 * Unit tests for TPuzzleRoom, a 4 x 4 sliding-tile board whose cells are 75 x 69 pixels. The room
 * is built by hand with the PUZZLE control box, the SOLVE script box and the SOLVE frame set,
 * without a world. A fake tick source lets the tests move time through NowMs, which decides how
 * far a slide animation has run. SetSolved, SlideLogical and Shuffle put the board into known
 * states. Click, the ANIMATE script and the SOLVE and SOLVESTEP scripts then drive play and the
 * solver. The last tests check the 19 bytes the room adds to its saved state, and which boards
 * LoadState accepts.
 */
#include "content/puzzle/puzzle_room.h"
#include "engine/engine_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "content/content_fixture.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "platform/tick_count.h"

namespace {

using contenttest::FakeTicks;
using contenttest::NowMs;

// Four 75-pixel columns and four 69-pixel rows from (40, 30) give (40, 30, 340, 306).
const TRect kBoardRect{40, 30, 40 + 4 * 75, 30 + 4 * 69};

class PuzzleRoomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterEngineClasses();  // the room's saved state re-creates its frame sets by class id
        platform::SetRandSeed(1234);
        // Time comes only from NowMs here. TearDown puts back the default source after the room is
        // gone.
        platform::SetTickCountSource(&FakeTicks);
        NowMs() = 1000;
        room = std::make_unique<TPuzzleRoom>("PUZZLE");
        board = new TControlBox("PUZZLE", kBoardRect);
        room->HitBoxes.Add(board);
        solve = new TRoomScriptBox("SOLVE", TRect{400, 30, 480, 60});
        room->HitBoxes.Add(solve);
        // Shares the ID SOLVE with the button. Its frame 1 is the one shown once the board is
        // solved.
        frames = new TFrameSet("SOLVE", nullptr, "puz_solv", 30, 2, TPoint{400, 30});
        room->AddFrameSet(frames);
    }
    void TearDown() override {
        room.reset();
        platform::SetTickCountSource(nullptr);
    }

    // The solved board, then Slides applied with SlideLogical.
    void SetSolved(const std::vector<TPoint>& Slides = {}) {
        // InitBoard lays tiles 1 to 15 row by row with the gap at (3, 3). SlideLogical then moves
        // tiles at once, without animation.
        room->InitBoard();
        for (const TPoint& p : Slides) room->SlideLogical(p.X, p.Y);
    }
    void Click(int Col, int Row) {
        // Aims 10 pixels into the cell, in the box's own coordinates. ControlEvent is expected to
        // return false for every board click.
        board->LocalX = Col * 75 + 10;
        board->LocalY = Row * 69 + 10;
        EXPECT_FALSE(room->ControlEvent(board, 0));
    }
    // Lets the running slide end: time passes and the animation timer fires.
    void RunSlide() {
        // 400 ms is longer than the player's slide, which is half done at 150 ms, so this ANIMATE
        // call ends it.
        NowMs() += 400;
        room->RunScript("", "ANIMATE");
    }
    int MovingCount() const {
        int n = 0;
        // The gap's cell is flagged too, so a three-tile slide counts 4.
        for (bool m : room->Moving) n += m;
        return n;
    }

    std::unique_ptr<TPuzzleRoom> room;
    TControlBox* board = nullptr;
    TRoomScriptBox* solve = nullptr;
    TFrameSet* frames = nullptr;
};

TEST_F(PuzzleRoomTest, FreshRoomIsShuffledFarFromHomeAndHoldsEveryTileOnce) {
    for (int i = 0; i < 20; ++i) {
        TPuzzleRoom fresh("PUZZLE");
        // The constructor shuffles, so each fresh board is more than 30 away from home and never
        // already solved. It still holds sixteen different values, with 0 in the gap cell.
        EXPECT_GT(fresh.PuzzleDistance(), 30);
        EXPECT_FALSE(PuzzleSolved(fresh));
        std::set<int> tiles(std::begin(fresh.Board), std::end(fresh.Board));
        EXPECT_EQ(tiles.size(), 16u);
        EXPECT_EQ(fresh.Tile(fresh.GapCol, fresh.GapRow), 0);
    }
}

TEST_F(PuzzleRoomTest, SolvedBoardReadsRowByRowWithTheGapLast) {
    SetSolved();
    EXPECT_EQ(room->PuzzleDistance(), 0);
    EXPECT_TRUE(PuzzleSolved(*room));
    EXPECT_EQ(room->Tile(0, 0), 1);
    EXPECT_EQ(room->Tile(3, 0), 4);
    EXPECT_EQ(room->Tile(0, 1), 5);
    EXPECT_EQ(room->Tile(2, 3), 15);
    EXPECT_EQ(room->Tile(3, 3), 0);
}

TEST_F(PuzzleRoomTest, SlideMovesEveryTileBetweenTheCellAndTheGap) {
    // The gap (3, 3) and the cell (0, 3) share a row, so all three tiles between them shift right.
    // Each is then one cell from home, for a distance of 3.
    SetSolved({{0, 3}});  // 13 14 15 move right
    EXPECT_EQ(room->GapCol, 0);
    EXPECT_EQ(room->GapRow, 3);
    EXPECT_EQ(room->Tile(1, 3), 13);
    EXPECT_EQ(room->Tile(2, 3), 14);
    EXPECT_EQ(room->Tile(3, 3), 15);
    EXPECT_EQ(room->PuzzleDistance(), 3);
    // (0, 1) shares a column with the gap (0, 3), so 5 and 9 move down and the gap rises to (0,
    // 1).
    room->SlideLogical(0, 1);  // 5 and 9 move down
    EXPECT_EQ(room->Tile(0, 2), 5);
    EXPECT_EQ(room->Tile(0, 3), 9);
    EXPECT_EQ(room->Tile(0, 1), 0);
}

TEST_F(PuzzleRoomTest, SlideIgnoresTheGapDiagonalsAndCellsOffTheBoard) {
    // From solved: the gap itself, a diagonal, a cell in neither the gap's row nor its column, and
    // four cells off the board. Neither SlideLogical nor StartSlide acts on any of them.
    const TPoint cells[] = {{3, 3}, {2, 2}, {0, 0}, {3, 4}, {-1, 3}, {4, 3}, {3, -1}};
    for (const TPoint& p : cells) {
        SetSolved();
        room->SlideLogical(p.X, p.Y);
        room->StartSlide(p.X, p.Y);
        EXPECT_EQ(room->PuzzleDistance(), 0) << p.X << "," << p.Y;
        EXPECT_FALSE(room->Sliding);
        EXPECT_EQ(MovingCount(), 0);
    }
}

TEST_F(PuzzleRoomTest, ClickOutOfLineStartsNothingButResetsThePrefixMark) {
    SetSolved();
    for (TPoint p : {TPoint{3, 3}, TPoint{1, 1}}) {
        // A click resets PrefixMark even when it starts no slide.
        room->PrefixMark = 7;
        Click(p.X, p.Y);
        EXPECT_EQ(room->PrefixMark, 0);
        EXPECT_FALSE(room->Sliding);
    }
}

TEST_F(PuzzleRoomTest, ClickAtTheFarEndOfTheRowAnimatesThreeTilesTogether) {
    SetSolved();
    Click(0, 3);
    ASSERT_TRUE(room->Sliding);
    EXPECT_EQ(MovingCount(), 4);  // three tiles and the gap
    // Moving is indexed col * 4 + row: 3 is (0, 3) and 15 is the gap at (3, 3).
    EXPECT_TRUE(room->Moving[0 * 4 + 3]);
    EXPECT_TRUE(room->Moving[3 * 4 + 3]);
    EXPECT_EQ(room->TimerRemaining(TPuzzleRoom::kAnimateTimer), 1);

    int32_t dx = 0, dy = 0;
    NowMs() += 150;  // half of the player's slide
    room->SlideOffsets(dx, dy);
    // Half of the 75-pixel cell width, rounded down, is 37.
    EXPECT_EQ(dx, 37);
    EXPECT_EQ(dy, 0);
    room->RunScript("", "ANIMATE");
    EXPECT_TRUE(room->Sliding);
    // Tiles stay in place until the slide ends; only the drawn offsets change.
    EXPECT_EQ(room->Tile(0, 3), 13);  // the board changes only when the slide ends

    // A second click while sliding is ignored.
    Click(3, 0);
    // The target is still (0, 3), so the click at (3, 0) during the slide did nothing.
    EXPECT_EQ(room->TargetCol, 0);
    EXPECT_EQ(room->TargetRow, 3);

    RunSlide();
    EXPECT_FALSE(room->Sliding);
    EXPECT_EQ(MovingCount(), 0);
    EXPECT_EQ(room->GapCol, 0);
    EXPECT_EQ(room->Tile(3, 3), 15);
}

TEST_F(PuzzleRoomTest, UpwardSlideOffsetIsNegativeAndCappedAtACell) {
    SetSolved({{3, 0}});  // gap at the top right
    // From (3, 0) the gap shares column 3 with (3, 2), so tiles 8 and 12 rise.
    Click(3, 2);          // 8 and 12 move up
    int32_t dx = 0, dy = 0;
    NowMs() += 1000;
    room->SlideOffsets(dx, dy);
    EXPECT_EQ(dx, 0);
    // At 1000 ms the offset stops at one full cell height, upward, so -69.
    EXPECT_EQ(dy, -69);
    EXPECT_TRUE(room->DrawMoving(nullptr));
}

TEST_F(PuzzleRoomTest, CursorIsActionExactlyOverCellsThatWouldSlide) {
    SetSolved();
    auto cursorAt = [&](int Col, int Row) {
        return room->GetDynamicCursor("PUZZLE", kBoardRect.Left + Col * 75 + 5,
                                      kBoardRect.Top + Row * 69 + 5);
    };
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(cursorAt(col, row), ((col == 3) != (row == 3)) ? 1 : 0) << col << row;
    room->Solved = true;
    EXPECT_EQ(cursorAt(3, 0), 0);
    room->Solved = false;
    // While a slide runs, even an in-line cell shows no action cursor.
    room->StartSlide(3, 0);
    EXPECT_EQ(cursorAt(3, 1), 0);
}

TEST_F(PuzzleRoomTest, LastSlideHomeMarksTheRoomSolvedAndDisablesTheButton) {
    SetSolved({{2, 3}});
    // Cell (3, 3) shares row 3 with the gap at (2, 3), so tile 15 slides home and finishes the
    // board.
    Click(3, 3);
    RunSlide();
    EXPECT_TRUE(room->Solved);
    // Being solved shows frame 1 and disables the SOLVE button.
    EXPECT_EQ(frames->CurrentFrame, 1);
    EXPECT_TRUE(solve->Disabled);
    // Nothing moves any more.
    Click(3, 2);
    EXPECT_FALSE(room->Sliding);
}

TEST_F(PuzzleRoomTest, SolverProposesCellsInLineWithTheGapAndSolvesAnyBoard) {
    // Across 200 seeds, every NextMove lies on the board and in line with the gap, and the board
    // reaches home within 5000 moves.
    for (int seed = 1; seed <= 200; ++seed) {
        platform::SetRandSeed(uint32_t(seed));
        room->InitBoard();
        room->Shuffle();
        room->PrefixMark = 0;
        int moves = 0;
        while (room->PuzzleDistance() != 0 && moves < 5000) {
            const TPoint p = room->NextMove();
            ASSERT_TRUE(p.X >= 0 && p.X < 4 && p.Y >= 0 && p.Y < 4) << seed;
            ASSERT_TRUE((p.X == room->GapCol) != (p.Y == room->GapRow))
                << "seed " << seed << " move " << moves;
            room->SlideLogical(p.X, p.Y);
            ++moves;
            // The player's own moves now and then reset the prefix mark.
            if (seed % 3 == 0 && moves % 97 == 0) {
                room->PrefixMark = 0;
                // Stays in the gap's column, so it is always a legal slide; a gap at row 3 wraps
                // to row 0.
                room->SlideLogical(room->GapCol, (room->GapRow + 1) % 4);
            }
        }
        EXPECT_EQ(room->PuzzleDistance(), 0) << "seed " << seed;
    }
}

TEST_F(PuzzleRoomTest, SolveButtonRunsUntilTheDistanceFellByThree) {
    platform::SetRandSeed(99);
    room->InitBoard();
    room->Shuffle();
    const int32_t start = room->PuzzleDistance();
    room->RunScript("", "SOLVE");
    EXPECT_TRUE(room->Solving);
    // SOLVE arms the solve timer with 3 and sets Solving.
    EXPECT_EQ(room->TimerRemaining(TPuzzleRoom::kSolveTimer), 3);
    for (int step = 0; step < 2000 && room->Solving; ++step) {
        room->RunScript("", "SOLVESTEP");
        if (room->Sliding) {
            // A solver slide takes 150 ms.
            NowMs() += 160;
            room->RunScript("", "ANIMATE");
            EXPECT_FALSE(room->Sliding);
        }
    }
    EXPECT_FALSE(room->Solving);
    // The solver stops once the distance has fallen by at least 3 since SOLVE, or once the board
    // is solved.
    EXPECT_TRUE(start - room->PuzzleDistance() >= 3 || room->Solved);
}

TEST_F(PuzzleRoomTest, SolverStopsAtTheFirstStepWhoseFallReachesThree) {
    for (uint32_t seed : {5u, 99u, 321u, 4000u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        platform::SetRandSeed(seed);
        room->InitBoard();
        room->Shuffle();
        const int32_t start = room->PuzzleDistance();
        ASSERT_GT(start, 3);
        room->RunScript("", "SOLVE");
        // The board's fall from where SOLVE was pressed, after each slide the solver made.
        std::vector<int32_t> falls;
        for (int step = 0; step < 2000 && room->Solving; ++step) {
            room->RunScript("", "SOLVESTEP");
            if (!room->Sliding) continue;
            NowMs() += 160;
            room->RunScript("", "ANIMATE");
            falls.push_back(start - room->PuzzleDistance());
        }
        ASSERT_FALSE(room->Solving);
        ASSERT_FALSE(falls.empty());
        EXPECT_GE(falls.back(), 3);
        // Every fall before the last is below 3, so the solver stopped at the first slide that
        // reached 3.
        for (size_t i = 0; i + 1 < falls.size(); ++i)
            EXPECT_LT(falls[i], 3) << "the solver ran on after slide " << i + 1;
        // A step that comes after the stop moves nothing.
        room->RunScript("", "SOLVESTEP");
        EXPECT_FALSE(room->Sliding);
    }
}

TEST_F(PuzzleRoomTest, SolverStepWaitsForARunningSlide) {
    SetSolved({{0, 3}, {0, 0}});
    room->RunScript("", "SOLVE");
    room->StartSlide(room->GapCol, 2);
    // With timers cleared, the 1 left on the solve timer can only come from this SOLVESTEP. It
    // waits for the running slide and keeps Solving set.
    room->ClearTimers();
    room->RunScript("", "SOLVESTEP");
    EXPECT_EQ(room->TimerRemaining(TPuzzleRoom::kSolveTimer), 1);
    EXPECT_TRUE(room->Solving);
}

TEST_F(PuzzleRoomTest, SolverFinishesTheBoardAndStops) {
    // With a distance of only 3, the solver finishes the board and then stops.
    SetSolved({{0, 3}});  // distance 3
    room->RunScript("", "SOLVE");
    for (int step = 0; step < 100 && room->Solving; ++step) {
        room->RunScript("", "SOLVESTEP");
        if (room->Sliding) RunSlide();
    }
    EXPECT_FALSE(room->Solving);
    EXPECT_TRUE(room->Solved);
    EXPECT_EQ(room->PuzzleDistance(), 0);
}

TEST_F(PuzzleRoomTest, SavedStateHoldsBoardGapAndSolvedAfterTheRoomPart) {
    SetSolved({{0, 3}});
    room->PrefixMark = 5;
    platform::MemoryStream base;
    room->TRoom::SaveState(base);
    platform::MemoryStream s;
    room->SaveState(s);
    // The room adds 19 bytes after the TRoom part: 16 tile bytes column by column (col * 4 + row),
    // then GapCol, GapRow and Solved.
    ASSERT_EQ(s.Size(), base.Size() + 19);
    const uint8_t* tail = s.Memory() + base.Size();
    EXPECT_EQ(tail[3], 0);   // col 0 row 3: the gap
    EXPECT_EQ(tail[7], 13);  // col 1 row 3
    EXPECT_EQ(tail[16], 0);  // GapCol
    EXPECT_EQ(tail[17], 3);  // GapRow
    EXPECT_EQ(tail[18], 0);  // Solved

    const std::vector<uint8_t> saved(room->Board, room->Board + 16);
    room->InitBoard();
    room->Shuffle();
    room->Solved = true;
    room->PrefixMark = 9;
    s.SetPosition(0);
    room->LoadState(s);
    // PrefixMark is not saved; loading leaves it at 0 and restores Solved as false from the file.
    room->GameLoaded();
    EXPECT_EQ(std::vector<uint8_t>(room->Board, room->Board + 16), saved);
    EXPECT_EQ(room->GapCol, 0);
    EXPECT_EQ(room->GapRow, 3);
    EXPECT_FALSE(room->Solved);
    EXPECT_EQ(room->PrefixMark, 0);
}

TEST_F(PuzzleRoomTest, ABoardThatNoPlayCanReachFailsTheLoad) {
    SetSolved({{0, 3}});
    platform::MemoryStream base;
    room->TRoom::SaveState(base);
    const size_t tail = size_t(base.Size());
    platform::MemoryStream good;
    room->SaveState(good);
    // Offsets behind the room part: board 0 to 15 (column by column), gap column 16, gap row 17.
    const std::vector<std::pair<size_t, uint8_t>> edits = {{16, 200}, {17, 4}, {16, 3},
                                                           {3, 5},    {7, 16}, {7, 0}};
    for (const auto& [at, value] : edits) {
        SCOPED_TRACE(testing::Message() << "byte " << at << " := " << int(value));
        std::vector<uint8_t> bytes = good.Bytes();
        bytes[tail + at] = value;
        platform::MemoryStream s(bytes);
        EXPECT_THROW(room->LoadState(s), platform::StreamException);
    }
    // Two tiles swapped, with the gap where play left it or moved by one cell with its tile: no
    // run of slides leads home from there (the solver would move on for ever).
    const std::vector<std::vector<std::pair<size_t, uint8_t>>> swaps = {
        {{0, 2}, {4, 1}},                           // tiles 1 and 2
        {{14, 15}, {15, 12}},                       // tiles 12 and 15
        {{3, 13}, {7, 0}, {16, 1}, {0, 2}, {4, 1}}  // tile 13 slid into the gap, then 1 and 2
    };
    for (const auto& edit : swaps) {
        std::vector<uint8_t> bytes = good.Bytes();
        for (const auto& [at, value] : edit) bytes[tail + at] = value;
        platform::MemoryStream s(bytes);
        EXPECT_THROW(room->LoadState(s), platform::StreamException) << edit.size();
    }
}

TEST_F(PuzzleRoomTest, OnlyASolvedBoardLoadsAsSolved) {
    // Solved is the last byte.
    auto saved = [&](bool Solved) {
        room->Solved = Solved;
        platform::MemoryStream s;
        room->SaveState(s);
        return s.Bytes();
    };
    SetSolved({{0, 3}});
    // After the slide at (0, 3) the board is unsolved, so a saved Solved byte of 1 is refused.
    platform::MemoryStream unsolvedAsSolved(saved(true));
    EXPECT_THROW(room->LoadState(unsolvedAsSolved), platform::StreamException);
    // The last slide home finished by leaving the room: solved, but not yet marked so.
    SetSolved();
    // A board at home loads with either Solved byte, and the loaded flag matches the byte.
    for (bool solved : {false, true}) {
        const std::vector<uint8_t> bytes = saved(solved);
        EXPECT_EQ(bytes.back(), solved ? 1 : 0);
        platform::MemoryStream s(bytes);
        EXPECT_NO_THROW(room->LoadState(s)) << solved;
        EXPECT_EQ(room->Solved, solved);
    }
}

TEST_F(PuzzleRoomTest, EveryBoardThatPlayReachesLoads) {
    for (int round = 0; round < 20; ++round) {
        // Shuffle yields only boards that play can reach, so every saved shuffle must load.
        room->Shuffle();
        platform::MemoryStream s;
        room->SaveState(s);
        s.SetPosition(0);
        EXPECT_NO_THROW(room->LoadState(s));
    }
}

}  // namespace
