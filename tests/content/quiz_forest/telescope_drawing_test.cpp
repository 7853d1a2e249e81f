// The telescope's view and frame against the table of its 24 strip cells, the blur, the arrows
// with their end stops and the ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/drawn_pieces.h"
#include "content/quiz_forest/telescope_room.h"
#include "engine/world.h"

namespace {

using contenttest::TDrawnPiece;
using contenttest::Whole;
using enginetest::TImageSpec;

// The telescope's sheet in noise, 300 by 629, so a strip cell, arrow or end stop taken from the
// wrong patch fails to match.
const TImageSpec& Sheet() {
    static const TImageSpec sheet = contenttest::NoiseSheet("tele_gfx", 300, 629);
    return sheet;
}
// Drawn whole at (105, 9) under the strips when the telescope is paid for.
const TImageSpec& Scene() {
    static const TImageSpec scene = contenttest::NoiseSheet("telscene", 300, 300);
    return scene;
}
// Stands in for the scene and its strips at (105, 9) when the telescope is not paid for.
const TImageSpec& Blank() {
    static const TImageSpec blank = contenttest::NoiseSheet("telblank", 300, 300);
    return blank;
}
// The eyepiece ring, see-through over the scene (105, 9)-(405, 309) of the view.
const TImageSpec& Ring() {
    // The 300 by 300 hole at (49, 9) with the ring drawn at (56, 0) falls on the view's (105, 9),
    // since 49 + 56 = 105.
    static const TImageSpec ring =
        contenttest::NoiseWithHole("telering", 400, 320, TRect{49, 9, 349, 309});
    return ring;
}

TDrawnPiece S(TRect Source, TPoint At) {
    return TDrawnPiece{&Sheet(), Source, At};
}

// Strip s in variant v: its cell of the sheet and where it goes.
const TDrawnPiece& StripCell(int Strip, int Variant) {
    // Rows are strips 0 to 5 and columns variants 0 to 3; each entry is the sheet rectangle and
    // the point where it is drawn.
    static const std::vector<std::vector<TDrawnPiece>> cells = {
        {S({0, 360, 61, 412}, {128, 78}), S({61, 519, 120, 569}, {135, 58}),
         S({243, 491, 269, 512}, {152, 68}), S({165, 478, 243, 514}, {142, 73})},
        {S({123, 515, 184, 567}, {222, 57}), S({253, 433, 296, 473}, {225, 42}),
         S({70, 300, 133, 416}, {208, 38}), S({123, 494, 142, 513}, {262, 25})},
        {S({63, 569, 140, 625}, {310, 63}), S({219, 567, 278, 617}, {318, 74}),
         S({133, 300, 196, 416}, {316, 41}), S({61, 496, 123, 518}, {303, 56})},
        {S({196, 300, 288, 366}, {105, 169}), S({140, 567, 219, 629}, {109, 169}),
         S({0, 569, 63, 619}, {136, 208}), S({0, 533, 61, 569}, {127, 166})},
        {S({165, 433, 253, 478}, {207, 181}), S({253, 473, 295, 491}, {214, 164}),
         S({76, 416, 165, 494}, {207, 182}), S({0, 496, 61, 533}, {207, 164})},
        {S({196, 366, 290, 433}, {312, 167}), S({0, 300, 70, 360}, {323, 195}),
         S({184, 514, 264, 567}, {314, 194}), S({0, 416, 76, 496}, {303, 185})},
    };
    // Strip must be 0 to 5 and Variant 0 to 3, as the vectors are indexed as they are.
    return cells[Strip][Variant];
}

// The arrows, the end stop of the direction the telescope can turn no further, and the ring.
std::vector<TDrawnPiece> FramePieces(int Direction) {
    // The left arrow is always listed, with its end stop only in direction 0; the right arrow
    // likewise, with its end stop only in direction 3.
    std::vector<TDrawnPiece> frame = {S({264, 512, 296, 531}, {20, 301})};
    if (Direction == 0) frame.push_back(S({278, 567, 298, 578}, {26, 306}));
    frame.push_back(S({264, 531, 296, 550}, {461, 301}));
    if (Direction == 3) frame.push_back(S({278, 578, 298, 589}, {468, 306}));
    frame.push_back(Whole(Ring(), {56, 0}));
    return frame;
}

class TelescopeDrawingTest : public contenttest::ScriptWorldTest {
  protected:
    std::vector<TImageSpec> Images() override {
        std::vector<TImageSpec> images = EngineTest::Images();
        // The four telescope pictures join the engine's images so the room can find them by name.
        for (const TImageSpec* image : {&Sheet(), &Scene(), &Blank(), &Ring()})
            images.push_back(*image);
        return images;
    }
    void SetUp() override {
        ScriptWorldTest::SetUp();
        MakeWorld(enginetest::ThreeRooms());
        scope = new TTelescopeRoom("SCOPE");
        world->AddRoom(scope);
        // Direction d shows strip s in variant (d + s) mod 4: the four directions show all 24.
        for (int d = 0; d < 4; ++d)
            for (int s = 0; s < 6; ++s) scope->Variants[d][s] = (d + s) % 4;
    }
    void DrawIn(int Direction) {
        // The view is blanked first, so only what DrawOverlay draws this time is compared.
        contenttest::BlankView(*world->WorkData);
        scope->Direction = uint8_t(Direction);
        scope->DrawOverlay(world->WorkData);
    }

    TTelescopeRoom* scope = nullptr;
};

TEST_F(TelescopeDrawingTest, StripCellsArrowsAndRingLandWhereTheTableSays) {
    // The flag is set before entering; the last case clears it and enters again, so the choice of
    // scene or blank follows the state at entering.
    world->SetFlag(wfTelescopePaid);
    scope->Enter("LOOKOUT");
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE("direction " + std::to_string(d));
        std::vector<TDrawnPiece> pieces = {Whole(Scene(), {105, 9})};
        // Strip s uses variant (d + s) mod 4, as SetUp assigned: direction 2, strip 3 gives
        // variant 1.
        for (int s = 0; s < 6; ++s) pieces.push_back(StripCell(s, (d + s) % 4));
        const std::vector<TDrawnPiece> frame = FramePieces(d);
        pieces.insert(pieces.end(), frame.begin(), frame.end());
        DrawIn(d);
        EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, pieces));
    }
    {
        SCOPED_TRACE("turning");
        scope->Turning = true;
        // While turning, the top-left 300 by 300 of the sheet replaces the scene and all six
        // strips.
        std::vector<TDrawnPiece> pieces = {S({0, 0, 300, 300}, {105, 9})};
        const std::vector<TDrawnPiece> frame = FramePieces(2);
        pieces.insert(pieces.end(), frame.begin(), frame.end());
        DrawIn(2);
        EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, pieces));
    }
    SCOPED_TRACE("not paid");
    world->ClearFlag(wfTelescopePaid);
    scope->Enter("LOOKOUT");
    std::vector<TDrawnPiece> pieces = {Whole(Blank(), {105, 9})};
    const std::vector<TDrawnPiece> frame = FramePieces(1);
    pieces.insert(pieces.end(), frame.begin(), frame.end());
    DrawIn(1);
    EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, pieces));
}

}  // namespace
