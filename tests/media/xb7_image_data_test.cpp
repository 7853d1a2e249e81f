// The drawing surface: row access, clip, fills, frames, copies, stretching, damage and painting.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/exceptions.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/device_context.h"

namespace {

// An in-memory image with its surface; pixels from Pattern (x, y).
struct Picture {
    TXB7Image Image;
    std::unique_ptr<TXB7ImageData> Data;

    // Every pixel is written through StartLine (0 when there is no pattern). Damage is then
    // cleared, so each test sees only the damage its own calls add.
    Picture(uint16_t w, uint16_t h, const std::function<uint8_t(int, int)>& pattern = nullptr) {
        Image.CreateNew("p", w, h);
        Data = Image.CreateImageData(nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) *Data->StartLine(x, y) = pattern ? pattern(x, y) : 0;
        Data->ClearDamage();
    }
    ~Picture() { Image.FreeImageData(std::move(Data)); }
    TXB7ImageData& operator*() { return *Data; }
    TXB7ImageData* operator->() { return Data.get(); }
    // Reads one pixel through GetPixel, in top-down image coordinates.
    uint8_t At(int x, int y) { return Data->GetPixel({x, y}); }
};

std::vector<TRect> DamageOf(TXB7ImageData& d) {
    std::vector<TRect> out;
    // Walks the damage list from first to last, so comparisons also check the order of the
    // entries.
    for (TDamageNode* n = d.Damage.First(); n != nullptr; n = TDamageList::NextOf(n))
        out.push_back(n->Rect);
    return out;
}

// Returns the message of an XB7Exception, or an empty string when nothing is thrown. Other
// exception types pass through.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const XB7Exception& e) {
        return e.what();
    }
    return "";
}

uint8_t Columns(int x, int) {
    return static_cast<uint8_t>(x);
}

TEST(XB7ImageData, RowAccessAcrossBands) {
    Picture p(512, 320, [](int x, int y) { return static_cast<uint8_t>(x ^ y); });
    EXPECT_EQ(p->Bands.size(), 3u);
    EXPECT_EQ(p->Stride, 512);
    // Row 212 is the top row of band 1, row 213 the top row of band 0.
    int32_t y = 212;
    uint8_t* a = p->StartLine(7, y);
    // Going from row 212 to 213 crosses into another band's buffer, so the pointer comes from
    // NextStartLine, which also updates y, and not from adding a stride.
    a = p->NextStartLine(a, 7, y);
    EXPECT_EQ(y, 213);
    EXPECT_EQ(*a, 7 ^ 213);
    a = p->NextStartLine(a, 7, y);
    EXPECT_EQ(*a, 7 ^ 214);
    a = p->PrevStartLine(a, 7, y);
    a = p->PrevStartLine(a, 7, y);
    EXPECT_EQ(y, 212);
    EXPECT_EQ(*a, 7 ^ 212);

    // Row 320 is one past the last row and x = -1 is left of the surface. Both are refused, not
    // clamped.
    EXPECT_EQ(ErrorOf([&] { p->StartLine(0, 320); }),
              "StartLine: co-ordinates outside drawing area");
    EXPECT_EQ(ErrorOf([&] { p->StartLine(-1, 0); }),
              "StartLine: co-ordinates outside drawing area");
    // Stepping above row 0 or below the last row raises instead of wrapping.
    EXPECT_EQ(ErrorOf([&] {
                  int32_t top = 0;
                  p->PrevStartLine(p->StartLine(0, 0), 0, top);
              }),
              "PrevStartLine: co-ordinates outside drawing area");
    EXPECT_EQ(ErrorOf([&] {
                  int32_t bottom = 319;
                  p->NextStartLine(p->StartLine(0, 319), 0, bottom);
              }),
              "NextStartLine: co-ordinates outside drawing area");
    EXPECT_EQ(ErrorOf([&] { p->UnlockSegment(0, -1); }),
              "UnlockSegment: co-ordinates outside drawing area");
}

