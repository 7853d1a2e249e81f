// The sizes the window's controls take for a text or a picture, as the page layout needs them.
#pragma once

#include <optional>
#include <string>

struct THintSize {
    int Width = 0;
    int Height = 0;
};

class THintMetrics {
  public:
    virtual ~THintMetrics() = default;
    // The size of a label whose 8-bit text wraps within wrapWidth pixels (the width is that of
    // the widest line, at most wrapWidth).
    virtual THintSize LabelExtent(const std::string& text, bool bold, int wrapWidth) = 0;
    // The size of a one-line label.
    virtual THintSize CaptionExtent(const std::string& text) = 0;
    // The size of the picture file; none when the file does not exist. A file that exists but
    // cannot be read raises platform::Exception.
    virtual std::optional<THintSize> PictureExtent(const std::string& path) = 0;
};
