// What the rooms draw over their pictures leaves the picture whole where it is not meant to
// change: the story page's border under its buttons, the elevator's frame beside the machine.
#include <gtest/gtest.h>

#include "story_fixture.h"

namespace {

class DrawingGameTest : public e2e::StoryGameTest {
  protected:
    // The view's colour at a point.
    QRgb At(const QImage& Image, int X, int Y) { return game->ViewPixel(Image, X, Y); }
};

// On the first page only NEXT is lit; the places of GAME and PREV show the page under them.
TEST_F(DrawingGameTest, TheStoryPagesBorderRunsUnbrokenUnderTheButtons) {
    GoTo("STORY");
    const QImage view = game->Grab();
    const QRgb border = At(view, 100, 310);
    for (int x = 40; x < 458; ++x) ASSERT_EQ(At(view, x, 310), border) << "x " << x;
    const QRgb paper = At(view, 100, 300);
    for (int x = 340; x < 458; ++x) ASSERT_EQ(At(view, x, 300), paper) << "x " << x;
}

// The machine of the first floor stands left of the elevator; its frame is the same on both
// sides.
TEST_F(DrawingGameTest, TheMachineLeavesTheElevatorsFrameWhole) {
    GoTo("MACHINE_LOBBY");
    const QImage view = game->Grab();
    for (int y = 100; y < 240; y += 10) {
        for (int dx = 0; dx < 10; ++dx)
            ASSERT_EQ(At(view, 359 + dx, y), At(view, 465 - dx, y))
                << "x " << 359 + dx << " y " << y;
    }
}

}  // namespace