TEST(XB7ImageData, FillAndFrameClip) {
    Picture p(60, 60);
    // The clip is cut to the surface bounds, so a bottom of 100 becomes 60.
    p->SetClipRect({0, 0, 30, 100});
    EXPECT_EQ(p->Clip, (TRect{0, 0, 30, 60}));
    // The top and bottom edges are drawn only in columns 10..29. The right side at x = 49 lies
    // outside the clip, and the recorded damage is the frame cut to the clip.
    p->FrameRect({10, 10, 50, 50}, 5);
    for (int x = 0; x < 60; ++x) {
        const uint8_t expected = (x >= 10 && x < 30) ? 5 : 0;
        EXPECT_EQ(p.At(x, 10), expected) << x;
        EXPECT_EQ(p.At(x, 49), expected) << x;
    }
    EXPECT_EQ(p.At(10, 30), 5);  // left side drawn
    EXPECT_EQ(p.At(29, 30), 0);  // the right side lies outside the clip: not drawn at its edge
    EXPECT_EQ(p.At(11, 30), 0);
    EXPECT_EQ(DamageOf(*p), (std::vector<TRect>{{10, 10, 30, 50}}));

    p->ClearDamage();
    p->FillRect({40, 0, 50, 10}, 9);  // wholly outside the clip
    EXPECT_EQ(p.At(45, 5), 0);
    EXPECT_TRUE(p->HasDamage());

    p->ResetClipRect();
    // The corners are put in order to {-5, 18, 70, 20} and then cut to {0, 18, 60, 20}, so rows 18
    // and 19 are filled across the full width.
    p->FillRect({70, 20, -5, 18}, 3);  // swapped and clamped
    EXPECT_EQ(p.At(0, 18), 3);
    EXPECT_EQ(p.At(59, 19), 3);
    EXPECT_EQ(p.At(0, 20), 0);
}

// A rectangle inside an existing entry is dropped, and one that contains an entry replaces it. A
// partial overlap is appended, an empty rectangle is appended, and an exact repeat adds nothing.
TEST(XB7ImageData, DamageMergeRule) {
    Picture p(8, 8);
    p->AddDamage({0, 0, 10, 10});
    p->AddDamage({2, 2, 5, 5});
    EXPECT_EQ(DamageOf(*p), (std::vector<TRect>{{0, 0, 10, 10}}));
    p->AddDamage({0, 0, 20, 20});
    EXPECT_EQ(DamageOf(*p), (std::vector<TRect>{{0, 0, 20, 20}}));
    p->AddDamage({5, 5, 25, 25});
    p->AddDamage({3, 3, 3, 9});  // no area: appended
    EXPECT_EQ(DamageOf(*p), (std::vector<TRect>{{0, 0, 20, 20}, {5, 5, 25, 25}, {3, 3, 3, 9}}));
    p->AddDamage({0, 0, 20, 20});
    EXPECT_EQ(DamageOf(*p).size(), 3u);
}

TEST(XB7ImageData, CopyRectShiftsANegativeSourceCorner) {
    Picture src(40, 20, Columns);
    Picture dst(200, 100);
    // The rectangle's first five columns lie left of the source, so copying starts at source
    // column 0, placed 5 columns right of the target corner. Columns 0..19 and rows 0..9 land at
    // 105..124 and 50..59, which is the same as the damage.
    dst->CopyRect({100, 50}, *src, {-5, 0, 20, 10});
    EXPECT_EQ(dst.At(104, 50), 0);
    EXPECT_EQ(dst.At(105, 50), 0);  // source column 0
    EXPECT_EQ(dst.At(106, 50), 1);
    EXPECT_EQ(dst.At(124, 59), 19);
    EXPECT_EQ(dst.At(125, 50), 0);
    EXPECT_EQ(dst.At(110, 60), 0);
    EXPECT_EQ(DamageOf(*dst), (std::vector<TRect>{{105, 50, 125, 60}}));
}

TEST(XB7ImageData, MirroredCopiesCutAtTheEdge) {
    // Values start at 1 so that 0 marks unwritten pixels, and odd rows add 100 so that rows can be
    // told apart.
    Picture sprite(40, 4, [](int x, int y) { return static_cast<uint8_t>(x + 1 + 100 * (y & 1)); });
    sprite->MirrorHorz = true;
    Picture dst(50, 4);
    dst->CopyRect({-10, 0}, *sprite, sprite->GetBounds());
    // Mirrored, a destination x shows source column 29 - x. For example, x = 0 gets column 29
    // (value 30), and nothing lands from x = 30 onward.
    for (int x = 0; x < 30; ++x) ASSERT_EQ(dst.At(x, 0), 29 - x + 1) << x;
    EXPECT_EQ(dst.At(30, 0), 0);

    sprite->MirrorHorz = false;
    sprite->MirrorVert = true;
    Picture dst2(40, 4);
    // Mirrored vertically, source row 0 would land at destination row 4, below this 4-row surface.
    dst2->CopyRect({0, 1}, *sprite, sprite->GetBounds());  // bottom row cut off
    // Destination rows 1..3 show source rows 3, 2, 1.
    EXPECT_EQ(dst2.At(0, 1), 101);
    EXPECT_EQ(dst2.At(0, 2), 1);
    EXPECT_EQ(dst2.At(0, 3), 101);
    EXPECT_EQ(dst2.At(0, 0), 0);
}

