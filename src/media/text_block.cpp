// Text blocks: reading the mark-up, scanning lines, aligning and drawing them.
#include "media/text_block.h"

#include <algorithm>
#include <cstddef>

#include "media/xb7_font.h"
#include "media/xb7_image_data.h"

namespace {

// ReadToken reads these kinds one at a time for both line scanning and drawing, so both walk the
// mark-up the same way.
enum class TokenKind {
    End,         // end of the text
    Char,        // an ordinary character (Ch)
    HardBreak,   // CR, CR LF or "\n"
    PenMove,     // "\p" or "\t" and two digits: Move pixels
    DigitMove,   // character 1: the width of "0" in the current font
    FontSwitch,  // "\" and a font key (Font)
    SoftHyphen,  // "`"
    Skip,        // mark-up without effect
};

// Next is where reading continues; Ch, Move and Font are set only for their own kinds.
struct Token {
    TokenKind Kind = TokenKind::End;
    size_t Next = 0;  // position after the token
    char Ch = 0;
    int32_t Move = 0;
    TXB7Font* Font = nullptr;
};

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// The token at position P of S (S ends where the text or the line being walked ends).
Token ReadToken(std::string_view S, size_t P, const TFontList& Fonts) {
    // Positions past S read as NUL, so the look-ahead after a CR or "\t" needs no bounds checks
    // and stops at the end of a line.
    const auto at = [S](size_t i) -> char { return i < S.size() ? S[i] : '\0'; };
    Token token;
    if (P >= S.size()) {
        token.Next = S.size();
        return token;
    }
    const char c = S[P];
    token.Next = P + 1;
    if (c == 13) {
        token.Kind = TokenKind::HardBreak;
        if (at(P + 1) == 10) token.Next = P + 2;
    } else if (c == 1) {
        token.Kind = TokenKind::DigitMove;
    } else if (c == '`') {
        token.Kind = TokenKind::SoftHyphen;
    } else if (c != '\\') {
        token.Kind = TokenKind::Char;
        token.Ch = c;
    } else if (P + 1 >= S.size()) {
        token.Kind = TokenKind::Skip;  // a backslash as the last character
    } else {
        const char d = S[P + 1];
        token.Next = P + 2;
        if (d == 'n') {
            token.Kind = TokenKind::HardBreak;
        } else if (d == '\\') {
            token.Kind = TokenKind::Char;
            token.Ch = '\\';
        } else if (d == 'p') {
            token.Kind = TokenKind::PenMove;
            // "\p" moves the pen by a single pixel.
            token.Move = 1;
        } else if (d == 't') {
            // "\t" needs two digits, which move the pen 0 to 99 pixels ("\t42" moves 42).
            // Otherwise the tag and the next one or two characters are skipped, so "\t7x" swallows
            // "7x".
            if (!IsDigit(at(P + 2))) {
                token.Kind = TokenKind::Skip;
                token.Next = std::min(P + 3, S.size());
            } else if (!IsDigit(at(P + 3))) {
                token.Kind = TokenKind::Skip;
                token.Next = std::min(P + 4, S.size());
            } else {
                token.Kind = TokenKind::PenMove;
                token.Move = (at(P + 2) - '0') * 10 + (at(P + 3) - '0');
                token.Next = P + 4;
            }
        } else if (TXB7Font* font = Fonts.FindFont(S.substr(P + 1, 1))) {
            token.Kind = TokenKind::FontSwitch;
            token.Font = font;
        } else {
            token.Kind = TokenKind::Char;
            token.Ch = d;
        }
    }
    return token;
}

int32_t CharWidth(const TXB7Font& Font, char C) {
    return Font.TextWidth(std::string(1, C));
}

// Where a line ends and how it is drawn.
struct Line {
    size_t Start = 0;
    size_t End = 0;   // the line's characters are [Start, End)
    size_t Next = 0;  // where the next line begins
    int32_t Width = 0;
    int32_t Gaps = 0;     // justification gaps
    bool Hyphen = false;  // ends at a soft hyphen: a "-" is drawn after it
    bool Stuck = false;   // nothing fits: the text cannot advance
};

// Walks the line [Start, End) with the pen at Pen, drawing into Image when given. Font is the
// font at the start and becomes the font at the end. Justify spreads Slack over Gaps spaces.
// Gives the pen advance as measured (justification aside).
int32_t RunLine(TXB7ImageData* Image, std::string_view Text, const Line& L, const TFontList& Fonts,
                TXB7Font*& Font, TPoint Pen, bool Justify, int32_t Slack, int32_t Gaps) {
    // S is cut at the line's end, so no token reads into the next line.
    const std::string_view s = Text.substr(0, L.End);
    int32_t advance = 0;
    std::string run;
    // Ordinary characters collect into one run drawn in the current font. The run is flushed
    // before every pen move, font switch and justification step, so each piece is drawn in its own
    // font at the pen's position at that moment.
    const auto flush = [&] {
        if (run.empty()) return;
        advance += Font->TextWidth(run);
        if (Image != nullptr) Font->DrawText(Pen, *Image, run);
        run.clear();
    };
    size_t p = L.Start;
    while (p < s.size()) {
        const Token token = ReadToken(s, p, Fonts);
        p = token.Next;
        switch (token.Kind) {
            case TokenKind::Char:
                run.push_back(token.Ch);
                if (Justify && token.Ch == ' ' && Gaps > 0) {
                    flush();
                    // Each gap takes the remaining slack divided by the remaining gaps, rounded
                    // up. For example, slack 7 over 3 gaps gives 3, 2 and 2. These pixels are not
                    // counted in the advance.
                    const int32_t share = (Slack + Gaps - 1) / Gaps;
                    Pen.X += share;
                    Slack -= share;
                    --Gaps;
                }
                break;
            case TokenKind::PenMove:
            case TokenKind::DigitMove: {
                flush();
                const int32_t move =
                    token.Kind == TokenKind::PenMove ? token.Move : Font->TextWidth("0");
                Pen.X += move;
                advance += move;
                break;
            }
            case TokenKind::FontSwitch:
                flush();
                Font = token.Font;
                break;
            default:
                break;
        }
    }
    // The soft hyphen's "-" is drawn in the font current at the line's end and counted in the
    // advance.
    if (L.Hyphen) run.push_back('-');
    flush();
    return advance;
}

// Finds where the line that begins at Start ends, in an inner width of InnerWidth, starting in
// Font.
Line ScanLine(std::string_view S, size_t Start, int32_t InnerWidth, const TFontList& Fonts,
              TXB7Font* Font) {
    // A line cut inside a word is measured again from this font.
    TXB7Font* const startFont = Font;
    const auto at = [S](size_t i) -> char { return i < S.size() ? S[i] : '\0'; };
    struct Candidate {
        bool Valid = false;
        bool Hyphen = false;
        size_t End = 0;
        size_t Next = 0;
        int32_t Width = 0;
        int32_t Spaces = 0;
    } candidate;
    Line line;
    line.Start = Start;
    int32_t penX = 0;
    int32_t spaces = 0;
    size_t notFit = Start;
    size_t p = Start;
    for (bool scanning = true; scanning;) {
        const Token token = ReadToken(S, p, Fonts);
        switch (token.Kind) {
            case TokenKind::End:
                // The last line gets no gaps, so justification never spreads it.
                line.End = line.Next = p;
                line.Width = penX;
                return line;
            case TokenKind::HardBreak:
                line.End = p;
                line.Next = token.Next;
                line.Width = penX;
                // Gaps here are the spaces before the break less one, but only when the next line
                // begins with a space; otherwise the line has none.
                line.Gaps = at(token.Next) == ' ' ? spaces - 1 : 0;
                return line;
            case TokenKind::Char: {
                const int32_t width = CharWidth(*Font, token.Ch);
                if (token.Ch == ' ') {
                    // A space records a break candidate only while the text before it fits. The
                    // line would then end before the space and the next line begin after it. The
                    // space count includes this space.
                    if (penX <= InnerWidth) {
                        ++spaces;
                        candidate = Candidate{true, false, p, token.Next, penX, spaces};
                    }
                } else if (candidate.Valid && candidate.Hyphen &&
                           penX + Font->TextWidth("-") > InnerWidth) {
                    notFit = token.Next - 1;
                    scanning = false;
                    break;
                }
                if (penX + width <= InnerWidth) {
                    penX += width;
                    p = token.Next;
                } else {
                    // For an escaped character, notFit is the position after its backslash.
                    notFit = token.Next - 1;
                    scanning = false;
                }
                break;
            }
            case TokenKind::SoftHyphen: {
                const int32_t hyphen = Font->TextWidth("-");
                if (penX + hyphen <= InnerWidth) {
                    // A soft-hyphen break keeps the hyphen's width in the line, and both End and
                    // Next lie just after the "`".
                    candidate =
                        Candidate{true, true, token.Next, token.Next, penX + hyphen, spaces};
                    p = token.Next;
                } else {
                    notFit = p;
                    scanning = false;
                }
                break;
            }
            case TokenKind::PenMove:
                penX += token.Move;
                p = token.Next;
                break;
            case TokenKind::DigitMove:
                penX += Font->TextWidth("0");
                p = token.Next;
                break;
            case TokenKind::FontSwitch:
                Font = token.Font;
                p = token.Next;
                break;
            case TokenKind::Skip:
                p = token.Next;
                break;
        }
    }
    if (candidate.Valid) {
        line.End = candidate.End;
        line.Next = candidate.Next;
        line.Width = candidate.Width;
        line.Hyphen = candidate.Hyphen;
        // A space break leaves the breaking space out of the line, so there is one gap fewer than
        // the spaces counted. A hyphen break keeps all counted spaces inside the line.
        line.Gaps = candidate.Hyphen ? candidate.Spaces : candidate.Spaces - 1;
        return line;
    }
    // A word too long for the line: the last character that fitted begins the next line.
    auto i = static_cast<ptrdiff_t>(notFit);
    const auto start = static_cast<ptrdiff_t>(Start);
    while (i - 1 >= start && S[i - 1] == '\\') i -= 2;
    // For example, "abcde" with room for three characters gives notFit 3 and the line "ab", with
    // "c" beginning the next line. When at most one character would stay, the line is stuck and
    // only a leading space is skipped.
    if (i - 1 <= start) {
        line.End = Start;
        line.Next = at(Start) == ' ' ? Start + 1 : Start;
        line.Stuck = true;
        return line;
    }
    line.End = line.Next = static_cast<size_t>(i - 1);
    TXB7Font* font = startFont;
    // The line is measured without drawing, starting from the start font, because mark-up inside
    // it may switch fonts.
    line.Width = RunLine(nullptr, S, line, Fonts, font, TPoint{}, false, 0, 0);
    return line;
}

}  // namespace

