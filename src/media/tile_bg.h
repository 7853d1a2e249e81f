// The tiled background of a window (TTileBG): one archive image repeated edge to edge.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/graphic_control.h"

class TXB7Library;
class TImageNode;
class TXB7ImageData;

class TTileBG : public platform::GraphicControl {
  public:
    // Covers Owner's whole client area, takes no mouse input, lies behind every other control;
    // borrows ImageName from Library until destroyed.
    TTileBG(platform::WinControl* Owner, TXB7Library* Library, const std::string& ImageName);
    ~TTileBG() override;

    // Fills all of Dest with the pattern the window shows from window point Origin onward.
    void TileOnto(TXB7ImageData& Dest, TPoint Origin) const;

    TXB7Library* Library = nullptr;
    TImageNode* TileImage = nullptr;
    TXB7ImageData* TileData = nullptr;

  protected:
    void Paint() override;
};
