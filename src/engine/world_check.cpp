#include "engine/world_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "core/id_list.h"
#include "core/recreate.h"
#include "engine/cursor_codes.h"
#include "engine/frame_set.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/room_stack.h"
#include "engine/scripts.h"
#include "engine/world.h"
#include "media/xb7_library.h"
#include "platform/string_table.h"

namespace {

std::map<std::string, std::function<void(TWorldCheck&)>>& WorldNeeds() {
    static std::map<std::string, std::function<void(TWorldCheck&)>> needs;
    return needs;
}

// What a room's code said of its hot spot ID; nil when it said nothing.
template <class T>
const T* FindFor(const std::map<const TRoom*, std::map<std::string, T>>& Said, const TRoom& Room,
                 const std::string& ID) {
    const auto room = Said.find(&Room);
    if (room == Said.end()) return nullptr;
    const auto box = room->second.find(ID);
    return box == room->second.end() ? nullptr : &box->second;
}

template <class T>
void Append(std::vector<T>& Values, const auto& More) {
    Values.insert(Values.end(), More.begin(), More.end());
}

std::string Quoted(std::string_view S) {
    return "\"" + std::string(S) + "\"";
}

// A cursor code that play gives a hot spot: none, a screen cursor or one of the special codes.
bool IsCursorCode(int16_t Code) {
    return (Code >= crNone && Code <= crGlasses) || (Code >= crDynamic1 && Code <= crTurnstile);
}

// The picture a thing draws where it stands, which its Display looks up by its name: in the pack
// its pack picture when it has one, else its own.
void ThingPictureNeeds(const TThing& Thing, const std::string& What, TWorldCheck& Check) {
    // The puzzle item draws the puzzle's board or the maze's map in place of a picture.
    if (Thing.Kind == cidPuzzle) return;
    const auto* carried = dynamic_cast<const TInvThing*>(&Thing);
    const std::optional<std::string>& drawn =
        Thing.InPack() && carried && carried->InvPicName ? carried->InvPicName : Thing.PicName;
    if (!drawn || drawn->empty()) Check.Fault(What + " is drawn, but names no picture");
}

// What the code of every hot spot and thing relies on: a cursor it can show, the capture of the
// control boxes alone, a built-in script that exists; and for a thing its pictures, its frames,
// its home room and where it stands. InPack: the thing is the pack's (carried or set aside).
void BoxNeeds(const THitBox& Box, bool InPack, TWorldCheck& Check) {
    const std::string box = "the hot spot " + Quoted(Box.ID);
    // Names are upper-cased when made, and the lookups by name compare them so.
    if (Box.ID != UpperCaseAscii(Box.ID)) Check.Fault(box + " has a name in lower case");
    if (!IsCursorCode(Box.Cursor))
        Check.Fault(box + " has the cursor " + std::to_string(Box.Cursor));
    if (Box.Captures != (dynamic_cast<const TControlBox*>(&Box) != nullptr))
        Check.Fault(box + (Box.Captures ? " captures the mouse" : " does not capture the mouse"));
    if (auto* go = dynamic_cast<const TGoBox*>(&Box)) {
        if (go->Target && !go->Target->empty()) Check.Room(*go->Target, box + " goes to");
    } else if (auto* script = dynamic_cast<const TScriptBox*>(&Box)) {
        Check.Within(script->Script, 0, kBoxScriptTunnel, box + " runs the built-in script");
        if (script->Script == kBoxScriptTunnel && script->ID == kTunnelLandingBox)
            Check.Rooms({kTunnelLandingRoom});
    }
    auto* thing = dynamic_cast<const TThing*>(&Box);
    if (!thing) return;
    const std::string what = "the thing " + Quoted(thing->ID);
    if (thing->PicName && !thing->PicName->empty())
        Check.PictureRows(*thing->PicName, thing->FrameCount, what + " shows the picture");
    ThingPictureNeeds(*thing, what, Check);
    if (auto* carried = dynamic_cast<const TInvThing*>(thing)) {
        if (carried->InvPicName && !carried->InvPicName->empty())
            Check.PictureRows(*carried->InvPicName, thing->FrameCount,
                              what + " shows in the pack the picture");
        // Its full size while no picture is loaded.
        if (carried->FullRect.Right < carried->FullRect.Left ||
            carried->FullRect.Bottom < carried->FullRect.Top)
            Check.Fault(what + " has a full size below nothing");
    }
    Check.Within(thing->Flags, 0, TThing::kFlagNeverScaled * 2 - 1, what + " has the flags");
    Check.Within(thing->FrameCount, 1, UINT8_MAX, what + " has the frame count");
    Check.Within(thing->CurrentFrame, 0, thing->FrameCount - 1, what + " shows the frame");
    if (thing->HomeRoomID && !thing->HomeRoomID->empty())
        Check.Room(*thing->HomeRoomID, what + " was made for");
    const std::string location = thing->Location.value_or("");
    if (InPack) {
        if (location != "*")
            Check.Fault(what + " is in the pack but placed at " + Quoted(location));
    } else if (location == "*") {
        Check.Fault(what + " is placed in the pack but stands in a room");
    } else if (!location.empty()) {
        Check.Room(location, what + " is placed in");
    }
}

// What every room relies on whatever its class: its pictures, its hint text, and its hot spots,
// things and frame sets as BoxNeeds and the frame sets' own code need them.
void CommonNeeds(const TRoom& Room, TWorldCheck& Check) {
    if (Room.PicName && !Room.PicName->empty()) Check.Picture(*Room.PicName, "the picture");
    if (auto* aux = dynamic_cast<const TAuxGfxRoom*>(&Room); aux && !aux->GfxName.empty())
        Check.Picture(aux->GfxName, "the sprite sheet");
    if (Room.HintNumber != 0 &&
        !platform::HasString(uint16_t(TWorld::kHintTextBase + Room.HintNumber)))
        Check.Fault("the hint " + std::to_string(Room.HintNumber) + " has no text");
    for (TQemNode* node = Room.HitBoxes.Head; node; node = node->Next)
        BoxNeeds(static_cast<const THitBox&>(*node), false, Check);
    for (TQemNode* node = Room.FrameSets.Head; node; node = node->Next) {
        const auto& set = static_cast<const TFrameSet&>(*node);
        const std::string what = "the frame set " + Quoted(set.ID);
        Check.PictureRows(set.PicName, int64_t{set.FrameHeight} * set.FrameCount,
                          what + " shows the picture");
        Check.Within(set.CurrentFrame, 0, set.FrameCount - 1, what + " shows the frame");
    }
}

// The pack's carried things and the things it set aside. Things of one ID are copies of one
// thing (the cheese balls of the snack machine), so they are of one class: the code that looks a
// thing up by its ID gets the kind it reads.
void PackNeeds(const TStdPack& Pack, TWorldCheck& Check) {
    std::map<std::string, uint8_t> kinds;
    for (const THitBoxList* list : {static_cast<const THitBoxList*>(&Pack), &Pack.SetAsideList})
        for (TQemNode* node = list->Head; node; node = node->Next) {
            const auto& box = static_cast<const THitBox&>(*node);
            if (!dynamic_cast<const TInvThing*>(&box)) {
                Check.Fault("the pack holds " + Quoted(box.ID) + ", which is not a carried thing");
                continue;
            }
            const auto [kind, first] = kinds.emplace(UpperCaseAscii(box.ID), box.Kind);
            if (!first && kind->second != box.Kind)
                Check.Fault("the pack holds two kinds of thing " + Quoted(box.ID));
            BoxNeeds(box, true, Check);
        }
}

// The fields of the hot spot Now that hold a value play never gives them, where Made is the box
// as it was made and Change what its code changes of it (nil: nothing); empty when none.
std::string Strays(const THotSpotState& Now, const THotSpotState& Made,
                   const TWorldCheck::TChange* Change) {
    const TWorldCheck::TChange none;
    const TWorldCheck::TChange& change = Change ? *Change : none;
    auto changes = [&change](uint8_t Field) { return (change.What & Field) != 0; };
    auto among = [](const auto& Value, const auto& Values) {
        return std::find(Values.begin(), Values.end(), Value) != Values.end();
    };
    std::string fields;
    auto stray = [&fields](bool Stray, const char* Field) {
        if (!Stray) return;
        if (!fields.empty()) fields += ", ";
        fields += Field;
    };
    stray(Now.Disabled != Made.Disabled && !changes(hcEnabled), "enabled state");
    stray(Now.Cursor != Made.Cursor && !(changes(hcCursor) && among(Now.Cursor, change.Cursors)),
          "cursor");
    const TRect& bounds = Now.Bounds;
    const bool laidOut =
        change.BalloonBounds && bounds.Left <= bounds.Right && bounds.Top <= bounds.Bottom;
    stray(!(bounds == Made.Bounds) &&
              !(changes(hcBounds) && (laidOut || among(bounds, change.Bounds))),
          "bounds");
    stray(Now.Captures != Made.Captures, "capture");
    stray(Now.Argument != Made.Argument &&
              !(changes(hcArgument) && among(Now.Argument, change.Targets)),
          "action");
    return fields;
}

// Hot spots of one name would make every lookup by that name find one of them only. Where the
// world was built with a reference, a room's hot spots are the ones it was built with and the
// ones its code makes, each of the kind it was made as and keeping every field that no code
// changes; things move and are checked as BoxNeeds does.
void HotSpotNeeds(const TRoom& Room, TWorldCheck& Check) {
    std::set<std::string> names;
    std::map<std::string, const THitBox*> boxes;
    for (TQemNode* node = Room.HitBoxes.Head; node; node = node->Next) {
        const auto& box = static_cast<const THitBox&>(*node);
        if (!names.insert(UpperCaseAscii(box.ID)).second)
            Check.Fault("two hot spots are called " + Quoted(box.ID));
        if (!dynamic_cast<const TThing*>(&box)) boxes.emplace(box.ID, &box);
    }
    const std::vector<THotSpotState>* reference = Check.World.HotSpotReference.Of(Room);
    if (!reference) return;
    // A box as it was made, by the world or by the room's code: the same kind, the fields its
    // code does not change as made, and those it changes at a value the code gives them.
    auto compare = [&Check, &Room](const THotSpotState& Now, const THotSpotState& Made) {
        if (Now.Kind != Made.Kind) {
            Check.Fault("the hot spot " + Quoted(Made.ID) + " is of another kind");
            return;
        }
        const std::string differences = Strays(Now, Made, Check.ChangesOf(Room, Made.ID));
        if (!differences.empty())
            Check.Fault("the hot spot " + Quoted(Made.ID) + " has another " + differences +
                        " than play gives it");
    };
    for (const THotSpotState& made : *reference) {
        const auto found = boxes.find(made.ID);
        if (found == boxes.end()) {
            Check.Fault("the hot spot " + Quoted(made.ID) + " is gone");
            continue;
        }
        compare(THotSpotState(*found->second), made);
        boxes.erase(found);
    }
    for (const auto& [id, box] : boxes) {
        if (const THotSpotState* made = Check.MadeOf(Room, id))
            compare(THotSpotState(*box), *made);
        else
            Check.Fault("the hot spot " + Quoted(id) + " is not one the room has");
    }
}

// A room's picture is the one the world built it with, or one that its code names
// (TWorldCheck::Pictures); a room built without one names none.
void PictureNeeds(const TRoom& Room, TWorldCheck& Check) {
    const std::optional<std::string>* made = Check.World.HotSpotReference.PictureOf(Room);
    if (!made || Room.PicName == *made) return;
    const std::set<std::string>* named = Check.PicturesOf(Room);
    if (Room.PicName && named && named->count(*Room.PicName)) return;
    Check.Fault(Room.PicName ? "the picture " + Quoted(*Room.PicName) + " is not one the room shows"
                             : "the room names no picture, but was built with one");
}

}  // namespace

