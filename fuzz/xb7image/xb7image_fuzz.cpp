// Fuzz entry: one image record is loaded, fully decoded, read pixel by pixel, saved and loaded
// again.
#include <cstdint>
#include <vector>

#include "core/exceptions.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"

// Loads one image record from the input bytes, decodes all of it and sums every pixel through its
// drawing data. It then saves the image and loads and decodes the saved bytes again. An image that
// gives no drawing data ends the run early, and a QemException or platform::Exception from any
// step ends it quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MemoryStream stream(std::vector<uint8_t>(data, data + size));
    try {
        TXB7Image image;
        image.LoadFromStream(stream);
        image.DecodeAll();
        std::unique_ptr<TXB7ImageData> surface = image.CreateImageData(nullptr);
        if (!surface) return 0;
        unsigned sum = 0;
        for (int y = 0; y < surface->Height; ++y) {
            const uint8_t* row = surface->StartLine(0, y);
            for (int x = 0; x < surface->Width; ++x) sum += row[x];
        }
        (void)sum;
        image.FreeImageData(std::move(surface));
        platform::MemoryStream saved;
        image.SaveToStream(saved);
        saved.SetPosition(0);
        TXB7Image again;
        again.LoadFromStream(saved);
        again.DecodeAll();
    } catch (const QemException&) {
    } catch (const platform::Exception&) {
    }
    return 0;
}
