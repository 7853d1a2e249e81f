// The program's string table, over the entries generated from data/strings.txt.
#include "platform/string_table.h"

#include <algorithm>

#include "platform/string_table_data.h"

namespace platform {
namespace {
// Binary search that relies on kStrings being sorted by Id. lower_bound gives the first entry
// whose Id is not smaller, so the entry still has to be checked for equality.
const detail::StringEntry* FindEntry(uint16_t Id) {
    const detail::StringEntry* end = detail::kStrings + detail::kStringCount;
    const detail::StringEntry* entry =
        std::lower_bound(detail::kStrings, end, Id,
                         [](const detail::StringEntry& e, uint16_t id) { return e.Id < id; });
    return entry != end && entry->Id == Id ? entry : nullptr;
}
}  // namespace

std::string LoadString(uint16_t Id) {
    const detail::StringEntry* entry = FindEntry(Id);
    // Length is used instead of a terminator, so a text may hold zero bytes. An empty text and a
    // missing id give the same result; HasString tells them apart.
    return entry ? std::string(entry->Text, entry->Length) : std::string();
}

bool HasString(uint16_t Id) {
    return FindEntry(Id) != nullptr;
}

}  // namespace platform
