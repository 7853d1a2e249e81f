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
    const auto wrapped = [&](int width) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
    };
    const int wrap = std::max(wrapWidth, 1);
    const QRect bounds = wrapped(wrap);
    // The label is as wide as its widest line, but wrapped again within that width its text can
    // break a line one word earlier (a blank that ends a line counts against the width) and need
    // a line more than its height: it takes the least width, up to the one it was measured in, at
    // which its text shows in the lines measured.
    int width = bounds.width();
    for (; width < wrap; ++width) {
        const QRect again = wrapped(width);
        if (again.height() <= bounds.height() && again.width() <= width) break;
    }
    return {width, bounds.height()};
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
