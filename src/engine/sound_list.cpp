/*
 * Builds the global list of sound names from the data folder and maps game sound codes to slots in
 * it. Loading empties the list, then numbers each line the scrambled file yields, starting at slot
 * 0. SoundName later walks the list to find a slot's name. MapSound turns a code into a slot, and
 * SoundText supplies the words said in place of a sound.
 */
#include "engine/sound_list.h"

#include "core/obf_text.h"
#include "core/qem_lib.h"
#include "engine/world.h"
#include "engine/world_script.h"
#include "platform/random.h"

TSoundList SoundList;

void TSoundList::AddSoundInfo(const std::string& Name, uint16_t Slot) {
    Append(new TSoundInfoNode(Name, Slot));
}

void TSoundList::SoundName(uint16_t Slot, std::string& Name) const {
    // This is a linear walk from the head; the first node with the slot wins, so a later duplicate
    // is never found.
    for (TQemNode* node = Head; node; node = node->Next) {
        auto* info = static_cast<TSoundInfoNode*>(node);
        if (info->Slot == Slot) {
            Name = info->ID;
            return;
        }
    }
    // With no match, Name ends up empty rather than unchanged.
    Name.clear();
}

bool CompileSoundLine(std::string& Line) {
    Line = TrimSpaces(Line);
    // Example: "door.wav  # x" is cut at its first blank to "door.wav", and any tab in what is
    // left is cut the same way.
    if (const size_t blank = Line.find(' '); blank != std::string::npos) Line.erase(blank);
    if (const size_t tab = Line.find('\t'); tab != std::string::npos) Line.erase(tab);
    // Lines left empty, lines starting with "[" and lines starting with "#" are dropped.
    return !Line.empty() && Line[0] != '[' && Line[0] != '#';
}

void LoadSoundList(TSoundList& List, const std::string& Dir) {
    List.Clear();
    const std::string text = Dir + "sounds.txt";
    const std::string dat = Dir + "sounds.dat";
    TObfText file = TObfText::Open(text, dat, CompileSoundLine);
    uint16_t slot = 0;
    // A do-while adds an entry for slot 0 before Eof is first checked.
    do {
        std::string line;
        file.ReadLine(line);
        List.AddSoundInfo(line, slot++);
    } while (!file.Eof());
}

void LoadSoundList() {
    LoadSoundList(SoundList, DataDir);
}

uint16_t MapSound(int Code) {
    // Codes outside 0 to 64 fall back to slot 0.
    if (Code < 0 || Code > 64) return 0;
    // Codes 0 to 27 are their own slot.
    if (Code <= 27) return uint16_t(Code);
    // Codes 47 and 48 pick among four consecutive slots, starting at 38 and 41 respectively.
    if (Code == 47) return uint16_t(38 + platform::Random(4));
    if (Code == 48) return uint16_t(41 + platform::Random(4));
    static constexpr uint8_t kSlots[65 - 28] = {
        20, 20, 28, 20, 29, 30, 23, 31, 32, 33, 34, 17, 27,  // 28 to 40
        35, 19, 0,  36, 37, 18, 0,  0,  20, 17, 45, 18, 20,  // 41 to 53 (47, 48 above)
        46, 47, 36, 37, 46, 48, 25, 49, 19, 50, 36,          // 54 to 64
    };
    // Codes 28 to 64 index the table from 0; for example, code 30 reads entry 2, which is 28.
    return kSlots[Code - 28];
}

std::string SoundText(int Code) {
    // Only these eight codes have a text; every other code gets an empty string.
    switch (Code) {
        case 33:
            return "Welcome to Tillowmere!";
        case 37:
            return "Toot!";
        case 38:
            return "Rrrasp!";
        case 51:
            return "Click-clack!";
        case 53:
            return "Click!";
        case 54:
            return "Ding!";
        case 57:
            return "A grating sound is heard nearby.";
        case 58:
            return "Rrring!";
        default:
            return "";
    }
}

void ShowSoundText(int Code) {
    const std::string text = SoundText(Code);
    // An empty text shows nothing, and without a World nothing is said either.
    if (!text.empty() && World) World->Say(text);
}
