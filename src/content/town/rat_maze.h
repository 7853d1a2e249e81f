// The rat maze (type word RAT): a first-person walk through a 4 x 4 grid of tunnels with levers,
// gates, cheese and a rat that seeks it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class TXB7ImageData;

// One cell of the maze, 13 bytes as saved.
struct TMazeCell {
    uint8_t Sides[8] = {};   // 2d: passage towards d (1 open, 0 wall); 2d + 1: gate 0/1/2
    uint8_t Cheese[3] = {};  // slots 1..3: 1 holds a cheese ball
    uint8_t LeftLever = 0;   // 0 none, else position 1 or 2
    uint8_t RightLever = 0;  // 0 none, else position 1 or 2

    bool Open(int D) const { return Sides[2 * D] == 1 && Sides[2 * D + 1] != 2; }
    bool HasCheese() const { return Cheese[0] || Cheese[1] || Cheese[2]; }
};
static_assert(sizeof(TMazeCell) == 13);

class TRatRoom : public TAuxGfxRoom {
  public:
    static constexpr int kMazeFlagBit = 10;
    static constexpr uint8_t kAnimTimer5 = 5;     // script "ANIM", sender "1"
    static constexpr uint8_t kAnimTimer6 = 6;     // script "ANIM", sender "2"
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr uint8_t kDelayTimer = 12;    // sender "DELAY"
    static constexpr int32_t kRatDelay = 150;

    explicit TRatRoom(std::string_view ID);
    ~TRatRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    TMazeCell& Cell(int X, int Y) { return Maze[X * 4 + Y]; }
    const TMazeCell& Cell(int X, int Y) const { return Maze[X * 4 + Y]; }
    // Value of gate 1..6 (0 none, 1 open, 2 closed), and setting it on both sides.
    uint8_t Gate(int G) const;
    void SetGate(int G, uint8_t Value);
    // Position of lever 1..5.
    uint8_t Lever(int L) const;

    void Reset();
    // The maze is one that play makes: fixed walls, gates that follow the levers, cheese balls.
    bool IsPlayableMaze() const;
    void UpdateHotSpots();
    // The player's cell has an empty cheese slot.
    bool CheeseSlotFree() const;
    // Applies the rule of lever L; true when it counts as a change.
    bool ApplyLever(int L);
    void RatStep();
    // The first direction of a shortest path from the rat's cell to (TX, TY); -1 when none.
    int FindPath(int TX, int TY) const;

    void DrawSide(TXB7ImageData* Target, int Rel);
    void DrawRat(TXB7ImageData* Target, TPoint P, const TRect& Clip, bool Mirrored);
    void DrawLevers(TXB7ImageData* Target);
    void DrawCheese(TXB7ImageData* Target);
    void RedrawRatSides(TXB7ImageData* Target);

    TMazeCell Maze[16];
    uint8_t PlayerX = 3;
    uint8_t PlayerY = 3;
    uint8_t RatX = 2;
    uint8_t RatY = 2;
    bool RatBlink = false;
    uint8_t RatPose = 0;
    bool RatTwitch = false;
    uint8_t Facing = 3;

  private:
    void Walk(const std::string& Sender);
    void PullLever(const std::string& Sender);
    void DropCheese();
    void TakeCheese(const std::string& Sender);
    void Animate();
    void PathSearch(int X, int Y, int Steps, int TX, int TY, int (&Best)[16]) const;
};

// The operations other rooms use on the maze room (the room with ID "RATMAZE"); each raises the
// engine's "NIL pointer detected" error when Room is nil or not the maze.
void ResetMaze(TRoom* Room);
bool RatAt(TRoom* Room, int X, int Y);
void MoveRat(TRoom* Room);
// Draws the pack picture of the puzzle item with the current maze map into Target at Pos.
void DrawMazeMap(TRoom* Room, TXB7ImageData& Target, const TPoint& Pos);

// Makes the type word RAT known to the world script.
void RegisterRatMazeClasses();
