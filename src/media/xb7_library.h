// An open image archive: header, palette, directory of image records and the image cache.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/image_node.h"
#include "platform/device_context.h"
#include "platform/geometry.h"
#include "platform/palette.h"
#include "platform/stream.h"

// Archive file: "XB" (0x58 0x42), version 7, a free byte, the 16-bit value 2, the 1024-byte
// palette (256 entries of blue, green, red, reserved), then image records one after another
// from offset 1030. The archive is only read.
//
// Callers borrow images with GetImage / ReleaseImage (use-counted) and their drawing surfaces
// with GetImageData / ReleaseImageData. Close frees every cached image whatever its counts.
class TXB7Library {
  public:
    static constexpr int64_t kFirstRecord = 1030;
    static constexpr size_t kPaletteBytes = 1024;
    // The largest archive that is opened: many times the game's pictures. Its directory is
    // built from the whole file when it opens.
    static constexpr uint64_t kMaxFileSize = uint64_t{512} << 20;

    TXB7Library();
    ~TXB7Library();
    TXB7Library(const TXB7Library&) = delete;
    TXB7Library& operator=(const TXB7Library&) = delete;

    // Opens an archive and builds its directory; raises (with the library closed) when the file
    // cannot be opened, is not a regular file or is larger than kMaxFileSize
    // (platform::FileException) or is not an archive (XB7Exception).
    void Open(const std::string& FileName);
    void Close();

    // The cached node of that name, else the image loaded from the archive and cached; the
    // node's UseCount goes up by one. Raises XB7Exception "Image \"<Name>\" does not exist".
    TImageNode* GetImage(const std::string& Name);
    // UseCount down by one when above 0; at 0 the node is taken out of the cache and freed.
    void ReleaseImage(TImageNode* Node);
    // A new in-memory image cached under Name with UseCount 0 (undefined pixels).
    TImageNode* NewImage(const std::string& Name, uint16_t Width, uint16_t Height);
    void GetImageSize(const TImageNode* Node, uint16_t& Width, uint16_t& Height) const;
    // The node's surface (made on first request), SurfaceUseCount up by one; nil when it
    // cannot be made.
    TXB7ImageData* GetImageData(TImageNode* Node);
    // SurfaceUseCount down by one when above 0; at 0 the surface is freed.
    void ReleaseImageData(TImageNode* Node);
    // Draw the whole image at (0, 0) or at Point.
    void DrawImage(platform::DeviceContext& DC, TImageNode* Node);
    void DrawImageAt(platform::DeviceContext& DC, const TPoint& Point, TImageNode* Node);

    bool ImageExists(const std::string& Name) const { return ImageOffset(Name) > 0; }
    // The size of the cached image of that name, else the size its archive record states, read
    // without loading the image; false when the library holds no image of that name.
    bool FindImageSize(const std::string& Name, uint16_t& Width, uint16_t& Height) const;
    // The record offset of the name in the directory; 0 when absent.
    uint32_t ImageOffset(const std::string& Name) const;
    // The window palette, built on first call: entries 1 to 254 the archive's colours, entry
    // 0 black and entry 255 white. Raises XB7Exception "GetHPal: global palette unavailable"
    // when no archive is open.
    const platform::Palette* GetHPal();

    bool IsOpen() const { return Stream != nullptr; }
    // The directory entries (lower-case name, record offset) in file order.
    std::vector<std::pair<std::string, uint32_t>> DirectoryInFileOrder() const;

    std::string FileName;
    TImageList Images;
    std::unique_ptr<std::array<uint8_t, kPaletteBytes>> PaletteData;
    std::unique_ptr<platform::Palette> Palette;
    std::map<std::string, uint32_t> Directory;  // lower-case name -> record offset
    std::unique_ptr<platform::Stream> Stream;
    int64_t FileSize = 0;

  private:
    void ReadDirectory();
};