TWorldCheck& TWorldCheck::Changes(std::initializer_list<std::string_view> IDs) {
    return ChangeAll(IDs, hcEnabled, [](TChange&) {});
}

TWorldCheck& TWorldCheck::Changes(const std::vector<std::string>& IDs) {
    return ChangeAll(IDs, hcEnabled, [](TChange&) {});
}

TWorldCheck& TWorldCheck::ChangesIn(std::string_view RoomID, std::string_view ID) {
    if (const TRoom* room = FindRoom(RoomID)) Change(room, ID, hcEnabled);
    return *this;
}

TWorldCheck& TWorldCheck::ChangesCursor(std::initializer_list<std::string_view> IDs,
                                        std::initializer_list<int16_t> Codes) {
    return ChangeAll(IDs, hcCursor, [&Codes](TChange& Change) { Append(Change.Cursors, Codes); });
}

TWorldCheck& TWorldCheck::ChangesCursor(const std::vector<std::string>& IDs,
                                        std::initializer_list<int16_t> Codes) {
    return ChangeAll(IDs, hcCursor, [&Codes](TChange& Change) { Append(Change.Cursors, Codes); });
}

TWorldCheck& TWorldCheck::ChangesBounds(std::initializer_list<std::string_view> IDs,
                                        const std::vector<TRect>& Rects) {
    return ChangeAll(IDs, hcBounds, [&Rects](TChange& Change) { Append(Change.Bounds, Rects); });
}

