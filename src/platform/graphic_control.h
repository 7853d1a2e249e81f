// A lightweight control painted in 8 bits on its parent's canvas (tiled backgrounds, buttons).
#pragma once

#include "platform/control.h"

namespace platform {

class GraphicControl : public Control {
  public:
    explicit GraphicControl(WinControl* parent = nullptr);

    // While Paint runs: the parent's canvas with its origin at the control's top-left corner
    // and its clip set to the part to be painted.
    DeviceContext& Canvas();
    // The part to be painted in the control's own coordinates (valid while Paint runs).
    TRect CanvasClipRect() const { return paintClip_; }

    void PaintPass(const TRect& clip) override;
    void ComposePass(const RenderTarget& target, const TRect& clip) override;

  protected:
    // Draws the control on Canvas(); the default draws nothing.
    virtual void Paint();

  private:
    TRect paintClip_;
};

}  // namespace platform
