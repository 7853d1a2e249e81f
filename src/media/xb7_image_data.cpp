/*
 * Draws on an 8-bit surface whose rows live in an image's bands. Rows are stored bottom-up: row Y
 * lies in band (Height - 1 - Y) / rowsPerBand_, and moving down the picture moves back one stride
 * in memory. Every pixel access locks its band. RowAddress and StartLine leave the band locked,
 * while RowWalker keeps one band locked at a time and unlocks it on leaving. FillRect, FrameRect,
 * CopyRect and StretchRect add the rectangles they touch to the damage list, and FillRect,
 * FrameRect and CopyRect also keep to Clip. PaintDamage later sends the damaged rectangles to a
 * device context band by band. Init must come before any other call.
 */
#include "media/xb7_image_data.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/exceptions.h"

namespace {

// Row copies, eight pixels at a time.
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

void Store8(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

// 0xFF in every byte of V that is 0, else 0.
uint64_t ZeroBytes(uint64_t v) {
    // Within each byte, adding 0x7F to the low 7 bits sets the high bit unless those bits are all
    // zero. ORing with v adds the byte's own high bit, and ORing with kLow7 fills the low bits.
    // The complement then leaves only the high bit, and only in bytes that were 0. Example: 0x00
    // gives 0x7F, then 0x80 after the complement; 0x05 gives 0x84, then 0xFF, then 0x00. No carry
    // crosses a byte, since 0x7F + 0x7F = 0xFE.
    const uint64_t high = ~(((v & kLow7) + kLow7) | v | kLow7);
    // Shifting moves each flag to the byte's bit 0, and multiplying by 0xFF spreads it over the
    // byte. No carries occur, since every byte is 0 or 1.
    return (high >> 7) * 0xFF;
}

// Sixteen pixels as one value of the compiler's vector extension (plain SSE2 code on x86-64).
using Pixels16 = uint8_t __attribute__((vector_size(16)));

// Dest[i] := Src[i] except where Src[i] is Key.
void CopyTransparentRow(uint8_t* dest, const uint8_t* src, int32_t count, uint8_t key) {
    // The key repeated in all eight bytes, so that one XOR compares eight pixels.
    const uint64_t keys = 0x0101010101010101ull * key;
    int32_t i = 0;
    // Rows apart (the usual case): sixteen pixels at a time. Overlapping rows keep the order of
    // the eight-pixel loop below, which a copy within one surface may depend on.
    const auto d0 = reinterpret_cast<uintptr_t>(dest);
    const auto s0 = reinterpret_cast<uintptr_t>(src);
    // The 16-byte path runs only when the two rows share no bytes. Overlapping rows fall through
    // to the eight-pixel loop.
    if (d0 + static_cast<uintptr_t>(count) <= s0 || s0 + static_cast<uintptr_t>(count) <= d0) {
        Pixels16 keys16;
        std::memset(&keys16, key, sizeof keys16);
        for (; i + 16 <= count; i += 16) {
            Pixels16 s, d;
            std::memcpy(&s, src + i, 16);
            std::memcpy(&d, dest + i, 16);
            // A vector == gives all ones in each equal lane, so lanes holding the key keep the
            // destination's byte.
            const Pixels16 keep = reinterpret_cast<Pixels16>(s == keys16);
            const Pixels16 out = (d & keep) | (s & ~keep);
            std::memcpy(dest + i, &out, 16);
        }
    }
    for (; i + 8 <= count; i += 8) {
        const uint64_t s = Load8(src + i);
        // s ^ keys is zero exactly where a source pixel equals the key, and those bytes keep the
        // destination's value.
        const uint64_t keep = ZeroBytes(s ^ keys);
        Store8(dest + i, (Load8(dest + i) & keep) | (s & ~keep));
    }
    // Handles the last count mod 8 pixels, or all of them when count is below 8.
    for (; i < count; ++i)
        if (src[i] != key) dest[i] = src[i];
}

// Dest[i] := Src[count - 1 - i], skipping Key when Transparent.
void CopyMirroredRow(uint8_t* dest, const uint8_t* src, int32_t count, bool transparent,
                     uint8_t key) {
    const uint64_t keys = 0x0101010101010101ull * key;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // Loads the eight source pixels ending at count - i; the byte swap reverses them. Example:
        // count 10 gives dest[0..7] = src[9..2] at i = 0, and the tail loop then writes src[1] and
        // src[0].
        const uint64_t s = __builtin_bswap64(Load8(src + count - 8 - i));
        if (!transparent) {
            Store8(dest + i, s);
        } else {
            const uint64_t keep = ZeroBytes(s ^ keys);
            Store8(dest + i, (Load8(dest + i) & keep) | (s & ~keep));
        }
    }
    for (; i < count; ++i) {
        const uint8_t v = src[count - 1 - i];
        if (!transparent || v != key) dest[i] = v;
    }
}

// Walks the rows of a surface one at a time, locking each band as it is reached and unlocking
// the band it leaves.
class RowWalker {
  public:
    // Locks the band holding Y at once, so Row() is valid right after construction.
    RowWalker(TXB7ImageData& Data, int32_t Y) : data_(Data) { Seek(Y); }
    ~RowWalker() {
        if (band_ != nullptr) band_->Unlock();
    }
    uint8_t* Row() const { return row_; }
    // The row below (Y + 1) or above (Y - 1).
    void Down() {
        // Rows are stored bottom-up, so moving to Y + 1 goes one row lower in the band and one
        // stride back in memory. The band's bottom row moves on into the next band.
        if (rowInBand_ > 0) {
            --rowInBand_;
            row_ -= data_.Stride;
        } else {
            // Seek sets y_ itself, so the increment below is skipped.
            Seek(y_ + 1);
            return;
        }
        ++y_;
    }
    void Up() {
        // Moving to Y - 1 goes one stride forward, until the band's top row is reached.
        if (rowInBand_ + 1 < bandRows_) {
            ++rowInBand_;
            row_ += data_.Stride;
        } else {
            Seek(y_ - 1);
            return;
        }
        --y_;
    }

