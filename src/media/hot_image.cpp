// Image handles, palette realisation and images composed over the tiled background.
#include "media/hot_image.h"

#include "core/exceptions.h"
#include "media/tile_bg.h"
#include "media/xb7_library.h"
#include "platform/form.h"
#include "platform/screen.h"

namespace {
TXB7Library* defaultLibrary = nullptr;

// Turns a nil library into an XB7Exception before any call goes through it, so the constructors
// and CreateBlankFrom never store a nil Library.
TXB7Library* Required(TXB7Library* Library) {
    if (!Library) throw XB7Exception("THotImage: no image library");
    return Library;
}
}  // namespace

void SetHotImageLibrary(TXB7Library* Library) {
    defaultLibrary = Library;
}
TXB7Library* HotImageLibrary() {
    return defaultLibrary;
}

THotImage::THotImage(const std::string& Name) : THotImage(Name, defaultLibrary) {}

// Required runs in the member initialiser, so a nil library throws before GetImage is reached;
// names longer than 255 characters are cut.
THotImage::THotImage(const std::string& Name, TXB7Library* Library_) : Library(Required(Library_)) {
    Node = Library->GetImage(Name.substr(0, 255));
}

std::unique_ptr<THotImage> THotImage::CreateBlank(uint16_t Width, uint16_t Height) {
    return CreateBlankFrom(Width, Height, defaultLibrary);
}

std::unique_ptr<THotImage> THotImage::CreateBlankFrom(uint16_t Width, uint16_t Height,
                                                      TXB7Library* Library) {
    std::unique_ptr<THotImage> handle(new THotImage());
    handle->Library = Required(Library);
    handle->Node = Library->NewImage("", Width, Height);
    return handle;
}

THotImage::~THotImage() {
    if (Library && Node) Library->ReleaseImage(Node);
}

TXB7ImageData* THotImage::Image() {
    // The surface is asked for only while none is cached; a nil result is not cached, so the next
    // call asks again.
    if (!Surface && Node) Surface = Library->GetImageData(Node);
    return Surface;
}

uint16_t RealizeLibraryPalette(platform::Form& Form, TXB7Library* Library) {
    if (!Library || (!Library->Palette && !Library->PaletteData)) return 0;
    const platform::Palette* palette = Library->GetHPal();
    if (!palette) return 0;
    platform::DeviceContext& dc = Form.Canvas();
    platform::PaletteScope selected(dc, palette);
    const uint16_t changed = platform::Screen::RealizePalette(dc);
    // Invalidate runs only when entries changed, so realising an unchanged palette costs no
    // repaint.
    if (changed > 0) Form.Invalidate();
    return changed;
}

TImageNode* MakeTiledImage(TXB7Library* Library, const TTileBG& Tile, const std::string& Name,
                           TPoint Origin) {
    // For example, Name "Background" becomes "Backgrou", and the made image is "_Backgrou".
    const std::string name = Name.substr(0, 8);
    TImageNode* src = Library->GetImage(name);
    TImageNode* made = nullptr;
    // These flags and made record which surfaces and images were obtained, so the handler below
    // gives back exactly those and no more.
    bool madeSurface = false;
    bool srcSurface = false;
    try {
        TXB7ImageData* srcData = Library->GetImageData(src);
        if (!srcData) throw XB7Exception("MakeTiledImage: no surface for \"" + name + "\"");
        srcSurface = true;
        uint16_t width = 0, height = 0;
        Library->GetImageSize(src, width, height);
        made = Library->NewImage("_" + name, width, height);
        TXB7ImageData* madeData = Library->GetImageData(made);
        if (!madeData) throw XB7Exception("MakeTiledImage: no surface for \"_" + name + "\"");
        madeSurface = true;
        // The tile is drawn first and the source is copied over it from 0,0, so the source's
        // pixels lie on top of the tile pattern.
        Tile.TileOnto(*madeData, Origin);
        madeData->CopyRect(TPoint{0, 0}, *srcData, srcData->GetBounds());
    } catch (...) {
        if (srcSurface) Library->ReleaseImageData(src);
        Library->ReleaseImage(src);
        if (made) {
            if (madeSurface) Library->ReleaseImageData(made);
            Library->ReleaseImage(made);
        }
        throw;
    }
    // On success the source is fully given back, while made loses only its surface and keeps its
    // image for the caller.
    Library->ReleaseImageData(src);
    Library->ReleaseImage(src);
    Library->ReleaseImageData(made);
    return made;
}
