// Santa's letter drawn over the room: the text of the letter lines, laid out in the large font
// and, when it does not fit, in the small one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

class TXB7ImageData;
class TXB7Library;

// The letter's fonts: the first pass and the smaller second pass.
constexpr const char* kLetterFont = "00cs12bx";
constexpr const char* kLetterSmallFont = "06cs09bx";

// The customization file "dirudo.dat" of the current folder, and the largest one that is read.
constexpr const char* kLetterFile = "dirudo.dat";
constexpr uint64_t kMaxLetterFileSize = 64u << 10;

// The lines of a customization file, read whole: split at line feeds, a carriage return before
// a line feed dropped, a tab read as a blank and the other control characters (and 127)
// dropped; every other byte is kept, however long the line. A last line without a line feed is
// a line.
std::vector<std::string> LetterLines(const std::vector<uint8_t>& Content);

// Line 1 (the greeting) and every further line, each followed by a line break; line 0 (the
// player's name) is not part of the letter.
std::string LetterText(const std::vector<std::string>& Letter);

// What DrawLetter drew: the font and the rectangle of the view.
struct TLetterDrawn {
    std::string FontName;
    TRect Rect;
};

// Draws the letter into Target. The rectangle starts 152 x 300 in the middle of the view and
// grows by 10 pixels on each side while the text needs more than 260 pixels and the rectangle
// is narrower than the view; when it reaches the view's width the small font is used instead
// (and drawn even when still too long). Font errors pass on.
TLetterDrawn DrawLetter(TXB7Library& Library, TXB7ImageData& Target,
                        const std::vector<std::string>& Letter);
