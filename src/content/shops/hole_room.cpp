/*
 * Keeps the player out of the rat maze while the rat sits at its entrance cell (3, 3). Each entry
 * starts a DELAY timer; each DELAY moves the rat and re-arms the timer. A click on MAZE either
 * warns of the blockage or goes to the RATMAZE room.
 */
#include "content/shops/hole_room.h"

#include "content/town/rat_maze.h"
#include "engine/world.h"
#include "engine/world_check.h"

namespace {

const char* const kBlockedText =
    "The way ahead seems to be blocked by something... something large and furry!";

TRoom* Maze() {
    // Null when there is no world or no RATMAZE room; RatAt, MoveRat and ResetMaze receive it as
    // it is.
    return World ? World->FindRoom("RATMAZE") : nullptr;
}

}  // namespace

THoleRoom::THoleRoom(std::string_view ID) : TRoom(ID) {
    SetFlag(rfPuzzleInPack);
}

void THoleRoom::Enter(const std::string& FromRoomID) {
    // Asking for the hint here never costs a special hint.
    if (World)
        if (TRoom* hole = World->FindRoom("HOLE"))
            if (hole->HintNumber >= 0 && hole->HintNumber <= 31)
                World->HintsGiven |= 1u << hole->HintNumber;
    TRoom::Enter(FromRoomID);
    StartTimer(kDelayTimer, kRatDelay);
}

void THoleRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "MAZE") {
        if (RatAt(Maze(), 3, 3)) {
            if (World) World->Say(kBlockedText);
        } else if (World) {
            World->GoRoom("RATMAZE");
        }
    } else if (Sender == "DELAY") {
        MoveRat(Maze());
        // Once the rat has gone from the entrance, the way in is no longer blocked.
        if (World && !RatAt(Maze(), 3, 3)) World->Unsay(kBlockedText);
        StartTimer(kDelayTimer, kRatDelay);
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void THoleRoom::Needs(TWorldCheck& Check) const {
    Check.RoomAs<TRatRoom>("RATMAZE").Rooms({"HOLE"});
}