  private:
    void Seek(int32_t y) {
        if (band_ != nullptr) band_->Unlock();
        band_ = nullptr;
        y_ = y;
        // Example: height 100, 40 rows a band and y = 10 give fromBottom 89, so band 2, row 9
        // within it.
        const uint32_t fromBottom = static_cast<uint32_t>(data_.Height - 1 - y);
        const uint32_t index = fromBottom / data_.RowsPerBand();
        rowInBand_ = fromBottom % data_.RowsPerBand();
        TXB7ImageSegment* band = data_.Bands[index];
        bandRows_ = TXB7ImageSegment::BandRows(data_.Width, data_.Height, index);
        uint8_t* base;
        try {
            base = band->Lock();
        } catch (const XB7Exception&) {
            throw XB7Exception("StartLine: Lock failed");
        }
        band_ = band;
        row_ = base + size_t{rowInBand_} * data_.Stride;
    }

    TXB7ImageData& data_;
    TXB7ImageSegment* band_ = nullptr;
    uint8_t* row_ = nullptr;
    int32_t y_ = 0;
    uint32_t rowInBand_ = 0;
    uint32_t bandRows_ = 0;
};

}  // namespace

void TXB7ImageData::Init(uint16_t NewWidth, uint16_t NewHeight,
                         const std::vector<TXB7ImageSegment*>& NewBands, uint8_t NewBandCount,
                         uint8_t NewTransparentIndex, bool NewTransparent,
                         TBitmapInfo* NewBitmapInfo) {
    Bands = NewBands;
    BandCount = NewBandCount;
    Width = NewWidth;
    Height = NewHeight;
    Stride = static_cast<uint16_t>(TXB7ImageSegment::RowStride(NewWidth));
    TransparentIndex = NewTransparentIndex;
    Transparent = NewTransparent;
    BitmapInfo = NewBitmapInfo;
    // At least 1 row a band, so the divisions and remainders in the row mapping never divide by
    // zero.
    rowsPerBand_ = std::max<uint32_t>(1, TXB7ImageSegment::RowsPerBand(NewWidth, NewHeight));
    // The clip starts as the whole surface.
    Clip = GetBounds();
}

void TXB7ImageData::SetClipRect(const TRect& Rect) {
    // The clip always stays within the surface bounds.
    Clip = platform::IntersectRects(Rect, GetBounds());
}

