// The sliding-tile puzzle in a world with pictures: where the solved board puts the closing piece,
// how the pack picture lays out its cells, and the SOLVE button's state beside the board's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/puzzle/puzzle_room.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/world_check.h"

namespace {

using enginetest::Solid;

// The board's top-left corner in the room, as the world script places the PUZZLE box.
constexpr int kBoardX = 106;
constexpr int kBoardY = 22;
// Colours: the closing piece of the sheet, the empty board, the pack picture's ground, its grid
// mark, its closing piece; tile t is 70 + t in "puztiles" and 100 + t in "puztil_i".
constexpr uint8_t kClosing = 60;
constexpr uint8_t kBoard = 61;
constexpr uint8_t kItemGround = 63;
constexpr uint8_t kGridMark = 64;
constexpr uint8_t kItemClosing = 65;

// A picture of 4 x 4 cells of CellW x CellH, cell k (column k mod 4, row k div 4) in Base + k + 1.
enginetest::TImageSpec Cells(const std::string& Name, int CellW, int CellH, uint8_t Base) {
    enginetest::TImageSpec image = Solid(Name, uint16_t(4 * CellW), uint16_t(4 * CellH), 0);
    for (int y = 0; y < 4 * CellH; ++y)
        for (int x = 0; x < 4 * CellW; ++x)
            image.Pixels[size_t(y) * image.Width + x] =
                uint8_t(Base + (y / CellH) * 4 + x / CellW + 1);
    return image;
}

class PuzzleDrawingTest : public contenttest::ScriptWorldTest {
  protected:
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = EngineTest::Images();
        images.push_back(Solid("puzroom", 512, 320, 2));
        images.push_back(Solid("puz_gfx", 86, 70, kClosing));
        images.push_back(Solid("puzboard", 300, 276, kBoard));
        images.push_back(Cells("puztiles", 75, 69, 70));
        images.push_back(Solid("puzsolve", 80, 80, 62));
        images.push_back(Solid("puzzle_i", 96, 96, kItemGround));
        images.push_back(Cells("puztil_i", 22, 22, 100));
        enginetest::TImageSpec grid = Solid("puzgrd_i", 88, 88, 0);  // see-through but one mark
        grid.Pixels[1] = kGridMark;
        grid.Transparent = true;
        images.push_back(grid);
        images.push_back(Solid("puzclo_i", 26, 23, kItemClosing));
        return images;
    }
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPuzzleClasses();
        StartWorld({"BEGIN hall", "TESTROOM hall The Hall", "PIC hall",
                    "PUZZLEROOM PUZZLE The Puzzle", "PIC puzroom",
                    "CONTROLBOX PUZZLE 106 22 300 276 PUZZLE DYNAMIC1",
                    "ROOMSCRIPTBOX SOLVE 420 40 80 40 SOLVE ACTION",
                    "FRAMESET SOLVE puzsolve 40 2 420 40"});
        ASSERT_TRUE(Messages().empty()) << Messages()[0];
        puzzle = dynamic_cast<TPuzzleRoom*>(world->FindRoom("PUZZLE"));
        ASSERT_TRUE(puzzle);
    }
    std::vector<std::string> Faults() {
        TWorldCheck check(*world);
        check.BeginRoom(puzzle);
        puzzle->Needs(check);
        return check.Faults();
    }

    TPuzzleRoom* puzzle = nullptr;
};

TEST_F(PuzzleDrawingTest, ClosingPieceAndPackPictureSitWhereTheirTablesSay) {
    // The pack picture at (200, 100) in WORK, of a board with tile 12 slid down into the corner.
    const TPoint item{200, 100};
    auto drawItem = [&] { DrawPuzzleItem(*puzzle, *world->WorkData, item); };
    struct TCase {
        const char* What;
        int X, Y;  // in WORK
        uint8_t Colour;
    };
    const std::vector<TCase> unsolvedItem = {
        {"the picture's own corner", 200, 100, kItemGround},
        {"the grid over the cells from (4, 4)", 204 + 1, 104, kGridMark},
        {"tile 1's 22 x 22 cell at (4, 4)", 204 + 5, 104 + 5, 101},
        {"tile 2 one cell on", 204 + 22, 104 + 21, 102},
        {"tile 12 in the last cell, its far corner", 204 + 87, 104 + 87, 112},
        {"the gap keeps the picture's ground", 204 + 66 + 10, 104 + 44 + 10, kItemGround},
    };
    const std::vector<TCase> solvedItem = {
        {"the closing piece at (62, 65) of the tiles", 204 + 62, 104 + 65, kItemClosing},
        {"the closing piece's far corner", 204 + 62 + 25, 104 + 65 + 22, kItemClosing},
        {"tile 11 left of the closing piece", 204 + 61, 104 + 65, 111},
        {"tile 11 above the closing piece", 204 + 62, 104 + 64, 111},
    };
    const std::vector<TCase> solvedBoard = {
        {"the closing piece at (214, 206) of the board", kBoardX + 214, kBoardY + 206, kClosing},
        {"the closing piece's far corner", kBoardX + 299, kBoardY + 275, kClosing},
        {"tile 11 left of the closing piece", kBoardX + 213, kBoardY + 206, 81},
        {"tile 11 above the closing piece", kBoardX + 214, kBoardY + 205, 81},
        {"tile 1 at the board's corner", kBoardX, kBoardY, 71},
    };
    auto expect = [&](const char* Drawing, const std::vector<TCase>& Cases) {
        for (const TCase& c : Cases)
            EXPECT_EQ(WorkPixel(c.X, c.Y), c.Colour) << Drawing << ": " << c.What;
    };

    puzzle->InitBoard();
    puzzle->SlideLogical(3, 2);
    drawItem();
    expect("the unsolved pack picture", unsolvedItem);

    puzzle->InitBoard();
    drawItem();
    expect("the solved pack picture", solvedItem);

    Go("PUZZLE");
    ASSERT_TRUE(puzzle->Solved);
    expect("the solved board", solvedBoard);
}

TEST_F(PuzzleDrawingTest, TheSolveButtonIsInUseAndUntickedExactlyWhileThePuzzleIsUnsolved) {
    THitBox* button = puzzle->HitBoxes.GetBox("SOLVE");
    TFrameSet* look = puzzle->FrameSets.FindOrRaise("SOLVE");
    EXPECT_TRUE(Faults().empty()) << Faults()[0];
    struct TEdit {
        const char* What;
        bool Disabled;
        uint16_t Frame;
    };
    const TEdit unsolvedEdits[] = {{"out of use", true, 0}, {"ticked", false, 1}};
    for (const TEdit& edit : unsolvedEdits) {
        button->Disabled = edit.Disabled;
        look->CurrentFrame = edit.Frame;
        EXPECT_EQ(Faults().size(), 1u) << "unsolved, button " << edit.What;
    }
    button->Disabled = false;
    look->CurrentFrame = 0;

    puzzle->InitBoard();
    Go("PUZZLE");  // entering marks the finished board solved
    ASSERT_TRUE(puzzle->Solved);
    EXPECT_TRUE(Faults().empty()) << Faults()[0];
    const TEdit solvedEdits[] = {{"in use", false, 1}, {"unticked", true, 0}};
    for (const TEdit& edit : solvedEdits) {
        button->Disabled = edit.Disabled;
        look->CurrentFrame = edit.Frame;
        EXPECT_EQ(Faults().size(), 1u) << "solved, button " << edit.What;
    }
}

}  // namespace
