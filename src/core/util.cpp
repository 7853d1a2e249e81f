// Text escapes, word splitting, rectangle parsing and string-table lookup of the game.
#include "core/util.h"

#include "core/exceptions.h"
#include "core/qem_lib.h"
#include "platform/exception.h"
#include "platform/string_table.h"

std::optional<int32_t> TryTextToInt(const std::string& S) {
    // Only leading blanks are skipped; a trailing blank is not a digit and makes the text no
    // number.
    size_t i = S.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    bool negative = false;
    // The sign is tested, then i moves past it.
    if (S[i] == '+' || S[i] == '-') negative = S[i++] == '-';
    bool hex = i < S.size() && S[i] == '$';
    if (hex) ++i;
    // A text of only "-", "+" or "$" after the blanks ends here as no number.
    if (i >= S.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < S.size(); ++i) {
        char c = S[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checking after every digit keeps the 64-bit value far from overflow: at most 0xFFFFFFFF
        // * 16 + 15.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (hex) {
        // Hexadecimal covers all 32 bits: $FFFFFFFF is -1.
        uint32_t bits = static_cast<uint32_t>(value);
        // Negation wraps modulo 2^32: "-$1" gives bits FFFFFFFF, that is -1.
        if (negative) bits = 0u - bits;
        return static_cast<int32_t>(bits);
    }
    // The bound differs by sign: "-2147483648" passes, "2147483648" does not.
    if (negative ? value > 2147483648ull : value > 2147483647ull) return std::nullopt;
    // Negating in 64 bits avoids overflowing int32 for 2147483648.
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value)
                                         : static_cast<int64_t>(value));
}

int32_t TextToInt(const std::string& S) {
    const std::optional<int32_t> value = TryTextToInt(S);
    if (!value) throw platform::Exception("'" + S + "' is not a valid integer value");
    return *value;
}

void ExpandEscapes(std::string& S) {
    // Both characters are replaced in place, so the length stays and the search resumes at the new
    // CR, which cannot match again.
    for (size_t i = S.find("\\n"); i != std::string::npos; i = S.find("\\n", i)) {
        S[i] = '\r';
        S[i + 1] = '\n';
    }
    // Restarting one character back catches a pair formed by the erase: backslash, backslash, f, f
    // loses "\f" at 1, then the new "\f" at 0, and ends empty.
    for (size_t i = S.find("\\f"); i != std::string::npos; i = S.find("\\f", i == 0 ? 0 : i - 1)) {
        S.erase(i, 2);
    }
}

void SplitWord(std::string& Rest, std::string& Word) {
    size_t blank = Rest.find(' ');
    if (blank == std::string::npos) {
        Word = Rest;
        Rest.clear();
        return;
    }
    Word = Rest.substr(0, blank);
    // Only blanks are trimmed, and only up to 255 characters after the blank are kept.
    Rest = TrimLeadingSpaces(Rest.substr(blank + 1, 255));
}

void ExtractBounds(std::string& S, TRect& R) {
    // Fields are written as they are read, so on an exception R already holds the values parsed
    // before the bad word.
    int32_t* fields[4] = {&R.Left, &R.Top, &R.Right, &R.Bottom};
    bool valid = true;
    for (int32_t* field : fields) {
        std::string word;
        SplitWord(S, word);
        std::optional<int32_t> value = TryTextToInt(word);
        if (!value) {
            valid = false;
            break;
        }
        *field = *value;
    }
    // Left and top may be negative; only width and height must be at least 0.
    if (!valid || R.Right < 0 || R.Bottom < 0) {
        throw AdvException("ExtractBounds: invalid rectangle");
    }
}

void ExtractRect(std::string& S, TRect& R) {
    ExtractBounds(S, R);
    // Unsigned addition wraps instead of overflowing a signed int: left 10, width 20 gives Right
    // 30.
    R.Right = static_cast<int32_t>(static_cast<uint32_t>(R.Left) + static_cast<uint32_t>(R.Right));
    R.Bottom = static_cast<int32_t>(static_cast<uint32_t>(R.Top) + static_cast<uint32_t>(R.Bottom));
}

std::string LoadStr(uint16_t ID) {
    std::string text = platform::LoadString(ID);
    // Texts are cut to 255 characters, the short-string limit.
    if (text.size() > 255) text.resize(255);
    return text;
}

std::string LoadRandomStr(uint16_t Base, int32_t Count) {
    // Random(Count) gives 0 to Count - 1, and the cast wraps the sum at 65536.
    return LoadStr(static_cast<uint16_t>(Base + Random(Count)));
}
