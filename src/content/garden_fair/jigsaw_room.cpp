/*
 * Runs the jigsaw close-up. The first time the room is entered, Setup deals each of the six cells
 * a shuffled deck of the four piece variants, using the telescope room's current strips. A click
 * on a deck rotates it, and a click on a board cell lays or lifts that cell's piece. After each
 * lay or lift, Matches compares every cell against the telescope's strips. A full match sets the
 * story flag and starts a timer-driven slide that lifts the board cells and raises the tray with
 * the fishing code. Only Decks and Placed are saved, and Needs checks that each cell still holds
 * its four distinct pieces.
 */
#include "content/garden_fair/jigsaw_room.h"

#include <algorithm>
#include <utility>

#include "content/quiz_forest/forest.h"
#include "core/exceptions.h"
#include "core/qem_lib.h"
#include "core/qem_list.h"
#include "core/util.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"
#include "platform/tick_count.h"

namespace {

// Rectangles of the sheet "jig_gfx" (left, top, right, bottom) and points of the view.
constexpr TRect kBoardClip{163, 14, 349, 200};
constexpr TPoint kCellPos[6] = {{163, 14},  {225, 14},  {287, 14},
                                {163, 107}, {225, 107}, {287, 107}};
constexpr TPoint kDeckPos[6] = {{13, 16}, {163, 218}, {401, 27}, {63, 130}, {285, 222}, {432, 211}};
// A cell's slot background comes from this row when a piece shows in it, and from kSlotEmpty when
// none does; PieceAt picks between the two.
constexpr TRect kSlotPresent[6] = {{0, 52, 62, 145},    {62, 52, 124, 145},  {124, 52, 186, 145},
                                   {186, 52, 248, 145}, {248, 52, 310, 145}, {310, 52, 372, 145}};
constexpr TRect kSlotEmpty[6] = {{0, 145, 62, 238}, {62, 145, 124, 238}, {124, 145, 186, 238},
                                 {0, 238, 62, 331}, {62, 238, 124, 331}, {124, 238, 186, 331}};

struct TPieceCell {
    TRect Source;
    TPoint Offset;
};

// For each cell and piece variant: the piece's rectangle on the sheet and its offset from the
// slot's top-left corner.
constexpr TPieceCell kPieces[6][4] = {
    {{{372, 64, 409, 96}, {13, 43}},
     {{372, 128, 409, 159}, {20, 33}},
     {{372, 185, 389, 199}, {27, 39}},
     {{311, 305, 350, 319}, {21, 52}}},
    {{{372, 96, 409, 128}, {11, 30}},
     {{372, 159, 400, 185}, {14, 24}},
     {{186, 264, 226, 336}, {0, 21}},
     {{372, 199, 385, 212}, {42, 12}}},
    {{{265, 264, 313, 298}, {3, 34}},
     {{221, 336, 259, 368}, {10, 44}},
     {{226, 264, 265, 335}, {5, 22}},
     {{0, 355, 43, 369}, {10, 32}}},
    {{{265, 298, 311, 339}, {0, 7}},
     {{366, 316, 408, 353}, {0, 14}},
     {{89, 331, 129, 363}, {18, 34}},
     {{259, 339, 298, 363}, {20, 7}}},
    {{{167, 336, 221, 364}, {2, 14}},
     {{372, 52, 399, 64}, {7, 7}},
     {{311, 319, 366, 367}, {0, 20}},
     {{0, 331, 39, 355}, {8, 7}}},
    {{{313, 264, 361, 305}, {14, 7}},
     {{129, 331, 167, 369}, {23, 28}},
     {{43, 331, 89, 364}, {8, 25}},
     {{361, 265, 409, 316}, {5, 19}}},
};

// The tray is 119 tall (264 - 145), which is kTrayHeight, the distance it rises: from the board's
// bottom edge at y 200 up to y 81.
constexpr TRect kTray{186, 145, 372, 264};
constexpr TPoint kTrayPos{163, 200};
// Digit d of the code is the sheet rectangle from x 45 * d to 45 * d + 45, y 0 to 52; digit 2
// takes x 90 to 135.
constexpr int32_t kDigitWidth = 45;
constexpr int32_t kDigitHeight = 52;
// Most significant digit first.
constexpr TPoint kDigitPos[3] = {{186, 224}, {231, 236}, {284, 220}};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

int32_t NowMs() {
    return int32_t(platform::GetTickCount());
}

// The cell number (0 to 5) that a hot-spot name carries as its second character; -1 when none.
int CellOf(const std::string& Name) {
    if (Name.size() < 2) return -1;
    // For "B3" this gives 3 - 1, cell 2; any result outside 0 to 5 becomes -1, so callers can test
    // for it.
    const int c = TextToInt(std::string(1, Name[1])) - 1;
    return c >= 0 && c < TJigsawRoom::kCells ? c : -1;
}

}  // namespace

