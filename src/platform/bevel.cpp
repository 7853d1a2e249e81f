// A bevel frame.
#include "platform/bevel.h"

#include "platform/panel.h"

namespace platform {

Bevel::Bevel(WinControl* parent) : Control(parent) {}

void Bevel::SetStyle(BevelCut style) {
    style_ = style;
    Invalidate();
}

void Bevel::ComposePass(const RenderTarget& target, const TRect& clip) {
    TRect r = FormRect();
    // A frame of two one-pixel lines: the outer in the bevel's style, the inner opposite.
    DrawBevel(target, r, clip, style_, 1);
    BevelCut inner = style_ == BevelCut::Raised ? BevelCut::Lowered : BevelCut::Raised;
    DrawBevel(target, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clip, inner, 1);
}

}  // namespace platform
