// The study (type word STUDY): the box that the box key opens, and eight panes that light up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

class TStudyRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr int32_t kPaneLight = 5;
    static constexpr int32_t kLitOffset = 80;  // the lit panes lie this far below the dark ones

    explicit TStudyRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    // Every entry opens the house's way into the study, and it stays open.
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void DrawPanes(TXB7ImageData* Target);
    // Pane N (1 to 8), dark or lit; any other N draws nothing.
    void DrawPane(TXB7ImageData* Target, int N);

    // Whether the box key has opened the box, as its picture shows it (the state a game keeps).
    bool BoxOpened() const;

    bool BoxOpen = false;
    uint8_t HighlightedPane = 0;

  private:
    void ClickBox();
};
