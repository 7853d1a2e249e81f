/*
 * Shrinks word-wrapped label fonts until the text fits, and paints the about box's rounded
 * rectangles.
 */
#include "hint/qt/hint_shape.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

void FitLabelFont(QLabel* label, int maxWidth) {
    const int width = maxWidth > 0 ? maxWidth : label->width();
    QFont font = label->font();
    // The smallest size tried is 9 pixels, and it is kept if nothing fits. A font with no pixel
    // size set skips the loop and stays unchanged.
    for (int pixels = font.pixelSize(); pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        const QRect bounds =
            QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 1 << 20),
                                            Qt::TextWordWrap | label->alignment(), label->text());
        if (bounds.height() <= label->height() && bounds.width() <= width) break;
    }
    label->setFont(font);
}

THintShape::THintShape(QWidget* parent, const QColor& brush) : QWidget(parent), brush_(brush) {}

void THintShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush_);
    // The half-pixel inset keeps the 1-pixel pen inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
