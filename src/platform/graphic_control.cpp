// A lightweight control painted in 8 bits on its parent's canvas.
#include "platform/graphic_control.h"

namespace platform {

GraphicControl::GraphicControl(WinControl* parent) : Control(parent) {}

DeviceContext& GraphicControl::Canvas() {
    return Parent()->Canvas();
}

void GraphicControl::PaintPass(const TRect& clip) {
    if (!Parent()) return;
    DeviceContext& dc = Parent()->Canvas();
    TPoint parentOrigin = Parent()->FormOrigin();

    TRect local = OffsetRect(clip, -parentOrigin.X, -parentOrigin.Y);
    dc.SetOrigin(Left(), Top());
    dc.SetClipRect(TRect{local.Left, local.Top, local.Right, local.Bottom});
    paintClip_ = OffsetRect(local, -Left(), -Top());
    try {
        Paint();
    } catch (...) {
        dc.SetOrigin(0, 0);
        dc.ResetClipRect();
        throw;
    }
    dc.SetOrigin(0, 0);
    dc.ResetClipRect();
    dc.TakeChanged();
}

void GraphicControl::ComposePass(const RenderTarget& target, const TRect& clip) {
    if (!Parent()) return;
    TPoint parentOrigin = Parent()->FormOrigin();

    TPoint o = FormOrigin();
    target.ShowIndexed(Parent()->Canvas(), parentOrigin,
                       TRect{o.X, o.Y, o.X + Width(), o.Y + Height()}, clip);
}

void GraphicControl::Paint() {}

}  // namespace platform
