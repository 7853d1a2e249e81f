// Blank trimming, integer, random and rectangle helpers, the plain-text line reader.
#include "core/qem_lib.h"

#include "core/util.h"
#include "platform/exception.h"

std::string TrimLeadingSpaces(const std::string& S) {
    // Only the space character counts as a blank, so tabs and other whitespace are kept.
    size_t start = S.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : S.substr(start);
}

std::string TrimTrailingSpaces(const std::string& S) {
    size_t end = S.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : S.substr(0, end + 1);
}

std::string TrimSpaces(const std::string& S) {
    return TrimLeadingSpaces(TrimTrailingSpaces(S));
}

int32_t IntMin(int32_t A, int32_t B) {
    return A < B ? A : B;
}
int32_t IntMax(int32_t A, int32_t B) {
    return A > B ? A : B;
}

int32_t RandomBetween(int32_t A, int32_t B) {
    // Reversed or equal bounds return A without calling Random.
    if (A >= B) return A;
    // The span counts A to B inclusive and is computed in 64 bits because a full int32_t range
    // would overflow. It is capped at INT32_MAX to fit Random's argument.
    int64_t span = int64_t{B} - A + 1;
    if (span > INT32_MAX) span = INT32_MAX;
    return static_cast<int32_t>(A + Random(static_cast<int32_t>(span)));
}

TPoint RectPoint(const TRect& R, const TPoint& P) {
    return {R.Left + P.X, R.Top + P.Y};
}

TRect RectOffsetBy(const TRect& R, const TPoint& P) {
    return {R.Left + P.X, R.Top + P.Y, R.Right + P.X, R.Bottom + P.Y};
}

TRect RectAt(const TRect& R, const TPoint& P) {
    // Only the width and height of R are kept, placed with their top-left corner at P.
    return {P.X, P.Y, P.X + RectWidth(R), P.Y + RectHeight(R)};
}

int32_t RectWidth(const TRect& R) {
    return R.Right - R.Left;
}
int32_t RectHeight(const TRect& R) {
    return R.Bottom - R.Top;
}

void OffsetRectBy(TRect& R, int32_t DX, int32_t DY) {
    R.Left += DX;
    R.Right += DX;
    R.Top += DY;
    R.Bottom += DY;
}

void MoveRectTo(TRect& R, int32_t X, int32_t Y) {
    // For example, R with Left 5 and Top 7 moved to (0, 0) is offset by (-5, -7).
    OffsetRectBy(R, X - R.Left, Y - R.Top);
}

namespace {

// Collects one line's kept characters into S; false when the stream ended before a line feed.
bool CollectTextLine(platform::Stream& Stream, std::string& S) {
    S.clear();
    for (;;) {
        uint8_t c = 0;
        if (Stream.Read(&c, 1) != 1) return false;
        // A carriage return (13) is not kept, so CR LF lines lose the CR.
        if (c == 10) return true;
        if (c == 9) c = 32;
        // Tab has already become a space. Control bytes and 127 to 159 are dropped.
        bool kept = (c >= 32 && c <= 126) || c >= 160;
        // Characters past 255 are dropped, but reading still goes on to the line feed, so the next
        // line starts in the right place.
        if (kept && S.size() < 255) S += static_cast<char>(c);
    }
}

}  // namespace

void ReadTextLine(platform::Stream& Stream, std::string& S) {
    std::string line;
    // A last line without a line feed raises "EOF" as well, and S is left unchanged.
    if (!CollectTextLine(Stream, line)) throw platform::Exception("EOF");
    S = std::move(line);
}

bool ReadNextTextLine(platform::Stream& Stream, std::string& S) {
    const int64_t start = Stream.Position();
    if (CollectTextLine(Stream, S)) return true;
    // A last line without a line feed still counts when it consumed bytes. A stream that is
    // already at its end gives false.
    return Stream.Position() > start;
}

std::string LoadResText(uint16_t ID) {
    return LoadStr(ID);
}