TWorldCheck& TWorldCheck::ChangesBounds(std::string_view ID, const std::vector<TRect>& Rects) {
    return ChangesBounds({ID}, Rects);
}

TWorldCheck& TWorldCheck::ChangesBalloonBounds(std::initializer_list<std::string_view> IDs) {
    return ChangeAll(IDs, hcBounds, [](TChange& Change) { Change.BalloonBounds = true; });
}

TWorldCheck& TWorldCheck::ChangesBalloonBounds(std::string_view ID) {
    return ChangesBalloonBounds({ID});
}

TWorldCheck& TWorldCheck::ChangesTarget(std::initializer_list<std::string_view> IDs,
                                        const std::vector<std::optional<std::string>>& Targets) {
    return ChangeAll(IDs, hcArgument,
                     [&Targets](TChange& Change) { Append(Change.Targets, Targets); });
}

TWorldCheck& TWorldCheck::Makes(const THitBox& Box) {
    if (room_) made_[room_].insert_or_assign(Box.ID, THotSpotState(Box));
    return *this;
}

const THotSpotState* TWorldCheck::MadeOf(const TRoom& Room, const std::string& ID) const {
    return FindFor(made_, Room, ID);
}

TWorldCheck::TChange* TWorldCheck::Change(const TRoom* Room, std::string_view ID, uint8_t What) {
    if (!Room) return nullptr;
    TChange& change = changes_[Room][UpperCaseAscii(ID)];
    change.What |= What;
    return &change;
}

