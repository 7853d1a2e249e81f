/*
 * Reads, writes, decodes and draws archive image records: an 18-byte header, a table of 32-bit end
 * offsets with one entry per band, then one record per band. LoadFromStream checks the header and
 * the table and gives every band its size, keeping the stream as Source. ReadSegment later uses
 * Source to fetch one band's stored bytes. SaveToStream rebuilds the table from the band sizes.
 * Header.State (empty, encoded, plain) decides what each call does: drawing and CreateImageData
 * work only on a plain image, so an encoded image is first decoded band by band through DecodeAll.
 */
#include "media/xb7_image.h"

#include <cstring>

#include "core/exceptions.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"

namespace {

// Both readers and both writers use little-endian byte order, so the record form does not depend
// on the host.
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

[[noreturn]] void InvalidHeader() {
    throw XB7Exception("Invalid XB7 image header");
}
[[noreturn]] void InvalidBandTable() {
    throw XB7Exception("Invalid XB7 band table");
}

// Reads exactly Count bytes, turning a short read into an archive error.
template <class Fail>
void ReadOrFail(platform::Stream& stream, void* buffer, size_t count, Fail fail) {
    // Only a stream's short-read exception is converted. Fail never returns, so the caller never
    // goes on with a partly filled buffer. Other exceptions pass through unchanged.
    try {
        stream.ReadBuffer(buffer, count);
    } catch (const platform::StreamException&) {
        fail();
    }
}

TXB7ImageHeader ReadHeaderBytes(platform::Stream& stream) {
    std::array<uint8_t, TXB7ImageHeader::kSize> bytes;
    // The header is not checked here; ReadName and ReadSize rely on that to read headers that
    // ValidateHeader would reject.
    ReadOrFail(stream, bytes.data(), bytes.size(), InvalidHeader);
    return TXB7ImageHeader::FromBytes(bytes);
}

uint32_t ReadEntry(platform::Stream& stream) {
    uint8_t bytes[4];
    ReadOrFail(stream, bytes, sizeof bytes, InvalidBandTable);
    return Get32(bytes);
}

}  // namespace

// Layout: name at 0-7, width at 8-9, height at 10-11, band count at 12, state at 13, transparent
// index at 14, transparent flag at 15, format at 16-17.
std::array<uint8_t, TXB7ImageHeader::kSize> TXB7ImageHeader::ToBytes() const {
    std::array<uint8_t, kSize> b{};
    std::memcpy(b.data(), Name.data(), 8);
    Put16(&b[8], Width);
    Put16(&b[10], Height);
    b[12] = BandCount;
    b[13] = State;
    b[14] = TransparentIndex;
    b[15] = Transparent;
    Put16(&b[16], Format);
    return b;
}

TXB7ImageHeader TXB7ImageHeader::FromBytes(const std::array<uint8_t, kSize>& b) {
    TXB7ImageHeader h;
    std::memcpy(h.Name.data(), b.data(), 8);
    h.Width = Get16(&b[8]);
    h.Height = Get16(&b[10]);
    h.BandCount = b[12];
    h.State = b[13];
    h.TransparentIndex = b[14];
    h.Transparent = b[15];
    h.Format = Get16(&b[16]);
    return h;
}

std::string TXB7ImageHeader::NameText() const {
    size_t n = 0;
    while (n < Name.size() && Name[n] != 0) ++n;
    return std::string(Name.data(), n);
}

TXB7Image::~TXB7Image() {
    Clear();
}

void TXB7Image::Clear() {
    Bands.clear();
    Header = TXB7ImageHeader{};
}

void TXB7Image::CreateNew(const std::string& Name, uint16_t Width, uint16_t Height) {
    Clear();
    Source = nullptr;
    RecordStart = 0;
    try {
        // The size is checked before any band is allocated. The catch below clears every band made
        // so far if a later allocation fails.
        if (Width == 0 || Height == 0 || Width > TXB7ImageSegment::kMaxWidth)
            throw XB7Exception("CreateNew: invalid image size");
        const uint32_t count = TXB7ImageSegment::BandCount(Width, Height);
        // The band count must fit the header's single byte.
        if (count > 255) throw XB7Exception("CreateNew: image too large");
        TXB7ImageHeader h;
        // Name is value-initialised with zeros, so a shorter name stays zero-padded.
        std::memcpy(h.Name.data(), Name.data(), Name.size() < 8 ? Name.size() : 8);
        h.Width = Width;
        h.Height = Height;
        h.BandCount = static_cast<uint8_t>(count);
        h.State = TXB7ImageHeader::kStatePlain;
        Header = h;
        for (uint32_t i = 0; i < count; ++i) {
            auto band = std::make_unique<TXB7ImageSegment>(this, static_cast<uint16_t>(i));
            // Each band gets exactly BandBytes, the size that LoadFromStream demands of a plain
            // band. An image made here therefore saves and reloads without a band-table error.
            band->Allocate(TXB7ImageSegment::BandBytes(Width, Height, i), platform::kMemMoveable);
            Bands.push_back(std::move(band));
        }
    } catch (...) {
        Clear();
        throw;
    }
}

