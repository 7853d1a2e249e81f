// The tiled background of a window.
#include "media/tile_bg.h"

#include "core/exceptions.h"
#include "media/xb7_library.h"
#include "platform/screen.h"

// The constructor raises XB7Exception when there is no library or the image has no pixel data. In
// the second case it gives the image back first, because a constructor that throws never runs the
// destructor.
TTileBG::TTileBG(platform::WinControl* Owner, TXB7Library* Library_, const std::string& ImageName)
    : platform::GraphicControl(Owner), Library(Library_) {
    SetAlign(platform::Align::Client);
    if (Owner) SetBounds(0, 0, Owner->Width(), Owner->Height());
    SetEnabled(false);
    SendToBack();
    if (!Library) throw XB7Exception("TTileBG: no image library");
    TileImage = Library->GetImage(ImageName);
    TileData = Library->GetImageData(TileImage);
    if (!TileData) {
        Library->ReleaseImage(TileImage);
        TileImage = nullptr;
        throw XB7Exception("TTileBG: the tile image has no surface");
    }
}

TTileBG::~TTileBG() {
    if (Library && TileImage) Library->ReleaseImage(TileImage);
}

void TTileBG::Paint() {
    if (!TileData || TileData->Width == 0 || TileData->Height == 0) return;
    const int32_t w = TileData->Width;
    const int32_t h = TileData->Height;
    const TRect clip = CanvasClipRect();
    platform::DeviceContext& dc = Canvas();
    platform::PaletteScope selected(dc, Library->GetHPal());
    platform::Screen::RealizePalette(dc);
    const TRect whole = TileData->GetBounds();
    // Drawing starts at the tile edge at or before the clip edge, so the tiles stay aligned to the
    // control. For example, with h = 32 and clip.Top = 70, rows are drawn at 64, 96 and onward
    // until clip.Bottom.
    for (int32_t y = (clip.Top / h) * h; y < clip.Bottom; y += h) {
        for (int32_t x = (clip.Left / w) * w; x < clip.Right; x += w) {
            TileData->PaintRect(dc, TPoint{x, y}, whole);
        }
    }
}

void TTileBG::TileOnto(TXB7ImageData& Dest, TPoint Origin) const {
    if (!TileData || TileData->Width == 0 || TileData->Height == 0) return;
    const int32_t w = TileData->Width;
    const int32_t h = TileData->Height;
    // The start moves left by Origin modulo the tile size, kept non-negative, so that Dest matches
    // the window at Origin. For example, with w = 32 and Origin.X = -5 the remainder is ((-5 % 32)
    // + 32) % 32 = 27, so drawing starts at -27.
    const int32_t startX = -(((Origin.X % w) + w) % w);
    const int32_t startY = -(((Origin.Y % h) + h) % h);
    const TRect whole = TileData->GetBounds();
    for (int32_t y = startY; y < Dest.Height; y += h) {
        for (int32_t x = startX; x < Dest.Width; x += w) {
            Dest.CopyRect(TPoint{x, y}, *TileData, whole);
        }
    }
}
