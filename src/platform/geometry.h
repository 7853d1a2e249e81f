// The platform's rectangle and point: signed 32-bit, Right and Bottom exclusive.
#pragma once

#include <cstdint>

namespace platform {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Rectangle helpers (Right and Bottom exclusive; a rectangle without area is empty).
bool RectIsEmpty(const TRect& r);
// The common part of two rectangles; the empty rectangle {} when they do not meet.
TRect IntersectRects(const TRect& a, const TRect& b);
TRect UnionRects(const TRect& a, const TRect& b);  // the bounding rectangle; ignores empties
TRect OffsetRect(const TRect& r, int dx, int dy);

}  // namespace platform

using platform::TPoint;
using platform::TRect;
