// Text blocks: marked-up text laid out, aligned and drawn into a rectangle in bitmap fonts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/id_list.h"
#include "platform/geometry.h"

class TXB7Font;
class TXB7ImageData;

// A font of a text block under its one-character key (matched in any case); the font is not
// owned.
class TFontNode : public TIDNode {
  public:
    TFontNode(std::string_view Key, TXB7Font* Font) : TIDNode(Key), Font(Font) {}

    TXB7Font* Font = nullptr;
};

// The fonts of a text block in the order added; the first is the default font.
class TFontList : public TIDList {
  public:
    // The font of the first node with that key, or nil.
    TXB7Font* FindFont(std::string_view Key) const;
    // The first node's font, or nil.
    TXB7Font* DefaultFont() const;
};

// The background painted behind a text block: mode 1 fills with Color, other modes paint
// nothing.
class TBGArea {
  public:
    // Values above 3 are ignored.
    void SetMode(uint8_t Value);
    // Fills Rect with Color when Mode is 1.
    void Paint(TXB7ImageData& Image, const TRect& Rect) const;

    uint8_t Mode = 0;
    uint8_t Color = 255;
};

struct TTextMargins {
    int16_t Left = 6;
    int16_t Top = 6;
    int16_t Right = 6;
    int16_t Bottom = 6;
};

// Mark-up of a text: CR or CR LF and "\n" end a line; "\\" is a backslash; "\p" moves the pen
// one pixel; "\t" and two digits move it that many pixels; "\" and a font key switch fonts;
// "\" and any other character is that character; character 1 moves the pen by the width of
// "0"; "`" is a soft hyphen (a "-" where the line breaks there, nothing elsewhere). Lines wrap
// at spaces and soft hyphens; words too long for a line are broken between characters.
class TTextBlock {
  public:
    static constexpr uint8_t AlignLeft = 0;
    static constexpr uint8_t AlignRight = 1;
    static constexpr uint8_t AlignCentred = 2;
    static constexpr uint8_t AlignJustified = 3;

    // A block with one font under Key: LineGap and EmptyLineHeight from the font's metrics,
    // margins 6, alignment left, no background.
    TTextBlock(TXB7Font* Font, std::string_view Key);
    TTextBlock(const TTextBlock&) = delete;
    TTextBlock& operator=(const TTextBlock&) = delete;

    // Appends a font reachable by the escape "\" + Key.
    void AddFont(TXB7Font* Font, std::string_view Key);
    void SetMargins(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom);

    // Lays out and draws Text into Rect of Image; gives the number of characters of Text laid
    // out (all of them unless the rectangle was too low).
    int32_t Draw(TXB7ImageData& Image, const TRect& Rect, const std::string& Text);
    // Lays Text out in Rect without drawing; gives the height it takes, and in Width the
    // widest line plus the left and right margins.
    int32_t Measure(const TRect& Rect, const std::string& Text, int32_t& Width);

    TFontList Fonts;
    int8_t LineGap = 0;
    TTextMargins Margins;
    TXB7Font* CurFont = nullptr;
    uint8_t Alignment = AlignLeft;
    int8_t EmptyLineHeight = 0;
    TBGArea Background;

  private:
    // Draw (Image given) and Measure (Image nil): gives the characters consumed and the height.
    int32_t Layout(TXB7ImageData* Image, const TRect& Rect, const std::string& Text, int32_t& Width,
                   int32_t& Height);
};
