// The Qt window back end where the desktop itself draws each window pixel as 1.5 screen pixels:
// the form is still drawn at a whole number of screen pixels a pixel, with its cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/paint_box.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt_form_fixture.h"
#include "platform/screen.h"

using namespace platform;

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

// Read by Qt when the application is made, before any test runs.
const bool kDesktopScale = qputenv("QT_SCALE_FACTOR", "1.5");

class ScaledDesktop : public QtFormTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kDesktopScale);
        QtFormTest::SetUp();
        form->SetMinClientSize(160, 120);
    }
};

TEST_F(ScaledDesktop, TheFormIsDrawnAtTheLargestWholeFactorOfScreenPixels) {
    PressedBox pressed(form.get());
    form->Show();
    QWidget* window = WindowOf(kCaption);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->devicePixelRatioF(), 1.5);
    window->resize(220, 170);  // 330 x 255 screen pixels: the form fits twice
    ProcessMessages();
    EXPECT_EQ(form->ClientWidth(), 165);
    EXPECT_EQ(form->ClientHeight(), 128);

    const QImage shot = window->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(330, 255));
    EXPECT_EQ(shot.pixel(40, 60) & 0xFFFFFF, 0xFFFFFFu);  // the box's corner at 20, 30
    EXPECT_EQ(shot.pixel(119, 99) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(39, 60) & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(shot.pixel(40, 59) & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(shot.pixel(120, 99) & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(shot.pixel(119, 100) & 0xFFFFFF, 0x204060u);

    // Window pixel 34, 45 is screen pixel 51, 67.5: form pixel 25, 33.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(34, 45));
    ASSERT_EQ(pressed.downs.size(), 1u);
    EXPECT_EQ(pressed.downs[0], (TPoint{5, 3}));
}

TEST_F(ScaledDesktop, TheCursorIsDrawnAtTheFormsFactorOfScreenPixels) {
    CursorBox cursor(form.get());
    const RgbImage& picture = cursor.picture;
    const TPoint hot = cursor.hot;
    form->Show();
    QWidget* window = WindowOf(kCaption);
    ASSERT_NE(window, nullptr);
    window->resize(220, 170);
    ProcessMessages();
    QTest::mouseMove(window, QPoint(13, 17));
    ProcessMessages();
    const QCursor shown = window->cursor();
    ASSERT_EQ(shown.shape(), Qt::BitmapCursor);
    const QPixmap pixmap = shown.pixmap();
    EXPECT_EQ(pixmap.size(), QSize(2 * picture.Width, 2 * picture.Height));  // screen pixels
    EXPECT_EQ(pixmap.devicePixelRatio(), 1.5);
    EXPECT_EQ(shown.hotSpot(), QPoint(qRound(hot.X * 2 / 1.5), qRound(hot.Y * 2 / 1.5)));
}

TEST_F(ScaledDesktop, AMaximisedFormTakesTheWorkAreaAtItsFactor) {
    form->Maximize();
    form->Show();
    QWidget* window = WindowOf(kCaption);
    ASSERT_NE(window, nullptr);
    ProcessMessages();
    // The platform's maximised size, in screen pixels over the play area's, the smaller of the
    // two, rounded down; the form covers the window.
    const QSize size = window->size() * 1.5;
    const int factor = std::min(size.width() / 160, size.height() / 120);
    ASSERT_GT(factor, 1);
    EXPECT_EQ(form->ClientWidth(), (size.width() + factor - 1) / factor);
    EXPECT_EQ(form->ClientHeight(), (size.height() + factor - 1) / factor);
}

}  // namespace
