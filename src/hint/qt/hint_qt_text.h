// 8-bit hint texts (Windows-1252) as Qt strings, at the edge of the hint browser's windows.
#pragma once

#include <QString>
#include <string>

#include "platform/cp1252.h"

inline QString HintQt(const std::string& text) {
    return QString::fromUtf8(platform::Cp1252ToUtf8(text));
}
