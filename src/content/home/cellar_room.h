// The cellar (type word CELLAR), where the lantern lies.
#pragma once

#include <string>

#include "engine/room.h"

class TCellarRoom : public TRoom {
  public:
    using TRoom::TRoom;

    void RunScript(const std::string& Script, const std::string& Sender) override;
};
