// Speech balloons: a framed text with up to four answers and a tail, composed as a library image.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"

class TXB7Library;
class TImageNode;
class TXB7ImageData;
class TXB7Font;
class TTextBlock;

// The balloon is composed from the sprite sheet "speech" of its library into the library image
// "#8": a rounded frame, the text in "06cs09bx", the answers below it, and a tail on the left or
// right of the bottom edge (or none). Its geometry is given for a tail tip in the caller's
// picture: the tip lies on the image's bottom edge, one row below its last row.
class TSpeechBalloon {
  public:
    static constexpr int MaxOptions = 4;
    using TOptionTexts = std::array<std::optional<std::string>, MaxOptions>;

    struct TOption {
        std::optional<std::string> Text;
        TRect Rect;  // in the balloon image
    };

    // A balloon for Text with the default settings; nothing is composed yet. The fonts and the
    // sprite are taken from Library, which must outlive the balloon.
    TSpeechBalloon(TXB7Library& Library, std::string Text);
    ~TSpeechBalloon();
    TSpeechBalloon(const TSpeechBalloon&) = delete;
    TSpeechBalloon& operator=(const TSpeechBalloon&) = delete;

    // Each setter stores its value and composes again when the balloon is composed.
    void SetTailLeft(bool Value);
    void SetNoTail(bool Value);
    void SetTailOffset(int32_t Pixels);
    void SetMaxWidth(uint16_t Pixels);
    void SetVMargin(int32_t Pixels);
    // Answers 1 to 4 (index 0 to 3); OptionCount is the number of leading answers given.
    void SetOptions(const TOptionTexts& Texts);

    // Builds the balloon image; a missing sprite or font sheet raises the library's or the
    // font's error and leaves the balloon uncomposed.
    void Compose();
    bool IsComposed() const { return Image != nullptr; }

    // The composed image's size, 0 before composition.
    int32_t Width() const;
    int32_t Height() const;
    // The rectangle the image covers with the tail's tip at Tip (an empty rectangle at Tip
    // before composition).
    TRect BoundsAt(const TPoint& Tip) const;
    TRect BodyRectAt(const TPoint& Tip) const;
    // Answer Index (1 to OptionCount) moved the same way; (0, 0, 0, 0) for other numbers and
    // before composition.
    TRect OptionRectAt(const TPoint& Tip, int Index) const;
    // Redraws answer Index into Target, its rectangle moved by Offset, in the highlight font
    // when Highlighted; numbers outside 1..OptionCount draw nothing.
    void DrawOption(TXB7ImageData& Target, int Index, bool Highlighted, const TPoint& Offset);

    std::string TextFontName = "06cs09bx";
    std::string HighlightFontName = "06cs09rx";
    bool TailLeft = false;
    bool NoTail = false;
    int32_t TailOffset = 40;
    uint16_t MaxWidth = 300;
    int32_t HMargin = 18;
    int32_t VMargin = 10;
    uint8_t OptionIndent = 8;
    uint8_t ParagraphGap = 5;
    std::string Text;
    std::array<TOption, MaxOptions> Options;

    TImageNode* Sprite = nullptr;
    TXB7ImageData* SpriteData = nullptr;
    static constexpr TRect CornerCell{0, 0, 36, 36};
    static constexpr TRect TailLeftCell{0, 58, 41, 80};
    static constexpr TRect TailRightCell{0, 36, 41, 58};
    static constexpr uint8_t OutlineColor = 0;
    static constexpr uint8_t FillColor = 182;
    static constexpr int32_t OutlineWidth = 2;

    std::unique_ptr<TXB7Font> TextFont;
    std::unique_ptr<TXB7Font> HighlightFont;
    std::unique_ptr<TTextBlock> Block;
    TImageNode* Image = nullptr;
    TXB7ImageData* ImageData = nullptr;
    uint8_t OptionCount = 0;
    TRect TextRect;
    TRect BodyRect;
    TRect ImageRect;

  private:
    void MakeFonts();
    void ReleaseComposition();
    void DrawFrameAndTail();
    TPoint OriginFor(const TPoint& Tip) const;

    TXB7Library& Library_;
};
