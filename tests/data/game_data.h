// Shared helpers of the data tests: where the built data lies and how to read its files.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/obf_text.h"

namespace gamedata {

inline std::string GamePath(const std::string& Relative) {
    return std::string(TLM_GAME_DIR) + "/" + Relative;
}
inline std::string SourcePath(const std::string& Relative) {
    return std::string(TLM_SOURCE_DIR) + "/" + Relative;
}

inline std::vector<uint8_t> ReadBytes(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a scrambled line file, without the empty lines of its padding.
inline std::vector<std::string> DatLines(const std::string& Path) {
    TObfText text(Path);
    std::vector<std::string> lines;
    while (!text.Eof()) {
        std::string line;
        text.ReadLine(line);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

inline uint32_t LE(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}
inline uint32_t BE(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
}

}  // namespace gamedata
