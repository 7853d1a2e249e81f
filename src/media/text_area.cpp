// Text areas.
#include "media/text_area.h"

#include <algorithm>

#include "media/xb7_font.h"
#include "media/xb7_library.h"
#include "platform/exception.h"
#include "platform/message_box.h"

// This count is shared by all areas. Each failed paint decrements it, and a message appears while
// the result is still 0 or more, so starting at 3 only the first three failures are reported.
int TTextArea::ErrorsLeft = 3;

namespace {
struct TLine {
    std::string Text;
    int32_t Width = 0;
};

// Where a line of Rest that is too wide for Available pixels ends: after the longest text up to
// a space (from the second character on) that fits, else after as many characters as fit (at
// least one).
size_t LineBreak(const TXB7Font& Font, const std::string& Rest, int32_t Available) {
    size_t cut = 0;
    for (size_t p = 1; p <= Rest.size(); ++p) {
        // Only word ends (before a space) and the end of Rest are break candidates. Widths grow
        // with p, so the first candidate that does not fit ends the search. For example, "aa
        // bbbbbb" with room for four characters gives 2.
        if (p < Rest.size() && Rest[p] != ' ') continue;
        if (Font.TextWidth(Rest.substr(0, p)) > Available) break;
        cut = p;
    }
    if (cut != 0) return cut;
    // When no word fits, the line is cut inside it, keeping at least one character so the caller
    // always advances.
    cut = 1;
    while (cut < Rest.size() && Font.TextWidth(Rest.substr(0, cut + 1)) <= Available) ++cut;
    return cut;
}

// Adds the lines of one paragraph Rest, which begins at RestAt of a text of TextSize characters.
// The blanks after a break are dropped, but never the text's last character.
void BreakParagraph(const TXB7Font& Font, std::string Rest, size_t RestAt, size_t TextSize,
                    int32_t Available, std::vector<TLine>& Lines) {
    // Each pass cuts one line off the front of Rest until the remainder fits. RestAt tracks Rest's
    // position in the whole text.
    while (Font.TextWidth(Rest) > Available) {
        const size_t cut = LineBreak(Font, Rest, Available);
        std::string line = Rest.substr(0, cut);
        Lines.push_back(TLine{line, Font.TextWidth(line)});
        size_t next = cut;
        while (next < Rest.size() && Rest[next] == ' ' && RestAt + next != TextSize - 1) ++next;
        Rest.erase(0, next);
        RestAt += next;
    }
    Lines.push_back(TLine{Rest, Font.TextWidth(Rest)});
}
}  // namespace

TTextArea::TTextArea(platform::WinControl* Owner, const std::string& FontName,
                     const std::string& Name, TXB7Library* Library_)
    : platform::Panel(Owner), Library(Library_) {
    SetName(Name);
    Font = std::make_unique<TXB7Font>(Library, FontName);
    PaintBox = std::make_unique<platform::PaintBox>(this);
    PaintBox->SetAlign(platform::Align::Client);
    PaintBox->OnPaint = [this](platform::PaintBox&) { PaintBoxPaint(); };
    SetBevelWidth(2);
    SetBorderWidth(4);
    SetBevelInner(platform::BevelCut::Lowered);
    SetBevelOuter(platform::BevelCut::Raised);
    SetCentred(true);
}

// The paint box goes first, so its paint handler, which rebuilds and uses the buffer, is gone
// before the buffer is released.
TTextArea::~TTextArea() {
    PaintBox.reset();
    if (Library && Buffer) Library->ReleaseImage(Buffer);
}

void TTextArea::SetText(const std::string& S) {
    if (S == Text) return;
    // A buffer for the current size may be made here. LayoutText then stores S only when a buffer
    // exists.
    EnsureBuffer();
    LayoutText(S);
    // A text set before the buffer exists is kept: the first buffer lays it out.
    if (!BufferData) Text = S;
    PaintBuffer();
}

void TTextArea::SetCentred(bool Value) {
    if (Value == Centred) return;
    Centred = Value;
    LayoutText(Text);
    PaintBuffer();
}

void TTextArea::SetAutoSize(bool AutoWidth_, bool AutoHeight_) {
    AutoWidth = AutoWidth_;
    AutoHeight = AutoHeight_;
    LayoutText(Text);
    PaintBuffer();
}

void TTextArea::SetCharSpacing(int32_t Pixels) {
    Font->SetCharSpacing(Pixels);
}