const TWorldCheck::TChange* TWorldCheck::ChangesOf(const TRoom& Room, const std::string& ID) const {
    return FindFor(changes_, Room, ID);
}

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
    if (const TRoom* room = FindRoom(ID)) {
        if (room_) named_[room_].insert(room->ID);
        return true;
    }
    if (What.empty())
        Fault("the world has no room " + Quoted(ID));
    else
        Fault(What + " " + Quoted(ID) + ", which names no room");
    return false;
}

TWorldCheck& TWorldCheck::Picture(std::string_view Name, const std::string& What) {
    return PictureRows(Name, 0, What);
}

TWorldCheck& TWorldCheck::PictureRows(std::string_view Name, int64_t Rows,
                                      const std::string& What) {
    if (!ImageLibrary) return *this;
    uint16_t width = 0;
    uint16_t height = 0;
    if (!ImageLibrary->FindImageSize(std::string(Name), width, height))
        Fault(What + " " + Quoted(Name) + ", which names no picture");
    else if (height < Rows)
        Fault(What + " " + Quoted(Name) + ", of " + std::to_string(height) +
              " rows, too few for its " + std::to_string(Rows));
    return *this;
}

TWorldCheck& TWorldCheck::TakenWith(TWorldFlag Flag, std::string_view ThingID, bool Stays) {
    if (!World.Pack) return *this;
    const bool carried = World.Pack->Find(ThingID) != nullptr;
    const std::string flag = "the story flag " + std::to_string(int(Flag));
    if (carried && !World.HasFlag(Flag))
        Fault("the pack holds " + Quoted(ThingID) + ", but " + flag + " of its taking is clear");
    else if (!carried && Stays && World.HasFlag(Flag))
        Fault(flag + " says " + Quoted(ThingID) + " was taken, but the pack holds none");
    return *this;
}

TWorldCheck& TWorldCheck::TakenAndUsed(TWorldFlag Flag, std::string_view ThingID, bool UsedUp) {
    TakenWith(Flag, ThingID, false);
    if (!World.Pack) return *this;
    const std::string flag = "the story flag " + std::to_string(int(Flag));
    if (UsedUp && !World.HasFlag(Flag))
        Fault(Quoted(ThingID) + " is used up, but " + flag + " of its taking is clear");
    else if (UsedUp && World.Pack->Find(ThingID))
        Fault(Quoted(ThingID) + " is used up, yet the pack holds it");
    else if (!UsedUp && World.HasFlag(Flag) && !World.Pack->Find(ThingID))
        Fault(flag + " says " + Quoted(ThingID) + " was taken, but it is neither in the pack " +
              "nor used up");
    return *this;
}

TWorldCheck& TWorldCheck::LightOrLantern() {
    if (World.Pack && !World.HasFlag(wfLightOn) && !World.Pack->Find("LANTERN"))
        Fault("it is dark, and there is no lantern to light");
    return *this;
}

