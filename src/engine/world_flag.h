// The world's story and state flags and the bits of a room's flag set.
#pragma once

#include <cstdint>

// Bit n lives in bit (n mod 8) of flag byte (n div 8); the five bytes are saved raw, so the
// numbering is part of the saved-game format.
enum TWorldFlag : uint8_t {
    wfMessageShown = 0,
    wfUnused1 = 1,
    wfQuitRequested = 2,
    wfBusy = 3,
    wfCursorRefresh = 4,
    wfPackRelayout = 5,
    wfFromUtilityRoom = 6,
    wfIdle = 7,
    wfSackFound = 8,
    wfBootsFound = 9,
    wfBellFound = 10,
    wfTunnelEvent = 11,
    wfStorySeen = 12,
    wfLightOn = 13,
    wfBarTaken = 14,
    wfBugleTaken = 15,
    wfShiftDown = 16,
    wfPadlockFiled = 17,
    wfFileMode = 18,
    wfBallTossMode = 19,
    wfBoxKeyTaken = 20,
    wfCastlePassWon = 21,
    wfMidwaySolved = 22,
    wfFuseInstalled = 23,
    wfYuleSpelled = 24,
    wfUnused25 = 25,
    wfLetterShown = 26,
    wfTelescopePaid = 27,
    wfJigsawSolved = 28,
    wfShoehornWon = 29,
    wfTelescopeViewed = 30,
    wfDiskBusy = 31,
    wfLanternUsed = 32,
};

constexpr int WorldFlagCount = 40;
constexpr int WorldFlagBytes = 5;

// The 40 world flags as five raw bytes.
struct TWorldFlags {
    uint8_t Bytes[WorldFlagBytes] = {0, 0, 0, 0, 0};

    constexpr bool Has(TWorldFlag f) const { return (Bytes[f / 8] >> (f % 8)) & 1; }
    constexpr void Set(TWorldFlag f) { Bytes[f / 8] |= uint8_t(1u << (f % 8)); }
    constexpr void Clear(TWorldFlag f) { Bytes[f / 8] &= uint8_t(~(1u << (f % 8))); }
    constexpr void Assign(TWorldFlag f, bool on) { on ? Set(f) : Clear(f); }
};

// Bits of TRoom::Flags.
enum TRoomFlagBit : uint8_t {
    rfNoBehaviour = 0,    // set by ROOMFLAG numbers other than 2, 3 and 4
    rfUtility = 1,        // the load/save room
    rfFlipVert = 2,       // background (and an aux room's sprite sheet) drawn upside down
    rfMirrorHorz = 3,     // background drawn mirrored left to right
    rfShown = 5,          // the room's picture is in the view
    rfDark = 6,           // dark room
    rfPuzzleInPack = 10,  // the pack's PUZZLE item is drawn by this room
};
