// The railway platform (type word PLATFORM): a train that arrives, opens, waits and leaves.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class THotImage;

class TPlatformRoom : public TRoom {
  public:
    static constexpr uint8_t kStepTimer = 25;  // sender "TRAINPFM"
    static constexpr int16_t kHintNumber = 5;
    static constexpr int32_t kStopLeftward = -445;   // the stopped train's x, Direction false
    static constexpr int32_t kStopRightward = -530;  // the stopped train's x, Direction true
    static constexpr int32_t kPlatformX = 77;
    static constexpr int32_t kTrainY = -3;
    static constexpr int32_t kAllRows = INT32_MAX;
    // The step after the train has gone out of view (leaving) or come to its stop (arriving),
    // the last step of an arrival, and the longest wait between two steps.
    static constexpr uint16_t kGoneStep = 1000;
    static constexpr uint16_t kLastArrivalStep = 1002;
    static constexpr int16_t kLongestPeriod = 200;

    explicit TPlatformRoom(std::string_view ID);
    ~TPlatformRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void Customize(int16_t Step, const std::string& Text) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    int32_t StopX() const { return Direction ? kStopRightward : kStopLeftward; }
    bool TrainAtStop() const { return TrainX == StopX(); }
    TRect DoorRect() const;
    void UpdateTrainBox();
    void BuildPlatformImage();
    // One step of the train's timetable (the TRAINPFM timer).
    void TrainStep();
    // The doors as the timetable has them before the step Step of a departure or arrival.
    uint8_t DoorStateAtStep() const;
    // Whether the door state, the train's place, the step and the wait are ones the timetable
    // makes together (the last drawn place, PrevX, only widens a redraw).
    bool IsTimetableState() const;

    // The columns From to To of the platform picture (from x 77) or of the tunnel side (from x
    // 0), in the rows Top to Bottom (all of them by default).
    void DrawPlatformStrip(TXB7ImageData* Target, int32_t From, int32_t To, int32_t Top = 0,
                           int32_t Bottom = kAllRows);
    void DrawTrainAndDoors(TXB7ImageData* Target);
    void DrawSideStrip(TXB7ImageData* Target, int32_t From, int32_t To, int32_t Top = 0,
                       int32_t Bottom = kAllRows);
    // The train moved from PrevX to TrainX: what lies behind and over the train where it was
    // and where it is, then the train.
    void DrawTrain(TXB7ImageData* Target);

    std::unique_ptr<THotImage> PlatformImage;
    std::unique_ptr<THotImage> SideImage;
    std::unique_ptr<THotImage> DoorImage;
    std::unique_ptr<THotImage> TrainImage;
    int16_t Period = 30;
    int16_t TrainX = 512;
    int16_t PrevX = 512;
    std::string Destination;
    bool Direction = false;
    uint8_t DoorState = 2;  // 0 open, 1 half open, 2 closed
    uint8_t StationIndex = 1;
    bool AtStop = false;
    uint16_t Step = 0;
    int32_t HiddenX = 0;

  private:
    void Departure();
    void Arrival();
    void RedrawDoors();
};

// The station names by StationIndex 1 to 4 (FOREST, NT, MAIN, FAIR).
const char* StationName(int Index);
