// The drawing surface of an image: row access, clip, fills, frames, copies, damage and painting.
#pragma once

#include <cstdint>
#include <vector>

#include "media/bitmap_info.h"
#include "media/damage_list.h"
#include "media/xb7_image_segment.h"
#include "platform/device_context.h"
#include "platform/geometry.h"

// An 8-bit picture addressed top-down in pixels, laid over the bottom-up bands of an image;
// drawing into it changes the image. Rectangles are left, top, right, bottom with right and
// bottom exclusive. Row y lies in band (Height - 1 - y) div r0 at row (Height - 1 - y) mod r0,
// r0 being the row count of band 0.
class TXB7ImageData {
  public:
    TXB7ImageData() = default;
    ~TXB7ImageData() = default;
    TXB7ImageData(const TXB7ImageData&) = delete;
    TXB7ImageData& operator=(const TXB7ImageData&) = delete;

    // Fills the fields; Stride from Width; Clip := bounds. Bands are not owned.
    void Init(uint16_t Width, uint16_t Height, const std::vector<TXB7ImageSegment*>& Bands,
              uint8_t BandCount, uint8_t TransparentIndex, bool Transparent,
              TBitmapInfo* BitmapInfo);

    TRect GetBounds() const { return TRect{0, 0, Width, Height}; }
    // Clip := Rect intersected with the bounds (empty when they do not meet).
    void SetClipRect(const TRect& Rect);
    void ResetClipRect() { Clip = GetBounds(); }
    void SetTransparency(uint8_t ColorIndex, bool Enabled);
    // The transparent index when Transparent, else -1.
    int TransparentColor() const { return Transparent ? TransparentIndex : -1; }
    // Locks every band once (reading every band not yet read).
    void LockAll();
    // Unlocks every band.
    void UnlockAll();

    // Row access; each raises XB7Exception when the point lies outside the surface.
    // The address of pixel (X, Y); locks the pixel's band.
    uint8_t* StartLine(int32_t X, int32_t Y);
    // Y := Y - 1 and the address of pixel (X, Y).
    uint8_t* PrevStartLine(uint8_t* Address, int32_t X, int32_t& Y);
    // Y := Y + 1 and the address of pixel (X, Y).
    uint8_t* NextStartLine(uint8_t* Address, int32_t X, int32_t& Y);
    // Unlocks the band holding row Y.
    void UnlockSegment(int32_t X, int32_t Y);
    uint8_t GetPixel(const TPoint& Point);

    // Drawing; each records damage (ShrinkFrom records none).
    void FillRect(const TRect& Rect, uint8_t ColorIndex);
    void FrameRect(const TRect& Rect, uint8_t ColorIndex);
    // Copies SrcRect of Src with its top-left corner at DestPoint, honouring Src's transparency
    // and mirror flags and this surface's Clip.
    void CopyRect(const TPoint& DestPoint, TXB7ImageData& Src, const TRect& SrcRect);
    // CopyRect with Clip set to ClipRect for the copy; the previous Clip is put back.
    void CopyRectClipped(const TPoint& DestPoint, TXB7ImageData& Src, const TRect& ClipRect,
                         const TRect& SrcRect);
    // Scales SrcRect of Src into DestRect (nearest neighbour; Clip is not used).
    void StretchRect(const TRect& DestRect, TXB7ImageData& Src, const TRect& SrcRect);
    // Every pixel (x, y) := Src's pixel (x * Factor, y * Factor). Raises XB7Exception
    // "StartLine: co-ordinates outside drawing area" before drawing anything when Src is too
    // small for this size and Factor.
    void ShrinkFrom(TXB7ImageData& Src, int32_t Factor);

    // Damage and painting.
    void AddDamage(const TRect& Rect) { Damage.AddDamage(Rect); }
    bool HasDamage() const { return !Damage.IsEmpty(); }
    void ClearDamage() { Damage.Clear(); }
    // Paints every damaged rectangle at Origin plus its top-left corner, then empties the list.
    void PaintDamage(platform::DeviceContext& DC, const TPoint& Origin);
    // Paints Rect of the surface with Rect's top-left corner at DestPoint; a Transparent
    // surface leaves the device's pixels under its transparent index as they were.
    void PaintRect(platform::DeviceContext& DC, const TPoint& DestPoint, const TRect& Rect);

    // Rows of band 0.
    uint32_t RowsPerBand() const { return rowsPerBand_; }

    std::vector<TXB7ImageSegment*> Bands;  // not owned
    uint8_t BandCount = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint16_t Stride = 0;
    uint8_t TransparentIndex = 0;
    bool Transparent = false;
    TDamageList Damage;
    TBitmapInfo* BitmapInfo = nullptr;  // not owned; nil for surfaces never painted
    TRect Clip;
    bool AllLocked = false;
    bool MirrorVert = false;
    bool MirrorHorz = false;

  private:
    // NormalizeRect against this surface, and with Clip.
    TRect NormalizeRect(const TRect& Rect) const;
    TRect ClipRect(const TRect& Rect) const;
    // The start of row Y (0 <= Y < Height), its band locked.
    uint8_t* RowAddress(int32_t Y, const char* Context);
    uint32_t BandOfRow(int32_t Y) const {
        return static_cast<uint32_t>(Height - 1 - Y) / rowsPerBand_;
    }

    uint32_t rowsPerBand_ = 1;
};
