/*
 * Holds one process-wide hand cursor, the system pointing hand until LoadHintCursors replaces it
 * with cursor 3000 copied pixel by pixel into an ARGB32 image, keeping its hot spot.
 */
#include "hint/qt/hint_cursor.h"

#include <QImage>
#include <QPixmap>

#include "platform/qt/qt_backend.h"

namespace {

// A function-local static, built on first use.
QCursor& Hand() {
    static QCursor cursor(Qt::PointingHandCursor);
    return cursor;
}

}  // namespace

void LoadHintCursors() {
    platform::RgbImage picture;
    TPoint hotSpot{};
    if (!platform::qt::CursorPicture(3000, picture, hotSpot)) return;
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) image.setPixel(x, y, picture.Pixel(x, y));
    }
    Hand() = QCursor(QPixmap::fromImage(image), hotSpot.X, hotSpot.Y);
}

const QCursor& HintHandCursor() {
    return Hand();
}
