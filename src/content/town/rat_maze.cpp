/*
 * Runs the rat maze as a 4 x 4 grid of cells in Maze, indexed x * 4 + y; each cell holds its
 * walls, gate states, cheese slots and levers. RunScript sends player input to the walk, lever and
 * cheese helpers. Each of these changes the model, may let the rat take one step through RatStep
 * and FindPath, refreshes the hot spots and redraws the first-person view of the left, ahead and
 * right sides. A delay timer moves the rat on its own, and an animate timer varies its blink, pose
 * and twitch. The model is saved as raw bytes, and on load it must match a maze rebuilt from the
 * lever positions.
 */
#include "content/town/rat_maze.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "content/items.h"
#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/image_access.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

constexpr int kLeverSound = 57;

// Said when the rat stands in the cell the player tries to enter, and withdrawn by Unsay once the
// rat moves.
const char* const kBlockedText = "Your way is blocked by a rat!";
// Said on arriving at cell (3,0), and withdrawn at the start of the next successful step.
const char* const kPittedText =
    "The floor here is pitted with deep holes, but you can stand safely if you are careful.";
// Marks a cell as not yet reached in the step tables of PathSearch and FindPath; it is far above
// any path length in 16 cells.
constexpr int kNoPath = 1000;

// Unit steps for direction d: 0 north (y falls), 1 east, 2 south, 3 west. The direction (d + 2) %
// 4 is the opposite one.
constexpr int kDX[4] = {0, 1, 0, -1};
constexpr int kDY[4] = {-1, 0, 1, 0};

// Walls of each cell as a bit set of directions (1 north, 2 east, 4 south, 8 west), [y][x].
constexpr uint8_t N = 1, E = 2, S = 4, W = 8;
// Rows are y and columns are x, the reverse of the Maze index. For example, kWalls[0][1] = N | W,
// so cell (1,0) has walls on its north and west and passages east and south.
constexpr uint8_t kWalls[4][4] = {
    {N | E, N | W, N | E | S, N | E | W},
    {W, 0, N, E},
    {S | W, E | S, E | W, E | S | W},
    {N | S | W, N | S, S, N | E},
};

// A gate: the cell on one side and the direction of the passage from it.
struct TGatePlace {
    // D uses the kDX/kDY numbering, and the gate value is stored both in this cell and in its
    // neighbour in direction D.
    int X, Y, D;
};
// Entry 0 is a placeholder, and gates are numbered 1..6. For example, gate 1 lies between (0,1)
// and its east neighbour (1,1).
constexpr TGatePlace kGates[7] = {
    {0, 0, 0}, {0, 1, 1}, {0, 1, 2}, {1, 1, 1}, {1, 1, 2}, {2, 2, 2}, {0, 3, 1},
};
// These agree with every lever at position 1 under ApplyLever's rules. Lever 1 closes gate 5,
// lever 4 closes gate 2, and lever 5 closes gate 1 and opens gate 4. Lever 2 at 1 shuts gate 3, so
// gate 6 is open.
constexpr uint8_t kGateStart[7] = {0, 2, 2, 2, 1, 2, 1};

// A lever: its cell and side (true left).
struct TLeverPlace {
    int X, Y;
    bool Left;
};
// Entry 0 is a placeholder, and levers are 1..5. Levers 4 and 5 share cell (2,0), on its left and
// right.
constexpr TLeverPlace kLevers[6] = {
    {0, 0, false}, {0, 3, false}, {3, 0, true}, {3, 2, false}, {2, 0, true}, {2, 0, false},
};

// Patrol targets (cell numbers, 0 ends a list) by the player's cell number; the cell (2,0) has
// its own rule in RatStep. From (0,2) the rat heads for (1,1) before (0,1): with every lever
// pulled, (0,2) and (1,2) open only onto (0,1), and a rat that settled there would shut the
// player in for good; from (1,1) it lets the player by.
constexpr uint8_t kPatrol[17][3] = {
    {0, 0, 0},  {5, 0, 0},  {5, 6, 7},   {5, 6, 7},   {7, 0, 0},  {1, 6, 9},
    {5, 2, 11}, {6, 8, 15}, {6, 11, 0},  {6, 5, 0},   {5, 2, 0},  {7, 14, 0},
    {7, 0, 0},  {11, 0, 0}, {11, 13, 0}, {11, 14, 0}, {11, 5, 9},
};

// Swaps positions 1 and 2 and leaves 0 (no lever, no gate) as 0, so flipping a side without a
// lever changes nothing.
uint8_t Opposite(uint8_t V) {
    return V == 1 ? 2 : V == 2 ? 1 : V;
}

using TMaze = TMazeCell[16];

