// The dark cave (type word CAVE): the doormat, the key under it, a coin and the tunnel.
#pragma once

#include <string>

#include "engine/room.h"

class TCaveRoom : public TAuxGfxRoom {
  public:
    explicit TCaveRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void Display(TXB7ImageData* Target) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void UpdateHotSpots();

    bool KeyTaken = false;
    bool CoinTaken = false;
    bool MatMoved = false;  // the doormat is pushed aside
};
