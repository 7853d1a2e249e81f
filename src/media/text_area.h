// Text areas (TTextArea): a bevelled panel showing one word-wrapped text in a bitmap font,
// laid out in an off-screen library image and copied to the screen by damaged parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/paint_box.h"
#include "platform/panel.h"

class TXB7Library;
class TXB7Font;
class TImageNode;
class TXB7ImageData;

class TTextArea : public platform::Panel {
  public:
    // A panel on Owner named Name, with the font FontName of Library; bevel width 2, border
    // width 4, inner bevel lowered, outer raised; centred. The buffer is made once the paint
    // box has a size. The area must be destroyed before its library.
    TTextArea(platform::WinControl* Owner, const std::string& FontName, const std::string& Name,
              TXB7Library* Library);
    ~TTextArea() override;

    // Shows Text (Windows-1252; carriage returns break paragraphs); nothing when unchanged.
    void SetText(const std::string& Text);
    const std::string& GetText() const { return Text; }
    void SetCentred(bool Value);
    void SetAutoSize(bool AutoWidth, bool AutoHeight);
    // The font's extra pixels after every glyph, from the next layout on.
    void SetCharSpacing(int32_t Pixels);

    // How many more painting errors are shown in a message box, for all areas together.
    static int ErrorsLeft;

    TXB7Library* Library = nullptr;
    std::unique_ptr<TXB7Font> Font;
    std::unique_ptr<platform::PaintBox> PaintBox;
    TImageNode* Buffer = nullptr;
    TXB7ImageData* BufferData = nullptr;
    TRect TextRect;
    std::string Text;
    int32_t HMargin = 8;
    int32_t VMargin = 8;
    bool Centred = false;
    int32_t BlockWidth = 0;
    int32_t BlockHeight = 0;
    bool AutoWidth = false;
    bool AutoHeight = false;

  private:
    void PaintBoxPaint();
    void EnsureBuffer();
    void LayoutText(const std::string& S);
    void PaintBuffer();
};
