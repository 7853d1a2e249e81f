// The elevator car (type word ELEVATOR): floor selector, go button, indicator, doors and view.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

class TElevatorRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kRunElevTimer = 16;  // sender "RUN ELEV"
    static constexpr uint8_t kOpenTimer = 17;     // sender "OPEN"
    static constexpr uint8_t kCloseTimer = 18;    // sender "CLOSE"

    explicit TElevatorRoom(std::string_view ID);
    ~TElevatorRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // The view out of the door opening (nothing while the doors are shut).
    void DrawView(TXB7ImageData* Target);
    // The go button is lit.
    bool ButtonPressed() const;
    void UpdateHotSpots();
};

// What the lobbies and the car rely on of the world's two floor fields: the floor the car stands
// at and the floor it is sent to are each one of the three floors. A need of the world, checked
// once for a world that has a lobby or the car.
void CarFloorNeeds(TWorldCheck& Check);
