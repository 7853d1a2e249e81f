// The rooms of Main Street, the theatre office, the wax museum and the chest close-up.
#pragma once

#include <string>

#include "engine/room.h"

class TXB7ImageData;

// The street (type word MAIN): on every entry the bugle goes into a found sack and the rat
// maze starts afresh.
class TMainRoom : public TRoom {
  public:
    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
};

// The theatre office (type word OFFICE): the manager nods on timer 10 and, when clicked,
// invites the player to the quiz show in a balloon; the hot spot "SPEECH" tells whether it shows.
class TOfficeRoom : public TRoom {
  public:
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr uint16_t kInvitation = 1617;

    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
};

// The wax museum (type word MUSEUM): the chest opens when its padlock is filed and all three
// weights stand at their second places; the frame of the frame set BOOTS is the chest's state
// (0 padlocked, 1 shut, 2 open with the boots, 3 open and empty).
class TMuseumRoom : public TAuxGfxRoom {
  public:
    explicit TMuseumRoom(std::string_view ID);
    ~TMuseumRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void UpdateHotSpots();
    void DrawWeights(TXB7ImageData* Target);
    void DrawOpenLid(TXB7ImageData* Target);
    void RedrawChest();
    int WeightCount() const;
    int ChestFrame() const;

    bool Weights[4] = {false, false, false, false};  // 1..3
};

// The close-up of the chest (type word CHEST): filing the padlock opens it on timer 17.
class TChestRoom : public TRoom {
  public:
    static constexpr uint8_t kOpenTimer = 17;  // sender "OPEN"

    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
};

// Makes the classes of this area known to the world script and to saved games.
void RegisterMainStreetClasses();
