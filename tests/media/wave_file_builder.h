// Builds the bytes of small RIFF wave files (well-formed or damaged) for the sound tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wave_test {

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutId(std::vector<uint8_t>& b, const char* id) {
    b.insert(b.end(), id, id + 4);
}

// One chunk: id, size (the real one unless given), body, pad byte for odd sizes.
inline std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body,
                                  int64_t size = -1) {
    std::vector<uint8_t> b;
    PutId(b, id);
    Put32(b, size < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(size));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

inline std::vector<uint8_t> FormatBody(uint16_t tag = 1, uint16_t channels = 1,
                                       uint32_t rate = 11025, uint16_t bits = 8) {
    std::vector<uint8_t> b;
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    return b;
}

// A RIFF form of the given type around the chunks.
inline std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks,
                                 const char* type = "WAVE") {
    std::vector<uint8_t> body;
    PutId(body, type);
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("RIFF", body);
}

inline std::vector<uint8_t> Samples(size_t count, uint8_t first = 0) {
    std::vector<uint8_t> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = static_cast<uint8_t>(first + i);
    return s;
}

// A plain PCM wave of `count` 8-bit mono samples.
inline std::vector<uint8_t> PcmWave(size_t count = 64, uint8_t first = 0) {
    return Riff({Chunk("fmt ", FormatBody()), Chunk("data", Samples(count, first))});
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wave_test
