// The global script handlers: script boxes, room entry and the scripts that room timers send.
#pragma once

#include <cstdint>

class THitBox;
class TRoom;

// The script number of a box that enters the dark tunnel, the box that does it and where it lands.
constexpr uint8_t kBoxScriptTunnel = 3;
constexpr const char* kTunnelLandingBox = "LANDINGTUNNEL";
constexpr const char* kTunnelLandingRoom = "T26";

// The click of a script box: 1 quits, 2 quits after asking, 3 enters the dark tunnel.
void RunScriptBox(uint8_t Number, THitBox* Box);
// Right after a room's Enter: the room "waste2" starts its sound timer.
void RoomEntered(TRoom* Room, TRoom* PreviousRoom);
// A room timer fell due: the script of its id goes to the current room.
void RunTimerScript(uint8_t ID, int32_t Lateness);