// Uses the same x * 4 + y index as TRatRoom::Cell; for example, (3,0) is Maze[12].
TMazeCell& CellOf(TMaze& Maze, int X, int Y) {
    return Maze[X * 4 + Y];
}

uint8_t GateOf(const TMaze& Maze, int G) {
    const TGatePlace& g = kGates[G];
    // Reads only the first cell of the pair, which is enough because SetGateOf writes both sides.
    return Maze[g.X * 4 + g.Y].Sides[2 * g.D + 1];
}

void SetGateOf(TMaze& Maze, int G, uint8_t Value) {
    const TGatePlace& g = kGates[G];
    CellOf(Maze, g.X, g.Y).Sides[2 * g.D + 1] = Value;
    // Copies the value onto the neighbour's opposite side, because Open only looks at the cell it
    // is asked about.
    CellOf(Maze, g.X + kDX[g.D], g.Y + kDY[g.D]).Sides[2 * ((g.D + 2) % 4) + 1] = Value;
}

uint8_t& LeverOf(TMaze& Maze, int L) {
    const TLeverPlace& l = kLevers[L];
    TMazeCell& c = CellOf(Maze, l.X, l.Y);
    return l.Left ? c.LeftLever : c.RightLever;
}

uint8_t LeverOf(const TMaze& Maze, int L) {
    // The const_cast only lets this reuse the lookup; the returned byte is read, never written.
    return LeverOf(const_cast<TMaze&>(Maze), L);
}

// The fixed walls, the gates and levers as a new maze has them, and no cheese.
void LayOut(TMaze& Maze) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            TMazeCell& c = CellOf(Maze, x, y);
            // Zeroes every gate, cheese and lever byte first, so a maze that was already played
            // starts clean.
            c = TMazeCell{};
            // Side 2d becomes 1 (open) where bit d of the wall mask is clear; the bits N, E, S, W
            // match directions 0..3.
            for (int d = 0; d < 4; ++d) c.Sides[2 * d] = (kWalls[y][x] >> d) & 1 ? 0 : 1;
        }
    // Placeholder entries 0 are skipped.
    for (int g = 1; g <= 6; ++g) SetGateOf(Maze, g, kGateStart[g]);
    // Cells not listed in kLevers keep 0 here, which UpdateHotSpots treats as having no lever.
    for (int l = 1; l <= 5; ++l) LeverOf(Maze, l) = 1;
}

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

TRatRoom* MazeOf(TRoom* Room) {
    // dynamic_cast also yields null for a null Room, so a null room and a room of another type
    // both raise the error.
    auto* maze = dynamic_cast<TRatRoom*>(Room);
    if (!maze) throw AdvException(LoadStr(kNilPointer));
    return maze;
}

TPoint Offset(TPoint P, int32_t DX, int32_t DY) {
    return TPoint{P.X + DX, P.Y + DY};
}

TRect SizedAt(TPoint P, const TRect& Src) {
    // Keeps the width and height of Src but moves it to P; DrawSide blanks this area before
    // drawing a plain side.
    return TRect{P.X, P.Y, P.X + Src.Right - Src.Left, P.Y + Src.Bottom - Src.Top};
}

// Sprite tables of the three visible sides, indexed by relative direction - 1 (LEFT, AHEAD,
// RIGHT).
struct TGatedSide {
    // Rects are source areas in GfxData and points are places on screen. The rat is clipped to
    // ClipClosed when the gate is shut and to ClipOpen otherwise.
    TRect Opening;
    TPoint OpeningAt;
    TRect Closed;
    TPoint ClosedAt;
    TRect OpenGate;
    TPoint OpenGateAt;
    TPoint RatAt;
    TRect ClipClosed;
    TRect ClipOpen;
};
// Entry 0 is the left side, which DrawSide draws mirrored; entry 1 is ahead and entry 2 is right.
constexpr TGatedSide kGatedSides[3] = {
    {{338, 0, 406, 244},
     {18, 76},
     {472, 0, 527, 232},
     {24, 85},
     {405, 244, 462, 288},
     {24, 85},
     {-47, 182},
     {24, 182, 71, 297},
     {24, 182, 92, 297}},
    {{0, 118, 165, 274},
     {179, 76},
     {178, 262, 329, 399},
     {186, 84},
     {178, 399, 329, 425},
     {186, 83},
     {213, 89},
     {186, 83, 337, 222},
     {186, 83, 337, 222}},
    {{406, 0, 472, 244},
     {430, 76},
     {477, 232, 529, 465},
     {438, 86},
     {405, 288, 457, 331},
     {438, 86},
     {453, 165},
     {443, 165, 490, 274},
     {431, 165, 490, 274}},
};

