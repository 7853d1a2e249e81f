// A panel with bevels and a border.
#include "platform/panel.h"

namespace platform {

Panel::Panel(WinControl* parent) : WinControl(parent) {}

void Panel::SetBevelInner(BevelCut cut) {
    bevelInner_ = cut;
    FrameChanged();
}
void Panel::SetBevelOuter(BevelCut cut) {
    bevelOuter_ = cut;
    FrameChanged();
}
// Width is kept at 1 or more and border at 0 or more; every setter goes through FrameChanged,
// which realigns the children and repaints.
void Panel::SetBevelWidth(int width) {
    bevelWidth_ = width < 1 ? 1 : width;
    FrameChanged();
}
void Panel::SetBorderWidth(int width) {
    borderWidth_ = width < 0 ? 0 : width;
    FrameChanged();
}

void Panel::FrameChanged() {
    Realign();
    Invalidate();
}

// The border plus one bevel width per bevel present: border 2, width 3 and both bevels on 100x50
// give (8,8,92,42); a panel narrower than twice the inset gets an empty rect at the inset rather
// than an inverted one.
TRect Panel::AlignRect() const {
    int inset = borderWidth_;
    if (bevelOuter_ != BevelCut::None) inset += bevelWidth_;
    if (bevelInner_ != BevelCut::None) inset += bevelWidth_;
    TRect r{inset, inset, Width() - inset, Height() - inset};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void DrawBevel(const RenderTarget& target, const TRect& rect, const TRect& clip, BevelCut cut,
               int width) {
    if (cut == BevelCut::None) return;
    Color topLeft = cut == BevelCut::Raised ? clBtnHighlight : clBtnShadow;
    Color bottomRight = cut == BevelCut::Raised ? clBtnShadow : clBtnHighlight;
    // Each step draws a one-pixel frame one pixel further in, light top and left with dark bottom
    // and right for Raised, swapped otherwise, and stops once the frame would be empty.
    for (int i = 0; i < width; ++i) {
        TRect r{rect.Left + i, rect.Top + i, rect.Right - i, rect.Bottom - i};
        if (RectIsEmpty(r)) return;
        target.FillRect(TRect{r.Left, r.Top, r.Right, r.Top + 1}, clip, topLeft);
        target.FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, clip, topLeft);
        target.FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, clip, bottomRight);
        target.FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, clip, bottomRight);
    }
}

// Fills the whole form rect with the colour, draws the outer bevel on its edge, steps in past it
// and the border, then draws the inner bevel there, the same insets AlignRect uses.
void Panel::ComposeBackground(const RenderTarget& target, const TRect& clip) {
    TRect r = FormRect();
    target.FillRect(r, clip, GetColor());
    if (bevelOuter_ != BevelCut::None) {
        DrawBevel(target, r, clip, bevelOuter_, bevelWidth_);
        r = TRect{r.Left + bevelWidth_, r.Top + bevelWidth_, r.Right - bevelWidth_,
                  r.Bottom - bevelWidth_};
    }
    r = TRect{r.Left + borderWidth_, r.Top + borderWidth_, r.Right - borderWidth_,
              r.Bottom - borderWidth_};
    if (bevelInner_ != BevelCut::None) DrawBevel(target, r, clip, bevelInner_, bevelWidth_);
}

}  // namespace platform
