// Fuzz entry: an image archive is opened, its directory scanned and every image loaded, decoded
// and read through its drawing surface.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/exceptions.h"
#include "media/xb7_library.h"
#include "platform/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The library reads archives from files.
    static const std::string path = "/tmp/tlm_xb7archive_fuzz_" + std::to_string(::getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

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
    std::remove(path.c_str());
    return 0;
}
