// Bitmap fonts: the built-in metrics records, the registry, and drawing and measuring.
#include "media/xb7_font.h"

#include "core/util.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/exception.h"

namespace {

// Glyph widths of the built-in fonts, 32 a sheet row: characters 32-63, 64-95, 96-127,
// 160-191, 192-223, 224-255 (127 holds the glyph of 138, 160 that of 154).
constexpr uint8_t Widths0[192] = {
    3,  2,  5,  12, 7,  11, 8,  2,  4,  3,  6, 5, 2, 4, 2,  6, 8,  8, 8, 8, 8, 8,  8,  8,
    8,  8,  2,  3,  3,  4,  4,  6,  12, 9,  7, 8, 8, 8, 7,  9, 10, 6, 8, 7, 7, 12, 11, 10,
    6,  12, 8,  8,  9,  9,  8,  14, 10, 8,  9, 3, 6, 3, 5,  9, 4,  6, 7, 6, 7, 7,  5,  6,
    6,  2,  5,  6,  3,  9,  6,  6,  6,  6,  6, 5, 6, 5, 5,  9, 7,  7, 6, 4, 4, 4,  7,  9,
    6,  2,  8,  10, 8,  7,  2,  6,  6,  12, 5, 7, 5, 4, 10, 4, 5,  5, 5, 5, 4, 8,  8,  1,
    5,  5,  5,  7,  7,  7,  7,  6,  8,  8,  8, 9, 8, 8, 9,  7, 8,  8, 8, 8, 7, 6,  7,  6,
    10, 11, 10, 10, 10, 10, 10, 5,  11, 9,  9, 9, 9, 8, 7,  6, 6,  6, 6, 7, 6, 6,  13, 5,
    7,  7,  7,  7,  3,  3,  6,  5,  5,  6,  6, 6, 6, 6, 6,  5, 7,  5, 5, 5, 5, 7,  6,  7,
};
constexpr uint8_t Widths2[192] = {
    3, 3, 4, 6, 9, 8,  10, 1,  4, 5, 7, 7,  2, 8, 3,  6, 7, 7,  7,  7, 7, 7,  7, 7, 7, 7, 3, 3,
    7, 8, 7, 7, 9, 9,  10, 9,  7, 9, 8, 10, 7, 3, 8,  8, 8, 11, 10, 8, 7, 9,  9, 8, 7, 8, 7, 11,
    8, 6, 9, 4, 5, 4,  4,  17, 3, 5, 7, 6,  6, 5, 4,  6, 6, 2,  5,  6, 2, 10, 6, 5, 6, 6, 5, 6,
    2, 6, 5, 7, 6, 4,  6,  4,  2, 3, 6, 8,  5, 2, 5,  7, 4, 6,  3,  7, 3, 9,  3, 4, 5, 4, 9, 3,
    3, 5, 3, 3, 2, 6,  6,  1,  3, 2, 4, 5,  9, 9, 10, 6, 8, 9,  8,  9, 8, 9,  8, 9, 9, 9, 8, 8,
    3, 3, 3, 3, 8, 10, 8,  7,  8, 7, 8, 5,  8, 8, 8,  8, 8, 6,  7,  6, 5, 5,  5, 5, 5, 5, 9, 5,
    4, 4, 4, 4, 2, 2,  2,  2,  5, 6, 5, 6,  6, 5, 5,  6, 6, 6,  6,  6, 6, 5,  6, 5,
};
constexpr uint8_t Widths3[192] = {
    4, 2,  4,  5, 8, 9,  10, 1,  4, 5,  7,  7,  1, 7, 1,  7,  8,  8,  8,  8,  8, 8,  8,  8,
    8, 8,  2,  2, 7, 7,  7,  6,  8, 10, 10, 9,  8, 9, 7,  10, 7,  2,  9,  8,  8, 12, 11, 9,
    8, 9,  10, 8, 7, 8,  7,  11, 8, 5,  8,  5,  6, 4, 4,  18, 1,  5,  7,  5,  7, 5,  4,  6,
    7, 1,  5,  6, 2, 11, 7,  6,  6, 6,  4,  5,  3, 6, 6,  8,  6,  5,  6,  3,  3, 4,  7,  9,
    6, 3,  5,  7, 4, 7,  3,  7,  4, 11, 4,  5,  5, 5, 10, 4,  4,  5,  3,  3,  1, 6,  6,  2,
    3, 2,  3,  5, 9, 9,  11, 7,  9, 9,  9,  10, 9, 9, 9,  10, 10, 10, 10, 10, 3, 3,  4,  3,
    9, 11, 8,  9, 8, 9,  8,  4,  8, 8,  8,  8,  8, 7, 8,  8,  6,  5,  6,  6,  5, 5,  9,  5,
    5, 5,  5,  5, 3, 2,  3,  2,  6, 7,  6,  6,  6, 6, 6,  7,  7,  6,  6,  7,  7, 5,  6,  5,
};
constexpr uint8_t Widths6[192] = {
    2, 1, 3, 10, 7,  8, 7, 2, 4, 4, 5, 5, 2, 4, 2, 5, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 1, 2,
    4, 5, 4, 6,  10, 7, 6, 7, 7, 6, 6, 7, 8, 5, 6, 6, 5, 9, 9, 8, 6, 9, 6, 6, 7, 8, 6, 10,
    7, 6, 7, 3,  4,  3, 4, 8, 2, 5, 6, 5, 6, 5, 4, 5, 6, 2, 3, 5, 2, 8, 5, 5, 5, 5, 4, 5,
    4, 5, 5, 8,  5,  5, 5, 3, 3, 3, 5, 7, 4, 1, 6, 7, 6, 6, 1, 6, 4, 7, 5, 5, 4, 3, 8, 4,
    4, 6, 4, 3,  3,  6, 6, 2, 3, 4, 4, 5, 6, 5, 5, 5, 7, 7, 6, 6, 6, 6, 6, 5, 6, 6, 6, 6,
    5, 5, 5, 5,  8,  9, 8, 8, 8, 8, 8, 5, 8, 7, 7, 8, 8, 6, 5, 5, 5, 5, 5, 5, 5, 6, 9, 4,
    5, 5, 5, 5,  2,  2, 4, 3, 4, 5, 4, 4, 5, 5, 4, 5, 6, 5, 5, 5, 6, 5, 5, 5,
};

// A record from its widths by the sheet layout: each row starts at x = 1 and every glyph has
// one column of background on each side.
constexpr TFontMetrics MakeMetrics(int32_t Height, int32_t RowPitch, int32_t Ascent,
                                   const uint8_t (&Widths)[192]) {
    // Builds a record at compile time from the sheet layout. Row 0 of font 0 puts character 32
    // (width 3) at x = 1, character 33 at 1 + 3 + 2 = 6 and character 34 at 6 + 2 + 2 = 10.
    TFontMetrics metrics{};
    metrics.Height = Height;
    metrics.RowPitch = RowPitch;
    metrics.Ascent = Ascent;
    uint16_t x = 1;
    for (int i = 0; i < 192; ++i) {
        // Each group of 32 entries is a new sheet row, so x goes back to the row's first column.
        if (i % 32 == 0) x = 1;
        metrics.Glyphs[i] = TGlyphMetric{x, Widths[i], 0};
        // The 2 is one background column after this glyph plus one before the next.
        x = static_cast<uint16_t>(x + Widths[i] + 2);
    }
    return metrics;
}

std::array<const TFontMetrics*, TXB7Font::MaxFontIndex + 1>& Registry() {
    // A function-local static is built on first use, so registration works whatever the start-up
    // order. Its slots start null, which is how unregistered numbers read.
    static std::array<const TFontMetrics*, TXB7Font::MaxFontIndex + 1> registry{};
    return registry;
}

// The first two characters of a font name read as an integer.
int32_t FontNumber(const std::string& FontName) {
    // TextToInt handles the conversion, so its errors reach callers unchanged. A name shorter than
    // two characters is converted whole.
    return TextToInt(FontName.substr(0, 2));
}

}  // namespace

