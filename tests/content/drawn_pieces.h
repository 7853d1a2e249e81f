// Checking a room's drawing table: sheets of noise, so that a piece taken from the wrong place of
// its sheet or put in the wrong place of the view shows, and the view expected from a list of
// pieces copied one after another.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "media/xb7_image_data.h"
#include "platform/geometry.h"

namespace contenttest {

constexpr int32_t kViewWidth = 512;
constexpr int32_t kViewHeight = 320;
// What the view holds before a drawing; no noise pixel has this index.
constexpr uint8_t kBlank = 0;

// A sheet of pixels 1 to 254 from a generator seeded by the name: no two pieces of any size above
// a few pixels look alike, in one sheet or across sheets.
inline enginetest::TImageSpec NoiseSheet(const std::string& Name, uint16_t Width, uint16_t Height) {
    enginetest::TImageSpec sheet = enginetest::Solid(Name, Width, Height, 1);
    uint32_t state = 2166136261u;
    for (char c : Name) state = (state ^ uint8_t(c)) * 16777619u;
    for (uint8_t& pixel : sheet.Pixels) {
        state = state * 1664525u + 1013904223u;
        pixel = uint8_t(1 + (state >> 24) % 254);
    }
    return sheet;
}

// NoiseSheet with the Hole (in the sheet's own co-ordinates) see-through: index 0.
inline enginetest::TImageSpec NoiseWithHole(const std::string& Name, uint16_t Width,
                                            uint16_t Height, const TRect& Hole) {
    enginetest::TImageSpec sheet = NoiseSheet(Name, Width, Height);
    for (int32_t y = Hole.Top; y < Hole.Bottom; ++y)
        for (int32_t x = Hole.Left; x < Hole.Right; ++x) sheet.Pixels[size_t(y) * Width + x] = 0;
    sheet.TransparentIndex = 0;
    sheet.Transparent = true;
    return sheet;
}

// One copy of a drawing table: the Source rectangle of Sheet (the whole sheet when empty) with its
// top-left corner at At.
struct TDrawnPiece {
    const enginetest::TImageSpec* Sheet;
    TRect Source;
    TPoint At;
};

// A whole sheet at At.
inline TDrawnPiece Whole(const enginetest::TImageSpec& Sheet, TPoint At) {
    return TDrawnPiece{&Sheet, TRect{0, 0, Sheet.Width, Sheet.Height}, At};
}

// The view after the pieces were copied, in their order, onto a blank view; a transparent sheet
// leaves the view as it was under its transparent index.
inline std::vector<uint8_t> ExpectedView(const std::vector<TDrawnPiece>& Pieces) {
    std::vector<uint8_t> view(size_t(kViewWidth) * kViewHeight, kBlank);
    for (const TDrawnPiece& piece : Pieces) {
        const enginetest::TImageSpec& sheet = *piece.Sheet;
        for (int32_t sy = piece.Source.Top; sy < piece.Source.Bottom && sy < sheet.Height; ++sy)
            for (int32_t sx = piece.Source.Left; sx < piece.Source.Right && sx < sheet.Width;
                 ++sx) {
                const int32_t x = piece.At.X + sx - piece.Source.Left;
                const int32_t y = piece.At.Y + sy - piece.Source.Top;
                const uint8_t pixel = sheet.Pixels[size_t(sy) * sheet.Width + sx];
                if (x < 0 || y < 0 || x >= kViewWidth || y >= kViewHeight) continue;
                if (sheet.Transparent && pixel == sheet.TransparentIndex) continue;
                view[size_t(y) * kViewWidth + x] = pixel;
            }
    }
    return view;
}

// The view made blank (all Color), with no damage left.
inline void BlankView(TXB7ImageData& View, uint8_t Color = kBlank) {
    View.ResetClipRect();
    View.FillRect(TRect{0, 0, kViewWidth, kViewHeight}, Color);
    View.ClearDamage();
}

// Whether the view holds exactly the pieces; else how many pixels differ and the bounds of them.
inline ::testing::AssertionResult ViewHolds(TXB7ImageData& View,
                                            const std::vector<TDrawnPiece>& Pieces) {
    const std::vector<uint8_t> expected = ExpectedView(Pieces);
    int wrong = 0;
    TRect bounds{kViewWidth, kViewHeight, 0, 0};
    std::ostringstream first;
    for (int32_t y = 0; y < kViewHeight; ++y)
        for (int32_t x = 0; x < kViewWidth; ++x) {
            const uint8_t want = expected[size_t(y) * kViewWidth + x];
            const uint8_t got = View.GetPixel(TPoint{x, y});
            if (got == want) continue;
            if (wrong++ == 0)
                first << "first at (" << x << ", " << y << "): " << int(got) << " instead of "
                      << int(want);
            bounds = TRect{std::min(bounds.Left, x), std::min(bounds.Top, y),
                           std::max(bounds.Right, x + 1), std::max(bounds.Bottom, y + 1)};
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << wrong << " pixels differ within (" << bounds.Left << ", " << bounds.Top << ", "
           << bounds.Right << ", " << bounds.Bottom << "); " << first.str();
}

// Whether two pictures of the view's size hold the same pixels; else how many rows differ and the
// first of them.
inline ::testing::AssertionResult SamePicture(TXB7ImageData& Got, TXB7ImageData& Want) {
    int rows = 0, first = -1;
    for (int32_t y = 0; y < kViewHeight; ++y) {
        if (std::memcmp(Got.StartLine(0, y), Want.StartLine(0, y), kViewWidth) == 0) continue;
        if (rows++ == 0) first = y;
    }
    if (rows == 0) return ::testing::AssertionSuccess();
    int32_t x = 0;
    while (x < kViewWidth && Got.GetPixel(TPoint{x, first}) == Want.GetPixel(TPoint{x, first})) ++x;
    return ::testing::AssertionFailure()
           << rows << " rows differ, the first at (" << x << ", " << first << ")";
}

}  // namespace contenttest
