/*
 * Takes value copies of every room's hot spots (things left out) together with its picture name,
 * keyed by the room's address, so that the world as first built can be looked up later. ArgumentOf
 * picks out the single string that each kind carries. Take clears both maps and refills them. Of
 * and PictureOf return nil for a room that was not recorded.
 */
#include "engine/hot_spot_reference.h"

#include "engine/hit_box.h"
#include "engine/room.h"
#include "engine/thing.h"
#include "engine/world.h"

namespace {

std::optional<std::string> ArgumentOf(const THitBox& Box) {
    // The order of the casts matters: an access box passes the go-box cast and a control box
    // passes the room-script cast. A script number becomes decimal text, so 3 gives "3".
    if (auto* say = dynamic_cast<const TSayBox*>(&Box)) return say->Text;
    if (auto* go = dynamic_cast<const TGoBox*>(&Box)) return go->Target;
    if (auto* script = dynamic_cast<const TScriptBox*>(&Box)) return std::to_string(script->Script);
    if (auto* roomScript = dynamic_cast<const TRoomScriptBox*>(&Box)) return roomScript->ScriptName;
    return std::nullopt;
}

}  // namespace

THotSpotState::THotSpotState(const THitBox& Box)
    : ID(Box.ID),
      Kind(Box.Kind),
      Cursor(Box.Cursor),
      Disabled(Box.Disabled),
      Bounds(Box.Bounds),
      Captures(Box.Captures),
      Argument(ArgumentOf(Box)) {}

void THotSpotReference::Take(const TWorld& World) {
    // Both maps are cleared first, so calling Take again does not mix in rooms from an earlier
    // world.
    rooms_.clear();
    pictures_.clear();
    for (TQemNode* node = World.Rooms.Head; node; node = node->Next) {
        auto* room = static_cast<const TRoom*>(node);
        pictures_[room] = room->PicName;
        // operator[] creates the entry even for a room without hot spots, so Of gives that room an
        // empty list rather than nil.
        std::vector<THotSpotState>& boxes = rooms_[room];
        for (TQemNode* box = room->HitBoxes.Head; box; box = box->Next)
            if (!dynamic_cast<const TThing*>(box))
                boxes.emplace_back(static_cast<const THitBox&>(*box));
    }
}

const std::vector<THotSpotState>* THotSpotReference::Of(const TRoom& Room) const {
    const auto found = rooms_.find(&Room);
    return found == rooms_.end() ? nullptr : &found->second;
}

const std::optional<std::string>* THotSpotReference::PictureOf(const TRoom& Room) const {
    const auto found = pictures_.find(&Room);
    return found == pictures_.end() ? nullptr : &found->second;
}
