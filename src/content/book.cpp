/*
 * Holds the story book's pages. A page streams its node data and then its optional text, and a
 * book streams its node data and then its page list. AddBookPage and AppendBookText route text
 * through either AddText, which puts the player's name in, or AppendText, which takes the text as
 * it is.
 */
#include "content/book.h"

#include "core/load_save.h"
#include "core/recreate.h"
#include "engine/world.h"

TBookPage::TBookPage() {
    Kind = cidBookPage;
}

void TBookPage::Load(platform::Stream& Stream) {
    TQemNode::Load(Stream);
    ReadPChar(Stream, Text);
}

void TBookPage::Save(platform::Stream& Stream) {
    TQemNode::Save(Stream);
    WritePChar(Stream, Text);
}

void TBookPage::AddText(std::string S) {
    // The name escape is the two characters backslash and f; the search goes on behind the
    // name put in, so a name that holds the escape itself is not expanded again.
    std::string name;
    if (World) World->PlayerName(name);
    // Example with name Ann: Dear \f! becomes Dear Ann!, and the search then goes on from position
    // 8, past the inserted name. With no World the name is empty, so each escape is simply
    // removed.
    for (size_t pos = S.find("\\f"); pos != std::string::npos; pos = S.find("\\f", pos)) {
        S = S.substr(0, pos) + name + S.substr(pos + 2, 255);
        pos += name.size();
    }
    AppendText(S);
}

void TBookPage::AppendText(const std::string& S) {
    // A page with no text takes S as it is, even an empty S. A later empty S still adds a trailing
    // blank to a page that has text.
    if (!Text)
        Text = S;
    else
        Text = *Text + " " + S;
}

bool TPageList::Accepts(const TQemNode& Node) const {
    return IsNodeOf<TBookPage>(Node);
}

TBook::TBook() {
    Kind = cidBook;
}

void TBook::Load(platform::Stream& Stream) {
    TQemNode::Load(Stream);
    Pages.Load(Stream);
}

void TBook::Save(platform::Stream& Stream) {
    TQemNode::Save(Stream);
    Pages.Save(Stream);
}

TBookPage* TBook::Page(int N) const {
    if (N < 1 || N > PageCount()) return nullptr;
    return dynamic_cast<TBookPage*>(Pages.Nth(int16_t(N)));
}

namespace {

void AddToPage(TBookPage& Page, const std::string& Text, bool PutInName) {
    if (PutInName)
        Page.AddText(Text);
    else
        Page.AppendText(Text);
}

}  // namespace

void AddBookPage(TBook& Book, const std::string& Text, bool PutInName) {
    auto* page = new TBookPage;
    Book.Pages.Append(page);
    AddToPage(*page, Text, PutInName);
}

void AppendBookText(TBook& Book, const std::string& Text, bool PutInName) {
    // A book with no pages, or whose last node is not a page, gets nothing.
    if (auto* last = dynamic_cast<TBookPage*>(Book.Pages.Tail)) AddToPage(*last, Text, PutInName);
}

void RegisterBookClasses() {
    RegisterNodeClass<TBookPage>(cidBookPage);
    RegisterNodeClass<TBook>(cidBook);
}