// Height and RowPitch may differ. Font 2's cells are 22 rows high but lie on rows 23 apart, so a
// cell's top is row x 23.
constexpr TFontMetrics FontMetrics0 = MakeMetrics(23, 23, 18, Widths0);
constexpr TFontMetrics FontMetrics2 = MakeMetrics(22, 23, 16, Widths2);
constexpr TFontMetrics FontMetrics3 = MakeMetrics(23, 24, 16, Widths3);
constexpr TFontMetrics FontMetrics6 = MakeMetrics(17, 17, 13, Widths6);

void RegisterBuiltInFontMetrics() {
    TXB7Font::RegisterFontMetrics(2, &FontMetrics2);
    TXB7Font::RegisterFontMetrics(3, &FontMetrics3);
    TXB7Font::RegisterFontMetrics(6, &FontMetrics6);
    TXB7Font::RegisterFontMetrics(0, &FontMetrics0);
}

void TXB7Font::RegisterFontMetrics(int32_t Index, const TFontMetrics* Metrics) {
    // Registration throws for a bad index. The lookup below returns nil instead, so callers can
    // probe any number.
    if (Index < 0 || Index > MaxFontIndex) {
        throw platform::Exception("RegisterFontMetrics: index out of range");
    }
    Registry()[Index] = Metrics;
}

