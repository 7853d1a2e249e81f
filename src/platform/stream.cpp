// The byte-stream interface's shared routines.
#include "platform/stream.h"

#include "platform/exception.h"

namespace platform {

void Stream::ReadBuffer(void* Buffer, size_t Count) {
    // A count of 0 returns without calling Read, so an empty read never raises, even at the end.
    if (Count != 0 && Read(Buffer, Count) != Count) throw StreamException("Stream read error");
}

void Stream::WriteBuffer(const void* Buffer, size_t Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw StreamException("Stream write error");
}

int64_t Stream::CopyFrom(Stream& Source, int64_t Count) {
    if (Count < 0) throw StreamException("Stream read error");
    // A count of 0 means the whole source: it is rewound and its size is taken, so its earlier
    // position is ignored.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    uint8_t buffer[16384];
    int64_t left = Count;
    // Copies in chunks through the stack buffer: a count of 40000 goes as 16384, 16384 and 7232. A
    // short read or write raises part-way, after earlier chunks are written.
    while (left > 0) {
        size_t chunk =
            left > static_cast<int64_t>(sizeof buffer) ? sizeof buffer : static_cast<size_t>(left);
        Source.ReadBuffer(buffer, chunk);
        WriteBuffer(buffer, chunk);
        left -= static_cast<int64_t>(chunk);
    }
    return Count;
}

}  // namespace platform
