// The room-type table of the world script: type word -> the room class it creates.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TRoom;

using TRoomFactory = std::function<std::unique_ptr<TRoom>(const std::string& ID)>;

// Registers the class of a type word ("" for the plain "ROOM"); a word registered again gets the
// new class. The plain room is registered by RegisterEngineRoomTypes; the content registers its
// own classes (for example RegisterRoomType("LIVING", ...)) before the world script is read.
void RegisterRoomType(const std::string& TypeWord, TRoomFactory Factory);
// The factory of a type word (matched exactly); nil when no class is registered for it.
const TRoomFactory* FindRoomType(const std::string& TypeWord);
void RegisterEngineRoomTypes();
// Forgets every type word (tests).
void ClearRoomTypes();