// A side with a passage but no gate: Far is the tunnel behind the rat, and Near is the edge drawn
// over it.
struct TPlainSide {
    TRect Near;
    TPoint NearAt;
    TRect Far;
    TPoint FarAt;
    TPoint RatAt;
    TRect Clip;
};
constexpr TPlainSide kPlainSides[3] = {
    {{165, 0, 188, 250}, {7, 70}, {188, 0, 252, 250}, {30, 70}, {-19, 165}, {14, 142, 111, 297}},
    {{0, 274, 178, 384}, {171, 62}, {0, 384, 178, 444}, {171, 172}, {209, 92}, {186, 75, 337, 222}},
    {{315, 0, 338, 262},
     {485, 58},
     {252, 0, 315, 262},
     {422, 58},
     {424, 166},
     {403, 145, 490, 274}},
};

// The body sprite; DrawRat lays the blink, pose and twitch parts over it.
constexpr TRect kRatBody{0, 0, 117, 118};
// Index 0 shows position 1 and index 1 shows position 2, picked by the test position == 2.
constexpr TRect kLeftLever[2] = {{329, 262, 367, 357}, {329, 357, 367, 452}};
constexpr TRect kRightLever[2] = {{367, 262, 405, 357}, {367, 357, 405, 452}};
constexpr TPoint kLeftLeverAt{103, 121};
constexpr TPoint kRightLeverAt{376, 121};
constexpr TRect kCheeseSrc{117, 0, 138, 22};
// Screen places of cheese slots 1..3.
constexpr TPoint kCheeseAt[3] = {{196, 260}, {246, 250}, {296, 240}};
constexpr TPoint kRatHolesAt{80, 243};

// The maze map of the puzzle item.
constexpr int32_t kMapCell = 22;
// Four cells of kMapCell (22 pixels) make 88 pixels square.
constexpr TRect kMapBase{0, 0, 88, 88};
constexpr TRect kGateMark{98, 72, 102, 76};
constexpr TRect kLeverMarkWide{98, 76, 101, 78};
constexpr TRect kLeverMarkTall{98, 78, 100, 81};
constexpr TRect kRatDot{88, 72, 98, 81};
// Indexed by gate number; entry 0 is unused.
constexpr TPoint kGateMarkAt[7] = {{0, 0},   {20, 31}, {9, 42}, {42, 31},
                                   {31, 42}, {53, 64}, {20, 75}};
// Indexed by lever number; entry 0 is unused.
constexpr TPoint kLeverMarkAt[6] = {{0, 0}, {4, 70}, {70, 4}, {70, 60}, {60, 5}, {60, 15}};

// Indexed by relative direction rel 0..3, which becomes a compass direction as (Facing + rel + 2)
// % 4. Walk reads the first letters B, L, A, R from the sender.
const char* const kWalkBoxes[4] = {"BACK", "LEFT", "AHEAD", "RIGHT"};

}  // namespace

TRatRoom::TRatRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "rat_gfx";
    SetFlag(kMazeFlagBit);
    // Lays out a fresh maze with the rat at (2,2); the player fields keep their defaults until
    // Enter sets them.
    Reset();
}

TRatRoom::~TRatRoom() {
    ReleaseGraphics(true);
}

// --- the maze model ---

uint8_t TRatRoom::Gate(int G) const {
    return GateOf(Maze, G);
}

void TRatRoom::SetGate(int G, uint8_t Value) {
    SetGateOf(Maze, G, Value);
}

uint8_t TRatRoom::Lever(int L) const {
    return LeverOf(Maze, L);
}

void TRatRoom::Reset() {
    // The player's position and facing are left alone here; Enter places the player.
    LayOut(Maze);
    RatX = 2;
    RatY = 2;
    RatBlink = false;
    RatPose = 0;
    RatTwitch = false;
}

void TRatRoom::UpdateHotSpots() {
    const TMazeCell& c = Cell(PlayerX, PlayerY);
    for (int rel = 0; rel < 4; ++rel)
        HitBoxes.GetBox(kWalkBoxes[rel])->SetEnabled(c.Open((Facing + rel + 2) % 4));
    HitBoxes.GetBox("LLEVER")->SetEnabled(c.LeftLever != 0);
    HitBoxes.GetBox("RLEVER")->SetEnabled(c.RightLever != 0);
    // The title is set before RefreshCaption so that the caption picks up the new text.
    SetTitle(c.LeftLever || c.RightLever ? "End of Tunnel" : "Tunnel Junction");
    if (World) World->RefreshCaption();
    for (int slot = 1; slot <= 3; ++slot)
        HitBoxes.GetBox(std::to_string(slot) + "CHEESE")->SetEnabled(c.Cheese[slot - 1] != 0);
}

