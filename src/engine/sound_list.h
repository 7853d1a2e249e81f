// The sound list (wave-file names by slot, from "sounds.txt" / "sounds.dat"), the sound-code
// table and the texts shown in place of some sounds when sound effects are off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/id_list.h"

// One name of the sound list: the ID is the name upper-cased, Slot its line in the file.
class TSoundInfoNode : public TIDNode {
  public:
    TSoundInfoNode(std::string_view Name, uint16_t Slot) : TIDNode(Name), Slot(Slot) {}
    uint16_t Slot = 0;
};

// The sound list, in file order.
class TSoundList : public TIDList {
  public:
    // Appends a new node for Name and Slot.
    void AddSoundInfo(const std::string& Name, uint16_t Slot);
    // The ID of the first node with that slot; '' when there is none.
    void SoundName(uint16_t Slot, std::string& Name) const;
};

// The game's sound list, filled once at start-up.
extern TSoundList SoundList;

// The line filter for "sounds.txt": trims the line, cuts it at its first blank and then at its
// first tab; keeps it when it is not empty and starts with neither "[" nor "#".
bool CompileSoundLine(std::string& Line);
// Converts Dir + "sounds.txt" into Dir + "sounds.dat" when the text is newer, then fills List
// with every line of the scrambled file, line k as slot k (List is emptied first).
void LoadSoundList(TSoundList& List, const std::string& Dir);
// The same for the game's list from the data folder.
void LoadSoundList();

// The slot that sound code Code plays (codes 47 and 48 pick one of four slots at random; codes
// outside 0 to 64 play slot 0).
uint16_t MapSound(int Code);
// The text shown for Code while sound effects are off, '' for codes that show nothing.
std::string SoundText(int Code);
// Says SoundText(Code) through the world when there is one; nothing for an empty text.
void ShowSoundText(int Code);
