// The twelve-days maze (type word DAYS): a first-person walk through a fixed maze whose walls
// carry the pictures of the twelve days of Christmas, with the footprints of the way back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"

class THotImage;
class TXB7ImageData;

class TDaysRoom : public TRoom {
  public:
    static constexpr int kRows = 23;
    static constexpr int kCols = 22;
    static constexpr uint8_t kWall = 99;
    static constexpr uint8_t kNone = 99;  // no trail link
    static constexpr size_t kTrailBytes = 1012;
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static const uint8_t kMaze[kRows * kCols];

    // Kinds of footprints.
    enum : int { fkLeft = 0, fkStraight = 1, fkRight = 2 };

    explicit TDaysRoom(std::string_view ID);
    ~TDaysRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // (Dir + K + 2) mod 4: 2 ahead, 1 left, 3 right, 0 behind.
    uint8_t Relative(int K) const { return uint8_t((Dir + K + 2) % 4); }
    // Moves the cell one step in Direction; true when the new cell is inside and open.
    static bool Step(int& Row, int& Col, uint8_t Direction);
    static bool Inside(int Row, int Col) {
        return Row >= 0 && Row < kRows && Col >= 0 && Col < kCols;
    }
    // The maze byte of a cell; wall outside the maze.
    static uint8_t Cell(int Row, int Col);
    void UpdateBoxes();
    // The open cells straight ahead of the player, up to the first wall.
    int DepthAhead() const;
    // The exit the player looks at from where they stand: 1 the way back to the music room, 2 the
    // way out to the garden, 0 none.
    uint8_t ExitInView() const;

    // The trail: the cell the way continues to from (Row, Col); false when none.
    bool Link(int Row, int Col, int& ToRow, int& ToCol) const;
    void SetLink(int Row, int Col, int ToRow, int ToCol);
    // The step from the old cell to the new: link and loop erasure.
    void UpdateTrail(int FromRow, int FromCol, int ToRow, int ToCol);

    // Drawing.
    void DrawView(TXB7ImageData* Target);
    void DrawFrontWall(TXB7ImageData* Target, int Depth, uint8_t Value);
    void DrawDayPicture(TXB7ImageData* Target, int Depth, int Place, uint8_t Value);
    void DrawSideWall(TXB7ImageData* Target, int Depth, int Side, uint8_t Value);
    void DrawSideOpening(TXB7ImageData* Target, int Depth, int Side, uint8_t Value);
    void DrawFeet(TXB7ImageData* Target, int Depth, int Kind);
    void DrawExit(TXB7ImageData* Target);

    std::unique_ptr<THotImage> SideFrames;
    std::unique_ptr<THotImage> FrontFrames;
    std::unique_ptr<THotImage> SidePictures;
    std::unique_ptr<THotImage> FrontPictures;
    std::unique_ptr<THotImage> Openings;
    std::unique_ptr<THotImage> EndWalls;
    std::unique_ptr<THotImage> Feet;
    std::unique_ptr<THotImage> ExitImage;
    uint8_t Row = 12;
    uint8_t Col = 21;
    uint8_t Dir = 3;
    uint8_t ExitKind = 0;
    uint8_t ExitFrame = 0;
    std::unique_ptr<std::array<uint8_t, kTrailBytes>> Trail;

  private:
    void FreeHandles();
};

// Makes the type word DAYS known to the world script.
void RegisterTwelveDaysClasses();
