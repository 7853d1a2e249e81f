// A bevel: a raised or lowered frame drawn on its parent.
#pragma once

#include "platform/control.h"

namespace platform {

class Bevel : public Control {
  public:
    explicit Bevel(WinControl* parent = nullptr);

    BevelCut Style() const { return style_; }
    void SetStyle(BevelCut style);

    void ComposePass(const RenderTarget& target, const TRect& clip) override;

  private:
    BevelCut style_ = BevelCut::Lowered;
};

}  // namespace platform