TEST(XB7ImageData, MirroredCopyOverManyBands) {
    Picture src(512, 320, [](int x, int y) { return static_cast<uint8_t>(x * 3 + y); });
    src->MirrorVert = true;
    src->MirrorHorz = true;
    Picture dst(512, 320);
    // With both mirrors, across all three bands, destination (x, y) shows source (511 - x, 319 -
    // y).
    dst->CopyRect({0, 0}, *src, src->GetBounds());
    for (int y = 0; y < 320; y += 7)
        for (int x = 0; x < 512; x += 5)
            ASSERT_EQ(dst.At(x, y), static_cast<uint8_t>((511 - x) * 3 + (319 - y)))
                << x << "," << y;
}

TEST(XB7ImageData, TransparentCopyAndClip) {
    // A checkerboard of 7 and 182, where 182 is made the transparent index.
    Picture src(10, 10, [](int x, int y) { return static_cast<uint8_t>((x + y) % 2 ? 182 : 7); });
    src->SetTransparency(182, true);
    EXPECT_EQ(src->TransparentColor(), 182);
    Picture dst(20, 20, [](int, int) { return 1; });
    dst->CopyRect({5, 5}, *src, src->GetBounds());
    EXPECT_EQ(dst.At(5, 5), 7);
    EXPECT_EQ(dst.At(6, 5), 1);
    EXPECT_EQ(dst.At(6, 6), 7);

    dst->ClearDamage();
    dst->SetClipRect({0, 0, 4, 4});
    // The copy would land at (5, 5), which is outside the clip {0, 0, 4, 4}, so no pixel is
    // written and no damage is recorded.
    dst->CopyRect({5, 5}, *src, src->GetBounds());  // wholly outside the clip
    EXPECT_FALSE(dst->HasDamage());

    // The clip given here applies to this call only. The surface's own Clip is unchanged
    // afterwards, and only pixel (2, 2), which holds 7 in the source, is written.
    dst->CopyRectClipped({0, 0}, *src, {2, 2, 3, 3}, src->GetBounds());
    EXPECT_EQ(dst->Clip, (TRect{0, 0, 4, 4}));
    EXPECT_EQ(DamageOf(*dst), (std::vector<TRect>{{2, 2, 3, 3}}));
    src->SetTransparency(182, false);
    // With transparency switched off, TransparentColor reports -1 even though index 182 was given.
    EXPECT_EQ(src->TransparentColor(), -1);
}

TEST(XB7ImageData, StretchRect) {
    Picture src(3, 1, [](int x, int) { return static_cast<uint8_t>(10 + x); });
    Picture dst(8, 4);
    // Shrinking 3 columns to 2 picks source columns 1 and 2.
    dst->StretchRect({0, 0, 2, 1}, *src, {0, 0, 3, 1});
    EXPECT_EQ(dst.At(0, 0), 11);
    EXPECT_EQ(dst.At(1, 0), 12);

    Picture big(2, 2, [](int x, int y) { return static_cast<uint8_t>(x + 2 * y + 1); });
    // Stretching 2 x 2 up to 4 x 4 repeats each source pixel in a 2 x 2 block.
    dst->StretchRect({0, 0, 4, 4}, *big, big->GetBounds());
    const uint8_t doubled[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, y), doubled[y][x]);

    Picture shrink(4, 1, [](int x, int) { return static_cast<uint8_t>(x); });
    // Shrinking 4 columns to 2 picks source columns 1 and 3.
    dst->StretchRect({4, 0, 6, 1}, *shrink, shrink->GetBounds());
    EXPECT_EQ(dst.At(4, 0), 1);
    EXPECT_EQ(dst.At(5, 0), 3);

    dst->ClearDamage();
    // A destination with no width writes no pixel and records no damage.
    dst->StretchRect({0, 0, 0, 5}, *big, big->GetBounds());  // no area: nothing at all
    EXPECT_FALSE(dst->HasDamage());
}

TEST(XB7ImageData, ShrinkFrom) {
    Picture work(512, 320, [](int x, int y) { return static_cast<uint8_t>(x + y * 3); });
    Picture thumb(102, 64);
    // Each thumbnail pixel (x, y) takes work pixel (5x, 5y); for example, (101, 63) reads (505,
    // 315). No damage is recorded.
    thumb->ShrinkFrom(*work, 5);
    EXPECT_EQ(thumb.At(0, 0), 0);
    EXPECT_EQ(thumb.At(101, 63), static_cast<uint8_t>(505 + 315 * 3));
    EXPECT_FALSE(thumb->HasDamage());

    Picture narrow(100, 320);
    // The source must span 5 times the thumbnail in both directions (510 x 320). Sources that are
    // too narrow or too low fail in StartLine.
    EXPECT_EQ(ErrorOf([&] { thumb->ShrinkFrom(*narrow, 5); }),
              "StartLine: co-ordinates outside drawing area");
    Picture low(512, 300);
    EXPECT_EQ(ErrorOf([&] { thumb->ShrinkFrom(*low, 5); }),
              "StartLine: co-ordinates outside drawing area");
}

