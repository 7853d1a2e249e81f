// Fuzz target of saved-game loading: any bytes either leave the world exactly as it was or load
// a game that saves and loads again to the same bytes. Nothing crashes.
//
// With TLM_SAVEGAME_SEED set to a file name, the world's own saved game is written there (the
// seed of the corpus).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "engine/room.h"
#include "engine/save_game.h"
#include "engine/world.h"
#include "engine/world_script.h"
#include "platform/headless/headless_backend.h"
#include "platform/memory_stream.h"

namespace {

const char* const kScript[] = {
    "BEGIN hall",
    "ROOM hall The Hall",
    "PIC hall",
    "IOE A long hall.",
    "HINT 3",
    "GOBOX tokitchen 100 100 50 50 kitchen",
    "SAYBOX clock 10 10 20 20 \"Tick tock.\" EXAMINE",
    "THING PROP lamp prop 40 40 8 8",
    "THINGDESC lamp An old lamp.",
    "FRAMESET door door 10 2 300 200 1",
    "ROOM kitchen The Kitchen",
    "PIC kitchen",
    "RETURNBOX back 0 0 20 20",
    "ROOMSCRIPTBOX stove 50 50 40 40 COOK",
    "SCRIPTBOX quit 0 300 20 20 maybeexitgame",
    "DISKOPSROOM DISK Load and Save",
    "CONTROLBOX 1 20 42 106 68 BUTTON",
    "CONTROLBOX S 20 236 106 68 BUTTON",
};

std::vector<uint8_t> State(TWorld& World) {
    platform::MemoryStream stream;
    World.SaveGame(stream);
    return stream.Bytes();
}

void Check(bool Condition) {
    if (!Condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::headless::HeadlessBackend* backend = [] {
        RegisterEngineClasses();
        return &platform::headless::Install();
    }();
    backend->ClearMessages();
    TWorld world(nullptr);
    TRoom* current = nullptr;
    for (const char* line : kScript) {
        std::string text = line;
        if (CompileWorldLine(text)) current = ParseWorldLine(world, text, current);
    }
    world.CurrentRoom = world.FindRoom("DISK");
    Check(world.CurrentRoom != nullptr);
    world.RoomStack.Push(world.FindRoom("HALL"));
    world.RoomStack.Push(world.FindRoom("KITCHEN"));
    world.TrainDestination = "NORTH";
    world.HintsGiven = 1u << 3;
    const std::vector<uint8_t> before = State(world);
    if (const char* seed = std::getenv("TLM_SAVEGAME_SEED")) {
        platform::MemoryStream out(before);
        out.SaveToFile(seed);
    }

    platform::MemoryStream input(std::vector<uint8_t>(data, data + size));
    bool loaded = false;
    try {
        loaded = world.LoadGame(input);
    } catch (const std::exception&) {
        Check(State(world) == before);
        return 0;
    }
    if (!loaded) {
        Check(State(world) == before);
        return 0;
    }
    // A loaded game is consistent: it saves, and that file loads back to the same game.
    const std::vector<uint8_t> after = State(world);
    platform::MemoryStream again(after);
    Check(world.LoadGame(again));
    Check(State(world) == after);
    return 0;
}
