// Bitmap fonts: glyph sheets of the image archive drawn and measured with built-in metrics.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/geometry.h"

class TXB7Library;
class TImageNode;
class TXB7ImageData;

// Where one glyph lies in its sheet row and how wide it is.
struct TGlyphMetric {
    uint16_t X = 0;     // sheet column of the glyph's first pixel column
    uint8_t Width = 0;  // in pixels
    uint8_t Spare = 0;
};

// A constant metrics record, one per built-in font. Glyph entries 0 to 95 stand for the
// characters 32 to 127, entries 96 to 191 for the characters 160 to 255; row r of the sheet
// holds the entries 32r to 32r+31 and its top is r x RowPitch.
struct TFontMetrics {
    int32_t Height = 0;    // height of a line and of every glyph cell
    int32_t RowPitch = 0;  // vertical distance between two glyph rows of the sheet
    int32_t Ascent = 0;    // top of a line to the baseline (carried, not used by drawing)
    std::array<TGlyphMetric, 192> Glyphs{};
    const void* Spare = nullptr;
};

// The four built-in records, registered at start-up under their numbers.
extern const TFontMetrics FontMetrics0;
extern const TFontMetrics FontMetrics2;
extern const TFontMetrics FontMetrics3;
extern const TFontMetrics FontMetrics6;

// Registers the built-in records in start-up order: 2, 3, 6, 0.
void RegisterBuiltInFontMetrics();

// A font: an archive image (the glyph sheet) plus the metrics registered under the number in
// the first two characters of the sheet's name. The font borrows its sheet from the library
// and gives it back when destroyed, so it must be destroyed before its library. A font made
// without a library has no sheet: it measures but must not draw.
class TXB7Font {
  public:
    static constexpr int32_t MaxFontIndex = 40;

    // Enters Metrics (not owned; nil empties the slot) under Index, which must lie in 0..40;
    // a later registration under the same number replaces the earlier one.
    static void RegisterFontMetrics(int32_t Index, const TFontMetrics* Metrics);
    // The record registered under Index, or nil.
    static const TFontMetrics* RegisteredFontMetrics(int32_t Index);

    // Raises platform::Exception "Invalid font name" (number outside 0..40) or "Font not
    // loaded" (no record registered), a conversion error when the first two characters are not
    // a number, and the library's error when the sheet image does not exist.
    TXB7Font(TXB7Library* Library, const std::string& FontName);
    ~TXB7Font();
    TXB7Font(const TXB7Font&) = delete;
    TXB7Font& operator=(const TXB7Font&) = delete;

    // The glyph entry of a character (after the caron mapping 138 -> 127, 154 -> 160), or -1.
    static int GlyphEntry(uint8_t C);

    // Draws Text with the top-left corner of the first glyph cell at Pen; moves Pen.X past it.
    void DrawText(TPoint& Pen, TXB7ImageData& Target, const std::string& Text) const;
    // The rectangle Text would cover when drawn with its first cell at Origin.
    TRect TextExtent(TPoint Origin, const std::string& Text) const;
    int32_t TextWidth(const std::string& Text) const;
    // The colour index of the sheet's top-left pixel (0 without a sheet).
    uint8_t BackgroundColor() const;

    int32_t Height() const { return Height_; }
    int32_t RowPitch() const { return RowPitch_; }
    int32_t Ascent() const { return Ascent_; }
    int32_t CharSpacing() const { return CharSpacing_; }
    void SetCharSpacing(int32_t Value) { CharSpacing_ = Value; }

    TXB7Library* Library() const { return Library_; }
    TImageNode* Sheet() const { return Sheet_; }
    TXB7ImageData* SheetData() const { return SheetData_; }

  private:
    TXB7Library* Library_ = nullptr;
    TImageNode* Sheet_ = nullptr;
    TXB7ImageData* SheetData_ = nullptr;
    const TGlyphMetric* Glyphs_ = nullptr;
    int32_t Height_ = 0;
    int32_t RowPitch_ = 0;
    int32_t Ascent_ = 0;
    int32_t CharSpacing_ = 0;
};
