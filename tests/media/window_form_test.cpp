// A form on the Qt back end with a tiled background, a button and a text area from a small
// test archive, painted offscreen and checked by its pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "media/hot_image.h"
#include "media/text_area.h"
#include "media/tile_bg.h"
#include "media/xb7_button.h"
#include "media/xb7_font.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/qt/qt_backend.h"
#include "platform/screen.h"
#include "platform/window_backend.h"
#include "window_fixture.h"

using namespace window_test;

namespace {

// Saves what the form shows when TLM_SCREENSHOT names a file (for a look by eye).
void MaybeSave(const platform::RgbImage& shot, const char* suffix) {
    const char* path = std::getenv("TLM_SCREENSHOT");
    if (!path) return;
    QImage image(reinterpret_cast<const uchar*>(shot.Pixels.data()), shot.Width, shot.Height,
                 shot.Width * 4, QImage::Format_RGB32);
    image.scaled(shot.Width * 3, shot.Height * 3).save(QString(path) + suffix + ".png");
}

TEST(WindowForm, TiledBackgroundButtonAndCentredTextOnTheScreen) {
    platform::qt::InstallForTests();
    platform::Screen::Reset();
    TestArchive archive;
    {
        platform::Form form;
        form.SetCaption("Window media test");
        form.SetClientSize(200, 120);
        form.OnPaint = [&](platform::Form& f) { RealizeLibraryPalette(f, &archive.Library); };
        TTileBG tile(&form, &archive.Library, "xtile7");
        auto button = TXB7Button::CreateWithDisabled(&form, TPoint{13, 41}, &archive.Library,
                                                     "btn_up", "btn_dn", "btn_dis", nullptr);
        button->SetTile(&tile);
        TTextArea area(&form, "02mb15wr", "taI", &archive.Library);
        area.SetBounds(60, 20, 130, 80);
        area.SetCharSpacing(1);
        area.SetColor(platform::clMaroon);
        area.SetBorderWidth(2);
        area.SetBevelWidth(1);
        form.Show();
        area.SetText("Hi");
        platform::ProcessMessages();
        platform::ProcessMessages();

        platform::RgbImage shot = form.Peer()->Grab();
        MaybeSave(shot, "-enabled");
        ASSERT_EQ(shot.Width, 200);
        // The tile everywhere around, and on under the button's transparent border.
        EXPECT_EQ(shot.Rgb(0, 0), Color(TileIndex(0, 0)));
        EXPECT_EQ(shot.Rgb(199, 119), Color(TileIndex(199, 119)));
        EXPECT_EQ(shot.Rgb(13, 41), Color(TileIndex(13, 41)));
        EXPECT_EQ(shot.Rgb(14, 50), Color(TileIndex(14, 50)));
        EXPECT_EQ(shot.Rgb(16, 44), Color(kUp));
        // The text area's frame: outer raised bevel, then its colour.
        EXPECT_EQ(shot.Rgb(60, 20), platform::clBtnHighlight);
        EXPECT_EQ(shot.Rgb(61, 22), platform::clMaroon);
        // The text is centred in the paint box (inside a frame of 4 pixels).
        int left = 1000, right = -1, top = 1000, bottom = -1;
        for (int y = 20; y < 100; ++y)
            for (int x = 60; x < 190; ++x)
                if (shot.Rgb(x, y) == Color(kGlyph)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left);
        const int boxLeft = 64, boxRight = 186, boxTop = 24, boxBottom = 96;
        EXPECT_LE(std::abs((left - boxLeft) - (boxRight - 1 - right)), 3);
        EXPECT_LE(std::abs((top - boxTop) - (boxBottom - 1 - bottom)), 1);
        EXPECT_EQ(shot.Rgb(boxLeft, boxTop), Color(kSheetBack));

        button->SetEnabled(false);
        platform::ProcessMessages();
        shot = form.Peer()->Grab();
        MaybeSave(shot, "-disabled");
        EXPECT_EQ(shot.Rgb(16, 44), Color(kDisabled));
        EXPECT_EQ(shot.Rgb(13, 41), Color(TileIndex(13, 41)));
    }
}

}  // namespace
