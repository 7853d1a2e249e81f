// Speech balloons: composition from the sprite sheet, answers and geometry.
#include "media/speech_balloon.h"

#include <algorithm>
#include <exception>

#include "media/text_block.h"
#include "media/xb7_font.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"

namespace {

// Layout stops once the next line would pass the rectangle's bottom, so this height leaves
// MaxWidth as the only limit on the measured text.
constexpr int32_t kVeryLarge = 1 << 24;  // the height of the measuring rectangles
// The tail's size in the sprite sheet: both tail cells are 41 pixels wide and 22 rows high.
constexpr int32_t kTailWidth = 41;
constexpr int32_t kTailHeight = 22;

TRect MovedBy(const TRect& R, const TPoint& P) {
    return TRect{R.Left + P.X, R.Top + P.Y, R.Right + P.X, R.Bottom + P.Y};
}

}  // namespace

TSpeechBalloon::TSpeechBalloon(TXB7Library& Library, std::string Text)
    : Text(std::move(Text)), Library_(Library) {}

// The text block goes before the fonts because it holds raw pointers to them. Image data is given
// back only when it was obtained.
TSpeechBalloon::~TSpeechBalloon() {
    Block.reset();
    TextFont.reset();
    HighlightFont.reset();
    if (Sprite != nullptr) {
        if (SpriteData != nullptr) Library_.ReleaseImageData(Sprite);
        Library_.ReleaseImage(Sprite);
    }
    ReleaseComposition();
}

void TSpeechBalloon::SetTailLeft(bool Value) {
    TailLeft = Value;
    // Compose rebuilds the fonts and the whole image, so a change made before the first
    // composition costs nothing.
    if (IsComposed()) Compose();
}

void TSpeechBalloon::SetNoTail(bool Value) {
    NoTail = Value;
    if (IsComposed()) Compose();
}

void TSpeechBalloon::SetTailOffset(int32_t Pixels) {
    TailOffset = Pixels;
    if (IsComposed()) Compose();
}

void TSpeechBalloon::SetMaxWidth(uint16_t Pixels) {
    MaxWidth = Pixels;
    if (IsComposed()) Compose();
}

void TSpeechBalloon::SetVMargin(int32_t Pixels) {
    VMargin = Pixels;
    if (IsComposed()) Compose();
}

// Counting stops at the first missing answer. With answers (a, none, c, d), OptionCount is 1, and
// c and d are stored but never measured or drawn. Every rectangle is cleared until the next
// composition.
void TSpeechBalloon::SetOptions(const TOptionTexts& Texts) {
    OptionCount = 0;
    bool counting = true;
    for (int i = 0; i < MaxOptions; ++i) {
        Options[i].Text = Texts[i];
        Options[i].Rect = TRect{};
        if (counting && Texts[i].has_value()) {
            ++OptionCount;
        } else {
            counting = false;
        }
    }
    if (IsComposed()) Compose();
}

void TSpeechBalloon::ReleaseComposition() {
    if (Image != nullptr) {
        if (ImageData != nullptr) Library_.ReleaseImageData(Image);
        Library_.ReleaseImage(Image);
    }
    Image = nullptr;
    ImageData = nullptr;
}

// The block's font keys "r" and "b" are the ones that DrawOption's "\r" and "\b" prefixes switch
// to. The fonts are rebuilt from the current names on each composition.
void TSpeechBalloon::MakeFonts() {
    Block.reset();
    TextFont.reset();
    HighlightFont.reset();
    TextFont = std::make_unique<TXB7Font>(&Library_, TextFontName);
    HighlightFont = std::make_unique<TXB7Font>(&Library_, HighlightFontName);
    Block = std::make_unique<TTextBlock>(TextFont.get(), "r");
    Block->AddFont(HighlightFont.get(), "b");
    Block->Alignment = TTextBlock::AlignLeft;
    Block->Background.SetMode(1);
    Block->Background.Color = TextFont->BackgroundColor();
    Block->SetMargins(static_cast<int16_t>(HMargin), static_cast<int16_t>(VMargin),
                      static_cast<int16_t>(HMargin), static_cast<int16_t>(VMargin));
    // Empty lines in the text are ParagraphGap rows high.
    Block->EmptyLineHeight = static_cast<int8_t>(ParagraphGap);
}

