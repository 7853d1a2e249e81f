// The tiled background and image buttons: tile continuity, composed looks, press, release,
// click, disabled looks and sizing by the looks.
#include "media/xb7_button.h"

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "media/tile_bg.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "window_fixture.h"

using namespace window_test;

namespace {

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = &platform::headless::Install();
        form = std::make_unique<platform::Form>();
        form->SetClientSize(120, 90);
        tile = std::make_unique<TTileBG>(form.get(), &archive.Library, "xtile7");
    }
    // The tile was made on the form, so it is released before the form it draws on.
    void TearDown() override {
        tile.reset();
        form.reset();
    }
    // The colour the form shows at a point.
    uint32_t At(int x, int y) { return backend->Capture(*form).Rgb(x, y); }

    // Declared first, so the archive and its open library exist before SetUp makes the form and
    // tile, and are destroyed after them, when the library is closed.
    TestArchive archive;
    platform::headless::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Form> form;
    std::unique_ptr<TTileBG> tile;
};

TEST_F(ButtonTest, TileCoversTheFormAndTileOntoContinuesItAtAnyOrigin) {
    EXPECT_EQ(tile->BoundsRect(), (TRect{0, 0, 120, 90}));
    EXPECT_FALSE(tile->Enabled());
    form->Show();
    EXPECT_EQ(At(0, 0), Color(TileIndex(0, 0)));
    EXPECT_EQ(At(37, 85), Color(TileIndex(37, 85)));
    form->SetClientSize(150, 100);  // the tile follows the client area
    EXPECT_EQ(At(149, 99), Color(TileIndex(149, 99)));

    TImageNode* node = archive.Library.NewImage("dest", 20, 12);
    TXB7ImageData* dest = archive.Library.GetImageData(node);
    tile->TileOnto(*dest, TPoint{8, 352});  // starts at (-8 mod 8, -352 mod 8) = (0, 0)
    EXPECT_EQ(dest->GetPixel(TPoint{0, 0}), TileIndex(8, 352));
    // With origin (3, 13), destination pixel (x, y) takes the tile's colour at window point (3 +
    // x, 13 + y); for example, (0, 0) gets TileIndex(3, 13) = 10 + 3 + 8 * 5 = 53.
    tile->TileOnto(*dest, TPoint{3, 13});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(dest->GetPixel(TPoint{x, y}), TileIndex(3 + x, 13 + y));
    archive.Library.ReleaseImage(node);
}

TEST_F(ButtonTest, LooksAreComposedOverTheTileAtTheButtonsPlace) {
    int clicks = 0;
    platform::Control* sender = nullptr;
    auto button =
        TXB7Button::CreateWithDisabled(form.get(), TPoint{21, 13}, &archive.Library, "btn_up",
                                       "btn_dn", "btn_dis", [&](platform::Control& s) {
                                           ++clicks;
                                           sender = &s;
                                       });
    button->SetTile(tile.get());
    EXPECT_EQ(button->BoundsRect(), (TRect{21, 13, 35, 23}));  // widest 14, highest 10
    form->Show();
    EXPECT_EQ(At(21, 13), Color(TileIndex(21, 13)));  // the transparent border: the tile goes on
    // (23, 15) lies two pixels inside the button's corner, just past the look's transparent
    // border, so it shows the fill.
    EXPECT_EQ(At(23, 15), Color(kUp));
    EXPECT_EQ(At(34, 22), Color(TileIndex(34, 22)));  // beyond the up look: the tile
    ASSERT_NE(button->UpNode, nullptr);
    EXPECT_EQ(button->UpNode->Name, "_btn_up");

    // Pressing inside the button shows the down look while it is held. Releasing inside shows the
    // up look again and fires the click once, with the button as sender.
    backend->MouseDown(*form, 25, 16);
    EXPECT_FALSE(button->Released);
    EXPECT_EQ(At(23, 15), Color(kDown));
    backend->MouseUp(*form, 25, 16);
    EXPECT_EQ(At(23, 15), Color(kUp));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, button.get());

    button->SetEnabled(false);
    EXPECT_EQ(At(23, 15), Color(kDisabled));
    backend->Click(*form, 25, 16);
    EXPECT_EQ(clicks, 1);  // a disabled button takes no mouse input
}

TEST_F(ButtonTest, MovingComposesTheLooksAnewAtTheNextPaint) {
    auto button = TXB7Button::CreateWith(form.get(), TPoint{4, 4}, &archive.Library, "btn_up",
                                         "btn_dn", nullptr);
    button->SetTile(tile.get());
    form->Show();
    backend->ProcessMessages();
    ASSERT_NE(button->UpNode, nullptr);
    // Moving drops the composed up look, since it holds the tile from the old place. The capture
    // in At repaints and composes it anew at x = 7, so the border shows the tile there and the
    // fill starts at (9, 6).
    button->SetLeft(7);
    EXPECT_EQ(button->UpNode, nullptr);
    EXPECT_EQ(At(7, 4), Color(TileIndex(7, 4)));
    EXPECT_EQ(At(8, 5), Color(TileIndex(8, 5)));
    EXPECT_EQ(At(9, 6), Color(kUp));
}

// No tile is set here, yet the up look still shows at (3, 3), inside its two-pixel border.
TEST_F(ButtonTest, WithoutADisabledLookADisabledButtonShowsItsUpLook) {
    auto button = TXB7Button::CreateWith(form.get(), TPoint{0, 0}, &archive.Library, "btn_up",
                                         "btn_dn", nullptr);
    button->SetEnabled(false);
    form->Show();
    EXPECT_EQ(At(3, 3), Color(kUp));
}

TEST_F(ButtonTest, TheSizeIsTheLargestOverTheLooks) {
    auto button = TXB7Button::CreateWithDisabled(form.get(), TPoint{0, 0}, &archive.Library,
                                                 "btn_up", "btn_dn", "btn_dis", nullptr);
    EXPECT_EQ(button->Width(), 14);
    EXPECT_EQ(button->Height(), 10);
    // btn_sm is 6 x 6, so the width falls to 12, the widest of the up and down looks, while the
    // height stays at 10.
    button->SetDisabledImage("btn_sm");  // the widest look shrinks: so does the button
    EXPECT_EQ(button->Width(), 12);
    EXPECT_EQ(button->Height(), 10);
    button->SetUpImage("btn_sm");
    button->SetDownImage("btn_sm");
    EXPECT_EQ(button->Width(), 6);
    EXPECT_EQ(button->Height(), 6);
    // An empty name clears the down look; the size stays at the 6 x 6 of the looks left. An
    // unknown name throws instead.
    button->SetDownImage("");
    EXPECT_EQ(button->DownImage(), "");
    EXPECT_EQ(button->Width(), 6);
    EXPECT_THROW(button->SetUpImage("nothere"), XB7Exception);
}

}  // namespace
