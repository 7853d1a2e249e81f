// Fuzz target of the world-script parser: every input line is compiled and parsed into a fresh
// world, as the loading does, with the story's room types and their customization steps. Errors
// that end the loading must be exceptions, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../story_world.h"
#include "engine/room.h"
#include "platform/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StoryClasses().ClearMessages();
    TWorld world(nullptr);
    TRoom* current = nullptr;
    std::string line;
    try {
        for (size_t i = 0; i <= size; ++i) {
            if (i < size && data[i] != '\n') {
                line += char(data[i]);
                continue;
            }
            if (CompileWorldLine(line)) current = ParseWorldLine(world, line, current);
            line.clear();
        }
    } catch (const platform::Exception&) {
        // A bad rectangle, number or customization step ends the loading with its message.
    }
    return 0;
}