TEST(XB7ImageData, PaintDamageCopiesEachRectangleOnce) {
    Picture p(512, 320, [](int x, int y) { return static_cast<uint8_t>(x + y); });
    platform::DeviceContext dc(600, 400, 0xEE);
    p->AddDamage({0, 200, 10, 220});  // crosses two bands
    p->AddDamage({500, 0, 512, 5});
    // Each damage rectangle is shifted by (20, 30) on the device context, including the one that
    // spans two bands. The damage list is empty afterwards, and pixels outside it keep 0xEE.
    p->PaintDamage(dc, {20, 30});
    EXPECT_FALSE(p->HasDamage());
    EXPECT_EQ(dc.Pixel(20, 230), 200);
    EXPECT_EQ(dc.Pixel(29, 249), 9 + 219);
    EXPECT_EQ(dc.Pixel(20, 250), 0xEE);
    // 500 stored in a byte is 244.
    EXPECT_EQ(dc.Pixel(520, 30), static_cast<uint8_t>(500));
    EXPECT_EQ(dc.Pixel(531, 34), static_cast<uint8_t>(511 + 4));
    EXPECT_EQ(dc.Pixel(19, 230), 0xEE);
}

TEST(XB7ImageData, TransparentSurfacesPaintInTwoPasses) {
    Picture p(4, 1, [](int x, int) { return static_cast<uint8_t>(x == 1 ? 182 : 10 + x); });
    p->SetTransparency(182, true);
    platform::DeviceContext dc(4, 1, 0x5A);
    p->PaintRect(dc, {0, 0}, p->GetBounds());
    EXPECT_EQ(dc.Pixel(0, 0), 10);
    // Painting a transparent surface leaves the window's own pixel under the transparent index.
    EXPECT_EQ(dc.Pixel(1, 0), 0x5A);  // under the transparent index the window stays
    EXPECT_EQ(dc.Pixel(2, 0), 12);
    EXPECT_EQ(dc.Pixel(3, 0), 13);
}

TEST(DeviceContext, BandCopyHonoursOriginClipAndRasterOps) {
    // A 3 x 2 band: lowest row 1 2 3, upper row 4 5 6 (stride 4).
    const uint8_t band[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    platform::DeviceContext dc(6, 4, 0);
    dc.SetOrigin(1, 1);
    // The band is stored lowest row first, so with the origin at (1, 1) its upper row 4 5 6 lands
    // at y = 1 and its lower row at y = 2. The call returns 2 here and 0 further down, where the
    // source rectangle lies outside the band.
    EXPECT_EQ(dc.CopyBand(0, 0, 3, 2, band, 3, 2, 4, 0, 0, nullptr, platform::RasterOp::Copy), 2);
    EXPECT_EQ(dc.Pixel(1, 1), 4);
    EXPECT_EQ(dc.Pixel(3, 2), 3);
    EXPECT_EQ(dc.TakeChanged(), (TRect{1, 1, 4, 3}));
    dc.SetClipRect({0, 0, 2, 10});
    uint8_t table[256];
    // This table maps every index to 0xF0.
    for (int i = 0; i < 256; ++i) table[i] = 0xF0;
    dc.CopyBand(0, 0, 3, 2, band, 3, 2, 4, 0, 0, table, platform::RasterOp::Or);
    // Or with the table gives 0xF0 | 4 = 0xF4. Column 2 lies outside the clip and keeps 5.
    EXPECT_EQ(dc.Pixel(1, 1), 0xF4);
    EXPECT_EQ(dc.Pixel(2, 1), 5);  // outside the clip
    dc.ResetClipRect();
    dc.CopyBand(0, 0, 1, 1, band, 3, 2, 4, 2, 1, table, platform::RasterOp::And);
    // And of 0xF4 with the table's 0xF0 leaves 0xF0.
    EXPECT_EQ(dc.Pixel(1, 1), 0xF0);
    // Source rectangles outside the band are left out.
    EXPECT_EQ(dc.CopyBand(0, 0, 2, 2, band, 3, 2, 4, 5, 0, nullptr, platform::RasterOp::Copy), 0);
}

}  // namespace