void TTextArea::EnsureBuffer() {
    const int w = PaintBox->Width();
    const int h = PaintBox->Height();
    // A buffer of the paint box's size is kept. A buffer of any other size is released and
    // replaced, and a box with no area leaves no buffer.
    if (BufferData && BufferData->Width == w && BufferData->Height == h) return;
    if (BufferData) {
        Library->ReleaseImage(Buffer);
        Buffer = nullptr;
        BufferData = nullptr;
    }
    if (w <= 0 || h <= 0) return;
    Buffer = Library->NewImage(Name(), static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    BufferData = Library->GetImageData(Buffer);
    if (!BufferData) {
        Library->ReleaseImage(Buffer);
        Buffer = nullptr;
        return;
    }
    // The new buffer is cleared as a whole, so there is no old text rectangle left to clear.
    TextRect = TRect{};
    BufferData->FillRect(BufferData->GetBounds(), Font->BackgroundColor());
    LayoutText(Text);
}

void TTextArea::LayoutText(const std::string& S) {
    if (!BufferData) return;
    // The previous text's rectangle is cleared first, so a shorter text leaves nothing of the old
    // one behind.
    BufferData->FillRect(TextRect, Font->BackgroundColor());
    Text = S;
    const int32_t available = PaintBox->Width() - 2 * HMargin;
    // With 23 pixels or fewer between the margins nothing is drawn, though the text is kept.
    if (available <= 23) return;

    std::vector<TLine> lines;
    const size_t n = S.size();
    size_t start = 0;
    while (start <= n) {
        // One paragraph: up to the next carriage return or the end.
        size_t end = S.find('\r', start);
        const bool endsInCR = end != std::string::npos;
        if (!endsInCR) end = n;
        if (end == start) {
            // An empty paragraph adds a blank line unless its carriage return is the text's last
            // character. For example, "a\r\rb" gives "a", "" and "b".
            if (endsInCR && end != n - 1) lines.push_back(TLine{});
        } else {
            BreakParagraph(*Font, S.substr(start, end - start), start, n, available, lines);
        }
        if (!endsInCR) break;
        start = end + 1;
        // An LF right after the CR belongs to the same break, and a text ending in a break adds no
        // further line.
        if (start < n && S[start] == '\n') ++start;
        if (start >= n) break;
    }
    while (!lines.empty() && lines.front().Text.empty()) lines.erase(lines.begin());
    while (!lines.empty() && lines.back().Text.empty()) lines.pop_back();

    // Leading and trailing blank lines were dropped, so the block's size covers only lines between
    // drawn text.
    BlockWidth = 0;
    for (const TLine& line : lines) BlockWidth = std::max(BlockWidth, line.Width);
    BlockHeight = static_cast<int32_t>(lines.size()) * Font->Height();

    // Auto size over the panel's own frame (border and the bevels it has).
    const TRect inner = AlignRect();
    // The frame is the difference between the panel's size and its inner alignment rectangle.
    // AutoWidth takes precedence: AutoHeight applies only when AutoWidth is off.
    const int32_t frameX = Width() - (inner.Right - inner.Left);
    const int32_t frameY = Height() - (inner.Bottom - inner.Top);
    if (AutoWidth) {
        SetWidth(BlockWidth + 2 * HMargin + frameX);
    } else if (AutoHeight) {
        SetHeight(BlockHeight + 2 * VMargin + frameY);
    }

    int32_t x0 = HMargin, y0 = VMargin;
    if (Centred) {
        // Centred text sits in the middle of the paint box and ignores the margins. A block larger
        // than the box gets a negative offset.
        x0 = (PaintBox->Width() - BlockWidth) / 2;
        y0 = (PaintBox->Height() - BlockHeight) / 2;
    }
    TextRect = TRect{x0, y0, x0 + BlockWidth, y0 + BlockHeight};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines follow each other at the font's height, with no extra gap.
        TPoint pen{x0, y0 + static_cast<int32_t>(i) * Font->Height()};
        Font->DrawText(pen, *BufferData, lines[i].Text);
    }
}

void TTextArea::PaintBuffer() {
    if (!Showing() || !BufferData) return;
    platform::DeviceContext& dc = PaintBox->Canvas();
    try {
        // The library's palette is selected only for this copy. PaintDamage copies only the parts
        // marked as damaged.
        platform::PaletteScope selected(dc, Library->GetHPal());
        BufferData->PaintDamage(dc, TPoint{0, 0});
    } catch (const platform::Exception& e) {
        if (--ErrorsLeft >= 0) {
            platform::MessageDlg(e.Message(), platform::MsgDlgType::Error,
                                 platform::MsgDlgButtons::Ok);
        }
    }
}

void TTextArea::PaintBoxPaint() {
    EnsureBuffer();
    if (!BufferData) return;
    // The whole area the system asks to repaint is marked damaged, so PaintBuffer copies all of
    // it.
    BufferData->AddDamage(PaintBox->Canvas().ClipRect());
    PaintBuffer();
}
