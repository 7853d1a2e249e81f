// The hint browser's pictures (".bmp" in "img"), read only as regular files under a size cap.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <cstdint>
#include <string>

// The largest picture file that is read: many times a full-window picture.
constexpr uint64_t kMaxHintPictureSize = 16u << 20;

// The whole picture file; empty when it is missing, not a regular file (a folder, a pipe) or
// larger than kMaxHintPictureSize.
QByteArray ReadHintPicture(const std::string& path);
// The picture of the file; a null pixmap when it cannot be read or decoded.
QPixmap LoadHintPicture(const std::string& path);