void TXB7Image::ValidateHeader(const TXB7ImageHeader& h) {
    if (h.Width == 0 || h.Height == 0 || h.BandCount == 0) InvalidHeader();
    if (h.State != TXB7ImageHeader::kStateEncoded && h.State != TXB7ImageHeader::kStatePlain)
        InvalidHeader();
    if (h.Format != TXB7ImageHeader::kFormat) InvalidHeader();
    if (h.Width > TXB7ImageSegment::kMaxWidth) InvalidHeader();
    // The band count has to match the geometry so that a row's band can be computed from width and
    // height alone.
    if (h.BandCount != TXB7ImageSegment::BandCount(h.Width, h.Height)) InvalidHeader();
}

uint64_t TXB7Image::TotalRowBytes(uint32_t Width, uint32_t Height) {
    return uint64_t{Height} * RowStride(Width);
}

uint32_t TXB7Image::RecordSize(platform::Stream& Stream) {
    const int64_t start = Stream.Position();
    const TXB7ImageHeader h = ReadHeaderBytes(Stream);
    ValidateHeader(h);
    // The last table entry lies at 18 + 4 x (BandCount - 1). For 3 bands that is 26 bytes past the
    // start. ValidateHeader has already made sure that BandCount is at least 1.
    Stream.SetPosition(start + TXB7ImageHeader::kSize + 4 * (int64_t{h.BandCount} - 1));
    uint8_t bytes[4];
    ReadOrFail(Stream, bytes, sizeof bytes, InvalidHeader);
    // Each band needs 4 table bytes plus 3 record-header bytes, so the smallest record has 18 + 7
    // per band.
    const uint32_t size = Get32(bytes);
    // Each band record holds at least its 3 header bytes.
    if (size < TXB7ImageHeader::kSize + 7u * h.BandCount)
        throw XB7Exception("Invalid XB7 image record size");
    return size;
}

std::string TXB7Image::ReadName(platform::Stream& Stream) {
    return ReadHeaderBytes(Stream).NameText();
}

void TXB7Image::ReadSize(platform::Stream& Stream, uint16_t& Width, uint16_t& Height) {
    const TXB7ImageHeader h = ReadHeaderBytes(Stream);
    Width = h.Width;
    Height = h.Height;
}

