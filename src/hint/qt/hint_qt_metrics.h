// The sizes of the hint window's labels and pictures, measured with Qt.
#pragma once

#include <QFont>

#include "hint/hint_metrics.h"

class THintQtMetrics : public THintMetrics {
  public:
    explicit THintQtMetrics(const QFont& font) : font_(font) {}
    THintSize LabelExtent(const std::string& text, bool bold, int wrapWidth) override;
    THintSize CaptionExtent(const std::string& text) override;
    std::optional<THintSize> PictureExtent(const std::string& path) override;

  private:
    QFont font_;
};
