// Fuzz target of the world-script parser: every input line is compiled and parsed into a fresh
// world, as the loading does. Errors that end the loading must be exceptions, never crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/room.h"
#include "engine/world.h"
#include "engine/world_script.h"
#include "platform/exception.h"
#include "platform/headless/headless_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::headless::HeadlessBackend* backend = [] {
        RegisterEngineClasses();
        return &platform::headless::Install();
    }();
    backend->ClearMessages();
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