TXB7Font* TFontList::FindFont(std::string_view Key) const {
    auto* node = static_cast<TFontNode*>(Find(Key));
    return node != nullptr ? node->Font : nullptr;
}

TXB7Font* TFontList::DefaultFont() const {
    // The default font is the first one added, which is the constructor's.
    auto* node = static_cast<TFontNode*>(Head);
    return node != nullptr ? node->Font : nullptr;
}

void TBGArea::SetMode(uint8_t Value) {
    // Values above 3 are ignored. Only mode 1 paints, filling the rectangle with Color.
    if (Value <= 3) Mode = Value;
}

void TBGArea::Paint(TXB7ImageData& Image, const TRect& Rect) const {
    if (Mode == 1) Image.FillRect(Rect, Color);
}

TTextBlock::TTextBlock(TXB7Font* Font, std::string_view Key) {
    AddFont(Font, Key);
    if (Font != nullptr) {
        // The line gap is the font's row pitch beyond its glyph height, and an empty line takes a
        // full row pitch. Without a font, both keep their defaults.
        LineGap = static_cast<int8_t>(Font->RowPitch() - Font->Height());
        EmptyLineHeight = static_cast<int8_t>(Font->RowPitch());
    }
    CurFont = Font;
}

void TTextBlock::AddFont(TXB7Font* Font, std::string_view Key) {
    Fonts.Append(new TFontNode(Key, Font));
}

