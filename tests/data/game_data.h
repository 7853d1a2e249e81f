// Shared helpers of the data tests: where the built data lies and how to read its files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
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

// The ".txt" files of a folder of the sources, in name order.
inline std::vector<std::string> SourceTextFiles(const std::string& Folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath(Folder)))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The lines of a text file, without their line ends (a carriage return before one too).
inline std::vector<std::string> TextLines(const std::string& Path) {
    std::ifstream in(Path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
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