TJigsawRoom::TPileCell TJigsawRoom::PieceAt(int C, uint8_t Piece, TPoint At) {
    // C wraps into the six cells, so 7 draws cell 1. A piece number of 4 or more, such as kEmpty,
    // gives the empty slot and an empty piece rectangle, which DrawPiece then skips. Cell 0 with
    // piece 0 at (163, 14) puts the piece at (176, 57).
    C %= kCells;
    if (Piece >= kDeckSize) return TPileCell{kSlotEmpty[C], At, TRect{}, At};
    const TPieceCell& piece = kPieces[C][Piece];
    return TPileCell{kSlotPresent[C], At, piece.Source,
                     TPoint{At.X + piece.Offset.X, At.Y + piece.Offset.Y}};
}

TJigsawRoom::TPileCell TJigsawRoom::PileCell(int C, uint8_t Piece) {
    // Each cell's deck pile sits at its own fixed point in the view, apart from the board.
    return PieceAt(C, Piece, kDeckPos[C % kCells]);
}

TJigsawRoom::TJigsawRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "jig_gfx";
}

TJigsawRoom::~TJigsawRoom() {
    ReleaseGraphics(true);
}

TTelescopeRoom& TJigsawRoom::Telescope() const {
    // Every telescope lookup passes through here and throws without a world or a SCOPE room of the
    // telescope type, so Setup, CellMatches and Matches all need that room present.
    auto* scope = World ? dynamic_cast<TTelescopeRoom*>(World->FindRoom("SCOPE")) : nullptr;
    if (!scope) throw AdvException(LoadStr(kNilPointer));
    return *scope;
}

void TJigsawRoom::Setup() {
    // Cells 0 to 3 get offsets 0 to 3 and the last two get random ones; the shuffle then spreads
    // them over the cells, so at least one cell has offset 0.
    int offsets[kCells] = {0, 1, 2, 3, int(Random(4)), int(Random(4))};
    for (int k = kCells - 1; k >= 0; --k) std::swap(offsets[k], offsets[Random(k + 1)]);
    const TTelescopeRoom& scope = Telescope();
    for (int c = 0; c < kCells; ++c) {
        // Dealing also clears the board.
        Placed[c] = kEmpty;
        uint8_t* deck = &Decks[c * kDeckSize];
        for (int k = 0; k < kDeckSize; ++k) deck[k] = uint8_t(k);
        for (int k = kDeckSize - 1; k >= 1; --k) {
            // The wanted piece is the strip's variant moved on by the cell's offset: strip variant
            // 2 with offset 3 wants (2 + 3) % 4 = 1. Walking up from the bottom, a place holding
            // it trades with the top place; any other place trades with a random place below the
            // top.
            const uint8_t wanted = uint8_t((StripVariant(scope, c) + offsets[c]) % 4);
            if (deck[k] == wanted)
                std::swap(deck[k], deck[0]);
            else
                std::swap(deck[k], deck[Random(k) + 1]);
        }
    }
}

void TJigsawRoom::RotateDeck(int C) {
    uint8_t* deck = &Decks[C * kDeckSize];
    // With a piece on the board, the last place holds kEmpty and stays put: {2, 0, 3, kEmpty}
    // becomes {0, 3, 2, kEmpty}.
    const int present = Placed[C] == kEmpty ? kDeckSize : kDeckSize - 1;
    std::rotate(deck, deck + 1, deck + present);
}

void TJigsawRoom::ToggleCell(int C) {
    uint8_t* deck = &Decks[C * kDeckSize];
    if (Placed[C] == kEmpty) {
        // Laying from {2, 0, 3, 1} puts 2 on the board and leaves {0, 3, 1, kEmpty}.
        Placed[C] = deck[0];
        std::rotate(deck, deck + 1, deck + kDeckSize);
        deck[kDeckSize - 1] = kEmpty;
    } else {
        // Lifting rotates right to {kEmpty, 0, 3, 1} and writes 2 back on top, which restores the
        // deck exactly.
        std::rotate(deck, deck + kDeckSize - 1, deck + kDeckSize);
        deck[0] = Placed[C];
        Placed[C] = kEmpty;
    }
}

