/*
 * Reads picture files through the size-capped data-file reader and decodes them. A FileException
 * yields an empty array, and an empty array is never decoded, giving a null pixmap.
 */
#include "hint/qt/hint_picture.h"

#include <vector>

#include "platform/data_file.h"
#include "platform/exception.h"

QByteArray ReadHintPicture(const std::string& path) {
    try {
        const std::vector<uint8_t> bytes = platform::ReadDataFile(path, kMaxHintPictureSize);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    } catch (const platform::FileException&) {
        return QByteArray();
    }
}

QPixmap LoadHintPicture(const std::string& path) {
    QPixmap picture;
    const QByteArray bytes = ReadHintPicture(path);
    if (!bytes.isEmpty()) picture.loadFromData(bytes);
    return picture;
}
