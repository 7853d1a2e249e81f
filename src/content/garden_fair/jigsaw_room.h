// The jigsaw close-up (type word JIGSAW): six board cells with a deck of four pieces each, to be
// laid out as the coin telescope shows its scene; when the last piece laid makes the board match
// the telescope's view, the jigsaw is solved for good (the story flag), and the board slides up and
// shows the fishing code.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class TTelescopeRoom;
class TXB7ImageData;

class TJigsawRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr int kCells = 6;
    static constexpr int kDeckSize = 4;
    static constexpr uint8_t kEmpty = 255;
    static constexpr int32_t kTrayHeight = 119;
    static constexpr int32_t kSlideMs = 1000;

    // What a place of cell C shows, in rectangles of the sheet "jig_gfx" and the view's points
    // where their top-left corners show: the cell's slot (its background with a piece, or empty)
    // and the piece over it (an empty Cell when there is none).
    struct TPileCell {
        TRect Slot;
        TPoint SlotPos;
        TRect Cell;
        TPoint Pos;
    };
    // What cell C's pile (0 to kCells - 1) shows with Piece on top (0 to kDeckSize - 1; any other
    // value shows the empty slot): what the deck draws.
    static TPileCell PileCell(int C, uint8_t Piece);

    explicit TJigsawRoom(std::string_view ID);
    ~TJigsawRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // The piece at place K (0 = top) of cell C's deck.
    uint8_t Deck(int C, int K) const { return Decks[C * kDeckSize + K]; }
    // Deals the six decks from the telescope's current direction (before the first visit).
    void Setup();
    bool Dealt() const { return Decks[0] != Decks[1]; }
    // The top piece goes to the bottom of the pieces left in the deck.
    void RotateDeck(int C);
    // Lays the deck's top piece on an empty cell, or takes the cell's piece back onto the deck.
    void ToggleCell(int C);
    // The piece on cell C is the variant that strip C of the telescope shows now.
    bool CellMatches(int C) const;
    // Every cell holds the piece of the view the telescope shows now.
    bool Matches() const;
    // The jigsaw was solved: the story flag, set as the last piece laid made the board match and
    // never cleared, whatever view the telescope turns to later.
    static bool Solved();

    void DrawDeck(TXB7ImageData* Target, int C);
    void DrawBoardCell(TXB7ImageData* Target, int C);
    void DrawTray(TXB7ImageData* Target);

    uint8_t Decks[kCells * kDeckSize] = {};
    uint8_t Placed[kCells] = {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    int32_t TrayRise = 0;
    int32_t TrayStartMs = 0;

  private:
    TTelescopeRoom& Telescope() const;
    // What cell C's slot shows with Piece in it, the slot's top-left corner at At.
    static TPileCell PieceAt(int C, uint8_t Piece, TPoint At);
    void DrawPiece(TXB7ImageData* Target, const TPileCell& Piece, const TRect& Clip);
    void EnableBoard(bool On);
};

// Makes the type word JIGSAW known to the world script.
void RegisterJigsawRoomClass();