bool TJigsawRoom::CellMatches(int C) const {
    return Placed[C] == StripVariant(Telescope(), C);
}

bool TJigsawRoom::Matches() const {
    for (int c = 0; c < kCells; ++c)
        if (!CellMatches(c)) return false;
    return true;
}

bool TJigsawRoom::Solved() {
    return World && World->HasFlag(wfJigsawSolved);
}

void TJigsawRoom::EnableBoard(bool On) {
    // Hot spots B1 to B6 are the board cells; once the board is solved, disabling them keeps it
    // from being clicked.
    for (int c = 1; c <= kCells; ++c) HitBoxes.GetBox("B" + std::to_string(c))->SetEnabled(On);
}

void TJigsawRoom::RunScript(const std::string& Script, const std::string& Sender) {
    const bool shown = HasFlag(rfShown);
    // The cell number comes from the sender's name; names that give no cell fall through to the
    // base class.
    if (Script == "DECK" && CellOf(Sender) >= 0) {
        const int c = CellOf(Sender);
        RotateDeck(c);
        if (shown) DrawDeck(Work(), c);
    } else if (Script == "BOARD" && CellOf(Sender) >= 0) {
        const int c = CellOf(Sender);
        ToggleCell(c);
        if (shown) DrawDeck(Work(), c);
        // Only a lay or a lift can complete the board, so the match is checked here; once the
        // board is solved, the ANIMATE ticks draw its cells instead of this branch.
        if (Matches()) {
            if (World) World->SetFlag(wfJigsawSolved);
            EnableBoard(false);
            // The slide is timed by the clock rather than by counting ticks, so it lasts kSlideMs
            // however often the timer fires.
            TrayStartMs = NowMs();
            StartTimer(kAnimateTimer, 1);
        } else if (shown) {
            DrawBoardCell(Work(), c);
        }
    } else if (Sender == "ANIMATE") {
        // Elapsed time, capped at 1000 ms, scales to the 119-pixel rise: 500 ms gives 500 * 119 /
        // 1000 = 59. The cells are redrawn along with the tray because both move.
        TrayRise = std::min(kSlideMs, NowMs() - TrayStartMs) * kTrayHeight / kSlideMs;
        if (shown) {
            for (int c = 0; c < kCells; ++c) DrawBoardCell(Work(), c);
            DrawTray(Work());
        }
        // The timer restarts on each tick until the tray is fully up.
        if (TrayRise < kTrayHeight) StartTimer(kAnimateTimer, 1);
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TJigsawRoom::Enter(const std::string& FromRoomID) {
    if (Solved()) {
        HintNumber = 0;
    } else if (World && World->HasFlag(wfTelescopeViewed) && HintNumber >= 0 && HintNumber <= 31) {
        World->HintsGiven |= uint32_t(1) << HintNumber;
    }
    TAuxGfxRoom::Enter(FromRoomID);
    // The first entry deals, which needs the telescope room, since Telescope throws without it.
    if (!Dealt()) Setup();
    const bool solved = Solved();
    // TrayRise is not saved, so it is rebuilt here from the flag: fully raised when solved, down
    // otherwise.
    TrayRise = solved ? kTrayHeight : 0;
    EnableBoard(!solved);
}

void TJigsawRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    // Each cell takes five bytes, the deck's four then its board piece, in the same order
    // SaveState writes them; the two methods must change together.
    for (int c = 0; c < kCells; ++c) {
        Stream.ReadBuffer(&Decks[c * kDeckSize], kDeckSize);
        Stream.ReadBuffer(&Placed[c], 1);
    }
}

void TJigsawRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    for (int c = 0; c < kCells; ++c) {
        Stream.WriteBuffer(&Decks[c * kDeckSize], kDeckSize);
        Stream.WriteBuffer(&Placed[c], 1);
    }
}

void TJigsawRoom::DrawPiece(TXB7ImageData* Target, const TPileCell& Piece, const TRect& Clip) {
    if (!Target || !GfxData) return;
    // The slot is drawn first so the piece lands over its background, and both copies keep within
    // Clip.
    Target->CopyRectClipped(Piece.SlotPos, *GfxData, Clip, Piece.Slot);
    if (!platform::RectIsEmpty(Piece.Cell))
        Target->CopyRectClipped(Piece.Pos, *GfxData, Clip, Piece.Cell);
}

