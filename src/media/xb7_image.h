// An archive image: its record header, its bands, loading, saving, decoding and drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/bitmap_info.h"
#include "media/xb7_image_segment.h"
#include "platform/device_context.h"
#include "platform/geometry.h"
#include "platform/stream.h"

class TXB7ImageData;

// The 18-byte header of an image record, as held in memory.
struct TXB7ImageHeader {
    static constexpr size_t kSize = 18;
    static constexpr uint8_t kStateEmpty = 0;
    static constexpr uint8_t kStateEncoded = 1;
    static constexpr uint8_t kStatePlain = 2;
    static constexpr uint16_t kFormat = 3;

    std::array<char, 8> Name{};  // zero-padded; 8 characters have no terminator
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t BandCount = 0;
    uint8_t State = kStateEmpty;
    uint8_t TransparentIndex = 0;
    uint8_t Transparent = 0;  // not 0: pixels of TransparentIndex are skipped when copied
    uint16_t Format = kFormat;

    // The little-endian record form and back.
    std::array<uint8_t, kSize> ToBytes() const;
    static TXB7ImageHeader FromBytes(const std::array<uint8_t, kSize>& Bytes);
    // The name up to its first zero byte (at most 8 characters).
    std::string NameText() const;
};

// An 8-bit picture of at most 65280 pixels a row in bands of at most 65280 bytes.
//
// Record form: the header, a band table of one 32-bit offset per band (from the record's start
// to the end of that band's record; the last is the record size), then the band records: marker
// A, marker B, flags, and the stored bytes.
class TXB7Image {
  public:
    TXB7Image() = default;
    virtual ~TXB7Image();
    TXB7Image(const TXB7Image&) = delete;
    TXB7Image& operator=(const TXB7Image&) = delete;

    // A new in-memory image (state 2) of that size with undefined pixels; the name is cut to 8
    // characters. Raises XB7Exception for a zero size or a width above 65280.
    virtual void CreateNew(const std::string& Name, uint16_t Width, uint16_t Height);
    // Reads band Index's stored bytes from Source into a new block.
    virtual void ReadSegment(uint16_t Index);

    // Reads one record at the stream's position, leaving the stream at the record's end. Only
    // headers are read; band bytes are read when each band is first locked, from Stream, which
    // must stay open as long as bands are unread. Raises XB7Exception for a record outside the
    // format ("Invalid XB7 image header", "Invalid XB7 band table").
    void LoadFromStream(platform::Stream& Stream);
    // Writes the image as one record ("Failure on save: image has no data" when empty).
    void SaveToStream(platform::Stream& Stream);
    // Decodes every band of an encoded image; on failure the image is cleared.
    void DecodeAll();

    // Draw the whole image at (0, 0) or at Point; an encoded image is decoded first.
    void Draw(platform::DeviceContext& DC, TBitmapInfo& BitmapInfo);
    void DrawAt(platform::DeviceContext& DC, const TPoint& Point, TBitmapInfo& BitmapInfo);

    void GetSize(uint16_t& Width, uint16_t& Height) const;
    uint16_t Width() const { return Header.Width; }
    uint16_t Height() const { return Header.Height; }
    uint8_t State() const { return Header.State; }
    std::string Name() const { return Header.NameText(); }

    // A drawing surface over the bands (decoding first); nil when it cannot be made.
    std::unique_ptr<TXB7ImageData> CreateImageData(TBitmapInfo* BitmapInfo);
    // Unlocks every band, then frees the surface.
    void FreeImageData(std::unique_ptr<TXB7ImageData> Surface);
    // Frees every band; state 0.
    void Clear();

    static uint32_t RowStride(uint32_t Width) { return TXB7ImageSegment::RowStride(Width); }
    // Height x stride.
    static uint64_t TotalRowBytes(uint32_t Width, uint32_t Height);
    // Reads the header at the stream's position, checks it and gives the last band-table entry
    // (the record size). The stream's position afterwards is undefined.
    static uint32_t RecordSize(platform::Stream& Stream);
    // Reads the 18 header bytes and gives the name, without checking.
    static std::string ReadName(platform::Stream& Stream);
    // Reads the 18 header bytes and gives the size they state, without checking.
    static void ReadSize(platform::Stream& Stream, uint16_t& Width, uint16_t& Height);
    // Raises XB7Exception "Invalid XB7 image header" unless width (1 to 65280), height, band
    // count (as the band geometry gives it), state (1 or 2) and format (3) are valid.
    static void ValidateHeader(const TXB7ImageHeader& Header);

    TXB7ImageHeader Header;
    std::vector<std::unique_ptr<TXB7ImageSegment>> Bands;
    platform::Stream* Source = nullptr;  // not owned; nil for an image made in memory
    int64_t RecordStart = 0;

  private:
    void DrawBands(platform::DeviceContext& DC, const TPoint& Point, TBitmapInfo& BitmapInfo);
};