void TXB7ImageData::SetTransparency(uint8_t ColorIndex, bool Enabled) {
    TransparentIndex = ColorIndex;
    Transparent = Enabled;
}

void TXB7ImageData::LockAll() {
    // AllLocked stops a second call from locking every band again.
    if (AllLocked) return;
    for (TXB7ImageSegment* band : Bands) band->Lock();
    AllLocked = true;
}

void TXB7ImageData::UnlockAll() {
    for (TXB7ImageSegment* band : Bands) band->Unlock();
    AllLocked = false;
}

uint8_t* TXB7ImageData::RowAddress(int32_t Y, const char* Context) {
    const uint32_t fromBottom = static_cast<uint32_t>(Height - 1 - Y);
    // The same mapping as RowWalker::Seek. The band stays locked after the pointer is returned.
    TXB7ImageSegment* band = Bands[fromBottom / rowsPerBand_];
    uint8_t* base;
    try {
        base = band->Lock();
    } catch (const XB7Exception&) {
        // Context names the calling operation in the error message.
        throw XB7Exception(std::string(Context) + ": Lock failed");
    }
    return base + size_t{fromBottom % rowsPerBand_} * Stride;
}

uint8_t* TXB7ImageData::StartLine(int32_t X, int32_t Y) {
    if (X < 0 || X >= Width || Y < 0 || Y >= Height)
        throw XB7Exception("StartLine: co-ordinates outside drawing area");
    return RowAddress(Y, "StartLine") + X;
}

uint8_t* TXB7ImageData::PrevStartLine(uint8_t* Address, int32_t X, int32_t& Y) {
    const int32_t old = Y;
    Y = Y - 1;
    if (X < 0 || X >= Width || Y < 0 || Y >= Height)
        throw XB7Exception("PrevStartLine: co-ordinates outside drawing area");
    // Within one band the row above is one stride further on, and the band stays locked once.
    // Otherwise the old row's band is unlocked and StartLine locks the new row's band.
    if (old >= 0 && old < Height && BandOfRow(old) == BandOfRow(Y)) return Address + Stride;
    if (old >= 0 && old < Height) Bands[BandOfRow(old)]->Unlock();
    return StartLine(X, Y);
}

uint8_t* TXB7ImageData::NextStartLine(uint8_t* Address, int32_t X, int32_t& Y) {
    const int32_t old = Y;
    Y = Y + 1;
    if (X < 0 || X >= Width || Y < 0 || Y >= Height)
        throw XB7Exception("NextStartLine: co-ordinates outside drawing area");
    // The row below lies one stride back in the same band.
    if (old >= 0 && old < Height && BandOfRow(old) == BandOfRow(Y)) return Address - Stride;
    if (old >= 0 && old < Height) Bands[BandOfRow(old)]->Unlock();
    return StartLine(X, Y);
}

void TXB7ImageData::UnlockSegment(int32_t X, int32_t Y) {
    if (X < 0 || X >= Width || Y < 0 || Y >= Height)
        throw XB7Exception("UnlockSegment: co-ordinates outside drawing area");
    Bands[BandOfRow(Y)]->Unlock();
}

uint8_t TXB7ImageData::GetPixel(const TPoint& Point) {
    return *StartLine(Point.X, Point.Y);
}

TRect TXB7ImageData::NormalizeRect(const TRect& Rect) const {
    // Swaps reversed edges, then clamps to the surface with exclusive right and bottom edges. A
    // rectangle wholly outside comes out with Right <= Left or Bottom <= Top.
    TRect r = Rect;
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min<int32_t>(r.Right, Width);
    r.Bottom = std::min<int32_t>(r.Bottom, Height);
    return r;
}

TRect TXB7ImageData::ClipRect(const TRect& Rect) const {
    return platform::IntersectRects(NormalizeRect(Rect), Clip);
}

void TXB7ImageData::FillRect(const TRect& Rect, uint8_t ColorIndex) {
    const TRect r = ClipRect(Rect);
    AddDamage(r);
    if (platform::RectIsEmpty(r)) return;
    // The walker starts at the top row and moves down, keeping one band locked at a time.
    RowWalker row(*this, r.Top);
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        if (y > r.Top) row.Down();
        std::memset(row.Row() + r.Left, ColorIndex, static_cast<size_t>(r.Right - r.Left));
    }
}

