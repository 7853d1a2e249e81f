// The byte-stream interface: read, write, seek, position and size over files and memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class SeekOrigin { Begin, Current, End };

// A stream of bytes with a position. Read and Write move the position by the number of bytes
// they transferred. ReadBuffer and WriteBuffer transfer all bytes or raise StreamException; a
// read past the end therefore raises an error instead of producing undefined values.
class Stream {
  public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    // Reads at most Count bytes into Buffer; returns how many were read (0 at the end).
    virtual size_t Read(void* Buffer, size_t Count) = 0;
    // Writes Count bytes from Buffer; returns how many were written.
    virtual size_t Write(const void* Buffer, size_t Count) = 0;
    // Moves the position; returns the new position. A position before 0 raises StreamException.
    virtual int64_t Seek(int64_t Offset, SeekOrigin Origin) = 0;
    // The number of bytes in the stream.
    virtual int64_t Size() = 0;

    int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(int64_t Pos) { Seek(Pos, SeekOrigin::Begin); }

    // Reads exactly Count bytes; raises StreamException "Stream read error" when fewer remain
    // (the position is then undefined).
    void ReadBuffer(void* Buffer, size_t Count);
    // Writes exactly Count bytes; raises StreamException "Stream write error" otherwise.
    void WriteBuffer(const void* Buffer, size_t Count);
    // Copies Count bytes from Source's current position to this stream (Count 0: all of
    // Source from its start). Returns the number of bytes copied.
    int64_t CopyFrom(Stream& Source, int64_t Count);
};

}  // namespace platform
