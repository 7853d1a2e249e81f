/*
 * Holds an 8-bit pixel buffer with a drawing origin, a clip rectangle, a selected palette pointer
 * and a running bounding box of changed pixels. SetPixel, Fill and CopyBand each report what they
 * wrote to NoteChanged. TakeChanged hands that box out and empties it, so each call returns only
 * what changed since the previous one. Resize discards the pixels and resets both the clip and the
 * changed box.
 */
#include "platform/device_context.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
bool IsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}
}  // namespace

DeviceContext::DeviceContext(int width, int height, uint8_t fill) {
    Resize(width, height, fill);
}

void DeviceContext::Resize(int width, int height, uint8_t fill) {
    // Negative sizes become 0; the size_t product keeps large sizes from overflowing int. All
    // pixels take Fill, so earlier content is lost.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
    clip_ = TRect{0, 0, width_, height_};
    changed_ = TRect{};
}

uint8_t DeviceContext::Pixel(int x, int y) const {
    // Reads outside the buffer give 0 rather than failing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void DeviceContext::SetPixel(int x, int y, uint8_t value) {
    // SetPixel and Fill use raw buffer coordinates and ignore both origin and clip.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = value;
    NoteChanged(TRect{x, y, x + 1, y + 1});
}

void DeviceContext::Fill(uint8_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
    NoteChanged(TRect{0, 0, width_, height_});
}

void DeviceContext::SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
}

void DeviceContext::SetClipRect(const TRect& rect) {
    // The clip is clamped to the buffer, so CopyBand, which checks only the clip, never writes
    // outside pixels_.
    TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width_),
            std::min(rect.Bottom, height_)};
    clip_ = IsEmpty(r) ? TRect{} : r;
}

void DeviceContext::ResetClipRect() {
    clip_ = TRect{0, 0, width_, height_};
}

// The previous palette is returned so the caller can restore it.
const Palette* DeviceContext::SelectPalette(const Palette* palette) {
    const Palette* old = palette_;
    palette_ = palette;
    return old;
}

int DeviceContext::CopyBand(int destX, int destY, int width, int height, const uint8_t* band,
                            int bandWidth, int bandRows, int bandStride, int srcX, int srcY,
                            const uint8_t* colorTable, RasterOp op) {
    // Returns the number of destination rows written; 0 for a missing band, empty sizes or a
    // stride shorter than a row.
    if (band == nullptr || width <= 0 || height <= 0 || bandWidth <= 0 || bandRows <= 0) return 0;
    if (bandStride < bandWidth) return 0;
    // Device rectangle of the whole copy, then the part inside the clip.
    const int64_t left = int64_t{destX} + originX_;
    const int64_t top = int64_t{destY} + originY_;
    int64_t dl = std::max<int64_t>(left, clip_.Left);
    int64_t dt = std::max<int64_t>(top, clip_.Top);
    int64_t dr = std::min<int64_t>(left + width, clip_.Right);
    int64_t db = std::min<int64_t>(top + height, clip_.Bottom);
    // Columns whose source lies inside the band: source column = srcX + (dx - left).
    dl = std::max<int64_t>(dl, left - srcX);
    dr = std::min<int64_t>(dr, left - srcX + bandWidth);
    // Rows whose source lies inside the band: source row = srcY + (top + height - 1 - dy).
    const int64_t bottomRow = top + height - 1;  // receives band row srcY
    dt = std::max<int64_t>(dt, bottomRow + srcY - (bandRows - 1));
    db = std::min<int64_t>(db, bottomRow + srcY + 1);
    if (dr <= dl || db <= dt) return 0;

    const int count = static_cast<int>(dr - dl);
    const int64_t firstSrcX = srcX + (dl - left);
    for (int64_t dy = dt; dy < db; ++dy) {
        const int64_t srcRow = srcY + (bottomRow - dy);
        const uint8_t* src = band + srcRow * bandStride + firstSrcX;
        uint8_t* dst = pixels_.data() + dy * width_ + dl;
        // The plain copy without a colour table is done a whole row at a time.
        if (colorTable == nullptr && op == RasterOp::Copy) {
            std::memcpy(dst, src, static_cast<size_t>(count));
            continue;
        }
        for (int i = 0; i < count; ++i) {
            // The colour table maps each source index before it is combined; And and Or merge it
            // with the pixel already there.
            const uint8_t value = colorTable != nullptr ? colorTable[src[i]] : src[i];
            switch (op) {
                case RasterOp::Copy:
                    dst[i] = value;
                    break;
                case RasterOp::And:
                    dst[i] &= value;
                    break;
                case RasterOp::Or:
                    dst[i] |= value;
                    break;
            }
        }
    }
    NoteChanged(TRect{static_cast<int32_t>(dl), static_cast<int32_t>(dt), static_cast<int32_t>(dr),
                      static_cast<int32_t>(db)});
    return static_cast<int>(db - dt);
}

void DeviceContext::NoteChanged(const TRect& rect) {
    // Changes are merged into one bounding box, which can cover pixels that did not change.
    if (IsEmpty(rect)) return;
    if (IsEmpty(changed_)) {
        changed_ = rect;
        return;
    }
    changed_.Left = std::min(changed_.Left, rect.Left);
    changed_.Top = std::min(changed_.Top, rect.Top);
    changed_.Right = std::max(changed_.Right, rect.Right);
    changed_.Bottom = std::max(changed_.Bottom, rect.Bottom);
}

TRect DeviceContext::TakeChanged() {
    TRect r = changed_;
    changed_ = TRect{};
    return r;
}

}  // namespace platform