void TXB7ImageData::FrameRect(const TRect& Rect, uint8_t ColorIndex) {
    const TRect r = ClipRect(Rect);
    AddDamage(r);
    if (platform::RectIsEmpty(r)) return;
    // The outline uses the unclipped rectangle, so a side cut off by clipping is not drawn at the
    // clip edge. Example: Rect 0..10 clipped to start at 5 draws no left side at x = 5.
    TRect outline = Rect;
    if (outline.Right < outline.Left) std::swap(outline.Left, outline.Right);
    if (outline.Bottom < outline.Top) std::swap(outline.Top, outline.Bottom);
    RowWalker row(*this, r.Top);
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        if (y > r.Top) row.Down();
        uint8_t* p = row.Row();
        // The top and bottom rows get a full span only when they fall inside the clipped rows.
        if (y == outline.Top || y == outline.Bottom - 1) {
            std::memset(p + r.Left, ColorIndex, static_cast<size_t>(r.Right - r.Left));
        } else {
            if (r.Left == outline.Left) p[r.Left] = ColorIndex;
            if (r.Right == outline.Right) p[r.Right - 1] = ColorIndex;
        }
    }
}

void TXB7ImageData::CopyRect(const TPoint& DestPoint, TXB7ImageData& Src, const TRect& SrcRect) {
    TRect s = SrcRect;
    int64_t destX = DestPoint.X;
    int64_t destY = DestPoint.Y;
    // A negative source edge moves the destination by the same amount. Example: left -3 with
    // DestPoint.X 10 copies from column 0 to column 13.
    if (s.Left < 0) {
        destX -= s.Left;
        s.Left = 0;
    }
    if (s.Top < 0) {
        destY -= s.Top;
        s.Top = 0;
    }
    s = Src.NormalizeRect(s);
    const int64_t sw = int64_t{s.Right} - s.Left;
    const int64_t sh = int64_t{s.Bottom} - s.Top;
    if (sw <= 0 || sh <= 0) return;
    // The destination rectangle within the clip.
    const int64_t dl = std::max<int64_t>(destX, Clip.Left);
    const int64_t dt = std::max<int64_t>(destY, Clip.Top);
    const int64_t dr = std::min<int64_t>(destX + sw, Clip.Right);
    const int64_t db = std::min<int64_t>(destY + sh, Clip.Bottom);
    if (dr <= dl || db <= dt) return;
    const int32_t dw = static_cast<int32_t>(dr - dl);
    const int32_t dh = static_cast<int32_t>(db - dt);
    // Follow the visible part back into the source.
    if (Src.MirrorHorz) {
        s.Right = static_cast<int32_t>(s.Right - (dl - destX));
        s.Left = s.Right - dw;
    } else {
        s.Left = static_cast<int32_t>(s.Left + (dl - destX));
        s.Right = s.Left + dw;
    }
    if (Src.MirrorVert) {
        s.Bottom = static_cast<int32_t>(s.Bottom - (dt - destY));
        s.Top = s.Bottom - dh;
    } else {
        s.Top = static_cast<int32_t>(s.Top + (dt - destY));
        s.Bottom = s.Top + dh;
    }
    if (s.Right <= s.Left || s.Bottom <= s.Top) return;
    const TRect d{static_cast<int32_t>(dl), static_cast<int32_t>(dt), static_cast<int32_t>(dr),
                  static_cast<int32_t>(db)};
    AddDamage(d);

    const bool transparent = Src.Transparent;
    const uint8_t key = Src.TransparentIndex;
    const bool mirrorH = Src.MirrorHorz;
    const bool mirrorV = Src.MirrorVert;
    RowWalker dstRow(*this, d.Top);
    // A vertically mirrored source starts at its bottom row and walks up as the destination walks
    // down.
    RowWalker srcRow(Src, mirrorV ? s.Bottom - 1 : s.Top);
    for (int32_t i = 0; i < dh; ++i) {
        if (i > 0) {
            dstRow.Down();
            if (mirrorV)
                srcRow.Up();
            else
                srcRow.Down();
        }
        const uint8_t* sp = srcRow.Row() + s.Left;
        uint8_t* dp = dstRow.Row() + d.Left;
        // memmove is used because the source and destination may be the same surface, with
        // overlapping rows.
        if (mirrorH)
            CopyMirroredRow(dp, sp, dw, transparent, key);
        else if (transparent)
            CopyTransparentRow(dp, sp, dw, key);
        else
            std::memmove(dp, sp, static_cast<size_t>(dw));
    }
}

