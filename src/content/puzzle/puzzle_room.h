// The sliding-tile puzzle room (type word PUZZLE): a 4 x 4 board, the player's slides, the solver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class THotImage;
class TXB7ImageData;

class TPuzzleRoom : public TAuxGfxRoom {
  public:
    static constexpr int32_t kCellWidth = 75;
    static constexpr int32_t kCellHeight = 69;
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr uint8_t kSolveTimer = 26;    // sender "SOLVESTEP"
    static constexpr int32_t kPlayerSlideMs = 300;
    static constexpr int32_t kSolverSlideMs = 150;

    explicit TPuzzleRoom(std::string_view ID);
    ~TPuzzleRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    bool ControlEvent(THitBox* Box, uint8_t Event) override;
    int16_t GetDynamicCursor(const std::string& BoxID, int32_t X, int32_t Y) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    // The solver's mark is not saved: after a load it starts from the board.
    void GameLoaded() override { PrefixMark = 0; }
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // Board model.
    uint8_t Tile(int Col, int Row) const { return Board[Col * 4 + Row]; }
    // Whether the board holds each tile 0 to 15 once, the gap (0) at GapCol, GapRow.
    bool IsWholeBoard() const;
    // Whether slides can bring a whole board home: each slide swaps the gap with a tile next to
    // it, so the board's permutation and the gap's distance from its home cell have one parity.
    bool IsReachableBoard() const;
    void InitBoard();
    void Shuffle();
    // Moves the tiles between (Col, Row) and the gap one cell towards the gap; the gap ends at
    // (Col, Row). Nothing happens unless exactly one coordinate matches the gap's.
    void SlideLogical(int Col, int Row);
    int32_t PuzzleDistance() const;
    void StartSlide(int Col, int Row);
    void FinishSlide();
    void CheckSolved();
    // The cell the solver clicks next (X = column, Y = row).
    TPoint NextMove();
    TPoint SolveLastRows();
    TPoint PlaceTile();
    uint8_t SolvedPrefix();

    // Drawing.
    TPoint CellPos(int Col, int Row) const;
    static TRect TileRect(uint8_t T);
    void SlideOffsets(int32_t& DX, int32_t& DY) const;
    bool DrawMoving(TXB7ImageData* Target);
    void DrawBoard(TXB7ImageData* Target);
    void DrawCell(TXB7ImageData* Target, int Col, int Row);

    std::unique_ptr<THotImage> BoardImage;
    std::unique_ptr<THotImage> TilesImage;
    uint8_t GapCol = 3;
    uint8_t GapRow = 3;
    uint8_t TargetCol = 0;
    uint8_t TargetRow = 0;
    uint8_t PrefixMark = 0;
    bool Solved = false;
    bool Sliding = false;
    int32_t SlideStartMs = 0;
    uint8_t Board[16] = {};
    bool Moving[16] = {};
    int32_t SolveStartDistance = 0;
    bool Solving = false;

  private:
    int RingScore(int Start) const;
};

// True when the puzzle of Room is solved (board distance 0).
bool PuzzleSolved(const TPuzzleRoom& Room);
// Draws the pack picture of the puzzle item into Target with its top-left at Pos.
void DrawPuzzleItem(const TPuzzleRoom& Room, TXB7ImageData& Target, const TPoint& Pos);

// Makes the type word PUZZLE known to the world script.
void RegisterPuzzleClasses();
