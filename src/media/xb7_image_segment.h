// One band of an archive image: its header, its memory block (read lazily), geometry and decoding.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/memory_block.h"
#include "platform/stream.h"

class TXB7Image;

// A horizontal band of an 8-bit image: rows bottom-up, each padded to RowStride(width) bytes,
// in one movable memory block. A band loaded from a record starts as a placeholder that stands
// for its stored bytes; they are read from the owner's source when the band is first locked.
class TXB7ImageSegment {
  public:
    // Flag bits of the band header.
    static constexpr uint8_t kFlagRawRows = 1;   // with kFlagEncoded: rows without line codes
    static constexpr uint8_t kFlagPlainRle = 2;  // with kFlagEncoded: one run-length stream
    static constexpr uint8_t kFlagDrawing = 4;   // in memory only: the band is being drawn
    static constexpr uint8_t kFlagEncoded = 8;   // the stored bytes are encoded
    // The largest band and the widest row.
    static constexpr uint32_t kMaxBandBytes = 65280;
    static constexpr uint32_t kMaxWidth = 65280;

    TXB7ImageSegment(TXB7Image* Owner, uint16_t Index);
    ~TXB7ImageSegment();
    TXB7ImageSegment(const TXB7ImageSegment&) = delete;
    TXB7ImageSegment& operator=(const TXB7ImageSegment&) = delete;

    // The 3 header bytes: marker A, marker B, flags. ReadHeader raises on a short stream.
    void ReadHeader(platform::Stream& Stream);
    void WriteHeader(platform::Stream& Stream) const;

    // Frees any block and makes the band stand for Size stored bytes not read yet.
    void AllocatePlaceholder(uint16_t Size);
    // Frees any block (clearing flag bit 3) and allocates Size bytes; raises XB7Exception
    // "Allocate: out of memory" when that fails or Size is above 65535.
    void Allocate(uint32_t Size, unsigned MemoryFlags);
    // The block's address, locking it once (a second Lock gives the same address and needs no
    // second Unlock). A placeholder is first read by the owner (TXB7Image::ReadSegment). Without
    // a block raises XB7Exception "Segment Lock: segment buffer not allocated".
    uint8_t* Lock();
    void Unlock();
    bool IsLocked() const { return Address != nullptr; }
    // Whether the band still stands for stored bytes not read yet.
    bool IsPlaceholder() const;
    // Takes the block out of the band (read first when a placeholder): the band is left without
    // a block, Size 0 and flag bit 3 clear.
    std::unique_ptr<platform::MemoryBlock> Detach();
    // Unlocks, clears flag bit 3, frees the block, Size 0.
    void FreeBuffer();

    // Decodes the stored bytes of an encoded band (flag bit 3) into its rows; Width and Height
    // are the whole image's. Does nothing for a band without flag bit 3. Raises XB7Exception
    // with the decoder's message; the band is then left without a block.
    void Decode(uint16_t Width, uint16_t Height);

    bool BeingDrawn() const { return (Flags & kFlagDrawing) != 0; }
    void SetBeingDrawn(bool Drawing);

    // Geometry of an image of Width x Height (Width 1 to 65280, Height above 0).
    static uint32_t RowStride(uint32_t Width) { return (Width + 3) & ~3u; }
    // Rows of every band but the last.
    static uint32_t RowsPerBand(uint32_t Width, uint32_t Height);
    static uint32_t BandCount(uint32_t Width, uint32_t Height);
    static uint32_t BandRows(uint32_t Width, uint32_t Height, uint32_t Index);
    static uint32_t BandBytes(uint32_t Width, uint32_t Height, uint32_t Index);

    uint8_t MarkerA = 0;
    uint8_t MarkerB = 0;
    uint8_t Flags = 0;
    std::unique_ptr<platform::MemoryBlock> Buffer;
    uint8_t* Address = nullptr;  // the block's address while locked
    uint16_t Index = 0;
    uint16_t Size = 0;  // bytes the block holds (or will hold once read)
    TXB7Image* Owner = nullptr;
};
