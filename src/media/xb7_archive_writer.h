// Writes image archives of plain (unencoded) records, as the data tools build them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/stream.h"

class TXB7Image;

// Collects images and writes them as one archive: the header, the palette and one plain record
// per image, in the order added. Names are kept as given (at most 8 characters).
class TXB7ArchiveWriter {
  public:
    TXB7ArchiveWriter();
    ~TXB7ArchiveWriter();
    TXB7ArchiveWriter(const TXB7ArchiveWriter&) = delete;
    TXB7ArchiveWriter& operator=(const TXB7ArchiveWriter&) = delete;

    // The palette as stored: 256 entries of blue, green, red, reserved.
    void SetPaletteData(const std::array<uint8_t, 1024>& Data) { paletteData_ = Data; }
    // The palette from colours (the reserved bytes become 0).
    void SetPalette(const platform::Palette& Palette);

    // Adds an image from top-down 8-bit pixels, RowPitch bytes a row (at least Width).
    // Raises XB7Exception for an empty or too long name, a zero size or a width above 65280.
    void AddImage(const std::string& Name, uint16_t Width, uint16_t Height, const uint8_t* Pixels,
                  size_t RowPitch, uint8_t TransparentIndex, bool Transparent);
    size_t ImageCount() const { return images_.size(); }

    void SaveToStream(platform::Stream& Stream) const;
    // Replaces the file by the archive (platform::ReplaceFile); raises platform::FileException
    // when it cannot be written, and the file is then as it was.
    void SaveToFile(const std::string& FileName) const;

  private:
    std::array<uint8_t, 1024> paletteData_{};
    std::vector<std::unique_ptr<TXB7Image>> images_;
};