// The sprite sheet is fetched once and kept across compositions; everything else is rebuilt.
void TSpeechBalloon::Compose() {
    ReleaseComposition();
    MakeFonts();
    if (Sprite == nullptr) {
        Sprite = Library_.GetImage("speech");
        SpriteData = Library_.GetImageData(Sprite);
    }

    int32_t width = 0;
    // The measured width and height include both margins, so TextRect is the framed body without
    // the tail.
    const int32_t height = Block->Measure(TRect{0, 0, MaxWidth, kVeryLarge}, Text, width);
    TextRect = TRect{0, 0, width, height};

    if (OptionCount > 0) {
        // TextRect.Bottom includes the bottom margin but not the last line gap. Subtracting the
        // margin gives the end of the last row, and the gap and ParagraphGap are added to it. For
        // example, height 50, VMargin 10, ParagraphGap 5 and LineGap 2 give y = 47.
        int32_t y = TextRect.Bottom - VMargin + ParagraphGap + Block->LineGap;
        const int8_t lineGap = Block->LineGap;
        // Answers are measured without line gaps because DrawOption draws them without.
        Block->LineGap = 0;
        int32_t widest = 0;
        for (int i = 0; i < OptionCount; ++i) {
            int32_t optionWidth = 0;
            const int32_t optionHeight = Block->Measure(
                TRect{OptionIndent, y, MaxWidth, kVeryLarge}, *Options[i].Text, optionWidth);
            // Measure adds VMargin above and below, so subtracting both leaves only the answer's
            // rows. The left edge skips HMargin because DrawOption draws with no margins.
            Options[i].Rect = TRect{HMargin + OptionIndent, y, 0, y + optionHeight - 2 * VMargin};
            widest = std::max(widest, optionWidth);
            y = Options[i].Rect.Bottom + 1;
        }
        Block->LineGap = lineGap;
        for (int i = 0; i < OptionCount; ++i)
            Options[i].Rect.Right = OptionIndent + widest - HMargin;
        TextRect.Right = std::max(TextRect.Right, OptionIndent + widest);
        TextRect.Bottom = Options[OptionCount - 1].Rect.Bottom + VMargin;
    }

    BodyRect = TextRect;
    ImageRect = BodyRect;
    // The tail overlaps the body's bottom outline by OutlineWidth rows, so only the rest of it
    // extends the image.
    if (!NoTail) ImageRect.Bottom += kTailHeight - OutlineWidth;

    TImageNode* image = Library_.NewImage("#8", static_cast<uint16_t>(ImageRect.Right),
                                          static_cast<uint16_t>(ImageRect.Bottom));
    TXB7ImageData* data = nullptr;
    // When obtaining the image data throws or gives nothing, the new image is given back and the
    // balloon stays uncomposed.
    try {
        data = Library_.GetImageData(image);
    } catch (...) {
        Library_.ReleaseImage(image);
        throw;
    }
    if (data == nullptr) {
        Library_.ReleaseImage(image);
        return;
    }
    Image = image;
    ImageData = data;
    // FillColor is made transparent after the text is drawn, so the area outside the rounded frame
    // and beside the tail shows through. The text block paints its own background in the font's
    // background colour.
    ImageData->FillRect(ImageData->GetBounds(), FillColor);

    Block->Draw(*ImageData, TextRect, Text);
    for (int i = 1; i <= OptionCount; ++i) DrawOption(*ImageData, i, false, TPoint{0, 0});
    ImageData->SetTransparency(FillColor, true);

    DrawFrameAndTail();
}

