// An 8-bit device context: an indexed pixel buffer with an origin, a clip rectangle and a
// selected palette, into which parts of bottom-up 8-bit bands are copied with a raster operation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/palette.h"

namespace platform {

// How copied pixels combine with the pixels already in the buffer.
enum class RasterOp : uint8_t { Copy, And, Or };

class DeviceContext {
  public:
    DeviceContext() = default;
    // A buffer of Width x Height pixels, all set to Fill.
    DeviceContext(int width, int height, uint8_t fill = 0);

    // New size; every pixel becomes Fill, the clip becomes the whole buffer, the origin stays.
    void Resize(int width, int height, uint8_t fill = 0);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Pixels top-down, Width bytes a row, no padding; each byte is a palette index.
    uint8_t* Pixels() { return pixels_.data(); }
    const uint8_t* Pixels() const { return pixels_.data(); }
    // Device pixel access; outside the buffer Pixel gives 0 and SetPixel does nothing.
    uint8_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint8_t value);
    void Fill(uint8_t value);

    // Logical (0, 0) lies at device pixel (OriginX, OriginY); copies take logical coordinates.
    void SetOrigin(int x, int y);
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }

    // The clip rectangle in device pixels, always within the buffer (empty when they do not meet).
    void SetClipRect(const TRect& rect);
    void ResetClipRect();
    const TRect& ClipRect() const { return clip_; }

    // Selects a palette (not owned) and gives back the one selected before; nil selects none.
    const Palette* SelectPalette(const Palette* palette);
    const Palette* SelectedPalette() const { return palette_; }

    // Copies Width x Height pixels of a bottom-up band to logical (DestX, DestY), unscaled.
    // The band has BandRows rows of BandStride bytes, the lowest picture row first, and
    // BandWidth valid pixels a row. (SrcX, SrcY) is the source rectangle's left column and its
    // lowest row counted from the band's first row, so the destination's bottom row receives
    // band row SrcY. Each source pixel passes through ColorTable (nil = identity) and is then
    // combined with the destination by Op. Source pixels outside the band and destination pixels
    // outside the clip are left out. Gives the number of rows written.
    int CopyBand(int destX, int destY, int width, int height, const uint8_t* band, int bandWidth,
                 int bandRows, int bandStride, int srcX, int srcY, const uint8_t* colorTable,
                 RasterOp op);

    // The bounding rectangle of every pixel written since the last call (empty when none);
    // window back ends use it to update only what changed.
    TRect TakeChanged();

  private:
    void NoteChanged(const TRect& rect);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    int originX_ = 0;
    int originY_ = 0;
    TRect clip_;
    const Palette* palette_ = nullptr;
    TRect changed_;
};

// Gives a context a clip rectangle (and an origin) for the length of a scope; when the scope
// ends, also by an exception, the clip is the whole buffer again and the origin as it was.
class ClipScope {
  public:
    ClipScope(DeviceContext& dc, const TRect& clip)
        : ClipScope(dc, clip, TPoint{dc.OriginX(), dc.OriginY()}) {}
    ClipScope(DeviceContext& dc, const TRect& clip, const TPoint& origin)
        : dc_(dc), oldOriginX_(dc.OriginX()), oldOriginY_(dc.OriginY()) {
        dc.SetOrigin(origin.X, origin.Y);
        dc.SetClipRect(clip);
    }
    ~ClipScope() {
        dc_.SetOrigin(oldOriginX_, oldOriginY_);
        dc_.ResetClipRect();
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    DeviceContext& dc_;
    int oldOriginX_;
    int oldOriginY_;
};

// Selects a palette into a context for the length of a scope; when the scope ends, also by an
// exception, the palette selected before is selected again.
class PaletteScope {
  public:
    PaletteScope(DeviceContext& dc, const Palette* palette)
        : dc_(dc), previous_(dc.SelectPalette(palette)) {}
    ~PaletteScope() { dc_.SelectPalette(previous_); }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

  private:
    DeviceContext& dc_;
    const Palette* previous_;
};

}  // namespace platform