bool TRatRoom::ApplyLever(int L) {
    // Levers 1, 4 and 5 always count as a change; levers 2 and 3 count only when they flip gate 3.
    bool changed = L == 1 || L == 4 || L == 5;
    if (L == 1) {
        SetGate(5, Opposite(Lever(1)));
    } else if (L == 4) {
        SetGate(2, Opposite(Lever(4)));
    } else {
        // From the start, pulling lever 2 to position 2 leaves gate 3 shut, because lever 3 is
        // still at 1, so nothing changes. Pulling lever 3 to 2 as well, with lever 5 at 1, opens
        // gate 3 and closes gate 6.
        const bool blocked = Lever(2) == 1 || Lever(3) == 1 || Lever(5) == 2;
        if (blocked != (Gate(3) == 2)) {
            SetGate(3, blocked ? 2 : 1);
            // Gates 3 and 6 are always in opposite states.
            SetGate(6, Opposite(Gate(3)));
            changed = true;
        }
        if (L == 5) {
            // Lever 5 puts gates 1 and 4 in opposite states: at position 2, gate 1 opens and gate
            // 4 closes.
            SetGate(1, Opposite(Lever(5)));
            SetGate(4, Lever(5));
        }
    }
    return changed;
}

void TRatRoom::PathSearch(int X, int Y, int Steps, int TX, int TY, int (&Best)[16]) const {
    // A depth-first walk that records in Best the fewest steps found to each cell and drops any
    // branch that reaches a cell no faster. It does not expand past the target.
    const int here = X * 4 + Y;
    if (Steps >= Best[here]) return;
    Best[here] = Steps;
    if (X == TX && Y == TY) return;
    const TMazeCell& c = Cell(X, Y);
    for (int d = 0; d < 4; ++d) {
        if (!c.Open(d)) continue;
        const int nx = X + kDX[d];
        const int ny = Y + kDY[d];
        if (nx < 0 || nx > 3 || ny < 0 || ny > 3) continue;
        // The player's and the rat's cells cannot be passed through.
        if ((nx == PlayerX && ny == PlayerY) || (nx == RatX && ny == RatY)) continue;
        PathSearch(nx, ny, Steps + 1, TX, TY, Best);
    }
}

int TRatRoom::FindPath(int TX, int TY) const {
    int best[16];
    for (int& b : best) b = kNoPath;
    // The rat's own cell is set to 0 so that no search loops back through it.
    best[RatX * 4 + RatY] = 0;
    int bestLength = kNoPath;
    int bestDirection = -1;
    const TMazeCell& c = Cell(RatX, RatY);
    // Every first direction shares one Best table, so a later direction wins only with a strictly
    // shorter path; ties go to the earlier direction in the order north, east, south, west. A
    // target on the player's cell is never reached, so the result is -1.
    for (int d = 0; d < 4; ++d) {
        if (!c.Open(d)) continue;
        const int nx = RatX + kDX[d];
        const int ny = RatY + kDY[d];
        if (nx < 0 || nx > 3 || ny < 0 || ny > 3) continue;
        if (nx == PlayerX && ny == PlayerY) continue;
        PathSearch(nx, ny, 1, TX, TY, best);
        if (best[TX * 4 + TY] < bestLength) {
            bestLength = best[TX * 4 + TY];
            bestDirection = d;
        }
    }
    return bestDirection;
}

void TRatRoom::RatStep() {
    TMazeCell& here = Cell(RatX, RatY);
    // A rat standing on cheese spends its step eating one ball, the lowest filled slot, instead of
    // moving.
    if (here.HasCheese()) {
        for (uint8_t& slot : here.Cheese)
            if (slot) {
                slot = 0;
                break;
            }
        if (World) World->Say("You hear chomping sounds from somewhere nearby.");
    } else {
        // Targets as cell indices x * 4 + y.
        int targets[16];
        int count = 0;
        // Cheese cells are collected in Maze-index order, lower x first, and the rat heads for the
        // first one it can reach.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                if (Cell(x, y).HasCheese()) targets[count++] = x * 4 + y;
        if (count == 0) {
            // The cell number here is row-major, x + 4y + 1, in the range 1..16, unlike the Maze
            // index. For example, the player at (2,0) gives 3.
            const int playerCell = (PlayerX & 3) + 4 * (PlayerY & 3) + 1;
            // From (2,0) the rat leaves out the cell (0,1) while gate 1 shuts it off.
            const int first = playerCell == 3 && Gate(1) == 2 && RatX != 0 ? 1 : 0;
            for (int i = first; i < 3 && kPatrol[playerCell][i]; ++i) {
                const int n = kPatrol[playerCell][i] - 1;
                // Converts a patrol number back to a Maze index: 5 gives n = 4, so x = 0 and y =
                // 1, which is index 1.
                targets[count++] = (n % 4) * 4 + n / 4;
            }
        }
        for (int i = 0; i < count; ++i) {
            const int tx = targets[i] / 4;
            const int ty = targets[i] % 4;
            // Targets are in priority order, so a rat already on an earlier target stays there
            // rather than heading for a later one.
            if (tx == RatX && ty == RatY) break;
            const int d = FindPath(tx, ty);
            // Unreachable targets are skipped; if none can be reached, the rat stays where it is.
            if (d >= 0) {
                RatX = uint8_t(RatX + kDX[d]);
                RatY = uint8_t(RatY + kDY[d]);
                // The rat has left the way it blocked.
                if (World) World->Unsay(kBlockedText);
                break;
            }
        }
    }
    // The pack map shows the rat and is redrawn after every step, whether the rat moved, ate or
    // stayed.
    if (World) World->RedrawPuzzleInPack();
}

