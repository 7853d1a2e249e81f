// Conversion of Windows-1252 game text to UTF-8 at the edge (captions, message boxes, labels).
#pragma once

#include <string>

namespace platform {

std::string Cp1252ToUtf8(const std::string& text);

}  // namespace platform
