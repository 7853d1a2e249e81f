// The tunnel cell's overlay pieces, each drawn alone and all together, against the table of where
// each piece of the two sheets and each portrait goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/drawn_pieces.h"
#include "content/underground/tunnel_room.h"
#include "engine/world.h"

namespace {

using contenttest::TDrawnPiece;
using contenttest::Whole;
using enginetest::TImageSpec;

// Built once on first use and shared, so the images handed to the engine and the expected pieces
// name the same noise sheet.
const TImageSpec& Gfx() {
    static const TImageSpec sheet = contenttest::NoiseSheet("tunn_gfx", 451, 650);
    return sheet;
}
const TImageSpec& More() {
    static const TImageSpec sheet = contenttest::NoiseSheet("tunn_mor", 684, 226);
    return sheet;
}
// Any name other than the three portraits yields the veil sheet.
const TImageSpec& Picture(const std::string& Name) {
    static const TImageSpec obbo = contenttest::NoiseSheet("obbo", 90, 130);
    static const TImageSpec welk = contenttest::NoiseSheet("welk", 100, 110);
    static const TImageSpec pindel = contenttest::NoiseSheet("pindel", 110, 120);
    static const TImageSpec veil = contenttest::NoiseSheet("tunnveil", 512, 320);
    return Name == "obbo" ? obbo : Name == "welk" ? welk : Name == "pindel" ? pindel : veil;
}

// Shorthand for an expected piece cut from the main sheet at Source and drawn with its corner at
// At; M below does the same from the second sheet.
TDrawnPiece G(TRect Source, TPoint At) {
    return TDrawnPiece{&Gfx(), Source, At};
}
TDrawnPiece M(TRect Source, TPoint At) {
    return TDrawnPiece{&More(), Source, At};
}

// One row of the table: the overlay bits it needs, the phases and trap it is drawn in, and its
// pieces. Rows marked Together are drawn all at once as well, in this order.
struct TRow {
    const char* What;
    // Bit numbers of the cell's Visible word that this row turns on.
    std::vector<int> Bits;
    // Animation phases set on the cell before drawing; only the glow and the drips depend on them.
    uint8_t FastPhase, SlowPhase;
    // TrapOpen picks the trap's open frame; Together puts the row into the all-at-once drawing.
    bool TrapOpen, Together;
    std::vector<TDrawnPiece> Pieces;
};

std::vector<TRow> Rows() {
    // The drip's two frames side by side on the main sheet, one per slow phase.
    const TRect drip0{0, 567, 25, 630}, drip1{25, 567, 50, 630};
    // The order of the rows that are marked Together is the order the combined drawing is expected
    // to lay its pieces down.
    return {
        {"passage left", {8}, 0, 0, false, true, {G({350, 0, 402, 125}, {27, 110})}},
        {"passage right", {10}, 0, 0, false, true, {G({402, 0, 449, 153}, {410, 110})}},
        {"passage ahead", {9}, 0, 0, false, false, {G({149, 230, 241, 331}, {189, 109})}},
        {"passage ahead, second form",
         {9, 19},
         0,
         0,
         false,
         true,
         {G({357, 521, 449, 622}, {189, 109})}},
        {"glow", {2}, 0, 0, false, true, {G({0, 0, 175, 152}, {265, 136})}},
        {"glow, other phase", {2}, 1, 0, false, false, {G({175, 0, 350, 152}, {265, 136})}},
        {"kind 12 left", {3}, 0, 0, false, true, {G({241, 321, 363, 418}, {104, 190})}},
        {"kind 12 right", {4}, 0, 0, false, true, {G({123, 331, 241, 426}, {289, 186})}},
        {"kind 16 left", {5}, 0, 0, false, true, {G({72, 152, 149, 325}, {50, 85})}},
        {"kind 16 ahead", {6}, 0, 0, false, true, {G({0, 152, 72, 235}, {207, 11})}},
        {"kind 16 right", {7}, 0, 0, false, true, {G({363, 294, 433, 407}, {383, 112})}},
        {"kind 43 left", {20}, 0, 0, false, true, {G({0, 412, 116, 567}, {0, 54})}},
        {"kind 43 ahead", {21}, 0, 0, false, true, {G({116, 526, 220, 611}, {204, 106})}},
        {"kind 43 right", {22}, 0, 0, false, true, {G({342, 153, 451, 294}, {402, 107})}},
        {"kind 47 all three",
         {23, 24, 25},
         0,
         0,
         false,
         true,
         {G(drip0, {64, 0}), G(drip0, {299, 48}), G(drip0, {441, 31})}},
        {"kind 47 ahead, other phase", {24}, 0, 1, false, false, {G(drip1, {299, 48})}},
        {"kind 47 left and right, other phase",
         {23, 25},
         0,
         1,
         false,
         false,
         {G(drip1, {64, 0}), G(drip1, {441, 31})}},
        {"kind 51", {26}, 0, 0, false, true, {G({220, 526, 357, 650}, {207, 86})}},
        {"kind 55", {27}, 0, 0, false, true, {G({116, 426, 328, 526}, {254, 26})}},
        {"kind 36", {15}, 0, 0, false, true, {G({0, 335, 123, 412}, {0, 0})}},
        {"obbo", {28}, 0, 0, false, true, {Whole(Picture("obbo"), {212, 10})}},
        {"welk", {29}, 0, 0, false, true, {Whole(Picture("welk"), {162, 118})}},
        {"pindel", {30}, 0, 0, false, true, {Whole(Picture("pindel"), {196, 21})}},
        {"fixed 40", {16}, 0, 0, false, true, {G({241, 230, 333, 321}, {219, 0})}},
        {"fixed 41", {17}, 0, 0, false, true, {G({328, 418, 437, 521}, {194, 189})}},
        {"trap shut", {18}, 0, 0, false, true, {G({149, 152, 342, 191}, {154, 230})}},
        {"trap open", {18}, 0, 0, true, false, {G({149, 191, 342, 230}, {154, 230})}},
        {"rubble", {1}, 0, 0, false, true, {M({172, 94, 632, 204}, {24, 198})}},
        {"timbers",
         {0},
         0,
         0,
         false,
         true,
         {M({0, 0, 74, 226}, {0, 55}), M({74, 0, 172, 226}, {414, 55}),
          M({172, 0, 684, 55}, {0, 0}), M({172, 55, 684, 94}, {0, 281})}},
    };
}

// Turns a list of bit numbers into a mask; a repeated number sets the same bit again.
uint32_t BitsOf(const std::vector<int>& Bits) {
    uint32_t visible = 0;
    for (int bit : Bits) visible |= uint32_t(1) << bit;
    return visible;
}

class TunnelDrawingTest : public contenttest::ScriptWorldTest {
  protected:
    // The engine's own images plus both sheets and every picture, so the cell can find each one by
    // name when it draws.
    std::vector<TImageSpec> Images() override {
        std::vector<TImageSpec> images = EngineTest::Images();
        images.push_back(Gfx());
        images.push_back(More());
        for (const char* name : {"obbo", "welk", "pindel", "tunnveil"})
            images.push_back(Picture(name));
        return images;
    }
    void SetUp() override {
        ScriptWorldTest::SetUp();
        MakeWorld(enginetest::ThreeRooms());
        // A tunnel cell with the ID "T48", added to a three-room world so it can draw through that
        // world.
        cell = new TTunnelRoom("T48");
        world->AddRoom(cell);
    }
    // The cell's overlay alone on a blank view, with the overlay bits, phases and trap given.
    void Draw(uint32_t Visible, uint8_t FastPhase, uint8_t SlowPhase, bool TrapOpen) {
        // The blank view makes sure that only the pieces drawn by the overlay can match.
        contenttest::BlankView(*world->WorkData);
        cell->Visible = Visible;
        cell->FastPhase = FastPhase;
        cell->SlowPhase = SlowPhase;
        cell->TrapOpen = TrapOpen;
        cell->DrawOverlay(world->WorkData);
    }

