// Cursor codes of hot spots: screen cursor numbers and the special codes.
#pragma once

#include <cstdint>

enum TCursorCode : int16_t {
    crNone = -1,
    crDefault = 0,
    crAction = 1,
    crExamine = 2,
    crGo = 3,
    crTake = 4,
    crLeft = 5,
    crRight = 6,
    crInLeft = 7,
    crInRight = 8,
    crOutLeft = 9,
    crOutRight = 10,
    crOut = 11,
    crUp = 12,
    crDown = 13,
    crTurn = 14,
    crTurnCW = 15,
    crQTurn = 16,
    crQTurnCW = 17,
    crPay = 18,
    crBall = 19,
    crSay = 20,
    crFile = 21,
    crGlasses = 22,
    crDynamic1 = 100,
    crDynamic2 = 101,
    crTunnel = 102,
    crTurnstile = 103,
};
