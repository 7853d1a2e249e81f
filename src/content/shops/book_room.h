// The book room (type word BOOK): a library book read two pages at a time.
#pragma once

#include <cstdint>
#include <string>

#include "content/book.h"
#include "core/qem_list.h"
#include "engine/room.h"
#include "engine/world_script.h"

class TXB7ImageData;

class TBookRoom : public TRoom, public TBookTextTarget {
  public:
    static constexpr TRect kLeftPage{20, 20, 242, 300};
    static constexpr TRect kRightPage{270, 20, 492, 300};
    static constexpr uint16_t kTheEnd = 2293;

    explicit TBookRoom(std::string_view ID) : TRoom(ID) {}

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // The library books' lines of the world script.
    void NewLibraryBook(const std::string& Text) override;
    void AddLibraryBookPage(const std::string& Text) override;
    void AppendLibraryBookPage(const std::string& Text) override;

    void UpdatePageButtons();
    // Book N counting from 1; nil when the world script declared none.
    TBook* Book(int N) const;
    // The number of pages of book N (0 for a book that is not there).
    int PageCount(int N) const;
    // The last spread of book N that the page buttons reach: the one after its last page.
    int LastSpread(int N) const;

    TQemList Books;
    uint8_t BookNumber = 0;
    uint8_t Spread = 0;
};
