// Fuzz entry: an image archive is opened, its directory scanned and every image loaded, decoded
// and read through its drawing surface.
#include <cstdint>
#include <string>

#include "../scratch_folder.h"
#include "core/exceptions.h"
#include "media/xb7_library.h"
#include "platform/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The library reads archives from files.
    static const fuzzing::ScratchFolder folder("xb7archive");
    const std::string path = folder.Write("archive.xb7", data, size);

    TXB7Library library;
    try {
        library.Open(path);
        library.GetHPal();
        for (const auto& entry : library.DirectoryInFileOrder()) {
            try {
                TImageNode* node = library.GetImage(entry.first);
                if (TXB7ImageData* surface = library.GetImageData(node)) {
                    unsigned sum = 0;
                    for (int y = 0; y < surface->Height; ++y) sum += *surface->StartLine(0, y);
                    (void)sum;
                    library.ReleaseImageData(node);
                }
                library.ReleaseImage(node);
            } catch (const QemException&) {
            }
        }
    } catch (const QemException&) {
    } catch (const platform::Exception&) {
    }
    return 0;
}
