/*
 * Keeps a bounded stack of room pointers that can be saved and restored. A node writes only its
 * room's ID and, when read, finds the room again in the global World. Push appends at the tail and
 * trims from the head, so the head holds the oldest room. Pop takes from the tail.
 */
#include "engine/room_stack.h"

#include "core/load_save.h"
#include "core/recreate.h"
#include "engine/room.h"
#include "engine/world.h"

TRoomStackNode::TRoomStackNode(TRoom* Room) : Room(Room) {
    Kind = kClassID;
}

void TRoomStackNode::Load(platform::Stream& Stream) {
    std::string id;
    ReadShortStr(Stream, id);
    // With no world, or an ID the world does not find, Room stays null and the read does not fail.
    Room = World ? World->FindRoom(id) : nullptr;
}

void TRoomStackNode::Save(platform::Stream& Stream) {
    TQemNode::Save(Stream);
    // A null room is written as an empty ID.
    WriteShortStr(Stream, Room ? Room->ID : std::string());
}

void TRoomStack::Push(TRoom* Room) {
    Append(new TRoomStackNode(Room));
    // Example: ten nodes plus a push make eleven, so the head node is deleted and ten remain.
    if (Count() > kMaxRooms) delete PopFirst();
}

TRoom* TRoomStack::Pop() {
    TQemNode* node = PopLast();
    if (!node) return nullptr;
    TRoom* room = static_cast<TRoomStackNode*>(node)->Room;
    delete node;
    return room;
}

bool TRoomStack::Accepts(const TQemNode& Node) const {
    return IsNodeOf<TRoomStackNode>(Node);
}

void RegisterRoomStackClasses() {
    RegisterNodeClass<TRoomStackNode>(cidRoomStackNode);
}
