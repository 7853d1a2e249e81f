// Saved games: the slot files, their header with the thumbnail, and the world's saved state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/stream.h"

class TRoom;
class TWorld;
class TXB7Image;

constexpr uint8_t kSaveGameVersion = 11;
constexpr int kSaveGameSlots = 8;
constexpr int64_t kMaxSaveGameSize = 16 << 20;
// The texts of a save and a load that failed.
constexpr uint16_t kSaveFailed = 1351;
constexpr uint16_t kLoadFailed = 1353;

// Name := "TLM_sg" + Slot + ".dat" (relative to the current folder).
void SaveGameFileName(char Slot, std::string& Name);
// The whole content of the slot's file: only a regular file of at most kMaxSaveGameSize bytes
// is read (a saved game is some 40 kB); raises FileException otherwise.
std::vector<uint8_t> ReadSaveGameFile(char Slot);

// "TLM", the version byte and the load/save room's picture of the game in progress (a blank
// picture of the thumbnail size when DiskRoom has none).
void WriteSaveHeader(TRoom* DiskRoom, platform::Stream& Stream);
// Reads and checks the header; on success with KeepThumbnail the picture read (with its bands
// read in, so the stream may close) goes to Thumbnail, otherwise it is freed.
bool CheckSaveHeader(TRoom* DiskRoom, platform::Stream& Stream, bool KeepThumbnail,
                     std::unique_ptr<TXB7Image>& Thumbnail);

// The world's part, TWorld::SaveGame and TWorld::LoadGame, is defined in save_game.cpp:
// - SaveGame writes the header, the room states (all rooms but the current one), room stack,
//   pack, flags, world fields and hints.
// - LoadGame: a header that does not check returns false and changes nothing. A file that is
//   damaged, ends early, runs on past its end or does not fit this world's rooms raises
//   StreamException after the state from before the call has been put back. A game taken ends
//   with TRoom::GameLoaded of every room it holds.
// - The slot routines SaveGameSlot and LoadGameSlot do nothing while another save or load runs
//   and keep the world busy while working: no click, close or other input reaches a room or
//   the world until they end (TWorld::IsBusy, the view's mouse, the main window's close). A save
//   goes to a temporary file beside the slot's file that replaces it only once it is written whole
//   and stored on the disk. Errors pass on after the busy state is cleared.
