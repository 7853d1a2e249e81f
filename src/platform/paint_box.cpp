// A control with its own 8-bit indexed backing buffer.
#include "platform/paint_box.h"

namespace platform {

PaintBox::PaintBox(WinControl* parent) : Control(parent) {}

void PaintBox::BoundsChanged(const TRect& oldBounds) {
    // Only a change of width or height resizes the buffer, so a mere move keeps its contents; the
    // change the resize marks is taken and dropped.
    if (oldBounds.Right - oldBounds.Left != Width() ||
        oldBounds.Bottom - oldBounds.Top != Height()) {
        canvas_.Resize(Width(), Height());
        canvas_.TakeChanged();
    }
}

void PaintBox::PaintPass(const TRect& clip) {
    TPoint o = FormOrigin();
    // Paint draws in buffer coordinates, so the form clip is shifted back by the box's form
    // origin.
    TRect local = OffsetRect(clip, -o.X, -o.Y);
    {
        ClipScope scope(canvas_, local);
        Paint();
    }
    canvas_.TakeChanged();
}

void PaintBox::Paint() {
    if (OnPaint) OnPaint(*this);
}

void PaintBox::ComposePass(const RenderTarget& target, const TRect& clip) {
    target.ShowIndexed(canvas_, FormOrigin(), FormRect(), clip);
}

TRect PaintBox::TakeChanged() {
    TRect c = canvas_.TakeChanged();
    if (RectIsEmpty(c)) return TRect{};
    TPoint o = FormOrigin();
    // A buffer change (0,0,10,10) with origin (20,30) gives (20,30,30,40), cut to the visible
    // part.
    return IntersectRects(OffsetRect(c, o.X, o.Y), VisibleFormRect());
}

}  // namespace platform
