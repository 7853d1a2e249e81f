// The title room (animated logo and ticker) and the story room (the paged story book).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/book.h"
#include "engine/room.h"
#include "engine/world_script.h"

class TXB7Font;
class TTextBlock;

class TTitleRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;   // sender "DELAY"
    static constexpr uint8_t kTickerTimer = 11;  // sender "TIMER"

    explicit TTitleRoom(std::string_view ID);
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    uint8_t LogoFrame = 0;    // 0 or 1
    uint8_t TickerFrame = 0;  // 0 to 2

  private:
    void DrawLogo(TXB7ImageData* Target);
    void DrawTicker(TXB7ImageData* Target);
};

class TStoryRoom : public TAuxGfxRoom, public TBookTextTarget {
  public:
    explicit TStoryRoom(std::string_view ID);
    ~TStoryRoom() override;
    void Needs(TWorldCheck& Check) const override;
    // Play stands in the book only before the story is left by its game button, which does not
    // come back after.
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    void AddStoryPage(const std::string& Text) override { AddBookPage(*Book, Text); }
    void AppendStoryPage(const std::string& Text) override { AppendBookText(*Book, Text); }

    // The three buttons from the page shown, and the hot spots PREV, NEXT and GAME with them.
    void UpdateButtons();

    uint8_t Page = 1;  // 1-based
    std::unique_ptr<TBook> Book;
    std::unique_ptr<TXB7Font> Font;     // only while the room is shown
    std::unique_ptr<TTextBlock> Block;  // only while the room is shown
    bool PrevOn = false;
    bool NextOn = false;
    bool GameOn = false;
};

// Makes the type words TITLE and STORY known to the world script.
void RegisterCoversClasses();
