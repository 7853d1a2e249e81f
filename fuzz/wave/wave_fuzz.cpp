// Fuzz entry point: loads arbitrary bytes as a wave file, and plays what loads on the headless
// device.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/sound_node.h"
#include "platform/headless_wave_device.h"
#include "platform/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MemoryStream stream(std::vector<uint8_t>(data, data + size));
    try {
        TSoundNode node(stream, 1, sfAutoFree);
        // Whatever loads is a whole buffer of the declared size.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < node.Header.length; ++i) sum = sum + node.Header.data[i];
        platform::HeadlessWaveDevice device;
        node.SetLoops(2);
        if (node.Start(device, {})) node.Stop();
    } catch (const SoundLoadAbort&) {
    }
    return 0;
}