void TXB7Image::LoadFromStream(platform::Stream& Stream) {
    Clear();
    // Table offsets count from the record's start, so that position is saved for ReadSegment to
    // seek from later.
    RecordStart = Stream.Position();
    Source = &Stream;
    try {
        TXB7ImageHeader h = ReadHeaderBytes(Stream);
        ValidateHeader(h);
        const uint32_t n = h.BandCount;
        std::vector<uint32_t> ends(n);
        for (uint32_t i = 0; i < n; ++i) ends[i] = ReadEntry(Stream);
        // Header is set only after the whole table has been read, so a short table leaves the
        // image cleared.
        Header = h;
        // Worked example: with 2 bands the table ends at 26. Entries 40 and 70 give band 0 a start
        // of 26 and 40 - 26 - 3 = 11 stored bytes, and band 1 a start of 40 and 27 bytes.
        uint32_t start = TXB7ImageHeader::kSize + 4 * n;
        std::vector<uint32_t> starts(n);
        for (uint32_t i = 0; i < n; ++i) {
            // The entries may not go backwards, and each band needs room for its 3-byte header.
            // The first test also keeps the unsigned subtraction from wrapping.
            if (ends[i] < start || ends[i] - start < 3) InvalidBandTable();
            const uint32_t size = ends[i] - start - 3;
            // A band's Size is 16 bits wide.
            if (size > 0xFFFF) InvalidBandTable();
            auto band = std::make_unique<TXB7ImageSegment>(this, static_cast<uint16_t>(i));
            // Only the size is recorded here; the bytes are read later by ReadSegment.
            band->AllocatePlaceholder(static_cast<uint16_t>(size));
            Bands.push_back(std::move(band));
            starts[i] = start;
            start = ends[i];
        }
        for (uint32_t i = 0; i < n; ++i) {
            TXB7ImageSegment& band = *Bands[i];
            // The second pass reads each band's 3-byte header: marker A, marker B and flags.
            Stream.SetPosition(RecordStart + starts[i]);
            uint8_t bytes[3];
            ReadOrFail(Stream, bytes, sizeof bytes, InvalidBandTable);
            band.MarkerA = bytes[0];
            band.MarkerB = bytes[1];
            // The drawing bit is masked off, so a loaded band never starts marked as being drawn.
            band.Flags = static_cast<uint8_t>(bytes[2] & ~TXB7ImageSegment::kFlagDrawing);
            const bool encoded = (band.Flags & TXB7ImageSegment::kFlagEncoded) != 0;
            // Plain bands hold exactly their rows; a plain image holds no encoded band.
            if (encoded && h.State == TXB7ImageHeader::kStatePlain) InvalidBandTable();
            if (!encoded && band.Size != TXB7ImageSegment::BandBytes(h.Width, h.Height, i))
                InvalidBandTable();
        }
        // The last entry is the record size, so the stream ends right after this record and the
        // next record can be read at once.
        Stream.SetPosition(RecordStart + ends[n - 1]);
    } catch (...) {
        // A failed load drops its reference to the stream as well as its bands.
        Source = nullptr;
        Clear();
        throw;
    }
}

void TXB7Image::ReadSegment(uint16_t Index) {
    if (Index >= Bands.size()) throw XB7Exception("Segment Lock: segment buffer not allocated");
    TXB7ImageSegment& band = *Bands[Index];
    if (Source == nullptr) throw XB7Exception("Segment Lock: segment buffer not allocated");
    const uint32_t n = static_cast<uint32_t>(Bands.size());
    uint32_t start = TXB7ImageHeader::kSize + 4 * n;
    // Band 0 starts right after the table. Every later band starts at the end offset of the band
    // before it.
    if (Index > 0) {
        Source->SetPosition(RecordStart + TXB7ImageHeader::kSize + 4 * (int64_t{Index} - 1));
        start = ReadEntry(*Source);
    }
    // Skips the marker and flag bytes; only the stored bytes go into the block.
    start += 3;
    Source->SetPosition(RecordStart + TXB7ImageHeader::kSize + 4 * int64_t{Index});
    const uint32_t end = ReadEntry(*Source);
    // The file may have changed since the record was loaded: the band keeps its size.
    if (end < start || end - start != band.Size) InvalidBandTable();
    const uint32_t size = end - start;
    const uint8_t flags = band.Flags;
    band.Allocate(size, platform::kMemMoveable);
    // The bytes are as stored: an encoded band stays marked encoded until it is decoded.
    band.Flags = flags;
    uint8_t* p = band.Lock();
    try {
        Source->SetPosition(RecordStart + start);
        // On a short read the block is freed, so the band is never left holding partial bytes.
        Source->ReadBuffer(p, size);
    } catch (const platform::StreamException&) {
        band.FreeBuffer();
        throw XB7Exception("Invalid XB7 image record: the file ends inside a band");
    }
    // Balances the Lock above. Afterwards the bytes stay in the block and the band is unlocked.
    band.Unlock();
}

void TXB7Image::SaveToStream(platform::Stream& Stream) {
    if (Header.State == TXB7ImageHeader::kStateEmpty)
        throw XB7Exception("Failure on save: image has no data");
    const uint32_t n = static_cast<uint32_t>(Bands.size());
    TXB7ImageHeader h = Header;
    // The count comes from Bands, not from the stored header.
    h.BandCount = static_cast<uint8_t>(n);
    const auto headerBytes = h.ToBytes();
    std::vector<uint8_t> table(4 * n);
    // Running end offsets. Example: 2 bands of 11 and 27 bytes give 18 + 8 + 14 = 40 and 40 + 30 =
    // 70, the record size.
    uint32_t running = TXB7ImageHeader::kSize + 4 * n;
    for (uint32_t i = 0; i < n; ++i) {
        running += uint32_t{Bands[i]->Size} + 3;
        Put32(&table[4 * i], running);
    }
    Stream.WriteBuffer(headerBytes.data(), headerBytes.size());
    if (n > 0) Stream.WriteBuffer(table.data(), table.size());
    for (auto& band : Bands) {
        band->WriteHeader(Stream);
        // The band is left locked or unlocked as the caller had it.
        const bool wasLocked = band->IsLocked();
        const uint16_t size = band->Size;
        uint8_t* p = band->Lock();
        Stream.WriteBuffer(p, size);
        if (!wasLocked) band->Unlock();
    }
}

