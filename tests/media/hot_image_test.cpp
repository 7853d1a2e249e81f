// Image handles, the default library, palette realisation and images composed over the tile.
#include "media/hot_image.h"

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "media/tile_bg.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"
#include "window_fixture.h"

using namespace window_test;

namespace {

class HotImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = &platform::headless::Install();
        SetHotImageLibrary(&archive.Library);
    }
    void TearDown() override { SetHotImageLibrary(nullptr); }
    platform::headless::HeadlessBackend* backend = nullptr;
    TestArchive archive;
};

// "XTILE7" and "xtile7" resolve to one node, so the library matches names without regard to case.
// The first handle uses the default library set in SetUp, and the second names the library itself.
TEST_F(HotImageTest, HandlesOfOneNameShareTheNodeUntilTheLastGoes) {
    auto first = std::make_unique<THotImage>("XTILE7");
    auto second = std::make_unique<THotImage>("xtile7", &archive.Library);
    ASSERT_EQ(first->Node, second->Node);
    EXPECT_EQ(first->Node->UseCount, 2);
    TXB7ImageData* surface = second->Image();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(second->Image(), surface);
    first.reset();
    // The surface can still be read once the first handle is gone, because the second handle still
    // holds the node.
    EXPECT_EQ(surface->GetPixel(TPoint{3, 2}), TileIndex(3, 2));
    second.reset();
    // When the last handle goes, the node is taken out of the library.
    EXPECT_EQ(archive.Library.Images.Find("xtile7"), nullptr);
}

// A missing name raises an error whose message quotes the name. With no default library set, even
// an existing name raises.
TEST_F(HotImageTest, MissingNamesAndMissingLibrariesRaise) {
    try {
        THotImage missing("nothere");
        FAIL();
    } catch (const XB7Exception& e) {
        EXPECT_STREQ(e.what(), "Image \"nothere\" does not exist");
    }
    SetHotImageLibrary(nullptr);
    EXPECT_THROW(THotImage("xtile7"), XB7Exception);
}

// CreateBlank makes an unnamed 512 x 320 surface with three bands. The library drops it as soon as
// the handle is reset.
TEST_F(HotImageTest, BlankHandleOfTheViewSize) {
    auto blank = THotImage::CreateBlank(512, 320);
    TXB7ImageData* data = blank->Image();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Width, 512);
    EXPECT_EQ(data->Height, 320);
    EXPECT_EQ(data->BandCount, 3);
    blank.reset();
    EXPECT_EQ(archive.Library.Images.Find(""), nullptr);
}

// The first realisation returns a positive count and causes one repaint. The second returns 0 and
// causes none. A null library and a default-constructed library also return 0.
TEST_F(HotImageTest, RealisingTwiceChangesNothingTheSecondTime) {
    platform::Form form;
    form.SetClientSize(20, 20);
    int paints = 0;
    form.OnPaint = [&](platform::Form&) { ++paints; };
    form.Show();
    backend->ProcessMessages();
    ASSERT_EQ(paints, 1);
    EXPECT_GT(RealizeLibraryPalette(form, &archive.Library), 0);
    backend->ProcessMessages();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(platform::Screen::Colors()[kUp] & 0xFFFFFF, Color(kUp));
    EXPECT_EQ(form.Canvas().SelectedPalette(), nullptr);  // the old palette is back
    EXPECT_EQ(RealizeLibraryPalette(form, &archive.Library), 0);
    backend->ProcessMessages();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(RealizeLibraryPalette(form, nullptr), 0);
    TXB7Library closed;
    EXPECT_EQ(RealizeLibraryPalette(form, &closed), 0);
}

TEST_F(HotImageTest, TiledImageShowsTheTileThroughTheTransparentColour) {
    platform::Form form;
    form.SetClientSize(64, 64);
    TTileBG tile(&form, &archive.Library, "xtile7");
    const size_t before = archive.Library.Images.Count();
    // The image made from "pigicon1extra" is entered as "_pigicon1" with a use count of 0. The
    // intermediate "pigicon1" is released.
    TImageNode* made = MakeTiledImage(&archive.Library, tile, "pigicon1extra", TPoint{5, 3});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name, "_pigicon1");
    EXPECT_EQ(made->UseCount, 0);
    EXPECT_EQ(archive.Library.Images.Find("pigicon1"), nullptr);  // the plain image went back
    TXB7ImageData* data = archive.Library.GetImageData(made);
    for (int y = 0; y < 6; ++y) {
        // A transparent icon pixel takes the tile pixel shifted by the offset (5, 3): at (1, 0) it
        // is TileIndex(6, 3).
        EXPECT_EQ(data->GetPixel(TPoint{1, y}), TileIndex(5 + 1, 3 + y));
        EXPECT_EQ(data->GetPixel(TPoint{6, y}), kIcon);
    }
    // The data hold and the image hold are released separately. Only then does the image count
    // return to its starting value.
    archive.Library.ReleaseImageData(made);
    archive.Library.ReleaseImage(made);
    EXPECT_EQ(archive.Library.Images.Count(), before);
    // A missing source name throws and leaves the library's image count unchanged.
    EXPECT_THROW(MakeTiledImage(&archive.Library, tile, "nothere", TPoint{}), XB7Exception);
    EXPECT_EQ(archive.Library.Images.Count(), before);
}

}  // namespace
