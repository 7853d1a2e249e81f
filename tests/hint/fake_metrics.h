// Control sizes for page layout tests: 6 pixels a character, 15 a line, wrapping by characters.
#pragma once

#include <map>
#include <string>

#include "hint/hint_metrics.h"

class TFakeMetrics : public THintMetrics {
  public:
    // Counts characters: "Hello" plain at wrap width 20 fits 3 a line, so 2 lines, 18 wide by 30
    // high.
    THintSize LabelExtent(const std::string& text, bool bold, int wrapWidth) override {
        const int charWidth = bold ? 7 : 6;
        // Below one character of width it still puts one a line, which also avoids dividing by
        // zero.
        const int perLine = wrapWidth >= charWidth ? wrapWidth / charWidth : 1;
        // Empty text measures as one character.
        const int length = text.empty() ? 1 : static_cast<int>(text.size());
        const int lines = (length + perLine - 1) / perLine;
        const int width = (lines > 1 ? perLine : length) * charWidth;
        return {width, lines * 15};
    }
    THintSize CaptionExtent(const std::string& text) override {
        return {static_cast<int>(text.size()) * 6, 15};
    }
    std::optional<THintSize> PictureExtent(const std::string& path) override {
        const auto it = Pictures.find(path);
        if (it == Pictures.end()) return std::nullopt;
        return it->second;
    }
    // Tests fill this map; a path not listed here has no picture.
    std::map<std::string, THintSize> Pictures;
};
