// Fuzz target of the sound list: the bytes as the scrambled "sounds.dat" (read, or refused as
// damaged), and as a plain "sounds.txt" that the loading converts first. Every line is a slot, in
// order, and every sound code finds its slot's name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../check.h"
#include "../scratch_folder.h"
#include "engine/sound_list.h"
#include "platform/exception.h"

namespace {

void LoadAndLookUp(const std::string& Dir, bool FromText) {
    TSoundList list;
    LoadSoundList(list, Dir);
    uint16_t slot = 0;
    for (TQemNode* node = list.Head; node; node = node->Next) {
        auto* info = static_cast<TSoundInfoNode*>(node);
        FUZZ_CHECK(info->Slot == slot++);
        // A converted name is one word, and headings and comments are no slots.
        if (FromText && !info->ID.empty())
            FUZZ_CHECK(info->ID.find_first_of(" \t") == std::string::npos && info->ID[0] != '[' &&
                       info->ID[0] != '#');
    }
    FUZZ_CHECK(list.Head != nullptr);  // the first read gives a line even of an empty file
    std::string name;
    for (int code = -1; code <= 66; ++code) list.SoundName(MapSound(code), name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFolder folder("soundlist");
    const std::string dir = folder.Dir();
    std::filesystem::remove(dir + "sounds.txt");
    folder.Write("sounds.dat", data, size);
    try {
        LoadAndLookUp(dir, false);
    } catch (const platform::FileException&) {
        // A file that is not whole, as the converter writes it, is refused as damaged.
    }

    std::filesystem::remove(dir + "sounds.dat");
    folder.Write("sounds.txt", data, size);
    LoadAndLookUp(dir, true);
    return 0;
}
