// The room stack: the rooms to go back to, oldest at the head, at most ten.
#pragma once

#include <cstdint>

#include "core/qem_list.h"

class TRoom;

// Class id 31. Stream body: the room's ID as a short string; on reading the room is looked up in
// the world (nil when it has no such room).
class TRoomStackNode : public TQemNode {
  public:
    static constexpr uint8_t kClassID = 31;
    TRoomStackNode() = default;
    explicit TRoomStackNode(TRoom* Room);
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;

    TRoom* Room = nullptr;  // not owned
};

class TRoomStack : public TQemList {
  public:
    static constexpr int kMaxRooms = 10;
    // Appends the room; beyond ten nodes the oldest is dropped.
    void Push(TRoom* Room);
    // The newest room, taken off; nil when empty.
    TRoom* Pop();
    // Room stack nodes only.
    bool Accepts(const TQemNode& Node) const override;
};

void RegisterRoomStackClasses();
