// Plain and transparent copies of wide random rectangles against a pixel-by-pixel model.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "media/xb7_image.h"
#include "media/xb7_image_data.h"

namespace {

// An in-memory image and its drawing surface, with every pixel set from the shared generator to
// 0..3 so that the transparency key comes up often. The destructor hands the surface back to the
// image it came from.
struct Surface {
    TXB7Image Image;
    std::unique_ptr<TXB7ImageData> Data;
    Surface(uint16_t w, uint16_t h, std::mt19937& random) {
        Image.CreateNew("s", w, h);
        Data = Image.CreateImageData(nullptr);
        // Few colours, so that the transparent index is frequent.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) *Data->StartLine(x, y) = static_cast<uint8_t>(random() % 4);
    }
    ~Surface() { Image.FreeImageData(std::move(Data)); }
};

TEST(XB7ImageDataCopyRows, WideCopiesMatchThePixelModel) {
    std::mt19937 random(1215);
    for (int round = 0; round < 200; ++round) {
        const auto w = static_cast<uint16_t>(1 + random() % 140);
        const auto h = static_cast<uint16_t>(1 + random() % 12);
        Surface src(w, h, random);
        Surface dst(w, h, random);
        // Three rounds in four copy with transparency on; the rest copy every pixel. The key is
        // drawn either way, so the model also covers a key that is set but switched off.
        const bool transparent = random() % 4 != 0;
        const auto key = static_cast<uint8_t>(random() % 4);
        src.Data->SetTransparency(key, transparent);
        const int32_t left = static_cast<int32_t>(random() % w);
        const int32_t top = static_cast<int32_t>(random() % h);
        // The rectangle always holds at least one pixel and stays inside the source. For example,
        // with w = 10 and left = 7, right falls in 8..10.
        const TRect rect{left, top, left + 1 + static_cast<int32_t>(random() % (w - left)),
                         top + 1 + static_cast<int32_t>(random() % (h - top))};
        // The target corner can lie up to 8 columns left of and 2 rows above the surface, so
        // copies cut at the left and top edges are covered too.
        const TPoint at{static_cast<int32_t>(random() % w) - 8,
                        static_cast<int32_t>(random() % h) - 2};
        std::vector<uint8_t> expected(size_t{w} * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t v = dst.Data->GetPixel({x, y});
                // The model maps a destination pixel back to its source pixel. For example, with
                // at.X = -3 and rect.Left = 2, destination x = 0 reads source column 5.
                const int sx = x - at.X + rect.Left;
                const int sy = y - at.Y + rect.Top;
                if (sx >= rect.Left && sx < rect.Right && sy >= rect.Top && sy < rect.Bottom) {
                    const uint8_t s = src.Data->GetPixel({sx, sy});
                    if (!transparent || s != key) v = s;
                }
                expected[size_t{w} * y + x] = v;
            }
        // The copy runs only after the model is complete, because the model reads the
        // destination's old pixels.
        dst.Data->CopyRect(at, *src.Data, rect);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(dst.Data->GetPixel({x, y}), expected[size_t{w} * y + x])
                    << "round " << round << " at " << x << "," << y;
    }
}

}  // namespace
