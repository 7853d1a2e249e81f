// The cellar (type word CELLAR), where the lantern lies.
#pragma once

#include <string>

#include "engine/room.h"

class TCellarRoom : public TRoom {
  public:
    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
};