// --- scripts ---

void TRatRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // Timer callbacks are matched by Sender and other scripts by Script.
    if (Script == "GO") {
        Walk(Sender);
    } else if (Script == "LEVER") {
        PullLever(Sender);
    } else if (Script == "DROP_CHEESE") {
        DropCheese();
    } else if (Script == "CHEESE") {
        TakeCheese(Sender);
    } else if (Sender == "DELAY") {
        RatStep();
        if (Work()) Display(Work());
        // Re-arming the timer here makes the rat step every kRatDelay for as long as the timer
        // keeps firing.
        StartTimer(kDelayTimer, kRatDelay);
    } else if (Sender == "ANIMATE") {
        Animate();
    } else if (Script == "ANIM") {
        if (Sender == "1") RatBlink = false;
        if (Sender == "2") RatTwitch = false;
        RedrawRatSides(Work());
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TRatRoom::Walk(const std::string& Sender) {
    static const std::string kOrder = "BLAR";
    // Gives rel 0 back, 1 left, 2 ahead and 3 right.
    const size_t rel = Sender.empty() ? std::string::npos : kOrder.find(Sender[0]);
    if (rel == std::string::npos) return;
    // Facing west (3), "LEFT" gives rel 1 and d = (3 + 1 + 2) % 4 = 2, which is south.
    const int d = int(Facing + rel + 2) % 4;
    const int nx = PlayerX + kDX[d];
    const int ny = PlayerY + kDY[d];
    // There is no wall test here: the walk hot spots are enabled only on open sides.
    if (nx >= 0 && nx <= 3 && ny >= 0 && ny <= 3) {
        if (nx == RatX && ny == RatY) {
            if (World) World->Say(kBlockedText);
            return;
        }
        PlayerX = uint8_t(nx);
        PlayerY = uint8_t(ny);
        Facing = uint8_t(d);
        // The floor of the cell left behind is no longer underfoot.
        if (World) World->Unsay(kPittedText);
        // The rat moves after the player does, so its search avoids the player's new cell.
        // Restarting the timer gives it a full delay before its next move.
        RatStep();
        RestartTimer(kDelayTimer, kRatDelay);
        UpdateHotSpots();
        if (Work()) Display(Work());
        if (nx == 3 && ny == 0 && World) World->Say(kPittedText);
        return;
    }
    if (!World) return;
    // Stepping off the grid leaves the room only south from (3,3) or west from (0,0); other steps
    // off the grid do nothing.
    if (PlayerX == 3 && PlayerY == 3 && d == 2) {
        World->GoRoom("HOLE_CU");
    } else if (PlayerX == 0 && PlayerY == 0 && d == 3) {
        World->GoRoom("BLUR");
        // The stored position is set back to (3,3) after leaving through the west exit.
        PlayerX = 3;
        PlayerY = 3;
    }
}

void TRatRoom::PullLever(const std::string& Sender) {
    // A sender starting with 'L' means the left lever; anything else means the right lever.
    const bool left = !Sender.empty() && Sender[0] == 'L';
    TMazeCell& c = Cell(PlayerX, PlayerY);
    uint8_t& position = left ? c.LeftLever : c.RightLever;
    position = Opposite(position);
    int lever = 0;
    // Matches the cell and side to a lever number. If nothing matches, lever stays 0 and only the
    // pack map is redrawn.
    for (int l = 1; l <= 5; ++l)
        if (kLevers[l].X == PlayerX && kLevers[l].Y == PlayerY && kLevers[l].Left == left)
            lever = l;
    if (lever && ApplyLever(lever)) {
        PlaySound(kLeverSound);
        RatStep();
        RestartTimer(kDelayTimer, kRatDelay);
    } else if (World) {
        // In the other branch RatStep redraws the pack map, so both paths refresh it.
        World->RedrawPuzzleInPack();
    }
    if (Work() && HasFlag(rfShown)) DrawLevers(Work());
}

bool TRatRoom::CheeseSlotFree() const {
    const TMazeCell& c = Cell(PlayerX, PlayerY);
    return !c.Cheese[0] || !c.Cheese[1] || !c.Cheese[2];
}

void TRatRoom::DropCheese() {
    TMazeCell& c = Cell(PlayerX, PlayerY);
    int slot = 0;
    while (slot < 3 && c.Cheese[slot]) ++slot;
    if (slot == 3) return;
    // In the pitted cell the ball is not stored, which keeps IsPlayableMaze's rule of no cheese at
    // (3,0).
    if (PlayerX == 3 && PlayerY == 0) {
        if (World)
            World->Say(
                "You drop a cheese-ball, but it immediately vanishes through a hole in the "
                "floor.");
        return;
    }
    c.Cheese[slot] = 1;
    UpdateHotSpots();
    if (Work() && HasFlag(rfShown)) DrawCheese(Work());
}

void TRatRoom::TakeCheese(const std::string& Sender) {
    // The sender is the box name "1CHEESE".."3CHEESE", and its leading digit is the slot.
    const int slot = Sender.empty() ? 0 : Sender[0] - '0';
    if (slot < 1 || slot > 3) return;
    Cell(PlayerX, PlayerY).Cheese[slot - 1] = 0;
    UpdateHotSpots();
    if (Work()) RedrawRect(Work(), HitBoxes.GetBox(Sender)->Bounds);
    auto cheese = std::make_unique<TCheese>("", "CHEESE", "chsbal1", TRect{0, 0, 21, 22});
    // release stops the unique_ptr from deleting the item when this function returns.
    cheese.release()->Click();
}

void TRatRoom::Animate() {
    // Each test draws its own random number, and at most one change happens per tick: blink 10%,
    // else a pose flip 5%, else a twitch 10%. Blink and twitch are skipped while their end timers
    // run.
    if (Random(100) < 10 && !RatBlink && !FindTimer(kAnimTimer5)) {
        RatBlink = true;
        StartTimer(kAnimTimer5, 3);
    } else if (Random(100) < 5) {
        RatPose = uint8_t(1 - RatPose);
    } else if (Random(100) < 10 && !RatTwitch && !FindTimer(kAnimTimer6)) {
        RatTwitch = true;
        StartTimer(kAnimTimer6, 7);
    }
    RedrawRatSides(Work());
    // Re-arms itself every 2 ticks.
    StartTimer(kAnimateTimer, 2);
}

// --- lifecycle ---

void TRatRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    if (!(World && World->HasFlag(wfFromUtilityRoom))) {
        PlayerX = 3;
        PlayerY = 3;
        Facing = 3;
        UpdateHotSpots();
    }
    StartTimer(kDelayTimer, kRatDelay);
    StartTimer(kAnimateTimer, 10);
    if (Resumes()) return;  // the rat as it was: its blink and twitch end on their timers
    RatBlink = false;
    RatPose = 0;
    RatTwitch = false;
}

void TRatRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    // The order must match SaveState: 16 cells of 13 bytes, then player x and y, rat x and y, and
    // facing.
    Stream.ReadBuffer(Maze, sizeof(Maze));
    ReadByte(Stream, PlayerX);
    ReadByte(Stream, PlayerY);
    ReadByte(Stream, RatX);
    ReadByte(Stream, RatY);
    ReadByte(Stream, Facing);
    // Any value of 4 or more would index outside Maze.
    CheckStreamValue(PlayerX < 4 && PlayerY < 4 && RatX < 4 && RatY < 4 && Facing < 4);
    CheckStreamValue(IsPlayableMaze());
}

// The walls are the fixed layout's, the five levers stand at 1 or 2 and the gates as those
// positions set them, and the cheese lies in slots of 0 or 1 (none in the pitted cell, where it
// falls through the floor).
bool TRatRoom::IsPlayableMaze() const {
    // Builds the maze that play would produce from the saved lever positions, using ApplyLever's
    // gate rules, then copies in the checked cheese and compares every byte. Any difference, such
    // as a lever byte in a cell without a lever or a gate out of step, fails.
    TMaze made;
    LayOut(made);
    for (int l = 1; l <= 5; ++l) {
        const uint8_t position = Lever(l);
        if (position != 1 && position != 2) return false;
        LeverOf(made, l) = position;
    }
    SetGateOf(made, 5, Opposite(LeverOf(made, 1)));
    SetGateOf(made, 2, Opposite(LeverOf(made, 4)));
    SetGateOf(made, 1, Opposite(LeverOf(made, 5)));
    SetGateOf(made, 4, LeverOf(made, 5));
    const bool blocked = LeverOf(made, 2) == 1 || LeverOf(made, 3) == 1 || LeverOf(made, 5) == 2;
    SetGateOf(made, 3, blocked ? 2 : 1);
    SetGateOf(made, 6, Opposite(GateOf(made, 3)));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const TMazeCell& c = Cell(x, y);
            for (uint8_t slot : c.Cheese)
                if (slot > 1 || (slot && x == 3 && y == 0)) return false;
            std::copy(std::begin(c.Cheese), std::end(c.Cheese), CellOf(made, x, y).Cheese);
        }
    // TMazeCell holds only bytes, 13 per cell as the static_assert requires, so memcmp compares no
    // padding.
    return std::memcmp(made, Maze, sizeof(Maze)) == 0;
}

void TRatRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    Stream.WriteBuffer(Maze, sizeof(Maze));
    WriteByte(Stream, PlayerX);
    WriteByte(Stream, PlayerY);
    WriteByte(Stream, RatX);
    WriteByte(Stream, RatY);
    WriteByte(Stream, Facing);
}

// --- drawing ---

void TRatRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!Target || !GfxData) return;
    // Rel 0, the side behind the player, is never drawn.
    for (int rel = 1; rel <= 3; ++rel) DrawSide(Target, rel);
    DrawLevers(Target);
    DrawCheese(Target);
    if (PlayerX == 3 && PlayerY == 0) {
        THotImage holes("ratholes", &GameLibrary());
        if (TXB7ImageData* data = holes.Image())
            Target->CopyRect(kRatHolesAt, *data, data->GetBounds());
    }
}

void TRatRoom::DrawSide(TXB7ImageData* Target, int Rel) {
    if (!Target || !GfxData) return;
    const int d = (Facing + Rel + 2) % 4;
    const TMazeCell& c = Cell(PlayerX, PlayerY);
    // Sides that are walls are skipped, so nothing is drawn for them here.
    if (c.Sides[2 * d] != 1) return;
    const bool ratVisible = RatX == PlayerX + kDX[d] && RatY == PlayerY + kDY[d];
    const bool mirrored = Rel == 1;
    const uint8_t gate = c.Sides[2 * d + 1];
    // Draws the doorway, then the rat clipped to it, then the gate sprite on top, so a shut gate
    // covers the rat.
    if (gate == 1 || gate == 2) {
        const TGatedSide& s = kGatedSides[Rel - 1];
        Target->CopyRect(s.OpeningAt, *GfxData, s.Opening);
        if (ratVisible) DrawRat(Target, s.RatAt, gate == 2 ? s.ClipClosed : s.ClipOpen, mirrored);
        if (gate == 2)
            Target->CopyRect(s.ClosedAt, *GfxData, s.Closed);
        else
            Target->CopyRect(s.OpenGateAt, *GfxData, s.OpenGate);
    } else {
        const TPlainSide& s = kPlainSides[Rel - 1];
        // Blanks the near-edge area with 0, then draws the far tunnel and the rat, then the near
        // edge on top of the rat.
        Target->FillRect(SizedAt(s.NearAt, s.Near), 0);
        Target->CopyRect(s.FarAt, *GfxData, s.Far);
        if (ratVisible) DrawRat(Target, s.RatAt, s.Clip, mirrored);
        Target->CopyRect(s.NearAt, *GfxData, s.Near);
    }
}

void TRatRoom::DrawRat(TXB7ImageData* Target, TPoint P, const TRect& Clip, bool Mirrored) {
    // Saves the target clip and the mirror flag of the shared GfxData, and restores both on both
    // the normal and the throwing path. Later draws from GfxData depend on these being put back.
    const TRect oldClip = Target->Clip;
    const bool oldMirror = GfxData->MirrorHorz;
    Target->SetClipRect(platform::IntersectRects(Clip, oldClip));
    GfxData->MirrorHorz = Mirrored;
    try {
        Target->CopyRect(P, *GfxData, kRatBody);
        // Each part sprite follows a state flag, and mirroring moves its offset across the body.
        const TRect partA = RatBlink ? TRect{117, 31, 129, 40} : TRect{117, 22, 129, 31};
        Target->CopyRect(Mirrored ? Offset(P, 97, 36) : Offset(P, 11, 36), *GfxData, partA);
        const TRect partB = RatPose ? TRect{405, 358, 477, 385} : TRect{405, 331, 477, 358};
        Target->CopyRect(Mirrored ? Offset(P, 8, -11) : Offset(P, 26, -11), *GfxData, partB);
        const TRect partC = RatTwitch ? TRect{117, 70, 150, 100} : TRect{117, 40, 150, 70};
        Target->CopyRect(Mirrored ? Offset(P, 106, 45) : Offset(P, -22, 45), *GfxData, partC);
    } catch (...) {
        Target->Clip = oldClip;
        GfxData->MirrorHorz = oldMirror;
        throw;
    }
    Target->Clip = oldClip;
    GfxData->MirrorHorz = oldMirror;
}

