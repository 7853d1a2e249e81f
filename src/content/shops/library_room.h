// The library (type word LIBRARY): the shelf of six books, one of which can be taken out.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

class TLibraryRoom : public TAuxGfxRoom {
  public:
    static constexpr int kBooks = 6;            // the books on the shelf
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr uint8_t kSlotColor = 117;  // the hollow of an empty place on the shelf
    static constexpr TPoint kShelfPoint{105, 76};

    explicit TLibraryRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // The six books, with the place of Book (1 to 6) empty; 0 shows all six.
    void DrawShelf(TXB7ImageData* Target, int Book);

  private:
    void TakeBook(int N);
    void BookOut();
};
