// A control with its own 8-bit indexed backing buffer.
#include "platform/paint_box.h"

namespace platform {

PaintBox::PaintBox(WinControl* parent) : Control(parent) {}

void PaintBox::BoundsChanged(const TRect& oldBounds) {
    if (oldBounds.Right - oldBounds.Left != Width() ||
        oldBounds.Bottom - oldBounds.Top != Height()) {
        canvas_.Resize(Width(), Height());
        canvas_.TakeChanged();
    }
}

void PaintBox::PaintPass(const TRect& clip) {
    TPoint o = FormOrigin();
    TRect local = OffsetRect(clip, -o.X, -o.Y);
    canvas_.SetClipRect(TRect{local.Left, local.Top, local.Right, local.Bottom});
    try {
        Paint();
    } catch (...) {
        canvas_.ResetClipRect();
        throw;
    }
    canvas_.ResetClipRect();
    canvas_.TakeChanged();
}

void PaintBox::Paint() {
    if (OnPaint) OnPaint(*this);
}

void PaintBox::ComposePass(const RenderTarget& target, const TRect& clip) {
    TPoint o = FormOrigin();
    target.ShowIndexed(canvas_, o, TRect{o.X, o.Y, o.X + Width(), o.Y + Height()}, clip);
}

TRect PaintBox::TakeChanged() {
    TRect c = canvas_.TakeChanged();
    if (RectIsEmpty(c)) return TRect{};
    TPoint o = FormOrigin();
    return IntersectRects(TRect{c.Left + o.X, c.Top + o.Y, c.Right + o.X, c.Bottom + o.Y},
                          VisibleFormRect());
}

}  // namespace platform
