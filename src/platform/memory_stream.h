// A stream over a growable block of memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace platform {

// Writing at or past the end grows the memory (a gap is filled with zero bytes); reading stops
// at the end. The position may be set past the end.
class MemoryStream : public Stream {
  public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> Bytes) : data_(std::move(Bytes)) {}

    size_t Read(void* Buffer, size_t Count) override;
    size_t Write(const void* Buffer, size_t Count) override;
    int64_t Seek(int64_t Offset, SeekOrigin Origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }

    // Resizes the content (new bytes are 0); the position is kept.
    void SetSize(int64_t NewSize);
    // Empties the stream and sets the position to 0.
    void Clear();
    // The content; valid until the next change of size.
    uint8_t* Memory() { return data_.data(); }
    const uint8_t* Memory() const { return data_.data(); }
    const std::vector<uint8_t>& Bytes() const { return data_; }

    // Replaces the content with the whole file; position 0. Raises FileException.
    void LoadFromFile(const std::string& FileName);
    // Replaces the file by the whole content (ReplaceFile). Raises FileException, also when the
    // content could not all be stored; the file is then as it was.
    void SaveToFile(const std::string& FileName) const;
    // Replaces the content with all of Source (from its start); position 0.
    void LoadFromStream(Stream& Source);

  private:
    std::vector<uint8_t> data_;
    size_t position_ = 0;
};

}  // namespace platform
