// The lookout beside the forest (type word LOOKOUT): a ducat in the coin box buys telescope time.
#pragma once

#include <string>

#include "engine/room.h"

class TLookoutRoom : public TRoom {
  public:
    static constexpr int kPaidSeconds = 30;

    explicit TLookoutRoom(std::string_view ID) : TRoom(ID) {}

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void Enter(const std::string& FromRoomID) override;
};