TWorldCheck& TWorldCheck::Within(int64_t Value, int64_t Low, int64_t High,
                                 const std::string& What) {
    if (Value < Low || Value > High)
        Fault(What + " " + std::to_string(Value) + ", where play makes only " +
              std::to_string(Low) + " to " + std::to_string(High));
    return *this;
}

TWorldCheck& TWorldCheck::Pictures(const std::vector<std::string>& Names) {
    if (room_) pictures_[room_].insert(Names.begin(), Names.end());
    return *this;
}

const std::set<std::string>* TWorldCheck::PicturesOf(const TRoom& Room) const {
    const auto found = pictures_.find(&Room);
    return found == pictures_.end() ? nullptr : &found->second;
}

TWorldCheck& TWorldCheck::GivesOnce(std::string_view ID, bool Given, const std::string& What) {
    if (!room_) return *this;
    const std::string given = Given ? " was taken" : " was never taken";
    if (const THitBox* box = room_->FindHitBox(ID); box && box->Disabled != Given)
        Fault("the hot spot " + Quoted(ID) + " is " + (box->Disabled ? "disabled" : "enabled") +
              ", but " + What + given);
    const auto* frames = dynamic_cast<const TFrameSet*>(room_->FrameSets.Find(ID));
    if (frames && (frames->CurrentFrame == 1) != Given)
        Fault("the frame set " + Quoted(ID) + " shows the frame " +
              std::to_string(frames->CurrentFrame) + ", but " + What + given);
    return *this;
}

std::vector<const TRoom*> TWorldCheck::StackRooms() const {
    std::vector<const TRoom*> rooms;
    for (TQemNode* node = World.RoomStack.Head; node; node = node->Next)
        if (const TRoom* room = static_cast<const TRoomStackNode*>(node)->Room)
            rooms.push_back(room);
    return rooms;
}

std::vector<const TRoom*> TWorldCheck::StandingRooms() const {
    std::vector<const TRoom*> rooms;
    for (TQemNode* node = World.RoomStack.Tail; node; node = node->Prev) {
        const TRoom* room = static_cast<const TRoomStackNode*>(node)->Room;
        if (!room) break;
        rooms.push_back(room);
        if (!room->HasFlag(rfUtility)) break;
    }
    return rooms;
}

TWorldCheck& TWorldCheck::EnteredOnlyWith(const std::function<bool(const TRoom&)>& Among, bool Has,
                                          const std::string& Lacking, bool Standing) {
    if (Has) return *this;
    std::set<const TRoom*> told;
    for (const TRoom* room : Standing ? StandingRooms() : StackRooms())
        if (Among(*room) && told.insert(room).second)
            Fault("the room stack holds " + Quoted(room->ID) + ", but " + Lacking);
    return *this;
}

const std::set<std::string>* TWorldCheck::NamedBy(const TRoom& Room) const {
    const auto found = named_.find(&Room);
    return found == named_.end() ? nullptr : &found->second;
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
    // Once every room and the world have said what their code changes.
    for (TQemNode* node = World.Rooms.Head; node; node = node->Next) {
        auto* room = static_cast<const TRoom*>(node);
        check.BeginRoom(room);
        HotSpotNeeds(*room, check);
        PictureNeeds(*room, check);
    }
    check.BeginRoom(nullptr);

    // Every room of the stack is gone back to in the state the rest of the game holds: the top
    // one by the load/save room's return, each below it by going back from the room above.
    for (TQemNode* node = World.RoomStack.Head; node; node = node->Next) {
        const TRoom* room = static_cast<const TRoomStackNode*>(node)->Room;
        if (!room) {
            check.Fault("the room stack names a room the world does not have");
            continue;
        }
        check.BeginRoom(room);
        const TQemNode* above = node->Next;
        room->StackNeeds(check, above ? static_cast<const TRoomStackNode*>(above)->Room : nullptr);
        check.BeginRoom(nullptr);
    }
    check.Within(World.RoomStack.Count(), 0, TRoomStack::kMaxRooms, "the room stack's size");
    if (World.Pack) PackNeeds(*World.Pack, check);
    check.Within(World.SpecialHintsUsed, 0, TWorld::kSpecialHints, "the special hints used");
    if (!World.TrainDestination.empty())
        check.Room(World.TrainDestination, "the train's destination is");
    // The room change restarts the wiggle of the sack that the flag says was found.
    check.TakenWith(wfSackFound, "SANTASACK", true);
    return check.Faults();
}
