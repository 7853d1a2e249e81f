// Fuzz target of the customization file: the bytes as "dirudo.dat" in the current folder, read
// by the world's initialisation and drawn as Santa's letter over the view.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../check.h"
#include "../scratch_folder.h"
#include "../story_world.h"
#include "platform/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFolder folder("letter");
    static const bool ready = [] {
        fuzzing::StoryClasses();
        // The letter is read from the current folder; the world script from an empty one.
        std::filesystem::current_path(folder.Dir());
        DataDir = folder.Dir();
        return true;
    }();
    (void)ready;
    folder.Write("dirudo.dat", data, size);

    TWorld world(nullptr);
    world.OnlySomeRooms = true;  // a world without rooms: only its letter is read here
    world.Initialize();
    // The name and the greeting are always there.
    FUZZ_CHECK(world.Letter.size() >= 2);
    try {
        world.ShowLetter(true);
    } catch (const platform::Exception&) {
    }
    world.ShowLetter(false);
    return 0;
}
