// A panel: a windowed control with a colour, an outer and an inner bevel and a border between.
#pragma once

#include "platform/control.h"

namespace platform {

class Panel : public WinControl {
  public:
    explicit Panel(WinControl* parent = nullptr);

    BevelCut BevelInner() const { return bevelInner_; }
    BevelCut BevelOuter() const { return bevelOuter_; }
    int BevelWidth() const { return bevelWidth_; }
    int BorderWidth() const { return borderWidth_; }
    void SetBevelInner(BevelCut cut);
    void SetBevelOuter(BevelCut cut);
    void SetBevelWidth(int width);
    void SetBorderWidth(int width);

    // Inside the outer bevel, the border and the inner bevel.
    TRect AlignRect() const override;

  protected:
    void ComposeBackground(const RenderTarget& target, const TRect& clip) override;

  private:
    void FrameChanged();
    BevelCut bevelInner_ = BevelCut::None;
    BevelCut bevelOuter_ = BevelCut::Raised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};

// Draws a bevel of Width pixels just inside Rect (form coordinates), raised or lowered.
void DrawBevel(const RenderTarget& target, const TRect& rect, const TRect& clip, BevelCut cut,
               int width);

}  // namespace platform
