// Glyph sheets, target surfaces and the balloon sprite built in memory for the text tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "media/xb7_font.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"

namespace text_test {

constexpr uint8_t kSheetBackground = 7;

// Every glyph of a sheet is a solid block of its own colour over its glyph columns, so that a
// drawn pixel tells which glyph (and which sheet, through Base) it came from.
inline uint8_t GlyphColor(int Entry, uint8_t Base = 20) {
    return static_cast<uint8_t>(Base + Entry % 150);
}

inline int32_t SheetWidth(const TFontMetrics& Metrics) {
    int32_t width = 0;
    for (const TGlyphMetric& glyph : Metrics.Glyphs)
        width = std::max(width, glyph.X + glyph.Width + 1);
    return width;
}

// A record of one width for every glyph.
inline TFontMetrics UniformMetrics(int32_t Height, int32_t RowPitch, uint8_t Width) {
    TFontMetrics metrics;
    metrics.Height = Height;
    metrics.RowPitch = RowPitch;
    metrics.Ascent = Height - 2;
    for (int i = 0; i < 192; ++i) {
        metrics.Glyphs[i] =
            TGlyphMetric{static_cast<uint16_t>(1 + (i % 32) * (Width + 2)), Width, 0};
    }
    return metrics;
}

class FontFixture {
  public:
    // A glyph sheet for Metrics under Name, held by the fixture until the library goes.
    TXB7ImageData& MakeSheet(const std::string& Name, const TFontMetrics& Metrics,
                             uint8_t Base = 20) {
        const int32_t height = 5 * Metrics.RowPitch + Metrics.Height;
        TImageNode* node = Library.NewImage(Name, static_cast<uint16_t>(SheetWidth(Metrics)),
                                            static_cast<uint16_t>(height));
        Library.GetImage(Name);  // the fixture's own hold
        TXB7ImageData& data = *Library.GetImageData(node);
        data.SetTransparency(0, false);
        data.FillRect(data.GetBounds(), kSheetBackground);
        for (int e = 0; e < 192; ++e) {
            const TGlyphMetric& glyph = Metrics.Glyphs[e];
            const int32_t top = (e / 32) * Metrics.RowPitch;
            data.FillRect(TRect{glyph.X, top, glyph.X + glyph.Width, top + Metrics.Height},
                          GlyphColor(e, Base));
        }
        data.ClearDamage();
        return data;
    }

    // A surface of Width x Height filled with Color.
    TXB7ImageData& MakeTarget(const std::string& Name, uint16_t Width, uint16_t Height,
                              uint8_t Color = 0) {
        TImageNode* node = Library.NewImage(Name, Width, Height);
        Library.GetImage(Name);
        TXB7ImageData& data = *Library.GetImageData(node);
        data.SetTransparency(0, false);
        data.FillRect(data.GetBounds(), Color);
        data.ClearDamage();
        return data;
    }

    TXB7Library Library;
};

// The colours of the balloon sprite "speech": corners, both tails and the cut-out rows.
constexpr uint8_t kCornerColor = 3;
constexpr uint8_t kRightTailColor = 60;
constexpr uint8_t kLeftTailColor = 61;
constexpr uint8_t kSpriteFill = 182;

// The sprite sheet "speech": four corner quarters at (0, 0) (solid kCornerColor but for a
// fill-coloured pixel at each quarter's inner corner), the right tail at (0, 36) and the left
// tail at (0, 58), each solid in its colour with its top two rows fill-coloured in the middle
// (where the outline opens into the tail). Transparent index 182.
inline TXB7ImageData& MakeSpeechSprite(FontFixture& Fixture) {
    TXB7ImageData& data = Fixture.MakeTarget("speech", 41, 80, kSpriteFill);
    data.FillRect(TRect{0, 0, 36, 36}, kCornerColor);
    data.FillRect(TRect{0, 36, 41, 58}, kRightTailColor);
    data.FillRect(TRect{0, 58, 41, 80}, kLeftTailColor);
    data.FillRect(TRect{10, 36, 30, 38}, kSpriteFill);
    data.FillRect(TRect{10, 58, 30, 60}, kSpriteFill);
    data.SetTransparency(kSpriteFill, true);
    data.ClearDamage();
    return data;
}

}  // namespace text_test