void TXB7ImageData::CopyRectClipped(const TPoint& DestPoint, TXB7ImageData& Src,
                                    const TRect& NewClip, const TRect& SrcRect) {
    const TRect saved = Clip;
    SetClipRect(NewClip);
    try {
        CopyRect(DestPoint, Src, SrcRect);
    } catch (...) {
        // The caller's clip is restored whether CopyRect returns or throws.
        Clip = saved;
        throw;
    }
    Clip = saved;
}

void TXB7ImageData::StretchRect(const TRect& DestRect, TXB7ImageData& Src, const TRect& SrcRect) {
    const TRect sr = Src.NormalizeRect(SrcRect);
    const TRect dr = NormalizeRect(DestRect);
    const int32_t sw = sr.Right - sr.Left;
    const int32_t sh = sr.Bottom - sr.Top;
    const int32_t dw = dr.Right - dr.Left;
    const int32_t dh = dr.Bottom - dr.Top;
    // Nothing is drawn or marked damaged when either rectangle is empty after normalising.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    AddDamage(dr);

    // Source column of every destination column.
    std::vector<int32_t> columns;
    columns.reserve(static_cast<size_t>(dw));
    {
        // An error accumulator gives each source column as many destination columns as it has
        // earned. Example: sw 4 and dw 6 give columns 0,1,1,2,3,3; sw 6 and dw 3 give columns
        // 1,3,5. Over all sw columns, dw x sw is added and sw is taken per push, so exactly dw
        // columns are produced.
        int64_t errX = 0;
        for (int32_t sx = sr.Left; sx < sr.Right && static_cast<int32_t>(columns.size()) < dw;
             ++sx) {
            errX += dw;
            while (errX >= sw && static_cast<int32_t>(columns.size()) < dw) {
                columns.push_back(sx);
                errX -= sw;
            }
        }
    }
    const int32_t produced = static_cast<int32_t>(columns.size());
    const bool transparent = Src.Transparent;
    const uint8_t key = Src.TransparentIndex;

    int64_t errY = 0;
    int32_t dy = dr.Top;
    // Rows use the same accumulator as columns. When a source row repeats on an opaque copy, the
    // row above is copied instead of resampled. A transparent copy resamples every time, because
    // the row above already mixes in the destination's own pixels.
    for (int32_t sy = sr.Top; sy < sr.Bottom && dy < dr.Bottom; ++sy) {
        errY += dh;
        bool first = true;
        while (errY >= sh && dy < dr.Bottom) {
            uint8_t* dp = RowAddress(dy, "StartLine") + dr.Left;
            if (!first && !transparent) {
                const uint8_t* above = RowAddress(dy - 1, "StartLine") + dr.Left;
                std::memcpy(dp, above, static_cast<size_t>(produced));
            } else {
                const uint8_t* sp = Src.RowAddress(sy, "StartLine");
                if (!transparent) {
                    for (int32_t i = 0; i < produced; ++i) dp[i] = sp[columns[i]];
                } else {
                    for (int32_t i = 0; i < produced; ++i) {
                        const uint8_t v = sp[columns[i]];
                        if (v != key) dp[i] = v;
                    }
                }
            }
            ++dy;
            errY -= sh;
            first = false;
        }
    }
}