void TSpeechBalloon::DrawFrameAndTail() {
    if (SpriteData == nullptr) return;
    // The sprite's transparency is turned off so the corners and the tail body are copied with
    // every pixel. It is restored afterwards whether or not the drawing throws.
    const uint8_t spriteIndex = SpriteData->TransparentIndex;
    const bool spriteTransparent = SpriteData->Transparent;
    try {
        SpriteData->SetTransparency(spriteIndex, false);
        const int32_t w = BodyRect.Right;
        const int32_t h = BodyRect.Bottom;
        // With the 36-pixel corner cell, c is 18. Each quarter of the cell goes to the matching
        // corner of the body, and the outline is filled between the corners.
        const int32_t c = (CornerCell.Right - CornerCell.Left) / 2;
        ImageData->CopyRect(TPoint{0, 0}, *SpriteData, TRect{0, 0, c, c});
        ImageData->CopyRect(TPoint{w - c, 0}, *SpriteData, TRect{c, 0, 2 * c, c});
        ImageData->CopyRect(TPoint{0, h - c}, *SpriteData, TRect{0, c, c, 2 * c});
        ImageData->CopyRect(TPoint{w - c, h - c}, *SpriteData, TRect{c, c, 2 * c, 2 * c});
        ImageData->FillRect(TRect{c, 0, w - c, OutlineWidth}, OutlineColor);
        ImageData->FillRect(TRect{0, c, OutlineWidth, h - c}, OutlineColor);
        ImageData->FillRect(TRect{c, h - OutlineWidth, w - c, h}, OutlineColor);
        ImageData->FillRect(TRect{w - OutlineWidth, c, w, h - c}, OutlineColor);
        if (!NoTail) {
            const TRect cell = TailLeft ? TailLeftCell : TailRightCell;
            // A right tail's right end lies TailOffset pixels from the right edge. For example,
            // width 200 and offset 40 put the cell at x 119.
            const int32_t tx = TailLeft ? TailOffset : w - TailOffset - kTailWidth;
            ImageData->CopyRect(TPoint{tx, h}, *SpriteData,
                                TRect{cell.Left, cell.Top + OutlineWidth, cell.Right, cell.Bottom});
            // The tail's top rows are copied over the bottom outline with transparency, so the
            // tail's opening breaks the outline only where the sprite is opaque.
            SpriteData->SetTransparency(spriteIndex, spriteTransparent);
            ImageData->CopyRect(TPoint{tx, h - OutlineWidth}, *SpriteData,
                                TRect{cell.Left, cell.Top, cell.Right, cell.Top + OutlineWidth});
        }
    } catch (const std::exception&) {
        // A frame that cannot be drawn leaves the balloon without it.
    }
    SpriteData->SetTransparency(spriteIndex, spriteTransparent);
}

int32_t TSpeechBalloon::Width() const {
    return ImageData != nullptr ? ImageData->Width : 0;
}

int32_t TSpeechBalloon::Height() const {
    return ImageData != nullptr ? ImageData->Height : 0;
}

// This gives the image's top-left corner for a tail tip at Tip. The tip lies one row below the
// image, at the tail cell's left end for a left tail or at its right end for a right one. Without
// a tail, or before composition, Tip itself is the corner.
TPoint TSpeechBalloon::OriginFor(const TPoint& Tip) const {
    if (!IsComposed() || NoTail) return Tip;
    const int32_t x = TailLeft ? Tip.X - TailOffset : Tip.X - (Width() - TailOffset);
    return TPoint{x, Tip.Y - Height()};
}

TRect TSpeechBalloon::BoundsAt(const TPoint& Tip) const {
    return MovedBy(TRect{0, 0, Width(), Height()}, OriginFor(Tip));
}

TRect TSpeechBalloon::BodyRectAt(const TPoint& Tip) const {
    return MovedBy(BodyRect, OriginFor(Tip));
}

TRect TSpeechBalloon::OptionRectAt(const TPoint& Tip, int Index) const {
    if (!IsComposed() || Index < 1 || Index > OptionCount) return TRect{};
    return MovedBy(Options[Index - 1].Rect, OriginFor(Tip));
}

void TSpeechBalloon::DrawOption(TXB7ImageData& Target, int Index, bool Highlighted,
                                const TPoint& Offset) {
    // The answer's rectangle already excludes the margins and was measured without line gaps, so
    // both are zeroed for the drawing and then restored.
    if (Block == nullptr || Index < 1 || Index > OptionCount) return;
    const TOption& option = Options[Index - 1];
    const TTextMargins margins = Block->Margins;
    const int8_t lineGap = Block->LineGap;
    Block->SetMargins(0, 0, 0, 0);
    Block->LineGap = 0;
    // The prefix selects the highlight font (key "b") or the text font (key "r") before the
    // answer's own mark-up.
    const std::string text = (Highlighted ? "\\b" : "\\r") + option.Text.value_or("");
    Block->Draw(Target, MovedBy(option.Rect, Offset), text);
    Block->Margins = margins;
    Block->LineGap = lineGap;
}
