/*
 * Manages one band's memory block. A band read from a record starts as a discarded placeholder,
 * and its first Lock asks the owning image to read the stored bytes. Decode then swaps that stored
 * block for a new block of decoded rows, sized by the static geometry functions. Lock and Unlock
 * share Address, so a band is locked at most once at a time.
 */
#include "media/xb7_image_segment.h"

#include "core/exceptions.h"
#include "media/band_decoder.h"
#include "media/xb7_image.h"

TXB7ImageSegment::TXB7ImageSegment(TXB7Image* Owner, uint16_t Index) : Index(Index), Owner(Owner) {}

TXB7ImageSegment::~TXB7ImageSegment() {
    FreeBuffer();
}

void TXB7ImageSegment::ReadHeader(platform::Stream& Stream) {
    uint8_t bytes[3];
    Stream.ReadBuffer(bytes, sizeof bytes);
    MarkerA = bytes[0];
    MarkerB = bytes[1];
    Flags = bytes[2];
}

void TXB7ImageSegment::WriteHeader(platform::Stream& Stream) const {
    // The drawing bit describes only in-memory state, so it is always cleared before the header is
    // written.
    const uint8_t bytes[3] = {MarkerA, MarkerB, static_cast<uint8_t>(Flags & ~kFlagDrawing)};
    Stream.WriteBuffer(bytes, sizeof bytes);
}

void TXB7ImageSegment::AllocatePlaceholder(uint16_t NewSize) {
    FreeBuffer();
    // The small block is discarded at once so IsPlaceholder reports true and the first Lock makes
    // the owner read the real bytes; meanwhile Size keeps the stored length.
    Buffer = platform::MemoryBlock::Allocate(8, platform::kMemMoveable | platform::kMemDiscardable);
    if (!Buffer) throw XB7Exception("Allocate: out of memory");
    Buffer->Discard();
    Size = NewSize;
}

void TXB7ImageSegment::Allocate(uint32_t NewSize, unsigned MemoryFlags) {
    FreeBuffer();
    // Size is 16 bits, so a larger request is refused as if memory had run out.
    if (NewSize > 0xFFFF) throw XB7Exception("Allocate: out of memory");
    Buffer = platform::MemoryBlock::Allocate(NewSize, MemoryFlags);
    if (!Buffer) throw XB7Exception("Allocate: out of memory");
    Size = static_cast<uint16_t>(NewSize);
}

bool TXB7ImageSegment::IsPlaceholder() const {
    return Buffer && Buffer->Discarded();
}

uint8_t* TXB7ImageSegment::Lock() {
    if (!Buffer) throw XB7Exception("Segment Lock: segment buffer not allocated");
    if (Address != nullptr) return Address;
    if (Buffer->Discarded()) {
        if (Owner == nullptr) throw XB7Exception("Segment Lock: segment buffer not allocated");
        Owner->ReadSegment(Index);
        // The block is checked again after the owner's read, since ReadSegment may leave it
        // missing or still discarded.
        if (!Buffer || Buffer->Discarded())
            throw XB7Exception("Segment Lock: segment buffer not allocated");
    }
    Address = Buffer->Lock();
    if (Address == nullptr) throw XB7Exception("Segment Lock: segment buffer not allocated");
    return Address;
}

void TXB7ImageSegment::Unlock() {
    if (Address == nullptr) return;
    if (Buffer) Buffer->Unlock();
    Address = nullptr;
}

std::unique_ptr<platform::MemoryBlock> TXB7ImageSegment::Detach() {
    // A placeholder is read first so the caller gets the stored bytes rather than an empty
    // discarded block.
    if (IsPlaceholder()) {
        Lock();
        Unlock();
    }
    Unlock();
    std::unique_ptr<platform::MemoryBlock> block = std::move(Buffer);
    Size = 0;
    Flags &= static_cast<uint8_t>(~kFlagEncoded);
    return block;
}

void TXB7ImageSegment::FreeBuffer() {
    Unlock();
    Flags &= static_cast<uint8_t>(~kFlagEncoded);
    Buffer.reset();
    Size = 0;
}

void TXB7ImageSegment::SetBeingDrawn(bool Drawing) {
    if (Drawing)
        Flags |= kFlagDrawing;
    else
        Flags &= static_cast<uint8_t>(~kFlagDrawing);
}

void TXB7ImageSegment::Decode(uint16_t Width, uint16_t Height) {
    if ((Flags & kFlagEncoded) == 0) return;
    // Size and Flags are saved before Detach, which zeroes Size and clears the encoded bit; that
    // cleared bit also makes a second Decode do nothing.
    const size_t storedSize = Size;
    const uint8_t codingFlags = Flags;
    std::unique_ptr<platform::MemoryBlock> stored = Detach();
    try {
        const uint8_t* input = stored ? stored->Lock() : nullptr;
        if (input == nullptr) throw XB7Exception("Segment Lock: segment buffer not allocated");
        const uint32_t rows = BandRows(Width, Height, Index);
        Allocate(BandBytes(Width, Height, Index),
                 platform::kMemMoveable | platform::kMemDiscardable);
        uint8_t* output = Lock();
        DecodeBand(input, storedSize, MarkerA, MarkerB, codingFlags, output, Width, rows,
                   RowStride(Width));
        Unlock();
    } catch (...) {
        // On any failure the partly built output is freed, so the band is left without a block.
        FreeBuffer();
        throw;
    }
}

uint32_t TXB7ImageSegment::RowsPerBand(uint32_t Width, uint32_t Height) {
    if (Width == 0 || Height == 0 || Width > kMaxWidth) return 0;
    const uint64_t stride = RowStride(Width);
    const uint64_t total = uint64_t{Height} * stride;
    // Starts from the fewest bands that could hold every byte, spreads the rows evenly and adds
    // bands until a band fits. Example: Width 40000 and Height 3 give stride 40000 and 120000
    // bytes; 2 bands need 2 rows each (80000 bytes, too many), so 3 bands of 1 row are used.
    uint64_t n = (total + kMaxBandBytes - 1) / kMaxBandBytes;
    auto rowsFor = [&](uint64_t count) { return ((total / count) + stride - 1) / stride; };
    uint64_t rows = rowsFor(n);
    while (rows * stride > kMaxBandBytes) {
        ++n;
        rows = rowsFor(n);
    }
    return static_cast<uint32_t>(rows);
}

uint32_t TXB7ImageSegment::BandCount(uint32_t Width, uint32_t Height) {
    const uint32_t rows = RowsPerBand(Width, Height);
    if (rows == 0) return 0;
    return (Height + rows - 1) / rows;
}

uint32_t TXB7ImageSegment::BandRows(uint32_t Width, uint32_t Height, uint32_t Index) {
    const uint32_t rows = RowsPerBand(Width, Height);
    if (rows == 0) return 0;
    const uint32_t count = (Height + rows - 1) / rows;
    // Every band but the last is full, and the last takes the remainder. Example: Width 100 and
    // Height 1001 give 501 rows per band and 2 bands, the last with 500 rows. An index past the
    // last band gives 0.
    if (Index + 1 < count) return rows;
    if (Index + 1 == count) return Height - (count - 1) * rows;
    return 0;
}

uint32_t TXB7ImageSegment::BandBytes(uint32_t Width, uint32_t Height, uint32_t Index) {
    return BandRows(Width, Height, Index) * RowStride(Width);
}
