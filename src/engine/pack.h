// The pack: the carried things beside the room view (the list part; drawing comes with its issue).
#pragma once

#include <cstdint>

#include "engine/hit_box.h"

class TXB7ImageData;

class TStdPack : public THitBoxList {
  public:
    // Lays the carried things out again; nothing while the pack has no work picture.
    void Layout() {}
    TXB7ImageData* WorkData = nullptr;
    int16_t Ducats = 0;
};

class TPack : public TStdPack {};