void TJigsawRoom::DrawDeck(TXB7ImageData* Target, int C) {
    // The pile shows only its top piece.
    if (Target) DrawPiece(Target, PileCell(C, Deck(C, 0)), Target->Clip);
}

void TJigsawRoom::DrawBoardCell(TXB7ImageData* Target, int C) {
    if (!Target) return;
    // The board cells ride up with the tray, and the board clip cuts them off as they pass y 14.
    const TPoint at{kCellPos[C].X, kCellPos[C].Y - TrayRise};
    DrawPiece(Target, PieceAt(C, Placed[C], at),
              platform::IntersectRects(Target->Clip, kBoardClip));
}

void TJigsawRoom::DrawTray(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    const TRect clip = platform::IntersectRects(Target->Clip, kBoardClip);
    Target->CopyRectClipped(TPoint{kTrayPos.X, kTrayPos.Y - TrayRise}, *GfxData, clip, kTray);
    const int code = World ? World->FishCode : 0;
    // The code shows as three base-9 digits, most significant first. Code 100 gives 1, 2, 1: 100 /
    // 81 = 1; 100 / 9 = 11 and 11 % 9 = 2; 100 % 9 = 1. Without a world the digits show 0, 0, 0.
    const int digits[3] = {code / 81 % 9, code / 9 % 9, code % 9};
    for (int i = 0; i < 3; ++i) {
        const TRect cell{kDigitWidth * digits[i], 0, kDigitWidth * digits[i] + kDigitWidth,
                         kDigitHeight};
        Target->CopyRectClipped(TPoint{kDigitPos[i].X, kDigitPos[i].Y - TrayRise}, *GfxData, clip,
                                cell);
    }
}

void TJigsawRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!Target) return;
    // Board cells are drawn first, then the tray over them, then the decks, all at the current
    // TrayRise.
    for (int c = 0; c < kCells; ++c) DrawBoardCell(Target, c);
    DrawTray(Target);
    for (int c = 0; c < kCells; ++c) DrawDeck(Target, c);
}

void RegisterJigsawRoomClass() {
    RegisterRoomType("JIGSAW",
                     [](const std::string& ID) { return std::make_unique<TJigsawRoom>(ID); });
}

void TJigsawRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes(TWorldCheck::Numbered("B%d", 1, kCells))
        .Changes(TWorldCheck::Numbered("B%d", 1, kCells))
        .RoomAs<TTelescopeRoom>("SCOPE");
    // Before the first visit nothing is dealt; afterwards every cell's four pieces are in its
    // deck, or three of them with the fourth on the board.
    const bool undealt =
        std::all_of(std::begin(Decks), std::end(Decks), [](uint8_t P) { return P == 0; }) &&
        std::all_of(std::begin(Placed), std::end(Placed), [](uint8_t P) { return P == kEmpty; });
    if (undealt) {
        if (Check.World.HasFlag(wfJigsawSolved))
            Check.Fault("the story flag says the jigsaw is solved, but it was never dealt");
        return;
    }
    // A cell passes with four distinct pieces and nothing laid, or with a laid piece, three other
    // distinct pieces and kEmpty last; {0, 3, 1, kEmpty} with 2 laid passes. Each piece is
    // bounds-tested before seen is indexed.
    for (int c = 0; c < kCells; ++c) {
        bool seen[kDeckSize] = {};
        const bool laid = Placed[c] != kEmpty;
        bool whole = !laid || Placed[c] < kDeckSize;
        if (laid && whole) seen[Placed[c]] = true;
        for (int k = 0; k < kDeckSize; ++k) {
            const uint8_t piece = Deck(c, k);
            if (laid && k == kDeckSize - 1) {
                whole &= piece == kEmpty;
            } else {
                whole &= piece < kDeckSize && !seen[piece];
                if (piece < kDeckSize) seen[piece] = true;
            }
        }
        if (!whole) Check.Fault("cell " + std::to_string(c + 1) + " does not hold its four pieces");
    }
    // The board says nothing of the story flag: the telescope turns to any view at any time, so
    // a board laid as the telescope showed its scene then matches or not as it points now.
}
