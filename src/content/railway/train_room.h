// The train ride (type word TRAIN): the landscape scrolling past the carriage window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/room.h"

class THotImage;

class TTrainRoom : public TRoom {
  public:
    static constexpr uint8_t kScrollTimer = 4;  // "ANIM" "0"
    static constexpr uint8_t kJoltTimer = 5;    // "ANIM" "1"
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr int32_t kMaxSpeed = 30;
    static constexpr int32_t kWindowX = 56;
    static constexpr int32_t kWindowY = 83;

    explicit TTrainRoom(std::string_view ID);
    ~TTrainRoom() override;
    // The ride ends where the last platform entered sends it, in that platform's direction: the
    // world's destination and direction are those of a platform, or none yet.
    void Needs(TWorldCheck& Check) const override;
    // The ride is boarded from a platform, which names where it ends.
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;

    // The ride is not saved: after a load the next entry starts it as a first entry does.
    void GameLoaded() override { RideLoaded = true; }
    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // The landscape through the window, then the window frame over it.
    void DrawView(TXB7ImageData* Target);
    // The landscape only where the window lets it show: what a scroll or a jolt changes.
    void DrawPanes(TXB7ImageData* Target);

    std::unique_ptr<THotImage> ViewImage;
    std::unique_ptr<THotImage> WindowImage;
    int32_t ScrollX = 0;
    int32_t ViewY = 0;
    int32_t Speed = 0;
    bool Running = false;
    bool RideLoaded = false;
    // The see-through parts of the window frame, in the frame's own co-ordinates.
    std::vector<TRect> Panes;

  private:
    void Scroll();
    void Jolt();
    void FindPanes();
    // The landscape in Part of the window (window co-ordinates), as the whole view places it.
    void DrawLandscape(TXB7ImageData* Target, const TRect& Part);
};
