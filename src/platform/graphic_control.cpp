// A lightweight control painted in 8 bits on its parent's canvas.
#include "platform/graphic_control.h"

namespace platform {

// The parent must be a WinControl, since Canvas and both passes reach the parent's canvas; the
// passes return early when there is no parent, but Canvas does not check.
GraphicControl::GraphicControl(WinControl* parent) : Control(parent) {}

DeviceContext& GraphicControl::Canvas() {
    return Parent()->Canvas();
}

// The clip arrives in form coordinates. For example, with parent origin (10,20), the control at
// (5,5) and clip {15,25,40,45}, local becomes {5,5,30,25} and paintClip_ becomes {0,0,25,20}. The
// scope ends before TakeChanged runs.
void GraphicControl::PaintPass(const TRect& clip) {
    if (!Parent()) return;
    DeviceContext& dc = Parent()->Canvas();
    TPoint parentOrigin = Parent()->FormOrigin();

    TRect local = OffsetRect(clip, -parentOrigin.X, -parentOrigin.Y);
    paintClip_ = OffsetRect(local, -Left(), -Top());
    {
        ClipScope scope(dc, local, TPoint{Left(), Top()});
        Paint();
    }
    dc.TakeChanged();
}

// Copies this control's form rectangle, limited to clip, from the parent's 8-bit canvas to the
// target.
void GraphicControl::ComposePass(const RenderTarget& target, const TRect& clip) {
    if (!Parent()) return;
    TPoint parentOrigin = Parent()->FormOrigin();
    target.ShowIndexed(Parent()->Canvas(), parentOrigin, FormRect(), clip);
}

void GraphicControl::Paint() {}

}  // namespace platform
