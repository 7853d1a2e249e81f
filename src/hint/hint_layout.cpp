/*
 * Reads the notations inside hint page lines. HintStrToInt converts layout values,
 * ApplyLineCondition strips a '>' and then a '<' condition prefix depending on the reader's level,
 * ParseLayout takes letter=value tokens from the front of a line, and IsOptionLine recognises
 * radio option lines. THintWizard passes each page line through ApplyLineCondition before
 * ParseLayout sees its remainder.
 */
#include "hint/hint_layout.h"

#include <cctype>
#include <cstdint>

#include "core/qem_lib.h"

int HintStrToInt(const std::string& text) {
    auto fail = [&]() { throw THintConvertError("'" + text + "' is not a valid integer value"); };
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // Fails on empty text and on a sign or "$" with no digits after it.
    if (i >= text.size()) fail();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit = 0;
        if (std::isdigit(c)) {
            digit = c - '0';
        } else if (base == 16 && std::isxdigit(c)) {
            // Once isxdigit has passed a non-decimal character, it is a-f or A-F, and tolower maps
            // it to 10..15.
            digit = std::tolower(c) - 'a' + 10;
        } else {
            fail();
        }
        value = value * base + digit;
        // The bound is INT32_MAX + 1, so "-2147483648" survives until it is negated. The bound
        // also keeps int64_t from overflowing on long digit strings. E.g. "$80000000" passes here
        // but fails below unless a '-' came first.
        if (value > int64_t{INT32_MAX} + 1) fail();
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) fail();
    return static_cast<int>(value);
}

namespace {

// Tests one prefix character ('>' or '<') at the front of text; returns false when the line is
// hidden by it. When the prefix is present and passes, text loses it and is trimmed.
bool TestPrefix(char prefix, int level, std::string& text) {
    if (text.empty() || text[0] != prefix) return true;
    // A prefix character with nothing after it hides the line.
    if (text.size() < 2) return false;
    const char c = text[1];
    bool shown;
    if (c >= '0' && c <= '9') {
        const int d = c - '0';
        // With level 2, ">1" and ">2" show and ">3" hides; "<3" shows and "<2" hides.
        shown = prefix == '>' ? d <= level : level < d;
    } else {
        // After a non-digit, only "<R" hides. ">R" or "<x" show, and their two characters are
        // removed.
        shown = !(prefix == '<' && c == 'R');
    }
    if (shown) text = TrimSpaces(text.substr(2));
    return shown;
}

}  // namespace

void ApplyLineCondition(const std::string& line, int level, bool& skip, std::string& result) {
    std::string text = line;
    // When '>' hides the line, '<' is not tested. Both may stand in a row: ">1<4 text" shows as
    // "text" for levels 1 to 3.
    skip = !TestPrefix('>', level, text) || !TestPrefix('<', level, text);
    result = skip ? line : text;
}

void ParseLayout(const std::string& templ, const std::string& text, std::string& rest,
                 std::vector<int>& values) {
    // Values grows with zeros so that every template position can be stored.
    if (values.size() < templ.size()) values.resize(templ.size(), 0);
    rest = TrimSpaces(text);
    for (size_t n = 0; n < templ.size(); ++n) {
        const size_t blank = rest.find(' ');
        const std::string word = rest.substr(0, blank);
        // Stops at the first word that is not a letter followed by '=', or whose letter is not in
        // the template, and reads at most templ.size() tokens. E.g. "LTWD" on "T=5 W=200 Hello"
        // sets values[1] = 5 and values[2] = 200 and leaves "Hello".
        if (word.size() < 2 || word[1] != '=') break;
        const size_t pos = templ.find(word[0]);
        if (pos == std::string::npos) break;
        values[pos] = HintStrToInt(word.substr(2));
        rest = blank == std::string::npos ? std::string() : TrimSpaces(rest.substr(blank + 1));
    }
}

bool IsOptionLine(const std::string& line) {
    const size_t blank = line.find(' ');
    // "BADCODE: Try again" qualifies, since its blank at index 8 follows ':' at index 7. ": x"
    // does not, because its blank is at index 1.
    return blank != std::string::npos && blank >= 2 && line[blank - 1] == ':';
}
