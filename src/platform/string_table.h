// The program's string table (ids 1024 to 2559), compiled in from data/strings.txt.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The text with that id, in Windows-1252 bytes; the empty string when there is none.
std::string LoadString(uint16_t Id);
// Whether the table has a text with that id.
bool HasString(uint16_t Id);

}  // namespace platform