void TTextBlock::SetMargins(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom) {
    Margins = TTextMargins{Left, Top, Right, Bottom};
}

int32_t TTextBlock::Draw(TXB7ImageData& Image, const TRect& Rect, const std::string& Text) {
    int32_t width = 0;
    int32_t height = 0;
    // Returns the position in Text where drawing stopped, which lies before the end when the
    // rectangle was too small.
    return Layout(&Image, Rect, Text, width, height);
}

int32_t TTextBlock::Measure(const TRect& Rect, const std::string& Text, int32_t& Width) {
    int32_t height = 0;
    Layout(nullptr, Rect, Text, Width, height);
    return height;
}

int32_t TTextBlock::Layout(TXB7ImageData* Image, const TRect& Rect, const std::string& Text,
                           int32_t& Width, int32_t& Height) {
    const std::string_view s(Text.c_str());  // the text ends at its first NUL
    // Each layout starts in the default font, so font switches never carry over from an earlier
    // call.
    CurFont = Fonts.DefaultFont();
    const TRect inner{Rect.Left + Margins.Left, Rect.Top + Margins.Top, Rect.Right - Margins.Right,
                      Rect.Bottom - Margins.Bottom};
    // The background covers the whole rectangle, margins included.
    if (Image != nullptr) Background.Paint(*Image, Rect);
    Width = 0;
    Height = 0;
    if (CurFont == nullptr) return 0;

    const int32_t innerWidth = inner.Right - inner.Left;
    int32_t penY = inner.Top;
    int32_t widest = 0;
    size_t p = 0;
    // Lines are laid out while the next one's full font height fits above the inner bottom.
    while (p < s.size() && penY + CurFont->Height() <= inner.Bottom) {
        const Line line = ScanLine(s, p, innerWidth, Fonts, CurFont);
        if (line.Stuck) {
            // Nothing more fits on a line: the block fills with empty lines and stops.
            if (EmptyLineHeight > 0) {
                while (penY + CurFont->Height() <= inner.Bottom) penY += EmptyLineHeight;
            }
            p = line.Next;
            break;
        }
        widest = std::max(widest, line.Width);
        const int32_t slack = innerWidth - line.Width;
        int32_t x = inner.Left;
        if (Alignment == AlignRight) x += slack;
        if (Alignment == AlignCentred) x += slack / 2;
        // Only drawing justifies; measuring keeps the natural line widths.
        const bool justify = Image != nullptr && Alignment == AlignJustified;
        const int32_t advance =
            RunLine(Image, s, line, Fonts, CurFont, TPoint{x, penY}, justify, slack, line.Gaps);
        // A line that moved the pen by nothing, such as the empty line between two hard breaks,
        // takes EmptyLineHeight instead of a font row and gap.
        penY += advance != 0 ? CurFont->Height() + LineGap : EmptyLineHeight;
        p = line.Next;
    }
    Width = widest + Margins.Left + Margins.Right;
    Height = penY - Rect.Top + Margins.Bottom;
    // For example, with top 0, margins 10, font height 9, LineGap 2 and two lines, penY ends at
    // 32. The height is then 32 + 10 - 2 = 40, with the last line's gap removed.
    if (Height > 0) Height -= LineGap;
    return static_cast<int32_t>(p);
}
