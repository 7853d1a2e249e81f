/*
 * Rectangle arithmetic on TRects whose Right and Bottom lie outside them, so a zero width or
 * height is empty. Empty results come back as TRect{}, and an empty side adds nothing to a union.
 */
#include "platform/geometry.h"

#include <algorithm>

namespace platform {

bool RectIsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

TRect IntersectRects(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (RectIsEmpty(r)) return TRect{};
    return r;
}

TRect UnionRects(const TRect& a, const TRect& b) {
    if (RectIsEmpty(a)) return RectIsEmpty(b) ? TRect{} : b;
    if (RectIsEmpty(b)) return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

TRect OffsetRect(const TRect& r, int dx, int dy) {
    return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

}  // namespace platform
