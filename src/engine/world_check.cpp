#include "engine/world_check.h"

#include <cstdio>
#include <map>

#include "engine/image_access.h"
#include "engine/room_stack.h"
#include "engine/scripts.h"
#include "engine/world.h"
#include "media/xb7_library.h"

namespace {

std::map<std::string, std::function<void(TWorldCheck&)>>& WorldNeeds() {
    static std::map<std::string, std::function<void(TWorldCheck&)>> needs;
    return needs;
}

std::string Quoted(std::string_view S) {
    return "\"" + std::string(S) + "\"";
}

// What every room relies on whatever its class: the rooms its go boxes lead to, and the landing
// of the dark tunnel for a box that enters it.
void CommonNeeds(const TRoom& Room, TWorldCheck& Check) {
    for (TQemNode* node = Room.HitBoxes.Head; node; node = node->Next) {
        if (auto* go = dynamic_cast<const TGoBox*>(node)) {
            if (go->Target && !go->Target->empty())
                Check.Room(*go->Target, "the hot spot " + Quoted(go->ID) + " goes to");
        } else if (auto* script = dynamic_cast<const TScriptBox*>(node)) {
            if (script->Script == kBoxScriptTunnel && script->ID == kTunnelLandingBox)
                Check.Rooms({kTunnelLandingRoom});
        }
    }
}

}  // namespace

TWorldCheck& TWorldCheck::BoxIn(std::string_view RoomID, std::string_view ID) {
    if (!Room(RoomID, "")) return *this;
    if (!FindRoom(RoomID)->FindHitBox(ID))
        Fault("the room " + Quoted(RoomID) + " has no hot spot " + Quoted(ID));
    return *this;
}

TWorldCheck& TWorldCheck::FrameSetIn(std::string_view RoomID, std::string_view ID) {
    if (!Room(RoomID, "")) return *this;
    if (!FindRoom(RoomID)->FrameSets.Find(ID))
        Fault("the room " + Quoted(RoomID) + " has no frame set " + Quoted(ID));
    return *this;
}

void TWorldCheck::FrameSet(std::string_view ID) {
    if (!room_ || !room_->FrameSets.Find(ID)) Fault("no frame set " + Quoted(ID));
}

TWorldCheck& TWorldCheck::FrameSets(std::initializer_list<std::string_view> IDs) {
    for (std::string_view id : IDs) FrameSet(id);
    return *this;
}

TWorldCheck& TWorldCheck::FrameSets(const std::vector<std::string>& IDs) {
    for (const std::string& id : IDs) FrameSet(id);
    return *this;
}

std::vector<std::string> TWorldCheck::Numbered(const char* Format, int From, int To) {
    std::vector<std::string> names;
    for (int n = From; n <= To; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, Format, n);
        names.emplace_back(name);
    }
    return names;
}

TWorldCheck& TWorldCheck::Rooms(std::initializer_list<std::string_view> IDs) {
    for (std::string_view id : IDs) Room(id, "");
    return *this;
}

bool TWorldCheck::Room(std::string_view ID, const std::string& What) {
    if (FindRoom(ID)) return true;
    if (What.empty())
        Fault("the world has no room " + Quoted(ID));
    else
        Fault(What + " " + Quoted(ID) + ", which names no room");
    return false;
}

TWorldCheck& TWorldCheck::Picture(std::string_view Name, const std::string& What) {
    if (!ImageLibrary) return *this;
    const std::string name(Name);
    if (!ImageLibrary->Images.Find(name) && !ImageLibrary->ImageExists(name))
        Fault(What + " " + Quoted(Name) + ", which names no picture");
    return *this;
}

TWorldCheck& TWorldCheck::Within(int64_t Value, int64_t Low, int64_t High,
                                 const std::string& What) {
    if (Value < Low || Value > High)
        Fault(What + " " + std::to_string(Value) + ", where play makes only " +
              std::to_string(Low) + " to " + std::to_string(High));
    return *this;
}

const TRoom* TWorldCheck::FindRoom(std::string_view ID) const {
    return World.FindRoom(ID);
}

void TWorldCheck::Fault(const std::string& Text) {
    faults_.push_back(room_ ? "Room " + Quoted(room_->ID) + ": " + Text : Text);
}

void RegisterWorldNeeds(const std::string& Name, std::function<void(TWorldCheck&)> Needs) {
    WorldNeeds()[Name] = std::move(Needs);
}

void ClearWorldNeeds() {
    WorldNeeds().clear();
}

std::vector<std::string> CheckWorld(const TWorld& World) {
    TWorldCheck check(World);
    if (!World.StartRoomID)
        check.Fault("the world names no start room (BEGIN)");
    else
        check.Room(*World.StartRoomID, "the start room is");
    // The load/save room, reached by the disk button and holding the saved games' pictures.
    check.Rooms({"DISK"});
    for (TQemNode* node = World.Rooms.Head; node; node = node->Next) {
        auto* room = static_cast<const TRoom*>(node);
        check.BeginRoom(room);
        CommonNeeds(*room, check);
        room->Needs(check);
    }
    check.BeginRoom(nullptr);
    for (const auto& [name, needs] : WorldNeeds()) needs(check);

    for (TQemNode* node = World.RoomStack.Head; node; node = node->Next)
        if (!static_cast<const TRoomStackNode*>(node)->Room)
            check.Fault("the room stack names a room the world does not have");
    if (!World.TrainDestination.empty())
        check.Room(World.TrainDestination, "the train's destination is");
    if (World.HasFlag(wfSackFound) && World.Pack &&
        !dynamic_cast<const TInvThing*>(World.Pack->Find("SANTASACK")))
        check.Fault("Santa's sack was found, but the pack holds no \"SANTASACK\"");
    return check.Faults();
}
