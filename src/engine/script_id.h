// Script numbers of script boxes and special rooms, and the room timer ids.
#pragma once

#include <cstdint>
#include <string>

// Built-in scripts of a script box: "exitgame" 1, "maybeexitgame" 2, "tunnel" 3, else 0.
uint8_t BoxScriptID(const std::string& name);
// Room numbers: "disk" 1, "waste2" 2, else 0 (compared lower-cased).
uint8_t RoomScriptID(const std::string& name);

// Timer ids that the engine itself starts.
constexpr uint8_t tiClearInfo = 1;
constexpr uint8_t tiMessageTimeout = 2;
constexpr uint8_t tiWasteSound = 3;
constexpr uint8_t tiOpen = 17;
constexpr uint8_t tiWiggle = 19;
