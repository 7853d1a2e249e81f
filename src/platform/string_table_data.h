// The entries of the string table, generated at build time from data/strings.txt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::detail {

struct StringEntry {
    uint16_t Id;
    uint16_t Length;
    const char* Text;
};

// Sorted by Id, each id once.
extern const StringEntry kStrings[];
extern const size_t kStringCount;

}  // namespace platform::detail
