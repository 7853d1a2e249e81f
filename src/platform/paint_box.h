// A control with its own 8-bit indexed backing buffer, shown through the display palette.
#pragma once

#include "platform/control.h"

namespace platform {

class PaintBox : public Control {
  public:
    explicit PaintBox(WinControl* parent = nullptr);

    // The buffer and its device context, as large as the control; drawing into it at any time
    // shows on the screen at the next update. While OnPaint runs its clip rectangle is the part
    // to be painted; otherwise the whole buffer.
    DeviceContext& Canvas() { return canvas_; }

    // Called when (part of) the box must be painted anew.
    std::function<void(PaintBox& sender)> OnPaint;

    void PaintPass(const TRect& clip) override;
    void ComposePass(const RenderTarget& target, const TRect& clip) override;
    // The part of the buffer changed since the last call, in form coordinates.
    TRect TakeChanged();

  protected:
    virtual void Paint();
    void BoundsChanged(const TRect& oldBounds) override;

  private:
    DeviceContext canvas_;
};

}  // namespace platform
