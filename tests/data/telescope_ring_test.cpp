// The telescope's eyepiece ring on the shipped pictures: what the room draws alone into the lens
// (the blur of a turn, the shut lens when the paid time runs out or when it turns unpaid) is
// round, so it leaves the ring around it as the whole view drew it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/world_flag.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "seam_fixture.h"

namespace seams {
namespace {

// Where the room draws the ring picture, whole.
constexpr int kRingLeft = 56;
constexpr int kRingTop = 0;

class TelescopeRing : public SeamWorldTest {
  protected:
    // The points of the view that the ring's opaque pixels cover.
    static std::vector<size_t> RingPoints() {
        TXB7Library& library = GameLibrary();
        TImageNode* node = library.GetImage("telering");
        TXB7ImageData* data = library.GetImageData(node);
        std::vector<size_t> points;
        if (data) {
            for (int32_t y = 0; y < data->Height; ++y) {
                const uint8_t* row = data->StartLine(0, y);
                for (int32_t x = 0; x < data->Width; ++x) {
                    const int viewX = kRingLeft + x, viewY = kRingTop + y;
                    if (row[x] != data->TransparentColor() && viewX < TWorld::kViewWidth &&
                        viewY < TWorld::kViewHeight)
                        points.push_back(size_t(viewY) * TWorld::kViewWidth + viewX);
                }
                data->UnlockSegment(0, y);
            }
            library.ReleaseImageData(node);
        }
        library.ReleaseImage(node);
        return points;
    }

    // How many of the ring's pixels the view now shows otherwise than Whole did.
    static int RingPixelsChanged(const std::vector<uint8_t>& Whole) {
        const std::vector<uint8_t> now = ViewPicture();
        int changed = 0;
        for (size_t point : RingPoints()) changed += now[point] != Whole[point];
        return changed;
    }
};

TEST_F(TelescopeRing, StaysWholeAroundTheBlurAndTheShutLens) {
    ASSERT_FALSE(RingPoints().empty());
    World->Pack->SetDucats(1);
    World->GoRoom("LOOKOUT");
    ClickBox("COINBOX");
    ASSERT_TRUE(World->HasFlag(wfTelescopePaid));
    World->GoRoom("SCOPE");
    Ticks(1);
    const std::vector<uint8_t> whole = ViewPicture();

    ClickBox("RIGHT");
    EXPECT_EQ(RingPixelsChanged(whole), 0) << "while the paid view turns";

    for (int tick = 0; tick < 1000 && World->HasFlag(wfTelescopePaid); ++tick) Ticks(1);
    ASSERT_FALSE(World->HasFlag(wfTelescopePaid));
    EXPECT_EQ(RingPixelsChanged(whole), 0) << "when the paid time has run out";

    ClickBox("RIGHT");
    EXPECT_EQ(RingPixelsChanged(whole), 0) << "while the unpaid view turns";
}

}  // namespace
}  // namespace seams
