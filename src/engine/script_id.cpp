/*
 * Turns script-box and room names into small numbers by comparing an ASCII lower-cased copy with
 * fixed names. Unknown names give 0.
 */
#include "engine/script_id.h"

#include <algorithm>

namespace {

std::string LowerAscii(std::string s) {
    // Only A to Z change, so every other byte passes through untouched.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return s;
}

}  // namespace

uint8_t BoxScriptID(const std::string& name) {
    const std::string s = LowerAscii(name);
    if (s == "exitgame") return 1;
    if (s == "maybeexitgame") return 2;
    if (s == "tunnel") return 3;
    return 0;
}

uint8_t RoomScriptID(const std::string& name) {
    const std::string s = LowerAscii(name);
    if (s == "disk") return 1;
    if (s == "waste2") return 2;
    return 0;
}