void TXB7Image::DecodeAll() {
    // A plain or empty image needs no decoding.
    if (Header.State != TXB7ImageHeader::kStateEncoded) return;
    try {
        for (auto& band : Bands) band->Decode(Header.Width, Header.Height);
        // The state changes only after every band has decoded. Any failure clears the whole image
        // instead of leaving a mix of encoded and plain bands.
        Header.State = TXB7ImageHeader::kStatePlain;
    } catch (...) {
        Clear();
        throw;
    }
}

void TXB7Image::Draw(platform::DeviceContext& DC, TBitmapInfo& BitmapInfo) {
    // DrawAt does not decode, so DrawAt on an encoded image draws nothing, because DrawBands
    // returns unless the image is plain.
    if (Header.State == TXB7ImageHeader::kStateEncoded) DecodeAll();
    DrawBands(DC, TPoint{0, 0}, BitmapInfo);
}

void TXB7Image::DrawAt(platform::DeviceContext& DC, const TPoint& Point, TBitmapInfo& BitmapInfo) {
    DrawBands(DC, Point, BitmapInfo);
}

void TXB7Image::DrawBands(platform::DeviceContext& DC, const TPoint& Point,
                          TBitmapInfo& BitmapInfo) {
    if (Header.State != TXB7ImageHeader::kStatePlain) return;
    const uint32_t stride = RowStride(Header.Width);
    // Band 0 holds the bottom rows. y starts at the image's height and drops by each band's rows
    // to give that band's top. Example: height 100 with 40 rows a band gives tops 60, 20 and 0,
    // the last band having 20 rows.
    int32_t y = Header.Height;
    for (auto& bandPtr : Bands) {
        TXB7ImageSegment& band = *bandPtr;
        const uint32_t rows = TXB7ImageSegment::BandRows(Header.Width, Header.Height, band.Index);
        y -= static_cast<int32_t>(rows);
        // A band already being drawn is skipped rather than drawn again.
        if (band.BeingDrawn()) continue;
        band.SetBeingDrawn(true);
        BitmapInfo.Width = Header.Width;
        BitmapInfo.Height = static_cast<int32_t>(rows);
        BitmapInfo.ImageSize = rows * stride;
        try {
            const uint8_t* p = band.Lock();
            DC.CopyBand(Point.X, Point.Y + y, Header.Width, static_cast<int>(rows), p, Header.Width,
                        static_cast<int>(rows), static_cast<int>(stride), 0, 0,
                        BitmapInfo.ColorTable.data(), platform::RasterOp::Copy);
        } catch (...) {
            // On an exception the band is unlocked and unmarked, so later draws are not skipped.
            band.Unlock();
            band.SetBeingDrawn(false);
            throw;
        }
        band.Unlock();
        band.SetBeingDrawn(false);
    }
}

void TXB7Image::GetSize(uint16_t& Width, uint16_t& Height) const {
    Width = Header.Width;
    Height = Header.Height;
}

std::unique_ptr<TXB7ImageData> TXB7Image::CreateImageData(TBitmapInfo* BitmapInfo) {
    try {
        DecodeAll();
        // A failed decode has already cleared the image; the catch below turns that, and any other
        // error, into a nil result.
        if (Header.State != TXB7ImageHeader::kStatePlain || Bands.empty()) return nullptr;
        auto surface = std::make_unique<TXB7ImageData>();
        std::vector<TXB7ImageSegment*> bands;
        for (auto& band : Bands) bands.push_back(band.get());
        surface->Init(Header.Width, Header.Height, bands, static_cast<uint8_t>(Bands.size()),
                      Header.TransparentIndex, Header.Transparent != 0, BitmapInfo);
        return surface;
    } catch (...) {
        return nullptr;
    }
}

void TXB7Image::FreeImageData(std::unique_ptr<TXB7ImageData> Surface) {
    if (!Surface) return;
    for (auto& band : Bands) band->Unlock();
    Surface.reset();
}
