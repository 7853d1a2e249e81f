// The gap in the library's shelf (type word BOOKSHELF): the back of the shelf and the box key.
#pragma once

#include <string>

#include "engine/room.h"

class TXB7ImageData;

class TBookshelfRoom : public TAuxGfxRoom {
  public:
    static constexpr int kKeyBook = 3;  // the key lies behind this book
    static constexpr TPoint kKeyPoint{198, 210};
    static constexpr TPoint kRightEndPoint{297, 0};

    explicit TBookshelfRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // The key lies there to be taken.
    static bool KeyShown();
};
