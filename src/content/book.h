// The story book: pages of text (TBookPage) in a book (TBook), saved with the story room.
#pragma once

#include <optional>
#include <string>

#include "core/qem_list.h"

class TBookPage : public TQemNode {
  public:
    TBookPage();
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    // Puts the player's name in place of every "\f" (the rest after each is cut to 255
    // characters), then appends S to the text, after one blank when the page has text already.
    void AddText(std::string S);
    // Appends S as it is, after one blank when the page has text already (the library's pages).
    void AppendText(const std::string& S);

    std::optional<std::string> Text;  // nil for an empty page
};

// The pages of a book: story book pages only.
class TPageList : public TQemList {
  public:
    bool Accepts(const TQemNode& Node) const override;
};

class TBook : public TQemNode {
  public:
    TBook();
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    // The N-th page from 1; nil outside 1..PageCount.
    TBookPage* Page(int N) const;
    int PageCount() const { return Pages.Count(); }

    TPageList Pages;
};

// Appends a new page to Book and adds Text to it: with the player's name put in (AddText, the
// story book) or as it is (AppendText, the library's books).
void AddBookPage(TBook& Book, const std::string& Text, bool PutInName = true);
// Adds Text to Book's last page in the same two ways; nothing when the book has no page.
void AppendBookText(TBook& Book, const std::string& Text, bool PutInName = true);
// Registers the book classes for the object streams.
void RegisterBookClasses();
