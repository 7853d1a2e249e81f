// A label: one line of text in a system font (converted from Windows-1252 when drawn).
#pragma once

#include <string>

#include "platform/control.h"

namespace platform {

// A system font: family, cell height in pixels, colour.
struct FontSpec {
    std::string Name = "Arial";
    int Height = 13;
    Color TextColor = clBlack;
    bool Bold = false;
};

class Label : public Control {
  public:
    explicit Label(WinControl* parent = nullptr);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const FontSpec& Font() const { return font_; }
    void SetFont(const FontSpec& font);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment);
    // A transparent label shows what lies under it; otherwise it fills with its colour.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    Color GetColor() const { return color_; }
    void SetColor(Color color);

    void ComposePass(const RenderTarget& target, const TRect& clip) override;

  private:
    std::string caption_;
    FontSpec font_;
    Alignment alignment_ = Alignment::LeftJustify;
    bool transparent_ = false;
    Color color_ = clBtnFace;
};

}  // namespace platform
