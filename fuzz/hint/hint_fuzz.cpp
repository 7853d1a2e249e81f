// Fuzz entry for the hint file: the bytes as a scrambled line file and as plain lines through
// the line filter; every page is built and navigated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/obf_text.h"
#include "hint/hint_book.h"
#include "hint/hint_wizard.h"
#include "hint/wizard_line_filter.h"

namespace {

class TFuzzMetrics : public THintMetrics {
public:
    // Fixed metrics of 6 px per character and 15 px per line, wrapping at wrapWidth but never
    // below 6, so the division is never by zero. For example, 20 characters at wrap width 50 give
    // 50 × 45.
    THintSize LabelExtent(const std::string& text, bool, int wrapWidth) override {
        const int width = static_cast<int>(text.size()) * 6;
        const int perLine = wrapWidth > 6 ? wrapWidth : 6;
        return {width < perLine ? width : perLine, 15 * (1 + width / perLine)};
    }
    THintSize CaptionExtent(const std::string& text) override {
        return {static_cast<int>(text.size()) * 6, 15};
    }
    std::optional<THintSize> PictureExtent(const std::string&) override {
        return THintSize{40, 30};
    }
};

void Browse(const std::vector<std::string>& fileLines) {
    THintBook book;
    book.SetLines(fileLines);
    book.IndexPages();
    book.FindSpecialPages();
    TFuzzMetrics metrics;
    THintWizard wizard(book, metrics, "");
    wizard.Start();
    // Every page number up to kHintMaxPages is forced in turn, whether or not the book has it.
    for (int page = 1; page <= kHintMaxPages; ++page) {
        wizard.CurrentPage = page;
        wizard.ShowPage();
        wizard.PushHistory();
        // Each radio is chosen and then followed by every button in turn.
        for (size_t n = 1; n <= wizard.View().Radios.size(); ++n) {
            wizard.RadioClick(static_cast<int>(n));
            wizard.GoNext();
            wizard.YesClick();
            wizard.NoClick();
        }
        wizard.GoNext();
        wizard.GoBack();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TObfText reader(std::vector<uint8_t>(data, data + size));
    std::vector<std::string> lines;
    // The do-while collects at least one line, so even empty input is browsed.
    do {
        std::string line;
        reader.ReadLine(line);
        lines.push_back(line);
    } while (!reader.Eof());
    Browse(lines);

    lines.clear();
    // The global InRadioBlock keeps its value from the previous input unless it is reset here.
    InRadioBlock = false;
    std::string line;
    // Running to i == size also pushes the text after the last newline, so input without a newline
    // becomes one line; '\r' bytes are dropped.
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            WizardLineFilter(line);
            lines.push_back(line);
            line.clear();
        } else if (data[i] != '\r') {
            line += static_cast<char>(data[i]);
        }
    }
    Browse(lines);
    return 0;
}