    TTunnelRoom* cell = nullptr;
};

TEST_F(TunnelDrawingTest, EachOverlayPieceLandsWhereTheTableSaysInItsOrderAndTheVeilCoversAll) {
    // With the light on the veil stays off, so each row's pieces are checked alone.
    world->SetFlag(wfLightOn);
    uint32_t all = 0;
    std::vector<TDrawnPiece> together;
    for (const TRow& row : Rows()) {
        SCOPED_TRACE(row.What);
        Draw(BitsOf(row.Bits), row.FastPhase, row.SlowPhase, row.TrapOpen);
        EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, row.Pieces));
        // Rows left out show a second form of bits that another row already covers: another phase,
        // the open trap, the second passage form.
        if (!row.Together) continue;
        all |= BitsOf(row.Bits);
        together.insert(together.end(), row.Pieces.begin(), row.Pieces.end());
    }
    {
        SCOPED_TRACE("every piece at once");
        // Every Together bit at phase 0 with the trap shut, checked against the pieces of those
        // rows in row order.
        Draw(all, 0, 0, false);
        EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, together));
    }
    // Without light the veil is drawn last, over whatever the cell holds.
    SCOPED_TRACE("in the dark");
    // With the light off the veil is expected over a full cell and over an empty one alike.
    world->ClearFlag(wfLightOn);
    Draw(all, 0, 0, false);
    EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, {Whole(Picture("tunnveil"), {0, 0})}));
    Draw(0, 0, 0, false);
    EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, {Whole(Picture("tunnveil"), {0, 0})}));
}

}  // namespace
