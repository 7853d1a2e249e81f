/*
 * The book room shows the book the world marks as taken, two pages per spread: spread N holds
 * pages 2N-1 and 2N. The world script fills Books through the three library-book calls. The page
 * buttons move Spread between 1 and LastSpread, redisplaying and re-enabling the buttons after
 * each step. BookNumber and Spread are saved and checked on load.
 */
#include "content/shops/book_room.h"

#include "content/shops/library_room.h"
#include "core/load_save.h"
#include "core/util.h"
#include "engine/image_access.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/text_block.h"
#include "media/xb7_font.h"
#include "media/xb7_image_data.h"

namespace {

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

TBook* TBookRoom::Book(int N) const {
    // Out of range, including 0, gives null without touching the list.
    if (N < 1 || N > Books.Count()) return nullptr;
    return dynamic_cast<TBook*>(Books.Nth(int16_t(N)));
}

int TBookRoom::PageCount(int N) const {
    const TBook* book = Book(N);
    return book ? book->PageCount() : 0;
}

void TBookRoom::NewLibraryBook(const std::string& Text) {
    Books.Append(new TBook());
    // The first page of the new book comes from the same line.
    AddLibraryBookPage(Text);
}

// A library page holds its text as the world script gives it: the story book's name escape is
// not expanded here.
void TBookRoom::AddLibraryBookPage(const std::string& Text) {
    // Prev(nullptr) gives the last book in the list, the one NewLibraryBook appended most
    // recently. With no book yet, the page is dropped.
    if (auto* book = dynamic_cast<TBook*>(Books.Prev(nullptr))) AddBookPage(*book, Text, false);
}

void TBookRoom::AppendLibraryBookPage(const std::string& Text) {
    if (auto* book = dynamic_cast<TBook*>(Books.Prev(nullptr))) AppendBookText(*book, Text, false);
}

void TBookRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // The book follows the world on each entry, while Spread keeps its value.
    BookNumber = World ? World->TakenBook : 0;
    UpdatePageButtons();
}

int TBookRoom::LastSpread(int N) const {
    // Five pages give (5+1)/2+1 = 4: spreads 1 to 3 hold pages 1 to 6, and spread 4 finds no page
    // 7, so it shows the end text. A book of no pages gives 1.
    return (PageCount(N) + 1) / 2 + 1;
}

void TBookRoom::UpdatePageButtons() {
    HitBoxes.GetBox("NEXTPAGE")->SetEnabled(Spread < LastSpread(BookNumber));
    HitBoxes.GetBox("PREVPAGE")->SetEnabled(Spread > 1);
}

void TBookRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "NEXTPAGE") {
        ++Spread;
    } else if (Sender == "PREVPAGE") {
        // Guards the unsigned Spread against wrapping below 0.
        if (Spread > 0) --Spread;
    } else {
        TRoom::RunScript(Script, Sender);
        return;
    }
    // Redraws only when the world has a screen image; the buttons update either way.
    if (Work()) Display(Work());
    UpdatePageButtons();
}

void TBookRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    if (!Target) return;
    TXB7Font body(ImageLibrary, "06cs09bx");
    TXB7Font heading(ImageLibrary, "00cs12bx");
    TTextBlock block(&body, "r");
    block.AddFont(&heading, "h");
    block.SetMargins(0, 0, 0, 0);

    const TBook* book = Book(BookNumber);
    const TBookPage* left = book ? book->Page(2 * Spread - 1) : nullptr;
    // Spread 1's left page and a missing left page are both centred vertically; a missing one
    // shows the end text instead.
    if (left && Spread != 1) {
        block.Alignment = TTextBlock::AlignJustified;
        block.Draw(*Target, kLeftPage, left->Text.value_or(""));
    } else {
        block.Alignment = TTextBlock::AlignCentred;
        const std::string text = left ? left->Text.value_or("") : LoadStr(kTheEnd);
        TRect rect = kLeftPage;
        int32_t width = 0;
        const int32_t height = block.Measure(rect, text, width);
        // The top moves down by half the spare height: a page 280 high with text 100 high starts
        // 90 lower.
        rect.Top += (rect.Bottom - rect.Top - height) / 2;
        block.Draw(*Target, rect, text);
    }
    // Looked up only when the left page exists, so book is not null here.
    const TBookPage* right = left ? book->Page(2 * Spread) : nullptr;
    if (right) {
        block.Alignment = TTextBlock::AlignJustified;
        block.Draw(*Target, kRightPage, right->Text.value_or(""));
    }
}

void TBookRoom::ReleaseGraphics(bool Destroying) {
    // Books come only from the world script, so they survive graphic releases and go only when the
    // room is destroyed.
    if (Destroying) Books.Clear();
    TRoom::ReleaseGraphics(Destroying);
}

void TBookRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    ReadByte(Stream, BookNumber);
    ReadByte(Stream, Spread);
    // A book of the shelf (or none yet), and a spread the page buttons can reach in it: one
    // past the last page at most.
    CheckStreamValue(BookNumber <= TLibraryRoom::kBooks);
    // Checked after BookNumber because LastSpread depends on the book.
    CheckStreamValue(Spread <= LastSpread(BookNumber));
}

void TBookRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteByte(Stream, BookNumber);
    WriteByte(Stream, Spread);
}

void TBookRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"NEXTPAGE", "PREVPAGE"}).Changes({"NEXTPAGE", "PREVPAGE"});
}
