/*
 * Checks the book content nodes: how TBookPage builds its text, with the world's Letter name put
 * in for the escape, how TBook adds pages, appends text and looks pages up, the exact stream form
 * of a book and its rebuilding through RecreateNode, and the refusal of pages that are not book
 * pages. The fixture registers the book classes before the world exists, so RecreateNode can build
 * them. It also sets Letter, which is the only world state AddText reads.
 */
#include "content/book.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content_fixture.h"
#include "core/recreate.h"
#include "engine/world.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"

namespace {

class BookTest : public contenttest::ContentWorldTest {
  protected:
    // The book classes are registered through the base fixture's BeforeWorld hook rather than in
    // SetUp.
    void BeforeWorld() override { RegisterBookClasses(); }
    void SetUp() override {
        ContentWorldTest::SetUp();
        // AddText reads this name whenever it meets the escape; the case loop below replaces it
        // for each case.
        world->Letter = {"Dirudo"};
    }
};

// Copies the whole written memory whatever the stream's position, so the bytes can be compared
// with a list.
std::vector<uint8_t> Bytes(platform::MemoryStream& S) {
    return std::vector<uint8_t>(S.Memory(), S.Memory() + S.Size());
}

TEST_F(BookTest, AddTextPutsInTheNameAndJoinsWithABlank) {
    TBookPage page;
    EXPECT_EQ(page.Kind, cidBookPage);
    EXPECT_FALSE(page.Text);
    // With no text yet, AddText sets the text; the call after it joins with a single blank.
    page.AddText("Dear \\f!");
    EXPECT_EQ(*page.Text, "Dear Dirudo!");
    page.AddText("More.");
    EXPECT_EQ(*page.Text, "Dear Dirudo! More.");

    // The escape is backslash and f, as the message routine reads it; a form feed is text.
    struct Case {
        const char* name;
        const char* text;
        const char* page;
    };
    // The first case replaces both escapes. A real form-feed character stays as it is. In "\\\\f"
    // the first backslash is kept as text and the second one with f is the escape. A name that
    // itself holds backslash-f is put in once and not expanded again.
    const Case cases[] = {
        {"Dirudo", "\\f and \\f", "Dirudo and Dirudo"},
        {"Dirudo", "a\fb", "a\fb"},
        {"Dirudo", "\\\\f", "\\Dirudo"},
        {"Ann\\f", "Hi \\f", "Hi Ann\\f"},
    };
    for (const Case& c : cases) {
        world->Letter = {c.name};
        TBookPage two;
        two.AddText(c.text);
        EXPECT_EQ(*two.Text, c.page) << c.text;
    }
}

TEST_F(BookTest, PagesAddAppendAndLookUp) {
    TBook book;
    EXPECT_EQ(book.Kind, cidBook);
    // With no pages, the appended text is dropped rather than starting a page.
    AppendBookText(book, "lost");  // no page yet: nothing
    EXPECT_EQ(book.PageCount(), 0);
    AddBookPage(book, "one");
    AddBookPage(book, "two");
    // The text goes to the last page, joined with a blank.
    AppendBookText(book, "more");
    ASSERT_EQ(book.PageCount(), 2);
    EXPECT_EQ(*book.Page(1)->Text, "one");
    EXPECT_EQ(*book.Page(2)->Text, "two more");
    // Pages are numbered from 1; 0 and any number past PageCount give nullptr.
    EXPECT_EQ(book.Page(0), nullptr);
    EXPECT_EQ(book.Page(3), nullptr);
}

TEST_F(BookTest, StreamFormAndRoundTrip) {
    TBook book;
    AddBookPage(book, "ab");
    AddBookPage(book, "c");
    platform::MemoryStream out;
    book.Save(out);
    // The expected bytes pin the saved form exactly, so any change to TBook::Save shows up here.
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0x21, 0x02, 0x00, 0x20, 0x03, 0x00, 0x61, 0x62,
                                                0x00, 0x20, 0x02, 0x00, 0x63, 0x00}));
    // RecreateNode reads from the stream's position, which Save left after the written bytes.
    out.Seek(0, platform::SeekOrigin::Begin);
    auto node = RecreateNode(out);
    auto* back = dynamic_cast<TBook*>(node.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->PageCount(), 2);
    EXPECT_EQ(*back->Page(1)->Text, "ab");
    EXPECT_EQ(*back->Page(2)->Text, "c");
}

TEST_F(BookTest, APageOfAnotherClassOrBooksInBooksAreRefused) {
    // A book whose one page is a plain node, or a book.
    for (uint8_t page : {uint8_t(cidQemNode), uint8_t(cidBook)}) {
        platform::MemoryStream s(std::vector<uint8_t>{cidBook, 1, 0, page, 0, 0});
        EXPECT_THROW(RecreateNode(s), platform::InvalidCastException) << int(page);
    }
    // 100,000 books, each the one page of the one before.
    std::vector<uint8_t> nested;
    // However deep the chain of books, the expected outcome is the same InvalidCastException.
    for (int i = 0; i < 100000; ++i) nested.insert(nested.end(), {cidBook, 1, 0});
    nested.insert(nested.end(), {cidBook, 0, 0});
    platform::MemoryStream s(nested);
    EXPECT_THROW(RecreateNode(s), platform::InvalidCastException);
}

}  // namespace
