// Fuzz entry point: reads arbitrary bytes as a scrambled line file, and as a plain text file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/obf_text.h"
#include "core/qem_lib.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every read of a scrambled file ends: at most one line per byte, plus the first read.
    TObfText text(std::vector<uint8_t>(data, data + size));
    size_t reads = 0;
    size_t total = 0;
    do {
        std::string line;
        text.ReadLine(line);
        if (line.size() > 254 || ++reads > size + 1) std::abort();
        total += line.size();
    } while (!text.Eof());
    if (total > size) std::abort();

    // Plain lines: cleaned, at most 255 characters, ending in "EOF".
    platform::MemoryStream plain(std::vector<uint8_t>(data, data + size));
    try {
        for (size_t lines = 0;; ++lines) {
            std::string line;
            ReadTextLine(plain, line);
            if (line.size() > 255 || lines > size) std::abort();
            for (unsigned char c : line) {
                if (c < 32 || (c > 126 && c < 160)) std::abort();
            }
        }
    } catch (const platform::Exception&) {
    }
    return 0;
}
