// The wax museum's weights and open lid against the table of their sheet cells, drawn at the
// hot spots of the shipped world's museum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/drawn_pieces.h"
#include "content/town/main_street.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/world.h"

namespace {

using contenttest::TDrawnPiece;
using enginetest::TImageSpec;

const TImageSpec& Sheet() {
    static const TImageSpec sheet = contenttest::NoiseSheet("muse_gfx", 132, 141);
    return sheet;
}

// The museum's hot spots as the shipped world places them: left, top, width, height.
struct TBoxAt {
    const char* ID;
    int32_t X, Y, W, H;
};
constexpr TBoxAt kBoxes[] = {
    {"CHEST", 205, 195, 110, 75}, {"CHALT", 200, 121, 120, 74}, {"BOOTS", 228, 200, 64, 40},
    {"WT1", 320, 194, 18, 25},    {"WT2", 339, 194, 18, 25},    {"WT3", 358, 195, 19, 24},
    {"WT3A", 146, 230, 19, 49},   {"WT2A", 165, 235, 19, 44},   {"WT1A", 184, 237, 20, 42},
};
TPoint At(const std::string& ID) {
    for (const TBoxAt& box : kBoxes)
        if (ID == box.ID) return TPoint{box.X, box.Y};
    return TPoint{};
}

// Weight n at its first place (at WTn) and at its second place (at WTnA).
TDrawnPiece First(int N) {
    const TRect cells[] = {{100, 0, 126, 25}, {0, 24, 33, 49}, {0, 0, 33, 24}};
    return {&Sheet(), cells[N - 1], At("WT" + std::to_string(N))};
}
TDrawnPiece Second(int N) {
    const TRect cells[] = {{100, 25, 132, 67}, {70, 0, 100, 44}, {33, 0, 70, 49}};
    return {&Sheet(), cells[N - 1], At("WT" + std::to_string(N) + "A")};
}
const TDrawnPiece kLid{&Sheet(), TRect{0, 67, 120, 141}, At("CHALT")};

class MuseumDrawingTest : public contenttest::ScriptWorldTest {
  protected:
    std::vector<TImageSpec> Images() override {
        std::vector<TImageSpec> images = EngineTest::Images();
        images.push_back(Sheet());
        return images;
    }
};

TEST_F(MuseumDrawingTest, WeightsAndLidLandWhereTheTableSaysInTheirOrder) {
    MakeWorld(enginetest::ThreeRooms());
    auto* museum = new TMuseumRoom("MUSEUM");
    world->AddRoom(museum);
    for (const TBoxAt& box : kBoxes)
        museum->HitBoxes.Add(
            new TRoomScriptBox(box.ID, TRect{box.X, box.Y, box.X + box.W, box.Y + box.H}));
    museum->AddFrameSet(new TFrameSet("BOOTS", nullptr, "townchst", 75, 4, TPoint{205, 195}));
    museum->Enter("MAINSTREET");
    ASSERT_NE(museum->GfxData, nullptr);
    struct Case {
        const char* What;
        uint16_t Frame;
        bool Moved[3];
        std::vector<TDrawnPiece> Pieces;
    };
    // First the weights at their first places (1, 2, 3), then those at their second places
    // (3, 2, 1: each overlaps the one before), then the open lid.
    const Case cases[] = {
        {"padlocked", 0, {true, false, true}, {}},
        {"all at their first places", 1, {false, false, false}, {First(1), First(2), First(3)}},
        {"the second moved", 1, {false, true, false}, {First(1), First(3), Second(2)}},
        {"the first and third moved", 1, {true, false, true}, {First(2), Second(3), Second(1)}},
        {"all moved", 1, {true, true, true}, {Second(3), Second(2), Second(1)}},
        {"lid open", 2, {true, true, true}, {Second(3), Second(2), Second(1), kLid}},
        {"boots taken", 3, {false, true, false}, {First(1), First(3), Second(2), kLid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        contenttest::BlankView(*world->WorkData);
        museum->FrameSets.FindOrRaise("BOOTS")->CurrentFrame = c.Frame;
        for (int n = 1; n <= 3; ++n) museum->Weights[n] = c.Moved[n - 1];
        museum->DrawWeights(world->WorkData);
        museum->DrawOpenLid(world->WorkData);
        EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, c.Pieces));
    }
}

}  // namespace
