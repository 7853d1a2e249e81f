// A label of one line of text in a system font.
#include "platform/label.h"

#include "platform/cp1252.h"
#include "platform/window_backend.h"

namespace platform {

Label::Label(WinControl* parent) : Control(parent) {}

void Label::SetCaption(const std::string& caption) {
    // An unchanged caption skips the repaint; the other setters always invalidate.
    if (caption == caption_) return;
    caption_ = caption;
    Invalidate();
}
void Label::SetFont(const FontSpec& font) {
    font_ = font;
    Invalidate();
}
void Label::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    Invalidate();
}
void Label::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Invalidate();
}
void Label::SetColor(Color color) {
    color_ = color;
    Invalidate();
}

// Fills the form rectangle with the label's colour unless it is transparent, then has the back end
// draw the UTF-8 text. Both steps are bounded by clip. Without a back end, only the fill is drawn.
void Label::ComposePass(const RenderTarget& target, const TRect& clip) {
    TRect r = FormRect();
    if (!transparent_) target.FillRect(r, clip, color_);
    if (!caption_.empty() && target.Backend) {
        target.Backend->DrawText(target, r, clip, Cp1252ToUtf8(caption_), font_, alignment_);
    }
}

}  // namespace platform
