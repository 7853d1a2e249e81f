// Image handles by name (THotImage), the default library they use, realising the library's
// palette on a form, and composing an image over the tiled background (MakeTiledImage).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"

class TXB7Library;
class TImageNode;
class TXB7ImageData;
class TTileBG;
namespace platform {
class Form;
}

// Holds one image of a library from construction to destruction.
class THotImage {
  public:
    // The image Name of the default library (Create) or of Library (CreateFrom): loaded now; a
    // name the archive does not hold raises the library's "does not exist" error.
    explicit THotImage(const std::string& Name);
    THotImage(const std::string& Name, TXB7Library* Library);
    // A new blank image of the default library or of Library, with undefined pixels.
    static std::unique_ptr<THotImage> CreateBlank(uint16_t Width, uint16_t Height);
    static std::unique_ptr<THotImage> CreateBlankFrom(uint16_t Width, uint16_t Height,
                                                      TXB7Library* Library);
    // Gives the image back to its library.
    ~THotImage();
    THotImage(const THotImage&) = delete;
    THotImage& operator=(const THotImage&) = delete;

    // The image's drawing surface, made on the first call (nil when it cannot be made).
    TXB7ImageData* Image();

    TXB7Library* Library = nullptr;
    TImageNode* Node = nullptr;
    TXB7ImageData* Surface = nullptr;

  private:
    THotImage() = default;
};

// The library that THotImage(Name) and CreateBlank use.
void SetHotImageLibrary(TXB7Library* Library);
TXB7Library* HotImageLibrary();

// Realises Library's palette on Form's window; gives the number of entries that changed (0
// without a library or palette). When any changed the form is painted anew.
uint16_t RealizeLibraryPalette(platform::Form& Form, TXB7Library* Library);

// A new library image "_" + Name (Name cut to 8 characters): the tile pattern for window point
// Origin with the image Name copied over it, its transparent colour letting the tile show. The
// result has UseCount 0; the caller gives it back with ReleaseImage. On failure nothing is left
// in the library and the error goes on.
TImageNode* MakeTiledImage(TXB7Library* Library, const TTileBG& Tile, const std::string& Name,
                           TPoint Origin);