void TXB7ImageData::ShrinkFrom(TXB7ImageData& Src, int32_t Factor) {
    // An empty target copies nothing and checks nothing.
    if (Width == 0 || Height == 0) return;
    // The last sampled pixel must lie inside Src. Example: width 10 and Factor 4 sample up to
    // column 36, so Src needs at least 37 columns.
    const int64_t lastX = int64_t{Width - 1} * Factor;
    const int64_t lastY = int64_t{Height - 1} * Factor;
    if (Factor < 0 || lastX >= Src.Width || lastY >= Src.Height)
        throw XB7Exception("StartLine: co-ordinates outside drawing area");
    // Every pixel is written, ignoring Clip, and no damage is recorded.
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* dp = RowAddress(y, "StartLine");
        const uint8_t* sp = Src.RowAddress(y * Factor, "StartLine");
        for (int32_t x = 0; x < Width; ++x) dp[x] = sp[x * Factor];
    }
}

void TXB7ImageData::PaintDamage(platform::DeviceContext& DC, const TPoint& Origin) {
    // Each damaged rectangle is painted at Origin plus its own offset, then the list is emptied.
    for (TDamageNode* node = Damage.First(); node != nullptr; node = TDamageList::NextOf(node)) {
        const TRect& r = node->Rect;
        PaintRect(DC, TPoint{Origin.X + r.Left, Origin.Y + r.Top}, r);
    }
    ClearDamage();
}

void TXB7ImageData::PaintRect(platform::DeviceContext& DC, const TPoint& DestPoint,
                              const TRect& Rect) {
    // PalIndexBitmapInfo is used when the surface has no bitmap info of its own.
    TBitmapInfo& info = BitmapInfo != nullptr ? *BitmapInfo : PalIndexBitmapInfo;
    info.Width = Width;
    TBitmapInfo andInfo;
    TBitmapInfo orInfo;
    // Transparency takes two passes. The AND table maps the transparent index to 255 and all
    // others to 0, keeping what lies under transparent pixels and clearing the rest. The OR table
    // is the identity except for the transparent index, which maps to 0, so the OR pass writes
    // only real pixel values.
    if (Transparent) {
        andInfo = info;
        orInfo = info;
        for (int i = 0; i < 256; ++i) {
            andInfo.ColorTable[i] = 0;
            orInfo.ColorTable[i] = static_cast<uint8_t>(i);
        }
        andInfo.ColorTable[TransparentIndex] = 255;
        orInfo.ColorTable[TransparentIndex] = 0;
    }
    const int32_t r0 = static_cast<int32_t>(rowsPerBand_);
    for (uint32_t i = 0; i < Bands.size(); ++i) {
        const int32_t rows = static_cast<int32_t>(TXB7ImageSegment::BandRows(Width, Height, i));
        // Band i covers the rows from bottom - rows up to bottom. Example: height 100 with 40 rows
        // a band puts band 2, which has 20 rows, at rows 0 to 20.
        const int32_t bottom = Height - static_cast<int32_t>(i) * r0;
        const TRect bandRect{0, bottom - rows, Width, bottom};
        const TRect p = platform::IntersectRects(Rect, bandRect);
        if (platform::RectIsEmpty(p)) continue;
        // The source row is counted from the band's bottom edge, matching the bottom-up storage.
        const int32_t srcY = bottom - p.Bottom;
        const int32_t destX = DestPoint.X + (p.Left - Rect.Left);
        const int32_t destY = DestPoint.Y + (p.Top - Rect.Top);
        const int32_t pw = p.Right - p.Left;
        const int32_t ph = p.Bottom - p.Top;
        TXB7ImageSegment* band = Bands[i];
        // A band that was locked before is left locked afterwards.
        const bool wasLocked = band->IsLocked();
        const uint8_t* base = band->Lock();
        info.Height = rows;
        info.ImageSize = static_cast<uint32_t>(rows) * Stride;
        if (!Transparent) {
            DC.CopyBand(destX, destY, pw, ph, base, Width, rows, Stride, p.Left, srcY,
                        info.ColorTable.data(), platform::RasterOp::Copy);
        } else {
            DC.CopyBand(destX, destY, pw, ph, base, Width, rows, Stride, p.Left, srcY,
                        andInfo.ColorTable.data(), platform::RasterOp::And);
            DC.CopyBand(destX, destY, pw, ph, base, Width, rows, Stride, p.Left, srcY,
                        orInfo.ColorTable.data(), platform::RasterOp::Or);
        }
        if (!wasLocked) band->Unlock();
    }
}