void TRatRoom::DrawLevers(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    const TMazeCell& c = Cell(PlayerX, PlayerY);
    if (c.LeftLever) Target->CopyRect(kLeftLeverAt, *GfxData, kLeftLever[c.LeftLever == 2]);
    if (c.RightLever) Target->CopyRect(kRightLeverAt, *GfxData, kRightLever[c.RightLever == 2]);
}

void TRatRoom::DrawCheese(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    const TMazeCell& c = Cell(PlayerX, PlayerY);
    for (int slot = 0; slot < 3; ++slot)
        if (c.Cheese[slot]) Target->CopyRect(kCheeseAt[slot], *GfxData, kCheeseSrc);
}

void TRatRoom::RedrawRatSides(TXB7ImageData* Target) {
    // Redraws only the sides where the rat stands next to the player, which is all that the
    // animation changes.
    if (!Target || !GfxData || !HasFlag(rfShown)) return;
    for (int rel = 1; rel <= 3; ++rel) {
        const int d = (Facing + rel + 2) % 4;
        if (RatX == PlayerX + kDX[d] && RatY == PlayerY + kDY[d]) DrawSide(Target, rel);
    }
}

// --- the operations other rooms use ---

void ResetMaze(TRoom* Room) {
    // Reset leaves the player's stored position unchanged.
    MazeOf(Room)->Reset();
}

bool RatAt(TRoom* Room, int X, int Y) {
    const TRatRoom* maze = MazeOf(Room);
    return maze->RatX == X && maze->RatY == Y;
}

void MoveRat(TRoom* Room) {
    MazeOf(Room)->RatStep();
}

void DrawMazeMap(TRoom* Room, TXB7ImageData& Target, const TPoint& Pos) {
    const TRatRoom* maze = MazeOf(Room);
    TXB7Library& library = GameLibrary();
    THotImage item("puzzle_i", &library);
    THotImage marks("magicpuz", &library);
    TXB7ImageData* itemData = item.Image();
    TXB7ImageData* marksData = marks.Image();
    if (!itemData || !marksData) return;
    Target.CopyRect(Pos, *itemData, itemData->GetBounds());
    const TPoint o = Offset(Pos, 4, 4);
    // The map is drawn 4 pixels inside the item picture.
    Target.CopyRect(o, *marksData, kMapBase);
    for (int g = 1; g <= 6; ++g)
        if (maze->Gate(g) == 2)
            Target.CopyRect(Offset(o, kGateMarkAt[g].X, kGateMarkAt[g].Y), *marksData, kGateMark);
    for (int l = 1; l <= 5; ++l)
        if (maze->Lever(l) == 1)
            Target.CopyRect(Offset(o, kLeverMarkAt[l].X, kLeverMarkAt[l].Y), *marksData,
                            l == 2 || l == 3 ? kLeverMarkWide : kLeverMarkTall);
    // The player arrow is drawn only while this maze room is current. Its source row is 18 *
    // Facing, so facing west (3) uses y 54..72.
    if (World && World->CurrentRoom == Room)
        Target.CopyRect(Offset(o, maze->PlayerX * kMapCell + 2, maze->PlayerY * kMapCell + 2),
                        *marksData, TRect{88, 18 * maze->Facing, 106, 18 * maze->Facing + 18});
    // The rat dot sits 6 and 7 pixels into its cell; a rat at (2,2) is drawn at o + (50, 51).
    Target.CopyRect(Offset(o, maze->RatX * kMapCell + 6, maze->RatY * kMapCell + 7), *marksData,
                    kRatDot);
}

void RegisterRatMazeClasses() {
    RegisterRoomType("RAT", [](const std::string& ID) { return std::make_unique<TRatRoom>(ID); });
}

void TRatRoom::Needs(TWorldCheck& Check) const {
    // Lists the hit boxes and rooms this code looks up by name, so the world check can verify
    // them.
    Check.Boxes({"LLEVER", "RLEVER"})
        .Boxes(TWorldCheck::Numbered("%dCHEESE", 1, 3))
        .Rooms({"HOLE_CU", "BLUR"})
        .Changes({"LLEVER", "RLEVER"})
        .Changes(TWorldCheck::Numbered("%dCHEESE", 1, 3));
    for (const char* id : kWalkBoxes) Check.Boxes({id}).Changes({id});
}
