#include "hint/qt/hint_qt_metrics.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <algorithm>

#include "hint/qt/hint_picture.h"
#include "hint/qt/hint_qt_text.h"
#include "platform/exception.h"

THintSize THintQtMetrics::LabelExtent(const std::string& text, bool bold, int wrapWidth) {
    QFont font = font_;
    font.setBold(bold);
    const QFontMetrics metrics(font);
    // An empty label still takes the height of one line.
    const QString shown = text.empty() ? QStringLiteral(" ") : HintQt(text);
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(wrapWidth, 1), 1 << 20),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
    return {bounds.width(), bounds.height()};
}

THintSize THintQtMetrics::CaptionExtent(const std::string& text) {
    const QFontMetrics metrics(font_);
    const QString shown = text.empty() ? QStringLiteral(" ") : HintQt(text);
    return {metrics.horizontalAdvance(shown), metrics.height()};
}

std::optional<THintSize> THintQtMetrics::PictureExtent(const std::string& path) {
    // No picture where there is no file; one that is there but cannot be read is an error.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) return std::nullopt;
    QByteArray bytes = ReadHintPicture(path);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid()) throw platform::Exception("Cannot load the picture " + path);
    return THintSize{size.width(), size.height()};
}
