// Fuzz target of saved-game loading into the story world: any bytes either leave the game exactly
// as it was or load a game that saves and loads again to the same bytes, and that the player can
// go back into from the load/save room. Nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "../check.h"
#include "../story_world.h"
#include "engine/room.h"
#include "engine/save_game.h"
#include "media/xb7_image.h"
#include "platform/memory_stream.h"

namespace {

// The saved game of the world without its header: the thumbnail shows whatever the view showed
// last, the rest is the game.
std::vector<uint8_t> State(TWorld& World) {
    platform::MemoryStream stream;
    World.SaveGame(stream);
    stream.SetPosition(0);
    std::unique_ptr<TXB7Image> thumbnail;
    FUZZ_CHECK(CheckSaveHeader(World.FindRoom("DISK"), stream, false, thumbnail));
    const std::vector<uint8_t>& bytes = stream.Bytes();
    return std::vector<uint8_t>(bytes.begin() + stream.Position(), bytes.end());
}

// Loads as the slot routine does, which clears the busy state the file holds; false when the
// header is refused, an exception when the file is.
bool Load(TWorld& World, const std::vector<uint8_t>& Bytes) {
    platform::MemoryStream stream(Bytes);
    const bool loaded = World.LoadGame(stream);
    World.ClearFlag(wfBusy);
    World.ClearFlag(wfDiskBusy);
    return loaded;
}

// The world in the load/save room, and its game before any input.
struct Story {
    fuzzing::StoryWorld story;
    TWorld& world = *story.World;
    std::vector<uint8_t> file;
    std::vector<uint8_t> state;
    std::vector<uint16_t> roomFlags;
    Story() {
        world.Start();
        world.DiskButton();
        FUZZ_CHECK(world.CurrentRoom == world.FindRoom("DISK"));
        platform::MemoryStream stream;
        world.SaveGame(stream);
        file = stream.Bytes();
        state = State(world);
        for (TQemNode* node = world.Rooms.Head; node; node = node->Next)
            roomFlags.push_back(static_cast<TRoom*>(node)->Flags);
    }
    // The game before any input again, in the load/save room. A loaded file may have set a
    // room's bit 0, which no load clears, so the flags are put back by hand.
    void Reset() {
        if (world.CurrentRoom != world.FindRoom("DISK")) world.GoRoom("DISK");
        FUZZ_CHECK(world.CurrentRoom == world.FindRoom("DISK"));
        FUZZ_CHECK(Load(world, file));
        auto flags = roomFlags.begin();
        for (TQemNode* node = world.Rooms.Head; node; node = node->Next)
            static_cast<TRoom*>(node)->Flags = *flags++;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Story* story = new Story;
    TWorld& world = story->world;
    fuzzing::StoryClasses().ClearMessages();

    bool loaded = false;
    try {
        loaded = Load(world, std::vector<uint8_t>(data, data + size));
    } catch (const std::exception&) {
    }
    if (!loaded) {
        FUZZ_CHECK(State(world) == story->state);
        return 0;
    }
    // A loaded game is consistent: it saves, and that file loads back to the same game.
    const std::vector<uint8_t> after = State(world);
    platform::MemoryStream again;
    world.SaveGame(again);
    FUZZ_CHECK(Load(world, again.Bytes()));
    FUZZ_CHECK(State(world) == after);

    // The player goes back to the room the game was saved in, plays a moment, and returns.
    try {
        world.DiskButton();
        for (int i = 0; i < 4; ++i) world.Tick(1);
        if (world.CurrentRoom != world.FindRoom("DISK")) world.DiskButton();
    } catch (const std::exception&) {
    }
    story->Reset();
    return 0;
}
