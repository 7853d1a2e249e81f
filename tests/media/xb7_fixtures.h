// Byte fixtures for image records and archives, built by hand or with the archive writer.
#pragma once

#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace xb7test {

// One band record: markers, flags and the stored bytes.
struct Band {
    uint8_t MarkerA = 0;
    uint8_t MarkerB = 0;
    uint8_t Flags = 0;
    std::vector<uint8_t> Bytes;
};

inline void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The header fields of a record, defaulting to a valid plain one.
struct Header {
    std::string Name = "img";
    uint16_t Width = 4;
    uint16_t Height = 2;
    int BandCount = -1;  // -1: the number of bands given
    uint8_t State = 2;
    uint8_t TransparentIndex = 0;
    uint8_t Transparent = 0;
    uint16_t Format = 3;
};

// An image record: header, band table and band records.
inline std::vector<uint8_t> Record(const Header& h, const std::vector<Band>& bands) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < 8; ++i) out.push_back(i < h.Name.size() ? h.Name[i] : 0);
    Put16(out, h.Width);
    Put16(out, h.Height);
    out.push_back(static_cast<uint8_t>(h.BandCount < 0 ? bands.size() : h.BandCount));
    out.push_back(h.State);
    out.push_back(h.TransparentIndex);
    out.push_back(h.Transparent);
    Put16(out, h.Format);
    uint32_t end = 18 + 4 * static_cast<uint32_t>(bands.size());
    for (const Band& b : bands) {
        end += 3 + static_cast<uint32_t>(b.Bytes.size());
        Put32(out, end);
    }
    for (const Band& b : bands) {
        out.push_back(b.MarkerA);
        out.push_back(b.MarkerB);
        out.push_back(b.Flags);
        out.insert(out.end(), b.Bytes.begin(), b.Bytes.end());
    }
    return out;
}

// Plain band bytes for a picture given top-down (Width bytes a row): bottom-up, padded.
inline std::vector<uint8_t> PlainRows(const std::vector<uint8_t>& topDown, uint32_t width,
                                      uint32_t firstRow, uint32_t rows) {
    const uint32_t stride = (width + 3) & ~3u;
    std::vector<uint8_t> out;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t y = firstRow + rows - 1 - r;
        out.insert(out.end(), topDown.begin() + y * width, topDown.begin() + (y + 1) * width);
        out.resize(out.size() + (stride - width), 0);
    }
    return out;
}

// The archive header and a palette whose entry i is (red i, green 255 - i, blue i / 2).
inline std::vector<uint8_t> ArchiveHeader(uint8_t version = 7, uint8_t free = 0) {
    std::vector<uint8_t> out = {'X', 'B', version, free, 2, 0};
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<uint8_t>(i / 2));
        out.push_back(static_cast<uint8_t>(255 - i));
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(0);
    }
    return out;
}

inline std::vector<uint8_t> Archive(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out = ArchiveHeader();
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// A file in a fresh temporary folder, removed with the object.
class TempFile {
  public:
    explicit TempFile(const std::vector<uint8_t>& bytes, const std::string& name = "test.xb7") {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("tlm_xb7_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        path_ = dir_ / name;
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path() const { return path_.string(); }
    std::filesystem::path Dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

}  // namespace xb7test