const TFontMetrics* TXB7Font::RegisteredFontMetrics(int32_t Index) {
    if (Index < 0 || Index > MaxFontIndex) return nullptr;
    return Registry()[Index];
}

int TXB7Font::GlyphEntry(uint8_t C) {
    // The glyphs of 138 and 154 are kept in the slots of 127 and 160. Examples: 'A' (65) gives
    // entry 33, 200 gives 136, and 150 gives -1 like every other character from 128 to 159 and
    // every character below 32.
    if (C == 138) C = 127;
    if (C == 154) C = 160;
    if (C >= 32 && C <= 127) return C - 32;
    if (C >= 160) return C - 64;
    return -1;
}

TXB7Font::TXB7Font(TXB7Library* Library, const std::string& FontName) {
    const int32_t number = FontNumber(FontName);
    // The name and the record are checked before the library is touched, so a failure here
    // acquires no image.
    if (number < 0 || number > MaxFontIndex) throw platform::Exception("Invalid font name");
    const TFontMetrics* metrics = Registry()[number];
    if (metrics == nullptr) throw platform::Exception("Font not loaded");
    Library_ = Library;
    if (Library_ != nullptr) {
        Sheet_ = Library_->GetImage(FontName);
        // A constructor that throws runs no destructor, so the sheet taken above is released here
        // before rethrowing.
        try {
            SheetData_ = Library_->GetImageData(Sheet_);
        } catch (...) {
            Library_->ReleaseImage(Sheet_);
            throw;
        }
    }
    // The font points into the registered record without copying it, so the record must outlive
    // the font. The four built-in records are static.
    Glyphs_ = metrics->Glyphs.data();
    Height_ = metrics->Height;
    RowPitch_ = metrics->RowPitch;
    Ascent_ = metrics->Ascent;
}

TXB7Font::~TXB7Font() {
    // Without a library Sheet_ stays null, so nothing is released.
    if (Library_ != nullptr && Sheet_ != nullptr) Library_->ReleaseImage(Sheet_);
    Sheet_ = nullptr;
    SheetData_ = nullptr;
}

void TXB7Font::DrawText(TPoint& Pen, TXB7ImageData& Target, const std::string& Text) const {
    for (const char ch : Text) {
        const int entry = GlyphEntry(static_cast<uint8_t>(ch));
        // A character without a glyph draws nothing and leaves Pen where it is.
        if (entry < 0) continue;
        const TGlyphMetric& glyph = Glyphs_[entry];
        if (SheetData_ != nullptr) {
            // The cell includes the background column on each side of the glyph. For entry 33 in
            // font 0 (row 1), the top is 23.
            const int32_t left = glyph.X - 1;
            const int32_t top = (entry / 32) * RowPitch_;
            const TRect cell{left, top, left + glyph.Width + 2, top + Height_};
            // The copy uses the sheet surface's transparency and mirror settings.
            Target.CopyRect(Pen, *SheetData_, cell);
        }
        // The pen advances by the whole cell plus CharSpacing_, with or without a sheet.
        Pen.X += glyph.Width + 2 + CharSpacing_;
    }
}

TRect TXB7Font::TextExtent(TPoint Origin, const std::string& Text) const {
    if (Text.empty()) return TRect{Origin.X, Origin.Y, Origin.X, Origin.Y};
    // Two background columns are counted for every character of Text. Example: "AB" in font 0 with
    // spacing 0 gives 0 + 4 + 9 + 7 = 20.
    int32_t right = Origin.X + 2 * static_cast<int32_t>(Text.size());
    for (const char ch : Text) {
        const int entry = GlyphEntry(static_cast<uint8_t>(ch));
        if (entry >= 0) right += Glyphs_[entry].Width + CharSpacing_;
    }
    return TRect{Origin.X, Origin.Y, right, Origin.Y + Height_};
}

int32_t TXB7Font::TextWidth(const std::string& Text) const {
    const TRect extent = TextExtent(TPoint{0, 0}, Text);
    // With origin 0, the right edge is the width.
    return extent.Right - extent.Left;
}

uint8_t TXB7Font::BackgroundColor() const {
    if (SheetData_ == nullptr) return 0;
    // Reading the pixel goes through StartLine, which locks the sheet band that holds row 0.
    return SheetData_->GetPixel(TPoint{0, 0});
}
