#include "engine/letter.h"

#include "media/text_block.h"
#include "media/xb7_font.h"
#include "media/xb7_image_data.h"

namespace {

constexpr int32_t kViewWidth = 512;
constexpr int32_t kMaxTextHeight = 260;
constexpr int32_t kGrowStep = 10;
// The rectangle spans x 180 to 332, 152 wide and centred on 256, the middle of the 512-wide view.
constexpr TRect kStartRect{180, 10, 332, 310};

}  // namespace

std::vector<std::string> LetterLines(const std::vector<uint8_t>& Content) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t c : Content) {
        // A carriage return is byte 13, below 32, so it is dropped anyway: "Ann\r\nHi" gives "Ann"
        // and "Hi". Bytes from 128 up are kept.
        if (c == 10) {
            lines.push_back(std::move(line));
            line.clear();
        } else if (c == 9) {
            line += ' ';
        } else if (c >= 32 && c != 127) {
            line += static_cast<char>(c);
        }
    }
    // "A\n" gives one line, "A\nB" gives two, and empty content gives none.
    if (!Content.empty() && Content.back() != 10) lines.push_back(std::move(line));
    return lines;
}

std::string LetterText(const std::vector<std::string>& Letter) {
    std::string text;
    // Each line is followed by the two characters backslash and n. A letter with fewer than two
    // lines gives empty text.
    for (size_t i = 1; i < Letter.size(); ++i) text += Letter[i] + "\\n";
    return text;
}

TLetterDrawn DrawLetter(TXB7Library& Library, TXB7ImageData& Target,
                        const std::vector<std::string>& Letter) {
    const std::string text = LetterText(Letter);
    for (int pass = 1;; ++pass) {
        const char* fontName = pass == 1 ? kLetterFont : kLetterSmallFont;
        TXB7Font font(&Library, fontName);
        TTextBlock block(&font, "r");
        block.SetMargins(30, 30, 30, 0);
        block.Background.SetMode(1);
        block.Background.Color = font.BackgroundColor();
        TRect rect = kStartRect;
        int32_t width = 0;
        // Each step adds 20 to the width, so after 18 steps 152 reaches 512 and the loop stops. A
        // rectangle that wide counts as not fitting, even if the text fits at that width.
        while (block.Measure(rect, text, width) > kMaxTextHeight &&
               rect.Right - rect.Left < kViewWidth) {
            rect.Left -= kGrowStep;
            rect.Right += kGrowStep;
        }
        const bool fits = rect.Right - rect.Left < kViewWidth;
        if (fits || pass == 2) {
            block.Draw(Target, rect, text);
            return TLetterDrawn{fontName, rect};
        }
    }
}
