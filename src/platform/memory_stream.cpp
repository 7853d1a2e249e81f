// A stream over a growable block of memory.
#include "platform/memory_stream.h"

#include <cstring>
#include <limits>

#include "platform/data_file.h"
#include "platform/exception.h"
#include "platform/file_stream.h"

namespace platform {

// Copies at most what lies between the position and the end; a position at or past the end reads 0
// bytes and stays where it is.
size_t MemoryStream::Read(void* Buffer, size_t Count) {
    if (position_ >= data_.size()) return 0;
    size_t done = std::min(Count, data_.size() - position_);
    if (done) std::memcpy(Buffer, data_.data() + position_, done);
    position_ += done;
    return done;
}

size_t MemoryStream::Write(const void* Buffer, size_t Count) {
    if (Count == 0) return 0;
    // Keeps position_ + Count from wrapping past the largest size_t before the end is computed.
    if (Count > std::numeric_limits<size_t>::max() - position_) {
        throw StreamException("Stream write error");
    }
    size_t end = position_ + Count;
    // Writing past the end grows the vector with zero bytes: at position 10 over 4 bytes, a 2-byte
    // write makes the size 12 with bytes 4 to 9 zero.
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + position_, Buffer, Count);
    position_ = end;
    return Count;
}

int64_t MemoryStream::Seek(int64_t Offset, SeekOrigin Origin) {
    int64_t base = Origin == SeekOrigin::Begin ? 0
                   : Origin == SeekOrigin::End ? static_cast<int64_t>(data_.size())
                                               : static_cast<int64_t>(position_);
    // A result below 0 or above the largest int64_t throws, e.g. Offset -6 from Current at 5; a
    // result past the size is allowed.
    if ((Offset < 0 && base + Offset < 0) ||
        (Offset > 0 && Offset > std::numeric_limits<int64_t>::max() - base)) {
        throw StreamException("Stream seek error");
    }
    position_ = static_cast<size_t>(base + Offset);
    return static_cast<int64_t>(position_);
}

void MemoryStream::SetSize(int64_t NewSize) {
    if (NewSize < 0) throw StreamException("Stream size error");
    // position_ is left alone, so after shrinking it can lie past the end and the next Read
    // returns 0.
    data_.resize(static_cast<size_t>(NewSize));
}

void MemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void MemoryStream::LoadFromFile(const std::string& FileName) {
    FileStream file(FileName, FileMode::OpenRead);
    LoadFromStream(file);
}

void MemoryStream::SaveToFile(const std::string& FileName) const {
    ReplaceFile(FileName, data_.data(), data_.size());
}

void MemoryStream::LoadFromStream(Stream& Source) {
    // From the source's start so all of it is read; data_ is replaced only after ReadBuffer
    // returns, so if it throws the old content and position remain.
    Source.SetPosition(0);
    int64_t size = Source.Size();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    Source.ReadBuffer(bytes.data(), bytes.size());
    data_ = std::move(bytes);
    position_ = 0;
}

}  // namespace platform
